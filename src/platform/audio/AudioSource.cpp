/*
 * Plays clips through the engine's audio output when there is one, keeping a source's voice id so
 * that a replay or the source's destruction can stop it.
 */
#include "platform/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include "platform/core/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kolibri {

void PlayOneShot(const Object& from, const std::string& clip, float volume) {
    Engine& engine = from.GetScene().GetEngine();
    if (engine.GetTrace().Enabled()) engine.GetTrace().Write("audio", {{"obj", from.Path()}, {"clip", clip}});
    // The returned voice id is dropped, so this sound can't be stopped later and must not loop.
    if (AudioOutput* out = engine.Audio()) out->Play(clip, 1.0f, volume, false);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Play() {
    Engine& engine = GetEngine();
    if (engine.GetTrace().Enabled())
        engine.GetTrace().Write("audio", {{"obj", GetObject().Path()}, {"clip", clip}});
    Stop();  // a source plays one loop at a time
    // Without an output, voice keeps the 0 left by the Stop above, so later stops return early.
    if (AudioOutput* out = engine.Audio()) voice = out->Play(clip, pitch, volume, loop);
}

void AudioSource::Stop() {
    if (voice == 0) return;
    if (AudioOutput* out = GetEngine().Audio()) out->Stop(voice);
    voice = 0;
}

}  // namespace kolibri
