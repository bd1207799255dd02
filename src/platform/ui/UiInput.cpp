/*
 * Turns pointer samples into presses, drags, clicks and text focus on a laid-out UI. Apply finds
 * the topmost element that catches the pointer, climbs to the control that answers for it, then
 * runs press, drag and release in that order, so a sample that goes both down and up still makes a
 * whole click. Controls and elements with pointer handlers are served side by side, each with its
 * own reference to what took the press. Those references outlive the call, which is how a release
 * is matched to a press from an earlier frame.
 */
#include "platform/ui/UiInput.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PictureSlot.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiPointerHandler.h"

namespace kolibri {

namespace {
// Gives the component only if it is enabled and both its own switch and the one accumulated from
// the groups above are on. Otherwise, or if there is no T, the result is nullptr.
template <class T>
T* Usable(const UiNode& node) {
    T* c = node.object->GetComponent<T>();
    return c && c->Enabled() && c->interactable && node.interactable ? c : nullptr;
}

// Enabled and interactable are not asked here, so a control that is switched off still catches the
// pointer and ends the climb in ControlFor, instead of passing the press on to whatever lies
// behind or above it.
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

// The element that hears a press on what the pointer hit: the nearest one with handlers, unless a control
// answers first.
const UiNode* HandlerFor(const UiLayout& layout, const UiNode* hit) {
    // Handlers are looked for before the control, so an element with both hears the press. A
    // button without handlers inside a panel that has them keeps the press from the panel.
    for (const UiNode* n = hit; n;
         n = n->parent >= 0 ? &layout.Nodes()[static_cast<std::size_t>(n->parent)] : nullptr) {
        if (!PointerHandlersOf(*n->object).empty()) return n;
        if (IsControl(*n->object)) return nullptr;
    }
    return nullptr;
}

Object* ObjectOf(const UiNode* node) {
    return node ? node->object : nullptr;
}

void DragTo(const UiNode& node, Slider& slider, glm::vec2 at) {
    glm::vec2 local;
    // An element scaled to nothing has no local point, so its slider keeps the value it had.
    if (node.ToLocal(at, local)) slider.SetFraction(slider.FractionAt(node.rect, local));
}
}  // namespace

const UiNode* UiInput::HitTest(const UiLayout& layout, glm::vec2 point) {
    const auto& nodes = layout.Nodes();
    // Nodes are in drawing order, so the first match from the back is the topmost. The result
    // points into the layout and must not be kept across a rebuild.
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
    // The field can lose its focus without this class clearing the reference, so both are checked.
    return f && f->Focused() ? f : nullptr;
}

void UiInput::Apply(const UiLayout& layout, const UiPointer& pointer) {
    // Stored before the early return, so LastPosition stays current on frames with nothing to
    // hear.
    last = pointer.position;
    // Otherwise there is nothing to hear, and no need to know what the pointer is over.
    if (!Hears(pointer)) return;
    const UiNode* hit = HitTest(layout, pointer.position);
    const UiNode* control = ControlFor(layout, hit);

    if (pointer.pressed) {
        Press(control, pointer.position);
        PressHandler(layout, hit, pointer.position);
    }
    // The slider is found through the stored reference and not through the hit, so it keeps
    // following a pointer that has left it. The release frame counts too, which takes in the last
    // movement.
    if (Slider* s = dragging.Get(); s && (pointer.held || pointer.released))
        if (const UiNode* node = layout.Find(s->GetObject())) DragTo(*node, *s, pointer.position);
    if (pointer.held || pointer.released) DragHandler(layout, hit, pointer.position);
    // A pointer that is simply not held ends the press as well: Hears lets the sample through
    // while a press is pending, so one whose release was never reported does not stay stuck.
    if (pointer.released || !pointer.held) {
        // The release is heard before the click, which may hide the element that heard the press.
        ReleaseHandler(hit, pointer.position);
        Release(control);
    }
}

bool UiInput::Hears(const UiPointer& pointer) const {
    return pointer.pressed || pointer.held || pointer.released || pressedButton || dragging || handlerPressed;
}

void UiInput::PressHandler(const UiLayout& layout, const UiNode* hit, glm::vec2 at) {
    const UiNode* node = HandlerFor(layout, hit);
    if (!node) return;
    handlerPressed = node->object;
    handlerLast = at;
    for (UiPointerHandler* h : PointerHandlersOf(*node->object))
        h->OnPointerDown({at, glm::vec2(0.0f), ObjectOf(hit)});
}

void UiInput::DragHandler(const UiLayout& layout, const UiNode* hit, glm::vec2 at) {
    Object* target = handlerPressed.Get();
    // handlerLast moves on only when a drag is delivered, so movement made while the target is out
    // of the layout is added to the next delta.
    if (!target || at == handlerLast) return;
    const UiNode* node = layout.Find(*target);
    if (!node || node->unit <= 0.0f) return;
    // The delta is in reference pixels: 30 screen pixels at a unit of 1.5 become 20.
    const glm::vec2 delta = (at - handlerLast) / node->unit;
    handlerLast = at;
    for (UiPointerHandler* h : PointerHandlersOf(*target)) h->OnDrag({at, delta, ObjectOf(hit)});
}

void UiInput::ReleaseHandler(const UiNode* hit, glm::vec2 at) {
    Object* target = handlerPressed.Get();
    // Dropped before the handlers run and even if the target is gone, so the press is over in
    // either case.
    handlerPressed = nullptr;
    if (!target) return;
    for (UiPointerHandler* h : PointerHandlersOf(*target))
        h->OnPointerUp({at, glm::vec2(0.0f), ObjectOf(hit)});
}

void UiInput::Press(const UiNode* control, glm::vec2 at) {
    InputField* field = control ? Usable<InputField>(*control) : nullptr;
    // A press on nothing, on another control or on a field that is not usable submits the old
    // edit, before the new control reacts. A press on the focused field itself lets the edit go
    // on.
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
        // The pressed look ends wherever the pointer was let go, even when no click follows.
        b->SetPressed(false);
        // A click needs the release on the same button, so sliding off it cancels.
        if (control && control->object == &b->GetObject() && Usable<Button>(*control)) b->Click();
    }
    pressedButton = nullptr;
    dragging = nullptr;
}

void UiInput::EndEdit() {
    // A field that has already lost its focus is not submitted again; only the reference is
    // cleared.
    if (InputField* f = Focused()) f->Submit();
    focused = nullptr;
}

}  // namespace kolibri
