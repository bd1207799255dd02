#include "platform/ui/UiInput.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PictureSlot.h"
#include "platform/ui/Slider.h"

namespace kolibri {

namespace {
template <class T>
T* Usable(const UiNode& node) {
    T* c = node.object->GetComponent<T>();
    return c && c->Enabled() && c->interactable && node.interactable ? c : nullptr;
}

bool IsControl(const Object& o) {
    return o.GetComponent<Button>() || o.GetComponent<Slider>() || o.GetComponent<InputField>();
}

bool Catches(const UiNode& node) {
    if (!node.raycasts) return false;
    const Object& o = *node.object;
    const auto* image = o.GetComponent<Image>();
    const auto* slot = o.GetComponent<PictureSlot>();
    return IsControl(o) || (image && image->Enabled() && image->raycastTarget) || (slot && slot->Enabled());
}

// The control that answers for what the pointer hit: the hit element itself or the nearest one above it.
const UiNode* ControlFor(const UiLayout& layout, const UiNode* hit) {
    for (const UiNode* n = hit; n;
         n = n->parent >= 0 ? &layout.Nodes()[static_cast<std::size_t>(n->parent)] : nullptr)
        if (IsControl(*n->object)) return n;
    return nullptr;
}

bool Responds(const UiNode& control) {
    return Usable<Button>(control) || Usable<Slider>(control) || Usable<InputField>(control);
}

void DragTo(const UiNode& node, Slider& slider, glm::vec2 at) {
    glm::vec2 local;
    if (node.ToLocal(at, local)) slider.SetFraction(slider.FractionAt(node.rect, local));
}
}  // namespace

const UiNode* UiInput::HitTest(const UiLayout& layout, glm::vec2 point) {
    const auto& nodes = layout.Nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (Catches(*it) && it->Contains(point)) return &*it;
    return nullptr;
}

const UiNode* UiInput::ControlAt(const UiLayout& layout, glm::vec2 point) {
    const UiNode* control = ControlFor(layout, HitTest(layout, point));
    return control && Responds(*control) ? control : nullptr;
}

InputField* UiInput::Focused() const {
    InputField* f = focused.Get();
    return f && f->Focused() ? f : nullptr;
}

void UiInput::Apply(const UiLayout& layout, const UiPointer& pointer) {
    const UiNode* hit = HitTest(layout, pointer.position);
    const UiNode* control = ControlFor(layout, hit);
    overUi = hit != nullptr;
    overInteractable = control && Responds(*control);

    if (pointer.pressed) Press(control, pointer.position);
    if (Slider* s = dragging.Get(); s && (pointer.held || pointer.released))
        if (const UiNode* node = layout.Find(s->GetObject())) DragTo(*node, *s, pointer.position);
    if (pointer.released || !pointer.held) Release(control);
}

void UiInput::Press(const UiNode* control, glm::vec2 at) {
    InputField* field = control ? Usable<InputField>(*control) : nullptr;
    if (Focused() && Focused() != field) EndEdit();
    if (!control) return;
    if (Button* b = Usable<Button>(*control)) {
        pressedButton = b;
        b->SetPressed(true);
    }
    if (Slider* s = Usable<Slider>(*control)) {
        dragging = s;
        DragTo(*control, *s, at);
    }
    if (field) {
        field->Focus();
        focused = field;
    }
}

void UiInput::Release(const UiNode* control) {
    if (Button* b = pressedButton.Get()) {
        b->SetPressed(false);
        // A click needs the release on the same button, so sliding off it cancels.
        if (control && control->object == &b->GetObject() && Usable<Button>(*control)) b->Click();
    }
    pressedButton = nullptr;
    dragging = nullptr;
}

void UiInput::EndEdit() {
    if (InputField* f = Focused()) f->Submit();
    focused = nullptr;
}

}  // namespace kolibri
