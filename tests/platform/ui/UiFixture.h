// The engine fixture for UI tests: tiny canvas scenes written as JSON, layout passes at any screen size and
// pointer taps through the engine's input, as the host delivers them.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

class UiFixture : public EngineFixture {
  protected:
    // Loads a scene of these objects (a JSON list) and runs its first frame.
    void LoadObjects(const std::string& objectsJson);

    UiLayout Layout(glm::vec2 screen = {540.0f, 960.0f});
    const UiNode& NodeOf(const UiLayout& layout, const std::string& path);
    // Of a layout made for this one look (`NodeOf(Layout(), ...)`): a copy, as the layout is gone after it.
    UiNode NodeOf(UiLayout&& layout, const std::string& path);
};

}  // namespace kolibri::test
