#include "platform/anim/ClipController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/data/Resources.h"

namespace kolibri::anim {

namespace {
ClipChoice ReadChoice(const std::string& name, const nlohmann::json& j, const ClipLibrary& library,
                      const std::function<void(const std::string&)>& fail) {
    if (!j.is_object() || !j.contains("by") || !j["by"].is_string() || !j.contains("clips"))
        fail("choice '" + name + "' needs \"by\" (a parameter) and \"clips\"");
    ClipChoice c;
    c.parameter = j["by"].get<std::string>();
    const nlohmann::json& clips = j["clips"];
    if (clips.is_object()) {
        c.byBool = true;
        for (const char* state : {"false", "true"}) {
            if (!clips.contains(state) || !clips[state].is_string())
                fail("choice '" + name + "': a bool choice names a \"true\" and a \"false\" clip");
            c.clips.push_back(clips[state].get<std::string>());
        }
    } else if (clips.is_array() && !clips.empty()) {
        for (const auto& clip : clips) {
            if (!clip.is_string()) fail("choice '" + name + "': clips are names");
            c.clips.push_back(clip.get<std::string>());
        }
    } else {
        fail("choice '" + name + "': \"clips\" is a list or a true/false pair");
    }
    for (const std::string& clip : c.clips)
        if (!library.Find(clip)) fail("choice '" + name + "': no such clip '" + clip + "'");
    return c;
}

// The clip of a choice for a parameter value: a bool is 0 or 1, an integer indexes the list (held at its
// ends), a float from 0 to 1 spreads evenly over the list.
const std::string& Pick(const ClipChoice& c, float value, bool isInteger) {
    const int last = static_cast<int>(c.clips.size()) - 1;
    int index = 0;
    if (c.byBool)
        index = value != 0.0f ? 1 : 0;
    else if (isInteger)
        index = static_cast<int>(value);
    else
        index = static_cast<int>(std::lround(value * static_cast<float>(last)));
    return c.clips[static_cast<std::size_t>(std::clamp(index, 0, last))];
}
}  // namespace

ClipControllerData ClipControllerData::FromFile(const std::filesystem::path& file,
                                                const std::filesystem::path& assetRoot) {
    const nlohmann::json j = Resources::ParseFile(file);
    const std::function<void(const std::string&)> fail = [&](const std::string& what) {
        throw std::runtime_error(file.string() + ": " + what);
    };
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_string())
        fail("\"clips\" must name a clip file");
    ClipControllerData d;
    d.library =
        std::make_shared<ClipLibrary>(ClipLibrary::FromFile(assetRoot / j["clips"].get<std::string>()));
    d.defaultClip = j.value("default", std::string("idle"));
    d.fade = j.value("fade", 0.15f);
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& choices = j.contains("choices") ? j["choices"] : none;
    for (auto& [name, choice] : choices.items()) {
        if (d.library->Find(name)) fail("choice '" + name + "' hides the clip of the same name");
        d.choices[name] = ReadChoice(name, choice, *d.library, fail);
    }
    auto known = [&](const std::string& clip) { return d.library->Find(clip) || d.choices.contains(clip); };
    const nlohmann::json& triggers = j.contains("triggers") ? j["triggers"] : none;
    const nlohmann::json& bools = j.contains("bools") ? j["bools"] : none;
    for (auto& [name, clip] : triggers.items()) {
        if (!clip.is_string() || !known(clip.get<std::string>()))
            fail("trigger '" + name + "': no such clip");
        d.triggers[name] = clip.get<std::string>();
    }
    for (auto& [name, states] : bools.items()) {
        for (const char* state : {"true", "false"}) {
            if (!states.contains(state)) continue;
            const auto clip = states[state].get<std::string>();
            if (!known(clip)) fail("bool '" + name + "': no such clip '" + clip + "'");
            d.bools[name][std::string(state) == "true"] = clip;
        }
    }
    if (!known(d.defaultClip)) fail("no default clip '" + d.defaultClip + "'");
    for (const std::string& name : d.library->Names())
        d.scalesObject = d.scalesObject || d.library->Find(name)->Scales();
    return d;
}

ClipController::ClipController(std::shared_ptr<const ClipControllerData> d) : data(std::move(d)) {
    Play(data->defaultClip, true);
}

const std::string& ClipController::Resolve(const std::string& name) const {
    auto choice = data->choices.find(name);
    if (choice == data->choices.end()) return name;
    auto value = values.find(choice->second.parameter);
    if (value == values.end()) return choice->second.clips.front();
    return Pick(choice->second, value->second.value, value->second.whole);
}

void ClipController::Play(const std::string& name, bool asDefault) {
    auto found = data->library->Find(Resolve(name));
    if (!found) return;
    if (asDefault) {
        defaultName = name;
        player.SetDefault(found, data->fade);
        // A stroke in progress plays out; the new default follows it.
        const Clip* current = player.Current();
        if (current && !current->Loops() && !player.IsFinished()) return;
        if (current == found.get()) return;
    }
    player.Play(found, data->fade);
}

void ClipController::Reconsider(const std::string& parameter) {
    auto choice = data->choices.find(defaultName);
    if (choice != data->choices.end() && choice->second.parameter == parameter) Play(defaultName, true);
}

void ClipController::OnTrigger(const std::string& name) {
    if (auto it = data->triggers.find(name); it != data->triggers.end()) Play(it->second, false);
}

void ClipController::OnBool(const std::string& name, bool value) {
    values[name] = {value ? 1.0f : 0.0f, true};
    if (auto it = data->bools.find(name); it != data->bools.end()) {
        if (auto clip = it->second.find(value); clip != it->second.end()) {
            Play(clip->second, true);
            return;
        }
    }
    Reconsider(name);
}

void ClipController::OnInteger(const std::string& name, int value) {
    Set(name, {static_cast<float>(value), true});
}

void ClipController::OnFloat(const std::string& name, float value) {
    Set(name, {value, false});
}

void ClipController::Set(const std::string& name, Value value) {
    values[name] = value;
    Reconsider(name);
}

}  // namespace kolibri::anim
