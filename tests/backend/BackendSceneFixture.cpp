// The backend fixture's set-up and its stepping until transfers end.
#include "backend/BackendSceneFixture.h"

#include <thread>

namespace kolibri::test {

// Gives the engine a pointer to the harness's settings and steps frames until a condition holds;
// waiting for requests is the same loop with a count of http_done events.
BackendSceneFixture::BackendSceneFixture(EngineSetup setup) : EngineFixture(std::move(setup)) {
    engine->Provide<net::DeploymentSettings>(&harness.Settings());
}

BackendSceneFixture::~BackendSceneFixture() {
    // The base destructor would be too late, as harness is a member and is destroyed before it
    // runs.
    StopEngine();
}

bool BackendSceneFixture::StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + HANG_BOUND;
    // Asked before the first Step, so a condition that already holds costs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step();
        std::this_thread::sleep_for(FRAME_PAUSE);
    }
    return true;
}

bool BackendSceneFixture::StepUntilEnded(std::size_t count, std::size_t mark) {
    return StepUntil([&] { return Traced(mark).Of("http_done").size() >= count; });
}

}  // namespace kolibri::test
