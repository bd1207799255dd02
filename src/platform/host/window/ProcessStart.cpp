// /proc/self/stat gives the start in clock ticks since boot; CLOCK_BOOTTIME gives now on the same scale,
// so their difference is the process's age, taken off the steady clock's now.
#include "platform/host/window/ProcessStart.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kolibri::app {
namespace {
// Fields of /proc/self/stat after the command's closing parenthesis, up to its start time (field 22).
constexpr int FIELDS_TO_START_TIME = 20;
// An age beyond this is not a process measuring its own start-up.
constexpr double MOST_PLAUSIBLE_AGE_SECONDS = 3600.0;
}  // namespace

std::chrono::steady_clock::time_point ProcessStart() {
    const auto now = std::chrono::steady_clock::now();
    std::ifstream file("/proc/self/stat");
    std::string stat;
    std::getline(file, stat);
    // The command may itself hold spaces and parentheses: the fields start after the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return now;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 0; i < FIELDS_TO_START_TIME && fields >> field; ++i) {
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (!fields || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
    double startTicks = 0.0;
    try {
        startTicks = std::stod(field);
    } catch (const std::exception&) {
        return now;
    }
    const double age = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
                       startTicks / static_cast<double>(ticks);
    if (!(age >= 0.0 && age < MOST_PLAUSIBLE_AGE_SECONDS)) return now;
    return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double>(age));
}

}  // namespace kolibri::app
