#include "platform/ui/RectTransform.h"

namespace kolibri {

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

}  // namespace kolibri
