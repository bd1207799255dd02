// The audio device on SDL's dummy driver (plays in real time without hardware) and its silent fallback.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/host/audio/AudioDevice.h"

namespace kolibri::audio {
namespace {

// A sine tone whose frame count is seconds times the rate, so the default 0.2 s gives 8820 frames.
// The peak of 8000 stays well inside the 16-bit range, so the cast cannot overflow.
Pcm Beep(float seconds = 0.2f) {
    Pcm pcm;
    pcm.sampleRate = 44100;
    pcm.channels = 1;
    const auto frames = static_cast<std::size_t>(seconds * 44100.0f);
    for (std::size_t i = 0; i < frames; ++i)
        pcm.samples.push_back(static_cast<std::int16_t>(8000.0 * std::sin(0.06 * static_cast<double>(i))));
    return pcm;
}

// Opens SDL's dummy driver with a chosen number of voices. Its log callback fails the running test
// on any message, so each test built on it also checks that the device has nothing to report.
AudioConfig Dummy(int voices = 4) {
    AudioConfig config;
    config.driver = "dummy";
    config.voices = voices;
    config.log = [](std::string_view line) { ADD_FAILURE() << "unexpected audio message: " << line; };
    return config;
}

TEST(AudioDeviceTest, OpensOnTheDummyDriverAndPlaysUntilStopped) {
    AudioDevice device(Dummy());
    ASSERT_FALSE(device.IsSilent()) << device.SilentReason();
    EXPECT_GT(device.SampleRate(), 0);
    const SoundHandle beep = device.Load(Beep());
    ASSERT_TRUE(beep.IsLoaded());
    EXPECT_NEAR(beep.Duration(), 0.2f, 0.001f);

    const Voice voice = device.Play(beep, 1.3f, true, 0.8f);
    ASSERT_TRUE(voice.IsValid());
    EXPECT_TRUE(device.IsPlaying(voice));
    // A volume of -1 asks SDL_mixer for the current value without changing it. MIX_MAX_VOLUME is
    // 128, so 0.8 gives 102.4, rounded to 102.
    EXPECT_EQ(Mix_Volume(voice.channel, -1), std::lround(0.8f * MIX_MAX_VOLUME));
    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(AudioDeviceTest, StoppingAStaleVoiceLeavesTheChannelsNewSoundPlaying) {
    // A single voice forces the second Play onto the channel the first one used. The channel
    // number then cannot tell the two voices apart, yet stopping the old one must not touch the
    // new sound.
    AudioDevice device(Dummy(1));
    const SoundHandle beep = device.Load(Beep());
    const Voice first = device.Play(beep, 1.0f, true);
    device.Stop(first);
    const Voice second = device.Play(beep, 1.0f, true);
    ASSERT_EQ(second.channel, first.channel);
    device.Stop(first);
    EXPECT_TRUE(device.IsPlaying(second));
    EXPECT_FALSE(device.IsPlaying(first));
}

TEST(AudioDeviceTest, GivesAnInvalidVoiceWhenEveryVoiceIsBusy) {
    AudioDevice device(Dummy(2));
    const SoundHandle beep = device.Load(Beep());
    EXPECT_TRUE(device.Play(beep, 1.0f, true).IsValid());
    EXPECT_TRUE(device.Play(beep, 0.9f, true).IsValid());
    // With both voices taken, a third Play is refused rather than cutting off a sound that is
    // still running.
    EXPECT_FALSE(device.Play(beep, 1.0f, true).IsValid());
}

TEST(AudioDeviceTest, PitchesShareCachedCopiesAndTheCacheStaysBounded) {
    // 32 voices are more than the seven plays below need, so an invalid voice cannot come from a
    // lack of channels.
    AudioConfig config = Dummy(32);
    config.maxPitchVariants = 3;
    AudioDevice device(config);
    const SoundHandle beep = device.Load(Beep());
    device.Play(beep, 1.0f);
    device.Play(beep, 1.002f);  // within one step of 1: the same copy
    EXPECT_EQ(beep.PitchVariants(), 1u);
    for (const float pitch : {0.5f, 2.0f, 1.5f, 0.8f, 3.0f}) EXPECT_TRUE(device.Play(beep, pitch).IsValid());
    // Six distinct pitches have been asked for by now and all of them played, yet only
    // maxPitchVariants copies are kept.
    EXPECT_EQ(beep.PitchVariants(), 3u);
}

TEST(AudioDeviceTest, ListenerVolumeScalesTheWholeMix) {
    AudioDevice device(Dummy());
    device.SetListenerVolume(0.5f);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
    // Values above 1 are clamped: 3.0 reads back as the full 128, not 384.
    device.SetListenerVolume(3.0f);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST(AudioDeviceTest, ASoundMayOutliveItsDevice) {
    // Declared outside the block so that the handle is still alive when the device is destroyed,
    // here with a voice playing.
    SoundHandle beep;
    {
        AudioDevice device(Dummy());
        beep = device.Load(Beep());
        device.Play(beep, 0.5f, true);
    }
    EXPECT_TRUE(beep.IsLoaded());
    beep = SoundHandle();  // frees the chunks, then closes the mixer; the sanitizers watch this
    EXPECT_FALSE(beep.IsLoaded());
}

TEST(AudioDeviceTest, WithoutADriverItSaysSoOnceAndEveryCallDoesNothing) {
    std::vector<std::string> messages;
    // Built by hand because the log callback from Dummy() would fail the test on the one message
    // expected here.
    AudioConfig config;
    config.driver = "no-such-audio-driver";
    config.log = [&](std::string_view line) { messages.emplace_back(line); };
    AudioDevice device(config);

    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(device.SampleRate(), 0);
    const SoundHandle beep = device.Load(Beep());
    const Voice voice = device.Play(beep, 2.0f, true, 1.0f);
    EXPECT_FALSE(voice.IsValid());
    EXPECT_FALSE(device.IsPlaying(voice));
    device.Stop(voice);
    // A voice this device never handed out must be ignored as well.
    device.Stop(Voice{3, 7});
    device.SetListenerVolume(0.25f);
    // The listener volume is remembered even though there is no mixer to apply it to.
    EXPECT_FLOAT_EQ(device.ListenerVolume(), 0.25f);

    // Counted after all the calls, so a message from any of them would show up here.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("without sound"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(device.SilentReason()), std::string::npos);
}

TEST(AudioDeviceTest, AnEmptyClipLoadsAsNothingAndPlaysAsNothing) {
    AudioDevice device(Dummy());
    const SoundHandle empty = device.Load(Pcm{});
    EXPECT_FALSE(empty.IsLoaded());
    // Play accepts a handle that holds no sound and answers with an invalid voice.
    EXPECT_FALSE(device.Play(empty).IsValid());
}

}  // namespace
}  // namespace kolibri::audio
