// The game in a desktop window: the scene drawn by the GL renderer, the UI and the ad sandbox's screen
// painted over it inside the letterboxed game area, the developer overlay (F1), fullscreen (F11 or
// Alt+Enter), and the window's events turned into the engine's input events: mouse, fingers, back key,
// typed text, the app going to the background, the focus.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/window/Window.h"
#include "platform/input/Input.h"

namespace kolibri {

class Engine;

namespace adsdk {
class AdSandbox;
}

class GameScreen {
  public:
    // Opens the window; throws app::WindowError when there is none to be had. Shader programs are kept in
    // `programCache` between runs (none without).
    GameScreen(const app::WindowDesc& desc, glm::vec2 gameSize, std::filesystem::path programCache = {});
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // The window's waiting events as input events, in game pixels through the letterbox, for the caller to
    // queue; false once the player closed the window. A pause ends the batch, so that the frame that commits
    // saved progress runs before the next poll, which a phone may suspend.
    bool PumpEvents(Engine& engine, std::vector<InputEvent>& events);
    // The window event a player would cause for an input event, pushed to the window's queue: scripted input
    // takes the same path. The focus and the background go as events of the game's own, so that they stay
    // apart from the host's.
    void Push(const InputEvent& event);
    // With `only` set, the focus and the app's going to the background come from pushed events alone: the
    // host's own (a window manager's focus, minimising) land at a different frame each run, and a scripted
    // run must repeat itself.
    void SetScriptedAppState(bool only);
    // With `only` set, the pointer, fingers, keys and typed text come from pushed events alone: the display's
    // own (a mouse moved over the window) never reach a run that plays a script.
    void SetScriptedInput(bool only);
    // Sleeps until an event arrives or `milliseconds` pass (in the background, nothing is drawn).
    void WaitForEvents(int milliseconds);
    app::Window& GetWindow();
    // The frame: scene, UI, what the ad sandbox shows, and the overlay when it is open.
    void Draw(Engine& engine, const adsdk::AdSandbox& ads);
    // The frame just drawn, as a PNG file; false when it cannot be written.
    bool SaveScreenshot(const std::string& path) const;
    void Present();
    int DrawCalls() const;
    // What the last Draw did with the UI: the rectangles and vertices drawn into the kept canvas (none when
    // nothing on it changed) and the tiles of it composed over the scene.
    struct UiRepaint {
        int rects = 0;
        int vertices = 0;
        long pixels = 0;
        int tiles = 0;
    };
    UiRepaint LastUiRepaint() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

}  // namespace kolibri
