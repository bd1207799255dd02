// The game in a desktop window: the scene drawn by the GL renderer, the UI and the ad sandbox's screen
// painted over it inside the letterboxed game area, the developer overlay (F1), and the window's events
// turned into the engine's pointer, back key and text input.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/host/window/Window.h"

namespace kolibri {

class Engine;

namespace adsdk {
class AdSandbox;
}

class GameScreen {
  public:
    // Opens the window; throws app::WindowError when there is none to be had.
    GameScreen(const app::WindowDesc& desc, glm::vec2 gameSize);
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // Delivers the window's waiting events to the engine; false once the player closed the window.
    bool PumpEvents(Engine& engine);
    // The frame: scene, UI, what the ad sandbox shows, and the overlay when it is open.
    void Draw(Engine& engine, const adsdk::AdSandbox& ads);
    // The frame just drawn, as a PNG file; false when it cannot be written.
    bool SaveScreenshot(const std::string& path) const;
    void Present();
    int DrawCalls() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

}  // namespace kolibri
