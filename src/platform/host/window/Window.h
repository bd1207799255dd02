// The game window with its OpenGL context: SDL2, portrait by default, resizable, high-DPI aware. SDL stays
// inside the host library: its files reach the SDL window through WindowNative.h.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/EngineDefaults.h"
#include "platform/render/Viewport.h"

namespace kolibri::app {

struct WindowDesc {
    std::string title = "Kolibri";
    // In screen coordinates; the drawable may be larger on high-DPI screens.
    int width = static_cast<int>(DESIGN_SIZE.x);
    int height = static_cast<int>(DESIGN_SIZE.y);
    // Instead of width x height: the largest window of their aspect that the display's usable area holds.
    bool fitDisplay = false;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    int msaaSamples = 4;  // 0 turns multisampling off; falls back to 0 if the display has none
    bool visible = true;
    // An OpenGL ES 3.0 context, as phones have, instead of desktop GL 3.3 core (always ES on Android).
    bool gles = false;
    // SDL falls back to an invisible offscreen driver when it finds no display; unless this is set (or
    // SDL_VIDEODRIVER names that driver), such a fallback is reported as a missing display.
    bool allowOffscreen = false;
};

// Why a window could not be opened: no display, no GL 3.3 core (or ES 3.0) context. The text carries SDL's
// reason.
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Window {
  public:
    explicit Window(const WindowDesc& desc = {});  // throws WindowError
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 Size() const;          // screen coordinates, as mouse events report them
    glm::ivec2 DrawableSize() const;  // pixels, as GL renders them
    // The part of the drawable that keeps the game's width/height `aspect`.
    render::Viewport GameViewport(float aspect) const { return render::FitAspect(DrawableSize(), aspect); }

    // Fullscreen on the window's display (the letterbox keeps the game's shape), or back to the window.
    void ToggleFullscreen();
    bool Fullscreen() const;

    bool SetVsync(bool on);  // false if the driver refuses
    bool Vsync() const { return vsync_; }
    int MsaaSamples() const { return msaaSamples_; }
    bool Gles() const { return gles_; }
    // The first line of the context's shaders: "#version 330 core" or "#version 300 es".
    const char* GlslVersion() const;
    void Swap() const;

    struct Native;  // the SDL window and its GL context
    const Native& GetNative() const { return *native_; }

  private:
    void Open(const WindowDesc& desc, int msaaSamples);
    void FitDisplay(const WindowDesc& desc);

    std::unique_ptr<Native> native_;
    bool vsync_ = false;
    int msaaSamples_ = 0;
    bool gles_ = false;
};

}  // namespace kolibri::app
