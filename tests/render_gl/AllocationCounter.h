// Counts C++ heap allocations in this test binary, to show the render loop makes none.
#pragma once

namespace kolibri::render::testing {

long AllocationCount();

}  // namespace kolibri::render::testing
