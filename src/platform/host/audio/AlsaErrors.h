// alsa-lib prints its own lines to stderr when a machine has no sound card, before SDL reports the failure
// we already explain in one line. This hands alsa-lib a handler that says nothing; elsewhere it does nothing.
#pragma once

namespace kolibri::audio {

void QuietAlsaErrors();

}  // namespace kolibri::audio
