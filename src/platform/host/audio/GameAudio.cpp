/*
 * Turns clip names into playing voices: Play goes through Start to SoundFor, which caches each
 * synthesized sound, and on to the device. Loops are numbered from one counter and held in pending
 * before Open, in voices after it. One-shots return 0, which no loop gets because the counter
 * starts at 1.
 */
#include "platform/host/audio/GameAudio.h"

namespace kolibri {

GameAudio::GameAudio(std::filesystem::path clipFile, audio::AudioConfig config)
    : clipFile(std::move(clipFile)), config(std::move(config)) {}

void GameAudio::Open() {
    if (device) return;
    device.emplace(config);
    device->SetListenerVolume(listenerVolume);
    if (device->IsSilent()) {
        pending.clear();
        return;
    }
    synth = audio::ClipSynth::FromFile(clipFile);
    // Each loop keeps the number Play returned earlier, so the caller's Stop still finds it.
    for (const auto& [id, loop] : pending)
        if (const audio::Voice voice = Start(loop.clip, loop.pitch, loop.volume, true); voice.IsValid())
            voices[id] = voice;
    pending.clear();
}

const audio::SoundHandle* GameAudio::SoundFor(const std::string& clip) {
    if (const auto it = sounds.find(clip); it != sounds.end()) return &it->second;
    if (!synth || !synth->Find(clip)) return nullptr;
    // Map nodes don't move, so the returned pointer survives later insertions.
    return &sounds.emplace(clip, device->Load(synth->Synthesize(clip))).first->second;
}

audio::Voice GameAudio::Start(const std::string& clip, float pitch, float volume, bool loop) {
    const audio::SoundHandle* sound = SoundFor(clip);
    if (!sound) return {};
    return device->Play(*sound, pitch, loop, volume);
}

std::uint64_t GameAudio::Play(const std::string& clip, float pitch, float volume, bool loop) {
    if (!device) {
        if (!loop) return 0;
        pending[nextVoice] = {clip, pitch, volume};
        return nextVoice++;
    }
    const audio::Voice voice = Start(clip, pitch, volume, loop);
    if (!voice.IsValid() || !loop) return 0;
    // Forgets loops whose channel ended or was reused, so dead entries don't pile up.
    std::erase_if(voices, [&](const auto& v) { return !device->IsPlaying(v.second); });
    voices[nextVoice] = voice;
    return nextVoice++;
}

void GameAudio::Stop(std::uint64_t voice) {
    pending.erase(voice);
    const auto it = voices.find(voice);
    if (it == voices.end()) return;
    // An entry in voices implies an open device, so no check is needed.
    device->Stop(it->second);
    voices.erase(it);
}

void GameAudio::SetListenerVolume(float volume) {
    listenerVolume = volume;
    if (device) device->SetListenerVolume(volume);
}

}  // namespace kolibri
