// Placement of a UI element inside its parent's rectangle. Anchors are fractions of the parent (origin top
// left, y down); where the two anchors differ the element stretches with the parent. Position and size
// delta are in reference pixels and scale with the canvas, so the layout holds on any screen aspect.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace kolibri {

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 pivot{0.5f};             // the point of the element that sits at the anchored position
    glm::vec2 anchoredPosition{0.0f};  // from the anchors' reference point to the pivot
    glm::vec2 sizeDelta{0.0f};         // added to the anchored span
    float rotation = 0.0f;             // degrees, clockwise on screen, about the pivot

    template <class F>
    void Fields(F& f) {
        f("anchorMin", anchorMin);
        f("anchorMax", anchorMax);
        f("pivot", pivot);
        f("anchoredPosition", anchoredPosition);
        f("sizeDelta", sizeDelta);
        f("rotation", rotation);
    }

    // The element's rectangle in screen pixels; `scale` is screen pixels per reference pixel and `offset`
    // an extra shift in reference pixels (animations).
    UiRect Place(const UiRect& parent, float scale, glm::vec2 offset = glm::vec2(0.0f)) const;

    // The element's width and height in reference pixels on the engine's screen: its span of the parent's
    // size plus the size delta. Elements without a RectTransform have their parent's size; a canvas root
    // has the screen's, as its Canvas scales it.
    glm::vec2 Size() const;
};

}  // namespace kolibri
