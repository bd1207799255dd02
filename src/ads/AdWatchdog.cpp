/*
 * Holds at most one view: Arm replaces the previous one, and Check only reads, so an expired view
 * is returned again until Disarm or the next Arm.
 */
#include "ads/AdWatchdog.h"

#include "platform/core/Time.h"

namespace Vantor {

void AdWatchdog::Arm(const std::string& network, AdTypes type, double now) {
    view = View{network, type, now, false};
}

void AdWatchdog::Heard(const std::string& network, AdTypes type) {
    if (Watching(network, type)) view->heard = true;
}

bool AdWatchdog::Watching(const std::string& network, AdTypes type) const {
    return view && view->network == network && view->type == type;
}

std::optional<AdWatchdog::Expired> AdWatchdog::Check(double now, const Limits& limits) const {
    if (!view) return std::nullopt;
    // With limits 10 and 180 and a show at 100, an unheard view expires at 110 as silent, a heard
    // one at 280. EPSILON absorbs rounding just short of a limit.
    const double since = now - view->shownAt + kolibri::Time::EPSILON;
    const bool silent = !view->heard && since >= limits.showReport;
    if (!silent && since < limits.view) return std::nullopt;
    return Expired{view->network, view->type, silent};
}

}  // namespace Vantor
