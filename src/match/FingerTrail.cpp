#include "match/FingerTrail.h"

#include "platform/core/Engine.h"

namespace kolibri {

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
    if (index >= 0 && static_cast<std::size_t>(index) < sprites.size())
        if (Object* next = sprites[static_cast<std::size_t>(index)].Get()) next->SetActive(true);
    for (std::size_t i = sprites.size() - 1; i > 0; --i) {
        Object* sprite = sprites[i].Get();
        const Object* ahead = sprites[i - 1].Get();
        if (sprite && ahead && sprite->ActiveSelf())
            sprite->GetTransform().SetLocalPosition(ahead->GetTransform().LocalPosition());
    }
    if (Object* first = sprites.front().Get()) first->GetTransform().SetLocalPosition({pointer, 0.0f});
    ++index;
}

void FingerTrail::Disable() {
    for (const Ref<Object>& sprite : sprites)
        if (sprite) sprite->SetActive(false);
}

}  // namespace kolibri
