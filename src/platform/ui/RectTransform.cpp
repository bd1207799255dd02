#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"

namespace kolibri {

namespace {
// The size, in reference pixels, of the rectangle the object is placed in: its parent's, or for a canvas
// root the screen's.
glm::vec2 ParentSpan(const Object& o, glm::vec2 screen) {
    const Object* parent = o.Parent();
    if (!parent) {
        // The root covers what the screen's insets leave, as the layout places it.
        const Canvas* canvas = o.GetComponent<Canvas>();
        const Engine& engine = o.GetScene().GetEngine();
        const ScreenInsets insets = canvas ? canvas->Insets(engine) : engine.GetScreenInsets();
        screen.y -= insets.TopPixels(screen.x) + insets.BottomPixels(screen.x);
        const Canvas defaults;
        const float unit = canvas
                               ? canvas->ScaleFor(screen)
                               : Canvas::ScaleFor(screen, defaults.referenceResolution, defaults.scaleMode);
        return unit > 0.0f ? screen / unit : glm::vec2(0.0f);
    }
    if (const auto* rt = parent->GetComponent<RectTransform>()) return rt->Size();
    return ParentSpan(*parent, screen);
}
}  // namespace

UiRect RectTransform::Place(const UiRect& parent, float scale, glm::vec2 offset) const {
    const glm::vec2 lo = parent.At(anchorMin);
    const glm::vec2 hi = parent.At(anchorMax);
    const glm::vec2 size = (hi - lo) + sizeDelta * scale;
    // The anchored position is measured from the point between the anchors that the pivot names.
    const glm::vec2 reference = lo + (hi - lo) * pivot;
    const glm::vec2 pivotAt = reference + (anchoredPosition + offset) * scale;
    const glm::vec2 min = pivotAt - size * pivot;
    return {min, min + size};
}

glm::vec2 RectTransform::Size() const {
    return (anchorMax - anchorMin) * ParentSpan(GetObject(), GetEngine().GetInput().ScreenSize()) + sizeDelta;
}

}  // namespace kolibri
