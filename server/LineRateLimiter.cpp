// Token bucket over the steady clock.
#include "LineRateLimiter.h"

#include <algorithm>

namespace kolibri::devbackend {

// Starts with a full bucket. Each call refills it for the time since the previous call, even one
// whose line was dropped, and an admitted line costs one token.
LineRateLimiter::LineRateLimiter(LogRate rate) : rate(rate), tokens(rate.burstLines) {}

std::vector<std::string> LineRateLimiter::Admit(std::string line, Clock::time_point now) {
    if (started) {
        const double seconds = std::chrono::duration<double>(now - last).count();
        // At 50 lines a second, 0.1 s gives back 5 tokens, capped at burstLines.
        tokens = std::min(rate.burstLines, tokens + std::max(0.0, seconds) * rate.linesPerSecond);
    }
    started = true;
    last = now;
    if (tokens < 1) {
        ++dropped;
        return {};
    }
    tokens -= 1;
    std::vector<std::string> lines;
    if (dropped > 0) {
        lines.push_back("(" + std::to_string(dropped) + " log lines held back)");
        dropped = 0;
    }
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace kolibri::devbackend
