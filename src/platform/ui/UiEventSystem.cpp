#include "platform/ui/UiEventSystem.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"

namespace kolibri {

void UiEventSystem::Update() {
    const Input& in = GetEngine().GetInput();
    // Keys typed into the field that has the focus as the frame begins, before this frame's press may move
    // it.
    for (const InputEvent& edit : in.TextEdits()) {
        if (edit.kind == InputEvent::Kind::Text) TypeText(edit.text);
        if (edit.kind == InputEvent::Kind::Backspace) Backspace();
        if (edit.kind == InputEvent::Kind::Submit) Submit();
    }
    UiPointer pointer{in.PointerPosition(), in.PointerPressed(), in.PointerHeld(), in.PointerReleased()};
    // The canvas is laid out only for a pointer that has something for it, or when asked.
    if (input.Hears(pointer)) {
        Relayout(in.ScreenSize());
        // A press that a canvas above this one catches is not this canvas's press.
        if (pointer.pressed && CaughtAbove(pointer.position)) pointer.pressed = false;
    }
    input.Apply(layout, pointer);
}

bool UiEventSystem::CaughtAbove(glm::vec2 point) {
    const Object& own = GetObject();
    const int order = UiLayout::SortOrder(own);
    for (const auto& o : GetScene().Objects()) {
        if (o.get() == &own || o->IsDestroyed() || o->Parent() || !o->GetComponent<Canvas>()) continue;
        // Equal orders do not count as above, so two canvases of the same order never take each
        // other's presses.
        if (UiLayout::SortOrder(*o) <= order) continue;
        // The other canvas is laid out in a separate member, which leaves this canvas's own layout
        // intact for Apply.
        above.Rebuild(*o, GetEngine().GetInput().ScreenSize());
        if (UiInput::HitTest(above, point)) return true;
    }
    return false;
}

void UiEventSystem::Relayout(glm::vec2 screen) {
    // Rebuilding is skipped while the layout still matches the scene and screen size, so repeated
    // queries can share one layout.
    if (!layout.UpToDate(GetScene(), screen)) layout.Rebuild(GetObject(), screen);
}

bool UiEventSystem::PointerOverUi() {
    Relayout(GetEngine().GetInput().ScreenSize());
    return UiInput::HitTest(layout, input.LastPosition()) != nullptr;
}

bool UiEventSystem::PointerOverInteractable() {
    return InteractableAt(input.LastPosition());
}

bool UiEventSystem::InteractableAt(glm::vec2 screenPoint) {
    Relayout(GetEngine().GetInput().ScreenSize());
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
