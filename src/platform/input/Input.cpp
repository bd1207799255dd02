#include "platform/input/Input.h"

namespace kolibri {

void Input::SetCapture(Capture c) {
    capture = std::move(c);
    if (capture) held = false;
}

void Input::BeginFrame() {
    pressed = released = back = false;
    if (capture) {
        // The capture may end itself while it handles an event; the rest then reach the game.
        std::vector<PointerEvent> events;
        events.swap(pending);
        std::size_t i = 0;
        for (; i < events.size() && capture; ++i) {
            const Capture handler = capture;  // it may clear the capture while it runs
            handler(events[i]);
        }
        pending.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
        if (pending.empty()) return;
    }
    for (const PointerEvent& e : pending) {
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                position = e.position;
                // A down and up within one frame still counts as a press and a release.
                pressed = !held || pressed;
                held = true;
                break;
            case PointerEvent::Kind::Move:
                position = e.position;
                break;
            case PointerEvent::Kind::Up:
                position = e.position;
                if (held) released = true;
                held = false;
                break;
            case PointerEvent::Kind::Back:
                back = true;
                break;
        }
    }
    pending.clear();
}

}  // namespace kolibri
