// One window and GL renderer shared by every GL benchmark of the binary; empty, with the reason, when
// there is no display.
#pragma once

#include <memory>
#include <string>

#include "platform/host/render/Renderer.h"
#include "platform/host/window/Window.h"

namespace kolibri::bench {

struct GlContext {
    std::unique_ptr<app::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::string error;

    static GlContext& Get() {
        static GlContext context = [] {
            GlContext c;
            try {
                app::WindowDesc desc;
                desc.title = "Kolibri bench";
                desc.vsync = false;
                c.window = std::make_unique<app::Window>(desc);
                c.renderer = std::make_unique<render::Renderer>();
            } catch (const std::exception& e) {
                c.error = e.what();
            }
            return c;
        }();
        return context;
    }
};

}  // namespace kolibri::bench
