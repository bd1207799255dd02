#include "platform/ui/UiEventSystem.h"

#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"

namespace kolibri {

void UiEventSystem::Update() {
    const Input& in = GetEngine().GetInput();
    layout.Rebuild(GetObject(), in.ScreenSize());
    input.Apply(layout, {in.PointerPosition(), in.PointerPressed(), in.PointerHeld(), in.PointerReleased()});
}

bool UiEventSystem::InteractableAt(glm::vec2 screenPoint) {
    layout.Rebuild(GetObject(), GetEngine().GetInput().ScreenSize());
    return UiInput::ControlAt(layout, screenPoint) != nullptr;
}

void UiEventSystem::TypeText(std::string_view utf8) {
    if (InputField* f = input.Focused()) f->TypeText(utf8);
}

void UiEventSystem::Backspace() {
    if (InputField* f = input.Focused()) f->Backspace();
}

void UiEventSystem::Submit() {
    if (InputField* f = input.Focused()) f->Submit();
}

}  // namespace kolibri
