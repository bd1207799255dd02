/*
 * Turns the whole clip file into device sounds at start, then plays them by name and keeps track
 * of looping voices alone, under ids of its own.
 */
#include "platform/host/audio/GameAudio.h"

#include "platform/audio/ClipSynth.h"

namespace kolibri {

GameAudio::GameAudio(const std::filesystem::path& clipFile, audio::AudioConfig config)
    : device(std::move(config)) {
    if (device.IsSilent()) return;
    const audio::ClipSynth synth = audio::ClipSynth::FromFile(clipFile);
    for (const std::string& name : synth.Names()) sounds.emplace(name, device.Load(synth.Synthesize(name)));
}

std::uint64_t GameAudio::Play(const std::string& clip, float pitch, float volume, bool loop) {
    auto it = sounds.find(clip);
    if (it == sounds.end()) return 0;
    const audio::Voice voice = device.Play(it->second, pitch, loop, volume);
    // Ids start at 1, so 0 means there is nothing to stop: an unknown clip, no voice, or a sound
    // that plays once.
    if (!voice.IsValid() || !loop) return 0;
    std::erase_if(voices, [&](const auto& v) { return !device.IsPlaying(v.second); });
    voices[nextVoice] = voice;
    return nextVoice++;
}

void GameAudio::Stop(std::uint64_t voice) {
    const auto it = voices.find(voice);
    if (it == voices.end()) return;
    device.Stop(it->second);
    voices.erase(it);
}

}  // namespace kolibri
