// Changes a clip's sample rate, channel count and pitch with SDL's resampler, so one synthesized clip fits
// any device format and can be played higher or lower.
#pragma once

#include "platform/audio/Pcm.h"

namespace kolibri::audio {

// pitch > 1 plays higher and shorter: the source is read as if it had been recorded at sampleRate * pitch.
// Throws std::runtime_error if SDL can't build the conversion (bad rates or channel counts).
Pcm ConvertPcm(const Pcm& source, int sampleRate, int channels, float pitch = 1.0f);

}  // namespace kolibri::audio
