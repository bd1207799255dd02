// libFuzzer entry for FuzzJsonParser; the body lives in JsonParserFuzzTarget.h so that the corpus replay test
// runs it too.
#include <cstdlib>

#include "JsonParserFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!kolibri::fuzz::FuzzJsonParser(data, size)) {
        std::abort();
    }
    return 0;
}
