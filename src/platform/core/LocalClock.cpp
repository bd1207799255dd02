/*
 * Converts a time point to local seconds through the C library, and such a count to clock text.
 */
#include "platform/core/LocalClock.h"

#include <cstdio>
#include <ctime>

namespace kolibri {

std::int64_t LocalClockSeconds(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(timegm(&local));
}

std::string LocalClockText(std::int64_t localSeconds) {
    constexpr std::int64_t DAY = 24 * 3600;
    // The second modulo keeps counts below zero within the day: -60 gives 86340, shown as 23:59.
    const std::int64_t ofDay = ((localSeconds % DAY) + DAY) % DAY;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay / 60 % 60));
    return text;
}

}  // namespace kolibri
