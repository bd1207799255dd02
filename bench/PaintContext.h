// A headless ImGui context with the game's fonts baked, for benchmarks that paint the UI into a draw list
// without a window; released with the object.
#pragma once

#include <imgui.h>

#include <glm/vec2.hpp>

#include "platform/core/EngineDefaults.h"
#include "platform/host/ui/UiFonts.h"

namespace kolibri::bench {

// The portrait phone screen the UI benchmarks lay out and paint for.
inline constexpr glm::vec2 PAINT_SCREEN{1080.0f, 1920.0f};

class PaintContext {
  public:
    explicit PaintContext(glm::vec2 screen) : context(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        fonts.Load(*io.Fonts);
        unsigned char* pixels = nullptr;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasSize.x, &atlasSize.y);
        io.DisplaySize = {screen.x, screen.y};
        io.DeltaTime = static_cast<float>(STEP_SECONDS);
    }
    ~PaintContext() { ImGui::DestroyContext(context); }
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    UiFonts& Fonts() { return fonts; }
    // Pixels of the font atlases: ImGui's own and the UI font's distance field.
    double AtlasPixels() const {
        const kolibri::SdfFont* sdf = fonts.Atlas();
        return static_cast<double>(atlasSize.x) * atlasSize.y +
               (sdf ? static_cast<double>(sdf->width) * sdf->height : 0.0);
    }

  private:
    ImGuiContext* context;
    UiFonts fonts;
    glm::ivec2 atlasSize{0};
};

}  // namespace kolibri::bench
