#include "platform/ui/UiAnimationSet.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/data/DataError.h"
#include "platform/data/Resources.h"

namespace kolibri {

namespace {
using Json = nlohmann::json;

constexpr std::array<std::pair<const char*, UiProperty>, 5> PROPERTIES{{
    {"alpha", UiProperty::Alpha},
    {"scale", UiProperty::Scale},
    {"offset", UiProperty::Offset},
    {"rotation", UiProperty::Rotation},
    {"text", UiProperty::Text},
}};

class Reader {
  public:
    explicit Reader(std::string file) : file(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& site, const std::string& what) const {
        throw DataError(file + ": " + site + ": " + what);
    }

    void OnlyKeys(const Json& j, const std::string& site, std::initializer_list<const char*> allowed) const {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; }))
                Fail(site, "unknown key '" + it.key() + "'");
    }

    bool Flag(const Json& j, const char* key, const std::string& site) const {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_boolean()) Fail(site + "." + key, "expected true or false");
        return it->get<bool>();
    }

    float Seconds(const Json& j, const char* key, const std::string& site) const {
        auto it = j.find(key);
        if (it == j.end()) return 0.0f;
        if (!it->is_number() || it->get<double>() < 0.0)
            Fail(site + "." + key, "expected seconds (0 or more)");
        return it->get<float>();
    }

    glm::vec2 Value(const Json& j, UiProperty property, const std::string& site) const {
        if (property == UiProperty::Offset) {
            if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
                Fail(site, "expected [x, y] in reference pixels");
            return {j[0].get<float>(), j[1].get<float>()};
        }
        if (!j.is_number()) Fail(site, "expected a number");
        return {j.get<float>(), 0.0f};
    }

    UiTweenDesc Tween(const Json& j, const std::string& site) const {
        if (!j.is_object()) Fail(site, "expected a tween record");
        OnlyKeys(j, site, {"property", "from", "to", "keys", "duration", "delay", "ease"});
        UiTweenDesc desc;
        auto prop = j.find("property");
        if (prop == j.end() || !prop->is_string())
            Fail(site + ".property", "expected alpha, scale, offset, rotation or text");
        const auto known = std::find_if(PROPERTIES.begin(), PROPERTIES.end(),
                                        [&](const auto& p) { return prop->get<std::string>() == p.first; });
        if (known == PROPERTIES.end())
            Fail(site + ".property", "unknown property '" + prop->get<std::string>() +
                                         "' (alpha, scale, offset, rotation, text)");
        desc.property = known->second;
        desc.timing.duration = Seconds(j, "duration", site);
        desc.timing.delay = Seconds(j, "delay", site);
        if (auto ease = j.find("ease"); ease != j.end()) {
            const auto e = ease->is_string() ? EaseByName(ease->get<std::string>()) : std::nullopt;
            if (!e) Fail(site + ".ease", "unknown easing " + ease->dump() + " (" + EaseNames() + ")");
            desc.timing.ease = *e;
        }
        if (desc.property == UiProperty::Text) {
            if (j.contains("from") || j.contains("to"))
                Fail(site, "a text tween takes \"keys\", not from/to");
            auto keys = j.find("keys");
            if (keys == j.end() || !keys->is_array() || keys->empty())
                Fail(site + ".keys", "expected a list of texts");
            for (const auto& k : *keys) {
                if (!k.is_string()) Fail(site + ".keys", "expected a list of texts");
                desc.keys.push_back(k.get<std::string>());
            }
            return desc;
        }
        if (j.contains("keys")) Fail(site + ".keys", "only a text tween has keys");
        auto to = j.find("to");
        if (to == j.end()) Fail(site + ".to", "missing");
        desc.to = Value(*to, desc.property, site + ".to");
        if (auto from = j.find("from"); from != j.end())
            desc.from = Value(*from, desc.property, site + ".from");
        return desc;
    }

    UiAnimationEntry Entry(const Json& j, const std::string& site) const {
        UiAnimationEntry entry;
        const Json* list = &j;
        if (j.is_object()) {
            OnlyKeys(j, site, {"tweens", "activate", "deactivate"});
            entry.activate = Flag(j, "activate", site);
            entry.deactivate = Flag(j, "deactivate", site);
            auto tweens = j.find("tweens");
            if (tweens == j.end()) Fail(site + ".tweens", "missing");
            list = &*tweens;
        }
        if (!list->is_array())
            Fail(site, "expected a list of tweens, an entry record or the name of an entry");
        for (std::size_t i = 0; i < list->size(); ++i)
            entry.tweens.push_back(Tween((*list)[i], site + "[" + std::to_string(i) + "]"));
        // Later starts override earlier ones on the same property, so keep them in start order.
        std::stable_sort(
            entry.tweens.begin(), entry.tweens.end(),
            [](const UiTweenDesc& a, const UiTweenDesc& b) { return a.timing.delay < b.timing.delay; });
        return entry;
    }

    // An inline entry, or the name of one in "on".
    UiAnimationEntry EntryOrName(const Json& j, const std::string& site,
                                 const std::map<std::string, UiAnimationEntry>& named) const {
        if (!j.is_string()) return Entry(j, site);
        auto it = named.find(j.get<std::string>());
        if (it == named.end()) Fail(site, "names no entry of \"on\": '" + j.get<std::string>() + "'");
        return it->second;
    }

  private:
    std::string file;
};
}  // namespace

