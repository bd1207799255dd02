// Small canvas scenes for one menu widget at a time: the UI fixture with the front end's component types.
#pragma once

#include "frontend/FrontendComponents.h"
#include "platform/ui/UiFixture.h"

namespace kolibri::test {

class WidgetFixture : public UiFixture {
  protected:
    WidgetFixture() { RegisterFrontendComponents(engine->Registry()); }

    // A canvas holding these elements (a JSON list), with its event system, as the scene's only root.
    void LoadCanvas(const std::string& elementsJson) {
        LoadObjects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiEventSystem"}],
                         "children": )" +
                    elementsJson + "}]");
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 1) {
        Pointer(PointerEvent::Kind::Down, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Pointer(PointerEvent::Kind::Move, from + (to - from) * (static_cast<float>(i) / steps));
            Step();
        }
        Pointer(PointerEvent::Kind::Up, to);
        Step();
    }
};

}  // namespace kolibri::test
