// libFuzzer entry for FuzzSceneLoader; the body lives in SceneLoaderFuzzTarget.h so that the corpus replay
// test runs it too.
#include <cstdlib>

#include "SceneLoaderFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!kolibri::fuzz::FuzzSceneLoader(data, size)) {
        std::abort();
    }
    return 0;
}
