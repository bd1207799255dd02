// libFuzzer entry for FuzzDecrypt; the body lives in FuzzTargets.h so that the corpus replay test runs it
// too.
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!kolibri::fuzz::FuzzDecrypt(data, size)) {
        std::abort();
    }
    return 0;
}
