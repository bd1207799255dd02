// When this process began, on the steady clock: a start-up time counted from here includes the dynamic
// loader and static set-up, which a clock read at the top of main misses.
#pragma once

#include <chrono>

namespace kolibri::app {

// The kernel's record of the process's start (to its tick, 10 ms on most systems, so never later than the
// truth), or now where that record cannot be read.
std::chrono::steady_clock::time_point ProcessStart();

}  // namespace kolibri::app
