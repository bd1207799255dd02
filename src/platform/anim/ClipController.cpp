#include "platform/anim/ClipController.h"

#include <fstream>
#include <stdexcept>

#include "platform/data/Resources.h"

namespace kolibri::anim {

ClipControllerData ClipControllerData::FromFile(const std::filesystem::path& file,
                                                const std::filesystem::path& assetRoot) {
    const nlohmann::json j = Resources::ParseFile(file);
    auto fail = [&](const std::string& what) { throw std::runtime_error(file.string() + ": " + what); };
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_string())
        fail("\"clips\" must name a clip file");
    ClipControllerData d;
    d.library =
        std::make_shared<ClipLibrary>(ClipLibrary::FromFile(assetRoot / j["clips"].get<std::string>()));
    d.defaultClip = j.value("default", std::string("idle"));
    d.fade = j.value("fade", 0.15f);
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& triggers = j.contains("triggers") ? j["triggers"] : none;
    const nlohmann::json& bools = j.contains("bools") ? j["bools"] : none;
    const nlohmann::json& ints = j.contains("ints") ? j["ints"] : none;
    for (auto& [name, clip] : triggers.items()) {
        if (!clip.is_string() || !d.library->Find(clip.get<std::string>()))
            fail("trigger '" + name + "': no such clip");
        d.triggers[name] = clip.get<std::string>();
    }
    for (auto& [name, states] : bools.items()) {
        for (const char* state : {"true", "false"}) {
            if (!states.contains(state)) continue;
            const auto clip = states[state].get<std::string>();
            if (!d.library->Find(clip)) fail("bool '" + name + "': no such clip '" + clip + "'");
            d.bools[name][std::string(state) == "true"] = clip;
        }
    }
    for (auto& [name, values] : ints.items()) {
        if (!values.is_object()) fail("int '" + name + "': expected { \"value\": \"clip\" }");
        for (auto& [value, clip] : values.items()) {
            int number = 0;
            try {
                std::size_t used = 0;
                number = std::stoi(value, &used);
                if (used != value.size()) throw std::invalid_argument(value);
            } catch (const std::logic_error&) {
                fail("int '" + name + "': '" + value + "' is not a whole number");
            }
            if (!clip.is_string() || !d.library->Find(clip.get<std::string>()))
                fail("int '" + name + "' = " + value + ": no such clip");
            d.ints[name][number] = clip.get<std::string>();
        }
    }
    if (!d.library->Find(d.defaultClip)) fail("no default clip '" + d.defaultClip + "'");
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

void ClipController::OnInt(const std::string& name, int value) {
    auto it = data->ints.find(name);
    if (it == data->ints.end()) return;
    auto clip = it->second.find(value);
    if (clip != it->second.end()) Play(clip->second, true);
}

}  // namespace kolibri::anim
