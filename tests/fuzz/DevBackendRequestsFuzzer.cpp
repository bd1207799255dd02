// libFuzzer entry for FuzzDevBackendRequests; the body lives in DevBackendFuzzTarget.h so that the corpus
// replay test runs it too.
#include <cstdlib>

#include "DevBackendFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!kolibri::fuzz::FuzzDevBackendRequests(data, size)) {
        std::abort();
    }
    return 0;
}
