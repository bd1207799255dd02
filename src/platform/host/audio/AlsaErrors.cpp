#include "platform/host/audio/AlsaErrors.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace kolibri::audio {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {
// alsa-lib's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void SayNothing(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietAlsaErrors() {
    // The same library SDL opens for its ALSA driver; it stays loaded for the process, as SDL keeps it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&SayNothing);
}
#else
void QuietAlsaErrors() {}
#endif

}  // namespace kolibri::audio
