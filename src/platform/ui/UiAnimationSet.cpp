/*
 * Reads a controller's UI animation file into entries of tweens and looks them up by trigger or
 * bool name. Load fetches the JSON and hands it to Parse, which reads "on" first because "bools"
 * and "initial" may refer to its entries by name. Entry builds one entry from ReadTween's results,
 * and EntryOrName copies a named one instead. Bad data fails through the reader at the value
 * concerned, so a set is returned only when the whole file was accepted.
 */
#include "platform/ui/UiAnimationSet.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/data/JsonReader.h"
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

// Starts from false, so a flag that the read leaves untouched counts as off.
bool Flag(JsonReader& j, const char* key) {
    bool value = false;
    j.Read(key, value);
    return value;
}

// An absent key means 0 seconds; a value that is not a number, or is negative, fails.
float Seconds(JsonReader& j, const char* key) {
    const std::optional<JsonReader> found = j.Find(key);
    if (!found) return 0.0f;
    if (!found->IsNumber() || found->Json().get<double>() < 0.0) found->Fail("expected seconds (0 or more)");
    return found->AsFloat();
}

glm::vec2 Value(const JsonReader& j, UiProperty property) {
    if (property == UiProperty::Offset) {
        if (!j.IsList() || j.Size() != 2 || !j[0].IsNumber() || !j[1].IsNumber())
            j.Fail("expected [x, y] in reference pixels");
        return j.AsVec2();
    }
    return {j.AsFloat(), 0.0f};
}

UiTweenDesc ReadTween(JsonReader j) {
    if (!j.IsObject()) j.Fail("expected a tween record");
    UiTweenDesc desc;
    const JsonReader prop = j.Get("property");
    if (!prop.IsText()) prop.Fail("expected alpha, scale, offset, rotation or text");
    const std::string name = prop.AsText();
    const auto known =
        std::find_if(PROPERTIES.begin(), PROPERTIES.end(), [&](const auto& p) { return name == p.first; });
    if (known == PROPERTIES.end())
        prop.Fail("unknown property '" + name + "' (alpha, scale, offset, rotation, text)");
    desc.property = known->second;
    desc.timing.duration = Seconds(j, "duration");
    desc.timing.delay = Seconds(j, "delay");
    if (const std::optional<JsonReader> ease = j.Find("ease")) {
        // An ease that is not text ends up as nullopt too, so one message covers a wrong type and
        // an unknown name. It prints the raw JSON because the value may not be a string.
        const auto e = ease->IsText() ? EaseByName(ease->AsText()) : std::nullopt;
        if (!e) ease->Fail("unknown easing " + ease->Json().dump() + " (" + EaseNames() + ")");
        desc.timing.ease = *e;
    }
    if (desc.property == UiProperty::Text) {
        // Text cannot be interpolated between two ends, so from/to are refused and at least one
        // key is required.
        if (j.Has("from") || j.Has("to")) j.Fail("a text tween takes \"keys\", not from/to");
        const std::optional<JsonReader> keys = j.Find("keys");
        if (!keys || !keys->IsList() || keys->Size() == 0) j.Fail("keys", "expected a list of texts");
        for (std::size_t i = 0; i < keys->Size(); ++i) {
            if (!(*keys)[i].IsText()) keys->Fail("expected a list of texts");
            desc.keys.push_back((*keys)[i].AsText());
        }
    } else {
        if (j.Has("keys")) j.Fail("keys", "only a text tween has keys");
        // "to" is fetched with Get as the required end, while "from" may be absent and then stays
        // nullopt for the runner to deal with.
        desc.to = Value(j.Get("to"), desc.property);
        if (const std::optional<JsonReader> from = j.Find("from")) desc.from = Value(*from, desc.property);
    }
    // Comes after the lookups of both branches, so that the keys they know have been asked for
    // before leftovers are refused.
    j.RejectUnknown();
    return desc;
}

// Accepts a bare list of tweens or a record that wraps the list in "tweens" and adds the two
// flags. A bare list leaves both flags false.
UiAnimationEntry Entry(JsonReader j) {
    UiAnimationEntry entry;
    std::optional<JsonReader> list = j;
    if (j.IsObject()) {
        entry.activate = Flag(j, "activate");
        entry.deactivate = Flag(j, "deactivate");
        list = j.Get("tweens");
        j.RejectUnknown();
    }
    if (!list->IsList()) list->Fail("expected a list of tweens, an entry record or the name of an entry");
    for (std::size_t i = 0; i < list->Size(); ++i) entry.tweens.push_back(ReadTween((*list)[i]));
    // Later starts override earlier ones on the same property, so keep them in start order.
    std::stable_sort(
        entry.tweens.begin(), entry.tweens.end(),
        [](const UiTweenDesc& a, const UiTweenDesc& b) { return a.timing.delay < b.timing.delay; });
    return entry;
}

