#include "frontend/GameSetup.h"

#include "backend/BackendComponents.h"
#include "match/GameComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"

namespace kolibri {

void ConfigureGame(Engine& engine) {
    RegisterPlatformComponents(engine.Registry());
    RegisterGameComponents(engine.Registry());
    Vantor::RegisterBackendComponents(engine.Registry());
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
