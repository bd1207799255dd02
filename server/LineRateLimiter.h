// Keeps the development backend's log from flooding its standard error: a token bucket lets a burst of lines
// through and then a steady rate; the lines held back are counted and said in one line once writing resumes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace kolibri::devbackend {

struct LogRate {
    double linesPerSecond = 50;
    double burstLines = 200;
};

class LineRateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit LineRateLimiter(LogRate rate);

    // The lines to write for `line` arriving at `now`: none when it is held back; otherwise the line, after a
    // note of how many were held back since the last one written.
    [[nodiscard]] std::vector<std::string> Admit(std::string line, Clock::time_point now);

  private:
    LogRate rate;
    double tokens;
    Clock::time_point last{};
    bool started = false;
    std::uint64_t dropped = 0;
};

}  // namespace kolibri::devbackend