float UiAnimationEntry::Length() const {
    float length = 0.0f;
    for (const auto& t : tweens) length = std::max(length, t.timing.delay + t.timing.duration);
    return length;
}

UiAnimationSet UiAnimationSet::Parse(const Json& data, const std::string& file) {
    const Reader r(file);
    if (!data.is_object()) r.Fail("top level", "expected a record");
    r.OnlyKeys(data, "top level", {"unscaledTime", "initial", "on", "bools"});
    UiAnimationSet set;
    set.unscaledTime = r.Flag(data, "unscaledTime", "top level");

    if (auto on = data.find("on"); on != data.end()) {
        if (!on->is_object()) r.Fail("on", "expected a record of entries by trigger name");
        for (auto it = on->begin(); it != on->end(); ++it)
            if (!it->is_string()) set.triggers.emplace(it.key(), r.Entry(*it, "on." + it.key()));
        // Names are resolved against inline entries only, so there are no chains to follow.
        const auto inlineEntries = set.triggers;
        for (auto it = on->begin(); it != on->end(); ++it)
            if (it->is_string())
                set.triggers.emplace(it.key(), r.EntryOrName(*it, "on." + it.key(), inlineEntries));
    }
    if (auto bools = data.find("bools"); bools != data.end()) {
        if (!bools->is_object()) r.Fail("bools", "expected a record of bool names");
        for (auto it = bools->begin(); it != bools->end(); ++it) {
            const std::string site = "bools." + it.key();
            if (!it->is_object()) r.Fail(site, "expected { \"true\": entry, \"false\": entry }");
            r.OnlyKeys(*it, site, {"true", "false"});
            auto& whenTrue = set.boolsTrue[it.key()];
            auto& whenFalse = set.boolsFalse[it.key()];
            if (auto t = it->find("true"); t != it->end())
                whenTrue = r.EntryOrName(*t, site + ".true", set.triggers);
            if (auto f = it->find("false"); f != it->end())
                whenFalse = r.EntryOrName(*f, site + ".false", set.triggers);
        }
    }
    if (auto initial = data.find("initial"); initial != data.end())
        set.initial = r.EntryOrName(*initial, "initial", set.triggers);
    return set;
}

std::shared_ptr<const UiAnimationSet> UiAnimationSet::Load(Resources& resources,
                                                           const std::string& controller) {
    const std::string path = ResourcePath(controller);
    const Json* data = resources.LoadJson(path);
    if (!data) return nullptr;
    return std::make_shared<const UiAnimationSet>(Parse(*data, resources.ResourceFile(path).string()));
}

const UiAnimationEntry* UiAnimationSet::Trigger(const std::string& name) const {
    auto it = triggers.find(name);
    return it == triggers.end() ? nullptr : &it->second;
}

const UiAnimationEntry* UiAnimationSet::Bool(const std::string& name, bool value) const {
    const auto& side = value ? boolsTrue : boolsFalse;
    auto it = side.find(name);
    return it == side.end() || !it->second ? nullptr : &*it->second;
}

}  // namespace kolibri
