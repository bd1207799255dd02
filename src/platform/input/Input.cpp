#include "platform/input/Input.h"

namespace kolibri {

void Input::SetCapture(Capture c) {
    capture = std::move(c);
    if (capture) held = false;
}

void Input::BeginFrame() {
    pressed = released = back = false;
    edits.clear();
    // A capture may end itself while it handles an event, or start one; each event goes where it belongs
    // at its turn.
    // The two lists trade places, so that a steady stream of events allocates nothing.
    applying.clear();
    applying.swap(pending);
    for (const InputEvent& e : applying) Apply(e);
}

void Input::Apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::FingerDown:
        case Kind::FingerMove:
        case Kind::FingerUp:
            ApplyFinger(e);
            break;
        case Kind::Pause:
            if (!background) LetGo();
            background = true;
            break;
        case Kind::Resume:
            background = false;
            break;
        case Kind::FocusLost:
            if (focus) LetGo();
            focus = false;
            break;
        case Kind::FocusGained:
            focus = true;
            break;
        default:
            Deliver(e);
            break;
    }
}

void Input::ApplyFinger(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    const auto it = std::find(fingers.begin(), fingers.end(), e.finger);
    const bool primary = primaryFinger && it == fingers.begin() && it != fingers.end();
    if (e.kind == Kind::FingerDown && it == fingers.end()) {
        // The first finger on an empty screen is the primary pointer until it lifts; the mouse, when its
        // button is down, keeps that role.
        const bool first = fingers.empty() && !held;
        fingers.push_back(e.finger);
        if (first) {
            primaryFinger = true;
            Deliver({Kind::Down, e.position});
        }
        return;
    }
    if (it == fingers.end()) return;  // a finger we never saw go down
    if (e.kind == Kind::FingerUp) {
        fingers.erase(it);
        if (primary) primaryFinger = false;
    }
    if (primary) Deliver({e.kind == Kind::FingerUp ? Kind::Up : Kind::Move, e.position});
}

void Input::Deliver(const InputEvent& e) {
    if (capture) {
        const Capture handler = capture;  // it may clear the capture while it runs
        handler(e);
        return;
    }
    ApplyToGame(e);
}

void Input::ApplyToGame(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::Down:
            position = e.position;
            // A down and up within one frame still counts as a press and a release.
            pressed = !held || pressed;
            held = true;
            break;
        case Kind::Move:
            position = e.position;
            break;
        case Kind::Up:
            position = e.position;
            if (held) released = true;
            held = false;
            break;
        case Kind::Back:
            back = true;
            break;
        case Kind::Text:
        case Kind::Backspace:
        case Kind::Submit:
            edits.push_back(e);
            break;
        default:
            break;
    }
}

void Input::LetGo() {
    if (held && !capture) released = true;
    held = false;
    fingers.clear();
    primaryFinger = false;
}

}  // namespace kolibri
