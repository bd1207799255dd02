// The painted UI kept in a texture of the game viewport's pixels and laid over the 3D picture. Each frame
// the painter's draw list is compared with the last frame's (UiDamage); only damaged rectangles are drawn
// into the texture again, and the texture is composed only where it holds something, in tiles, so an
// empty corner of the screen costs no blending. Needs a current GL context.
#pragma once

#include <imgui.h>

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/host/ui/UiDamage.h"
#include "platform/host/ui/UiFonts.h"
#include "platform/render/Viewport.h"

namespace kolibri {

namespace render {
class ProgramCache;
}

class UiCanvas {
  public:
    // Its programs come from the cache when one is given.
    explicit UiCanvas(render::ProgramCache* programs = nullptr);
    ~UiCanvas();
    UiCanvas(const UiCanvas&) = delete;
    UiCanvas& operator=(const UiCanvas&) = delete;

    // What the last Update drew into the texture and what the last Compose laid over the frame.
    struct Stats {
        int repaintedRects = 0;
        int repaintedVertices = 0;  // vertices sent to GL for the damaged rectangles
        long repaintedPixels = 0;   // of the canvas, cleared and drawn again
        int composedTiles = 0;
    };

    // Uploads the fonts' distance-field atlas and names it in the fonts; text in it is then drawn by
    // distance. The fonts must outlive the canvas.
    void UseFonts(UiFonts& fonts);
    // The list holds the UI in game pixels (origin top left, `gameSize` in all); `pixels` is the size of
    // the viewport it is composed into. Textures that change only with their vertices (the glyph atlases
    // among them) spare their elements a repaint every frame.
    void Update(const ImDrawList& list, const std::vector<UiSpan>& spans, glm::vec2 gameSize,
                glm::ivec2 pixels, std::vector<ImTextureID> stableTextures);
    // Everything is drawn again at the next Update.
    void Invalidate() { damage.Invalidate(); }
    // Lays the texture over the framebuffer bound now, inside `viewport`.
    void Compose(const render::Viewport& viewport);
    const Stats& LastFrame() const { return stats; }

  private:
    struct Gl;
    std::unique_ptr<Gl> gl;
    UiDamage damage;
    const UiFonts* fonts = nullptr;
    Stats stats;
};

}  // namespace kolibri
