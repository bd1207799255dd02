#include "platform/anim/ClipController.h"

#include <nlohmann/json.hpp>

#include "platform/data/JsonReader.h"

namespace kolibri::anim {

ClipControllerData ClipControllerData::FromFile(const std::filesystem::path& file,
                                                const std::filesystem::path& assetRoot) {
    const nlohmann::json root = ParseJsonFile(file);
    JsonReader j(root, {file.string(), "", ""});
    if (!j.IsObject()) j.Fail("expected an object");
    ClipControllerData d;
    std::string clips;
    j.Require("clips", clips);
    d.library = std::make_shared<ClipLibrary>(ClipLibrary::FromFile(assetRoot / clips));
    const auto requireClip = [&](const JsonReader& name) {
        const std::string clip = name.AsText();
        if (!d.library->Find(clip)) name.Fail("no such clip '" + clip + "'");
        return clip;
    };
    d.defaultClip = "idle";
    if (const std::optional<JsonReader> name = j.Find("default")) d.defaultClip = requireClip(*name);
    if (!d.library->Find(d.defaultClip)) j.Fail("default", "no such clip '" + d.defaultClip + "'");
    j.Read("fade", d.fade, 0.0f);
    j.Member("triggers").ForEachMember([&](const std::string& trigger, JsonReader clip) {
        d.triggers[trigger] = requireClip(clip);
    });
    j.Member("bools").ForEachMember([&](const std::string& name, JsonReader states) {
        if (!states.IsObject()) states.Fail("expected { \"true\": clip, \"false\": clip }");
        for (const bool state : {true, false})
            if (const std::optional<JsonReader> clip = states.Find(state ? "true" : "false"))
                d.bools[name][state] = requireClip(*clip);
        states.RejectUnknown();
    });
    j.RejectUnknown();
    return d;
}

ClipController::ClipController(std::shared_ptr<const ClipControllerData> d) : data(std::move(d)) {
    Play(data->defaultClip, true);
}

void ClipController::Play(const std::string& clip, bool asDefault) {
    auto found = data->library->Find(clip);
    if (!found) return;
    if (asDefault) {
        player.SetDefault(found, data->fade);
        // A stroke in progress plays out; the new default follows it.
        const Clip* current = player.Current();
        if (current && !current->Loops() && !player.IsFinished()) return;
        if (current == found.get()) return;
    }
    player.Play(found, data->fade);
}

void ClipController::OnTrigger(const std::string& name) {
    if (auto it = data->triggers.find(name); it != data->triggers.end()) Play(it->second, false);
}

void ClipController::OnBool(const std::string& name, bool value) {
    auto it = data->bools.find(name);
    if (it == data->bools.end()) return;
    auto clip = it->second.find(value);
    if (clip != it->second.end()) Play(clip->second, true);
}

}  // namespace kolibri::anim
