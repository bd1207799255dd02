/*
 * While the pointer is held, Update has Follow reveal one more sprite and shift the trail by one
 * place; on release it resets the count and hides them all. The sprites' own positions are the
 * only record of the finger's path.
 */
#include "match/FingerTrail.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace kolibri {

namespace {
// Screen pixels: a UI sprite keeps them in its anchored position, anything else in its local position.
glm::vec2 PlaceOf(const Object& sprite) {
    if (const auto* rect = sprite.GetComponent<RectTransform>()) return rect->anchoredPosition;
    return glm::vec2(sprite.GetTransform().LocalPosition());
}

void Place(Object& sprite, glm::vec2 pixels) {
    if (auto* rect = sprite.GetComponent<RectTransform>())
        rect->anchoredPosition = pixels;
    else
        sprite.GetTransform().SetLocalPosition({pixels, 0.0f});
}
}  // namespace

void FingerTrail::Update() {
    const Input& input = GetEngine().GetInput();
    if (input.PointerHeld()) Follow(input.PointerPosition());
    if (input.PointerReleased()) {
        index = 0;
        Disable();
    }
}

void FingerTrail::Follow(glm::vec2 pointer) {
    if (sprites.empty()) return;
    // Once every sprite is showing, index keeps growing and this bounds check simply skips the
    // step.
    if (index >= 0 && static_cast<std::size_t>(index) < sprites.size())
        if (Object* next = sprites[static_cast<std::size_t>(index)].Get()) next->SetActive(true);
    // Runs from the tail so each sprite copies the one ahead before that one moves. Going from the
    // front would drop them all onto a single point.
    for (std::size_t i = sprites.size() - 1; i > 0; --i) {
        Object* sprite = sprites[i].Get();
        const Object* ahead = sprites[i - 1].Get();
        if (sprite && ahead && sprite->ActiveSelf()) Place(*sprite, PlaceOf(*ahead));
    }
    // Comes last because the second sprite needs the first one's old place.
    if (Object* first = sprites.front().Get()) Place(*first, pointer);
    ++index;
}

void FingerTrail::Disable() {
    for (const Ref<Object>& sprite : sprites)
        if (sprite) sprite->SetActive(false);
}

}  // namespace kolibri