// An inline entry, or the name of one in "on".
UiAnimationEntry EntryOrName(const JsonReader& j, const std::map<std::string, UiAnimationEntry>& named) {
    // A name gives a copy of the entry, so the result does not depend on the map it came from.
    if (!j.IsText()) return Entry(j);
    auto it = named.find(j.AsText());
    if (it == named.end()) j.Fail("names no entry of \"on\": '" + j.AsText() + "'");
    return it->second;
}
}  // namespace

// The latest end among the tweens, not their sum: one with delay 0.2 and duration 0.3 beside one
// lasting 0.4 from the start gives 0.5. An entry without tweens has length 0.
float UiAnimationEntry::Length() const {
    float length = 0.0f;
    for (const auto& t : tweens) length = std::max(length, t.timing.delay + t.timing.duration);
    return length;
}

UiAnimationSet UiAnimationSet::Parse(const Json& data, const std::string& file) {
    JsonReader r(data, {file, "", ""});
    if (!r.IsObject()) r.Fail("expected a record");
    UiAnimationSet set;
    set.unscaledTime = Flag(r, "unscaledTime");

    if (const std::optional<JsonReader> found = r.Find("on")) {
        JsonReader on = *found;
        if (!on.IsObject()) on.Fail("expected a record of entries by trigger name");
        // The first pass takes inline entries only, so a name may refer to an entry that stands
        // later in the file.
        on.ForEachMember([&](const std::string& trigger, JsonReader entry) {
            if (!entry.IsText()) set.triggers.emplace(trigger, Entry(entry));
        });
        // Names are resolved against inline entries only, so there are no chains to follow.
        const auto inlineEntries = set.triggers;
        // With "A": "B", "B": "C" and C inline, B resolves to C's entry but A fails, since B is
        // not inline.
        on.ForEachMember([&](const std::string& trigger, JsonReader entry) {
            if (entry.IsText()) set.triggers.emplace(trigger, EntryOrName(entry, inlineEntries));
        });
    }
    if (const std::optional<JsonReader> found = r.Find("bools")) {
        JsonReader bools = *found;
        if (!bools.IsObject()) bools.Fail("expected a record of bool names");
        bools.ForEachMember([&](const std::string& name, JsonReader sides) {
            if (!sides.IsObject()) sides.Fail("expected { \"true\": entry, \"false\": entry }");
            // Indexing creates both sides as empty optionals, so a side left out of the file is
            // stored as having no entry.
            auto& whenTrue = set.boolsTrue[name];
            auto& whenFalse = set.boolsFalse[name];
            // Names here are looked up in the finished triggers, so unlike inside "on" they may
            // also refer to an entry that was itself given by name.
            if (const std::optional<JsonReader> t = sides.Find("true"))
                whenTrue = EntryOrName(*t, set.triggers);
            if (const std::optional<JsonReader> f = sides.Find("false"))
                whenFalse = EntryOrName(*f, set.triggers);
            sides.RejectUnknown();
        });
    }
    if (const std::optional<JsonReader> initial = r.Find("initial"))
        set.initial = EntryOrName(*initial, set.triggers);
    r.RejectUnknown();
    return set;
}

std::shared_ptr<const UiAnimationSet> UiAnimationSet::Load(Resources& resources,
                                                           const std::string& controller) {
    const std::string path = ResourcePath(controller);
    const Json* data = resources.LoadJson(path);
    if (!data) return nullptr;
    // Each call parses again and returns a new set. The file path is passed along for the reader's
    // error messages.
    return std::make_shared<const UiAnimationSet>(Parse(*data, resources.ResourceFile(path).string()));
}

// The pointer refers into this set's map, so the set must outlive its use; UiAnimation holds the
// set through a shared_ptr.
const UiAnimationEntry* UiAnimationSet::Trigger(const std::string& name) const {
    auto it = triggers.find(name);
    return it == triggers.end() ? nullptr : &it->second;
}

const UiAnimationEntry* UiAnimationSet::Bool(const std::string& name, bool value) const {
    const auto& side = value ? boolsTrue : boolsFalse;
    auto it = side.find(name);
    // An unknown bool and a known one without an entry for this side both give nullptr, so the
    // caller plays nothing.
    return it == side.end() || !it->second ? nullptr : &*it->second;
}

}  // namespace kolibri
