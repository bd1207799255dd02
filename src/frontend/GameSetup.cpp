/*
 * Prepares an engine for a run in one pass: component types go into its registry, the trace gets
 * its text filter, and the scene names in build.json become the build list. The steps share
 * nothing but the engine passed in.
 */
#include "frontend/GameSetup.h"

#include <nlohmann/json.hpp>

#include "ads/AdComponents.h"
#include "backend/BackendComponents.h"
#include "backend/protocol/LogMask.h"
#include "frontend/FrontendComponents.h"
#include "match/GameComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/data/JsonReader.h"

namespace kolibri {

void ConfigureGame(Engine& engine) {
    RegisterPlatformComponents(engine.Registry());
    RegisterGameComponents(engine.Registry());
    RegisterFrontendComponents(engine.Registry());
    Vantor::RegisterBackendComponents(engine.Registry());
    Vantor::RegisterAdComponents(engine.Registry());
    // No console line or trace field shows a player's e-mail address, whoever writes it.
    engine.GetTrace().SetTextFilter(&Vantor::MaskEmails);
    const auto file = engine.GetResources().Root() / "build.json";
    const nlohmann::json build = ParseJsonFile(file);
    JsonReader r(build, {file.string(), "", ""});
    const JsonReader scenes = r.Get("scenes");
    // Comes after the read of "scenes", the one key this code takes from the file.
    r.RejectUnknown();
    std::vector<std::string> names;
    // Names keep the order of the file's array.
    for (std::size_t i = 0; i < scenes.Size(); ++i) names.push_back(scenes[i].AsText());
    engine.Scenes().SetBuildList(std::move(names));
}

}  // namespace kolibri
