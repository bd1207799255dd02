#include "platform/input/Input.h"

namespace kolibri {

void Input::BeginFrame() {
    pressed = released = back = false;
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
