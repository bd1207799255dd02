/*
 * Moves a label to a fixed pressed position, not a relative one, and puts it back on release where
 * Start found it.
 */
#include "frontend/TextPressed.h"

#include "platform/ui/RectTransform.h"

namespace kolibri {

void TextPressed::Start() {
    if (textRect) vector2 = textRect->anchoredPosition;
}

void TextPressed::OnPointerDown(const UiPointerEvent&) {
    if (textRect) textRect->anchoredPosition = {0.0f, UnitsToMove};
}

void TextPressed::OnPointerUp(const UiPointerEvent&) {
    if (textRect) textRect->anchoredPosition = vector2;
}

}  // namespace kolibri
