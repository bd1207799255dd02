// A map picture larger than its viewport, dragged with the pointer and kept covering the viewport.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointerHandler.h"

namespace kolibri {

class Map : public Component, public UiPointerHandler {
  public:
    Ref<RectTransform> MapObj;               // the map picture
    Ref<RectTransform> Viewport_Dimensions;  // the visible window

    // Derived when the map starts.
    glm::vec2 Map_Background_Dimensions{0.0f}, Half_Map_Background_Dimensions{0.0f},
        Half_Viewport_Dimensions{0.0f};
    float HorizontalPixel = 0.0f, VerticalPixel = 0.0f;  // how far the map may move each way
    Ref<Object> raycastTest;                             // the object last under the pointer
    Ref<RectTransform> rectr;                            // its layout box

    template <class F>
    void Fields(F& f) {
        f("MapObj", MapObj);
        f("Viewport_Dimensions", Viewport_Dimensions);
    }

    void Start() override;
    // Moves what the pointer is on, if it is the map; a drag off every element moves nothing.
    void OnDrag(const UiPointerEvent& event) override;
    // The clamp runs after the frame's drags, so the drawn map always covers the viewport.
    void LateUpdate() override;
};

}  // namespace kolibri
