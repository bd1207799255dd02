// The game's sounds on SDL's dummy driver: nothing is opened or synthesized before Open, loops asked for
// before it start once it is open, one-shots before it are not heard.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/audio/GameAudio.h"

namespace kolibri {
namespace {

audio::AudioConfig Dummy() {
    audio::AudioConfig config;
    config.driver = "dummy";
    config.log = [](std::string_view line) { ADD_FAILURE() << "unexpected audio message: " << line; };
    return config;
}

const std::string CLIPS = std::string(KOLIBRI_ASSETS_DIR) + "/sounds/clips.json";

TEST(GameAudioTest, LoopsAskedForBeforeTheDeviceOpensStartWhenItDoes) {
    GameAudio audio(CLIPS, Dummy());
    EXPECT_TRUE(audio.Silent()) << "not open yet";
    EXPECT_EQ(audio.Play("ball hit", 1.0f, 1.0f, false), 0u) << "a one-shot before the device is not heard";
    const std::uint64_t music = audio.Play("music 1", 1.0f, 0.5f, true);
    const std::uint64_t stopped = audio.Play("music 1", 1.0f, 0.5f, true);
    EXPECT_NE(music, 0u);
    EXPECT_NE(stopped, music);
    audio.Stop(stopped);
    audio.Open();
    ASSERT_FALSE(audio.Silent());
    audio.Stop(music);
    EXPECT_GT(audio.Play("music 1", 1.0f, 0.5f, true), stopped)
        << "ids go on from the ones handed out before";
    EXPECT_EQ(audio.Play("no such clip", 1.0f, 1.0f, true), 0u);
}

TEST(GameAudioTest, ABadClipFileIsReportedWhenTheDeviceOpens) {
    GameAudio audio("/no/such/clips.json", Dummy());
    EXPECT_THROW(audio.Open(), std::runtime_error);
}

}  // namespace
}  // namespace kolibri
