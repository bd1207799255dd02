// Routines the core tests start on their components: they write to the console log each frame, so the trace
// shows exactly when a routine ran.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace kolibri::test {

// Logs its text once every frame until it is stopped. `token` lives in the routine's frame, so a test can
// see when the frame is freed.
inline Routine Ticker(Engine& e, std::string text, [[maybe_unused]] std::shared_ptr<int> token = nullptr) {
    for (;;) {
        e.Log(text);
        co_await NextFrame();
    }
}

}  // namespace kolibri::test
