// libFuzzer entry for FuzzParamParser; the body lives in FuzzTargets.h so that the corpus replay test runs it too.
#include "FuzzTargets.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!kolibri::fuzz::FuzzParamParser(data, size)) {
    std::abort();
  }
  return 0;
}
