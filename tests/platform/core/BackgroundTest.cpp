// The app in the background: the frame that brings the pause still runs, then the game stands still with
// its clocks stopped and its sound silent, and a resume brings both back; listeners hear each change once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/AudioOutput.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

namespace {

// An output that plays nothing keeps the last volume the engine gave it, while the fixture counts
// one scripted component's updates and records what a background listener hears. Pause and resume
// travel as queued input events that take effect in the next frame, so Send queues one and steps
// once. The tests compare the counter, the clocks and the volume across such frames.
class VolumeOutput : public AudioOutput {
  public:
    std::uint64_t Play(const std::string&, float, float, bool) override { return 0; }
    void Stop(std::uint64_t) override {}
    void SetListenerVolume(float v) override { volume = v; }
    float volume = 1.0f;
};

class Background : public EngineFixture {
  protected:
    Background() {
        engine->SetAudio(&output);
        engine->AddBackgroundListener([this](bool away) { heard.push_back(away); });
        auto& counter = TheScene().CreateObject("Counter").AddComponent<Scripted>();
        counter.onUpdate = [this](Scripted&) { ++updates; };
        Step();
    }
    // The engine belongs to the base fixture and outlives output, so it has to let go of the
    // pointer first.
    ~Background() override { engine->SetAudio(nullptr); }

    void Send(InputEvent::Kind kind) {
        engine->GetInput().Queue({kind});
        Step();
    }

    VolumeOutput output;
    std::vector<bool> heard;
    int updates = 0;
};

}  // namespace

TEST_F(Background, StopsTheGameAndItsClocksAndSilencesItUntilTheResume) {
    engine->SetListenerVolume(0.8f);
    const double before = Now();
    const int updatesBefore = updates;
    Send(InputEvent::Kind::Pause);
    EXPECT_EQ(updates, updatesBefore + 1) << "the frame that brings the pause runs";
    EXPECT_NEAR(Now(), before + STEP_SECONDS, 1e-9);
    EXPECT_TRUE(engine->InBackground());
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(output.volume, 0.0f);

    const double paused = Now();
    const double pausedRealtime = engine->GetTime().Realtime();
    Step(30);
    EXPECT_EQ(updates, updatesBefore + 1) << "nothing of the game runs in the background";
    EXPECT_EQ(Now(), paused);
    EXPECT_EQ(engine->GetTime().Realtime(), pausedRealtime) << "real-time waits stand still too";
    // Set while away, this volume must be remembered: the resume below brings 0.5, not the earlier
    // 0.8.
    engine->SetListenerVolume(0.5f);
    EXPECT_EQ(output.volume, 0.0f) << "the game's own volume waits for the return";

    Send(InputEvent::Kind::Pause);
    EXPECT_EQ(heard, std::vector<bool>{true}) << "a second pause tells no one";

    Send(InputEvent::Kind::Resume);
    EXPECT_EQ(updates, updatesBefore + 2) << "the frame that brings the resume runs";
    // Compared exactly, because the resuming frame runs an update without moving the clock. Time
    // advances again with the next Step.
    EXPECT_EQ(Now(), paused) << "and adds no time spent away";
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(output.volume, 0.5f);
    Step();
    EXPECT_NEAR(Now(), paused + STEP_SECONDS, 1e-9);
}

TEST_F(Background, ComingBackDuringAFullScreenAdKeepsTheAdsSilence) {
    // The mute and the background silence the output independently, so ending one must not lift
    // the other. The volume is 1.0 again only once both are over.
    engine->SetAudioMuted(true);
    Send(InputEvent::Kind::Pause);
    Send(InputEvent::Kind::Resume);
    EXPECT_EQ(output.volume, 0.0f);
    engine->SetAudioMuted(false);
    EXPECT_EQ(output.volume, 1.0f);
}

}  // namespace kolibri::test
