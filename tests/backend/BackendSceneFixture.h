// The engine fixture for the backend client's components: the deployment settings of a DevBackendHarness
// provided as the engine service, and frames stepped the way a game loop does (with a short pause, so that
// transfers can proceed) until something has happened.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "backend/DevBackendHarness.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

class BackendSceneFixture : public EngineFixture {
  protected:
    // Only a hang ever reaches this bound; it fails the test instead of blocking it.
    static constexpr std::chrono::seconds HANG_BOUND{60};
    static constexpr std::chrono::milliseconds FRAME_PAUSE{1};

    explicit BackendSceneFixture(EngineSetup setup);
    // Components first, while the backend and the trace they write to still exist.
    ~BackendSceneFixture() override;

    // Steps frames until `done` holds; false when the hang bound passed first.
    bool StepUntil(const std::function<bool()>& done);
    // Steps until `count` requests have ended since `mark` (whatever their outcome).
    bool StepUntilEnded(std::size_t count, std::size_t mark = 0);

    DevBackendHarness harness;
};

}  // namespace kolibri::test
