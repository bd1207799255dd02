#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kolibri {

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    Engine& engine = GetEngine();
    engine.GetTrace().Write("audio", {{"obj", GetObject().Path()}, {"clip", clip}});
    if (AudioOutput* out = engine.Audio()) out->Play(clip, pitch, volume, loop);
}

}  // namespace kolibri
