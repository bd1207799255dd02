#include "match/RandomPitch.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace kolibri {

void RandomPitch::Start() {
    source = GetObject().GetComponent<AudioSource>();
}

void RandomPitch::Set() {
    // A strike can come before this component's first frame (a figure built this frame).
    if (!source) source = GetObject().GetComponent<AudioSource>();
    if (source) source->pitch = GetEngine().GetRandom().Range(min, max);
}

}  // namespace kolibri
