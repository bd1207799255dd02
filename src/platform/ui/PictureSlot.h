// Shows a render target on the canvas (a character preview, a camera view): a scene's RenderTexture, or a
// texture id the renderer gives it; until there is a picture, a placeholder panel stands in.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTexture.h"

namespace kolibri {

class PictureSlot : public Component {
  public:
    int texture = 0;            // the renderer's texture id; 0 is none
    Ref<RenderTexture> source;  // when set, shows this picture instead
    glm::vec4 color{1.0f};
    glm::vec4 placeholderColor{0.2f, 0.24f, 0.4f, 0.6f};
    float cornerRadius = 16.0f;  // reference pixels
    bool flipVertical = true;    // render targets come bottom row first

    template <class F>
    void Fields(F& f) {
        f("texture", texture);
        f("source", source);
        f("color", color);
        f("placeholderColor", placeholderColor);
        f("cornerRadius", cornerRadius);
        f("flipVertical", flipVertical);
    }

    void SetTexture(int id) { texture = id; }
    void SetSource(RenderTexture* picture) { source = picture; }
    // The texture id to draw: the source's picture when there is a source.
    int ShownTexture() const { return source ? source->texture : texture; }
};

}  // namespace kolibri
