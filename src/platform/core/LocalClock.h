// The device's local date and time as a count of seconds: the local wall-clock reading taken as if it were
// UTC, so that differences count the hours the player sees (a change to or from summer time shows as one),
// and the reading of such a count as a clock time for people.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kolibri {

[[nodiscard]] std::int64_t LocalClockSeconds(std::chrono::system_clock::time_point at);

// "hh:mm" of a count made by LocalClockSeconds.
[[nodiscard]] std::string LocalClockText(std::int64_t localSeconds);

}  // namespace kolibri
