// Context request: GL 3.3 core on desktop, GLES 3.0 on Android or when asked; 24-bit depth, double buffered.
// Multisampling is asked for first and dropped if the display cannot provide it.
#include "platform/host/window/Window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "platform/host/window/WindowNative.h"

namespace kolibri::app {
namespace {

constexpr int DESKTOP_GL_VERSION = 33;  // as epoxy reports it: major * 10 + minor
constexpr int ES_GL_VERSION = 30;
constexpr const char* OFFSCREEN_DRIVER = "offscreen";

std::string SdlReason() {
    const char* reason = SDL_GetError();
    return reason && *reason ? reason : "unknown reason";
}

#if defined(__ANDROID__)
constexpr bool ALWAYS_GLES = true;
#else
constexpr bool ALWAYS_GLES = false;
#endif

void RequestContext(int msaaSamples, bool gles) {
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples);
}

bool Requested(const char* driver) {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested && std::string_view(requested) == driver;
}

bool Set(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

// What the environment says of the displays, for the line that says none was found; empty when it names one.
std::string DisplayWords() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") ? "" : "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

void RequireVisibleDisplay(const WindowDesc& desc) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == OFFSCREEN_DRIVER && !desc.allowOffscreen &&
        !Requested(OFFSCREEN_DRIVER))
        throw WindowError("cannot open a window: no video display found" +
                          (DisplayWords().empty() ? "" : " (" + DisplayWords() + ")") +
                          "; SDL_VIDEODRIVER=offscreen draws without one");
}

// libwayland prints a line of its own ("XDG_RUNTIME_DIR is invalid or not set in the environment") when SDL
// tries it with no way to reach a compositor: no socket handed over, no absolute display path and no runtime
// folder to find one in. No Wayland window can open then, so SDL is told to try every other driver in its
// usual order; a driver the user chose is left alone.
class UnreachableWaylandLeftOut {
  public:
    UnreachableWaylandLeftOut() {
        const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if ((chosen && *chosen) || WaylandReachable()) return;
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const std::string_view name = SDL_GetVideoDriver(i);
            if (name == "wayland") continue;
            if (!drivers.empty()) drivers += ',';
            drivers += name;
        }
        set = SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str()) == SDL_TRUE;
    }
    ~UnreachableWaylandLeftOut() {
        if (set) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    UnreachableWaylandLeftOut(const UnreachableWaylandLeftOut&) = delete;
    UnreachableWaylandLeftOut& operator=(const UnreachableWaylandLeftOut&) = delete;

  private:
    static bool WaylandReachable() {
        const char* display = SDL_getenv("WAYLAND_DISPLAY");
        return Set("WAYLAND_SOCKET") || (display && *display == '/') || Set("XDG_RUNTIME_DIR");
    }
    bool set = false;
};

}  // namespace

Window::Native::VideoSubsystem::VideoSubsystem() {
    const UnreachableWaylandLeftOut quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError("cannot open a window: no video display (" + SdlReason() +
                          (DisplayWords().empty() ? "" : "; " + DisplayWords()) + ")");
}

Window::Native::VideoSubsystem::~VideoSubsystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Building Native first starts the video subsystem, which the display check and Open both rely on.
Window::Window(const WindowDesc& desc) : native_(std::make_unique<Native>()) {
    RequireVisibleDisplay(desc);
    try {
        Open(desc, desc.msaaSamples);
    } catch (const WindowError&) {
        // Without multisampling a second attempt would repeat the same request, so the first error
        // goes to the caller. Otherwise any WindowError leads to one more try with 0 samples, and
        // an error from that try is the one reported.
        if (desc.msaaSamples <= 0) throw;
        Open(desc, 0);
    }
    SetVsync(desc.vsync);
}

// Defined here, where Native is a complete type, as the unique_ptr needs to delete it. Native's
// members go in reverse order: context, window, then video subsystem.
Window::~Window() = default;

void Window::Open(const WindowDesc& desc, int msaaSamples) {
    native_->context.reset();
    native_->window.reset();
    const bool gles = desc.gles || ALWAYS_GLES;
    RequestContext(msaaSamples, gles);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    native_->window.reset(SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           desc.width, desc.height, flags));
    if (!native_->window) throw WindowError("cannot open a window: " + SdlReason());
    if (desc.fitDisplay) FitDisplay(desc);
    const std::string wanted = gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    native_->context.reset(SDL_GL_CreateContext(native_->window.get()));
    if (!native_->context) throw WindowError("cannot create an " + wanted + " context: " + SdlReason());
    if (SDL_GL_MakeCurrent(native_->window.get(), native_->context.get()) != 0)
        throw WindowError("cannot use the OpenGL context: " + SdlReason());
    // A driver may hand out another kind of context than the one asked for.
    const bool gotGles = !epoxy_is_desktop_gl();
    if (gotGles != gles || epoxy_gl_version() < (gles ? ES_GL_VERSION : DESKTOP_GL_VERSION))
        throw WindowError(wanted + " is needed, the driver offers " +
                          std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    gles_ = gles;
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    msaaSamples_ = samples;
}

void Window::FitDisplay(const WindowDesc& desc) {
    SDL_Window* window = native_->window.get();
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The frame is known once the window exists, and only where a window manager draws one.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const float aspect = static_cast<float>(desc.width) / static_cast<float>(desc.height);
    const glm::ivec2 size = render::FitWindow({usable.w, usable.h}, {left + right, top + bottom}, aspect);
    SDL_SetWindowSize(window, size.x, size.y);
    SDL_SetWindowPosition(window, usable.x + left + (usable.w - left - right - size.x) / 2,
                          usable.y + top + (usable.h - top - bottom - size.y) / 2);
}

void Window::ToggleFullscreen() {
    SDL_Window* window = native_->window.get();
    SDL_SetWindowFullscreen(window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::Fullscreen() const {
    return (SDL_GetWindowFlags(native_->window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

const char* Window::GlslVersion() const {
    return gles_ ? "#version 300 es" : "#version 330 core";
}

glm::ivec2 Window::Size() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(native_->window.get(), &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(native_->window.get(), &size.x, &size.y);
    return size;
}

void Window::Swap() const {
    SDL_GL_SwapWindow(native_->window.get());
}

bool Window::SetVsync(bool on) {
    // The swap interval applies to the current context, so Open must have succeeded before. The
    // flag becomes true only when an interval of 1 was asked for and accepted.
    vsync_ = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
    return vsync_ == on;
}

}  // namespace kolibri::app
