// A bare engine with the engine's own component types for UI tests: tiny canvas scenes written as JSON,
// layout passes at any screen size and pointer taps through the engine's input, as the host delivers them.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/PlatformComponents.h"
#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

// Float error that is no visible change in a UI value (a position in points, an opacity).
inline constexpr float UI_TOLERANCE = 1e-3f;

class UiFixture : public EngineFixture {
  protected:
    UiFixture() { RegisterPlatformComponents(engine->Registry()); }

    // Loads a scene of these objects (a JSON list) and runs its first frame.
    void LoadObjects(const std::string& objectsJson) {
        WriteScene("Ui", R"({"objects": )" + objectsJson + "}");
        engine->Scenes().LoadNow("Ui");
        Step();
    }

    UiLayout Layout(glm::vec2 screen = {540.0f, 960.0f}) { return UiLayout::Compute(TheScene(), screen); }
    const UiNode& NodeOf(const UiLayout& layout, const std::string& path) {
        const UiNode* n = layout.Find(Find(path));
        if (!n) throw std::runtime_error("not laid out: " + path);
        return *n;
    }

    void Pointer(PointerEvent::Kind kind, glm::vec2 at) { engine->GetInput().Queue({kind, at}); }
    void Tap(glm::vec2 at) {
        Pointer(PointerEvent::Kind::Down, at);
        Step();
        Pointer(PointerEvent::Kind::Up, at);
        Step();
    }
};

}  // namespace kolibri::test
