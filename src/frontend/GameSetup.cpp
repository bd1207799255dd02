#include "frontend/GameSetup.h"

#include "ads/AdComponents.h"
#include "ads/adapters/AdapterComponents.h"
#include "backend/BackendComponents.h"
#include "backend/protocol/LogMask.h"
#include "frontend/FrontendComponents.h"
#include "match/MatchComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "progression/ProgressionComponents.h"

namespace kolibri {

void ConfigureGame(Engine& engine) {
    RegisterPlatformComponents(engine.Registry());
    RegisterMatchComponents(engine.Registry());
    RegisterProgressionComponents(engine.Registry());
    RegisterFrontendComponents(engine.Registry());
    Vantor::RegisterBackendComponents(engine.Registry());
    Vantor::RegisterAdComponents(engine.Registry());
    Vantor::RegisterAdapterComponents(engine.Registry());
    // No console line or trace field shows a player's e-mail address, whoever writes it.
    engine.GetTrace().SetTextFilter(&Vantor::MaskEmails);
    const auto file = engine.GetResources().Root() / "build.json";
    const nlohmann::json build = Resources::ParseFile(file);
    if (!build.contains("scenes") || !build["scenes"].is_array())
        throw DataError({file.string(), "", "scenes"}, "expected a list of scene names");
    std::vector<std::string> names;
    for (const auto& n : build["scenes"]) {
        if (!n.is_string()) throw DataError({file.string(), "", "scenes"}, "scene names must be text");
        names.push_back(n.get<std::string>());
    }
    engine.Scenes().SetBuildList(std::move(names));
}

}  // namespace kolibri
