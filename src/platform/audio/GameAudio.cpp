/*
 * Renders every clip once at construction and hands it to the device, so playing is just a lookup
 * by name.
 */
#include "platform/audio/GameAudio.h"

#include "platform/audio/ClipSynth.h"

namespace kolibri {

GameAudio::GameAudio(const std::filesystem::path& clipFile, audio::AudioConfig config)
    : device(std::move(config)) {
    // With a silent device the recipe file is never read and sounds stays empty, so Play finds
    // nothing.
    if (device.IsSilent()) return;
    const audio::ClipSynth synth = audio::ClipSynth::FromFile(clipFile);
    for (const std::string& name : synth.Names()) sounds.emplace(name, device.Load(synth.Synthesize(name)));
}

void GameAudio::Play(const std::string& clip, float pitch, float volume, bool loop) {
    auto it = sounds.find(clip);
    if (it != sounds.end()) device.Play(it->second, pitch, loop, volume);
}

}  // namespace kolibri
