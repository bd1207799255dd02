// The SDL side of the window, for the host library's own files: the video subsystem held for the window's
// life, the SDL window and its GL context.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/host/window/Window.h"

namespace kolibri::app {

struct Window::Native {
    struct VideoSubsystem {
        VideoSubsystem();  // throws WindowError
        ~VideoSubsystem();
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct ContextDeleter {
        void operator()(void* context) const { SDL_GL_DeleteContext(context); }
    };

    VideoSubsystem video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, ContextDeleter> context;
};

}  // namespace kolibri::app
