/*
 * Reads a controller's mapping from JSON and, as parameters change, decides which clip the player
 * should run. Loading checks clip names against the library and the choices, so the running code
 * can look them up without reporting errors. A trigger plays its clip without touching the
 * default, while a bool with a mapped state replaces the default. The latest bool, integer and
 * float values are kept in values, where Resolve uses them to settle a choice; when one changes,
 * Reconsider plays the default again if its choice depends on that parameter.
 */
#include "platform/anim/ClipController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/data/JsonReader.h"

namespace kolibri::anim {

namespace {
ClipChoice ReadChoice(JsonReader j, const ClipLibrary& library) {
    if (!j.IsObject()) j.Fail("expected { \"by\": parameter, \"clips\": ... }");
    ClipChoice c;
    j.Require("by", c.parameter);
    const JsonReader clips = j.Get("clips");
    if (clips.IsObject()) {
        c.byBool = true;
        JsonReader sides = clips;
        // The order matters: Pick takes index 0 for false and index 1 for true.
        for (const char* state : {"false", "true"}) {
            std::string clip;
            sides.Require(state, clip);
            c.clips.push_back(clip);
        }
        sides.RejectUnknown();
    } else if (clips.IsList() && clips.Size() > 0) {
        for (std::size_t i = 0; i < clips.Size(); ++i) c.clips.push_back(clips[i].AsText());
    } else {
        clips.Fail("expected a list of clips or a true/false pair");
    }
    // The names must be clips in the library, not other choices, so Resolve needs only one step
    // and cannot go round in circles.
    for (const std::string& clip : c.clips)
        if (!library.Find(clip)) clips.Fail("no such clip '" + clip + "'");
    j.RejectUnknown();
    return c;
}

// The clip of a choice for a parameter value: a bool is 0 or 1, an integer indexes the list (held at its
// ends), a float from 0 to 1 spreads evenly over the list.
const std::string& Pick(const ClipChoice& c, float value, bool isInteger) {
    // Relies on a non-empty list, which ReadChoice ensures. With three clips last is 2: the
    // integer 7 is held at 2 and -1 at 0, while the float 0.3 gives 0.6, rounded to index 1, and
    // 0.2 gives 0.4, rounded to 0.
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
// Whether any clip the controller can play animates its object's scale.
bool ReachesAScalingClip(const ClipControllerData& d) {
    std::vector<std::string> names{d.defaultClip};
    for (const auto& [trigger, clip] : d.triggers) names.push_back(clip);
    for (const auto& [parameter, states] : d.bools)
        for (const auto& [state, clip] : states) names.push_back(clip);
    std::vector<std::string> clips;
    // A choice counts with all its clips, since which of them plays depends on values known only
    // while running.
    for (const std::string& name : names) {
        auto choice = d.choices.find(name);
        if (choice == d.choices.end())
            clips.push_back(name);
        else
            clips.insert(clips.end(), choice->second.clips.begin(), choice->second.clips.end());
    }
    return std::any_of(clips.begin(), clips.end(), [&](const std::string& clip) {
        auto found = d.library->Find(clip);
        return found && found->Scales();
    });
}
}  // namespace

// The order of reading matters: the library comes first, then the choices that are checked against
// it, then the default, triggers and bools, which may name either. The scaling test comes last
// because it walks all of these.
ClipControllerData ClipControllerData::FromFile(const std::filesystem::path& file,
                                                const std::filesystem::path& assetRoot,
                                                const LibraryLoader& library) {
    const nlohmann::json root = ParseJsonFile(file);
    JsonReader j(root, {file.string(), "", ""});
    if (!j.IsObject()) j.Fail("expected an object");
    ClipControllerData d;
    std::string clips;
    j.Require("clips", clips);
    d.library = library ? library(assetRoot / clips)
                        : std::make_shared<const ClipLibrary>(ClipLibrary::FromFile(assetRoot / clips));
    j.Member("choices").ForEachMember([&](const std::string& name, JsonReader choice) {
        // Resolve looks among the choices first, so a clip of the same name could not be reached.
        if (d.library->Find(name)) choice.Fail("hides the clip of the same name");
        d.choices[name] = ReadChoice(choice, *d.library);
    });
    // A clip name, or the name of a choice among clips.
    const auto knownClip = [&](const JsonReader& name) {
        const std::string clip = name.AsText();
        if (!d.library->Find(clip) && !d.choices.contains(clip)) name.Fail("no such clip '" + clip + "'");
        return clip;
    };
    d.defaultClip = "idle";
    if (const std::optional<JsonReader> name = j.Find("default")) d.defaultClip = knownClip(*name);
    // Checked again because a file without "default" falls back to "idle", which its library may
    // not have.
    if (!d.library->Find(d.defaultClip) && !d.choices.contains(d.defaultClip))
        j.Fail("default", "no such clip '" + d.defaultClip + "'");
    j.Read("fade", d.fade, 0.0f);
    j.Member("triggers").ForEachMember([&](const std::string& trigger, JsonReader clip) {
        d.triggers[trigger] = knownClip(clip);
    });
    j.Member("bools").ForEachMember([&](const std::string& name, JsonReader states) {
        if (!states.IsObject()) states.Fail("expected { \"true\": clip, \"false\": clip }");
        // Either state may be left out. It then gets no entry, and OnBool leaves the default as it
        // is for that value unless the default's choice depends on it.
        for (const bool state : {true, false})
            if (const std::optional<JsonReader> clip = states.Find(state ? "true" : "false"))
                d.bools[name][state] = knownClip(*clip);
        states.RejectUnknown();
    });
    j.RejectUnknown();
    d.scalesObject = ReachesAScalingClip(d);
    return d;
}

// No values have arrived yet, so a default that is a choice begins with the first clip of its
// list.
ClipController::ClipController(std::shared_ptr<const ClipControllerData> d) : data(std::move(d)) {
    Play(data->defaultClip, true);
}

// Returns a reference either into the shared data or to name itself, so the result must not
// outlive the argument.
const std::string& ClipController::Resolve(const std::string& name) const {
    auto choice = data->choices.find(name);
    if (choice == data->choices.end()) return name;
    auto value = values.find(choice->second.parameter);
    if (value == values.end()) return choice->second.clips.front();
    return Pick(choice->second, value->second.value, value->second.whole);
}

// Plays a clip or choice by name, either once over the default or as the new default. A name that
// resolves to no clip changes nothing, not even the stored default.
void ClipController::Play(const std::string& name, bool asDefault) {
    auto found = data->library->Find(Resolve(name));
    if (!found) return;
    if (asDefault) {
        // Keeps the unresolved name; with the resolved clip's name Reconsider could not find the
        // choice again.
        defaultName = name;
        player.SetDefault(found, data->fade);
        // A stroke in progress plays out; the new default follows it.
        const Clip* current = player.Current();
        if (current && !current->Loops() && !player.IsFinished()) return;
        // A default that settles on the clip already playing is not restarted. Triggers skip this
        // test, so their clip is played anew each time.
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
    // Stored before Play, so that a choice settled by this same bool sees the new value. It is
    // marked whole, so in a list choice it picks index 0 or 1.
    values[name] = {value ? 1.0f : 0.0f, true};
    if (auto it = data->bools.find(name); it != data->bools.end()) {
        if (auto clip = it->second.find(value); clip != it->second.end()) {
            Play(clip->second, true);
            // Play has just resolved the new default with the current values, so nothing is left
            // to reconsider.
            return;
        }
    }
    // Reached by bools that only settle a choice: if the default is "run", chosen by "Right",
    // setting "Right" to true moves from "run left" to "run right".
    Reconsider(name);
}

void ClipController::OnInteger(const std::string& name, int value) {
    Set(name, {static_cast<float>(value), true});
}

void ClipController::OnFloat(const std::string& name, float value) {
    Set(name, {value, false});
}

void ClipController::Set(const std::string& name, Value value) {
    // The value must be in place before Reconsider, which resolves the default through this map.
    values[name] = value;
    Reconsider(name);
}

}  // namespace kolibri::anim
