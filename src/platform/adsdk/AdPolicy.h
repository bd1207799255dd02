// What the ad sandbox does in place of the real networks: how long SDKs take to start, how often loads fill
// and how long they take, which calls fail, how long a full-screen ad runs, when the simulated user closes it
// and in which order (and how often twice) the events arrive. Named presets or a JSON file, with overrides.
#pragma once

#include <string>
#include <string_view>

namespace kolibri::adsdk {

// Seconds, drawn uniformly with both bounds included.
struct SecondsRange {
    double min = 0.0;
    double max = 0.0;
};

struct AdPolicy {
    std::string name = "fill all";

    SecondsRange initSeconds{0.1, 0.4};  // an SDK's start-up
    double initFailRate = 0.0;           // the start-up reports failure

    double fillRate = 1.0;                // a load that does not fail gets an ad; otherwise "no fill"
    double loadFailRate = 0.0;            // a load fails with a network error instead
    SecondsRange loadSeconds{0.3, 1.0};   // until a load reports
    double expireRate = 0.0;              // a loaded, unshown ad expires ...
    SecondsRange expireSeconds{60, 120};  // ... this long after it loaded

    double showFailRate = 0.0;            // a show of a loaded full-screen ad fails
    double silentShowRate = 0.0;          // ... or the network never says a word about it, nor shows it
    SecondsRange viewSeconds{5.0, 5.0};   // countdown of a full-screen ad; a rewarded one pays at its end
    SecondsRange closeSeconds{0.5, 1.5};  // the simulated user closes this long after the countdown
    double earlyCloseRate = 0.0;          // the simulated user closes during the countdown: no reward

    double rewardAfterCloseRate = 0.0;  // the earned-reward event arrives after the close event
    double duplicateRate = 0.0;         // an event arrives a second time
    double reorderRate = 0.0;           // an event is held back a little, so it may pass a later one
    double bannerClickRate = 0.0;       // a shown banner is tapped: its landing page opens, then closes

    // Each network delivers its events from a thread of its own, as real SDKs do, rather than on the main
    // thread ("threaded=1"). The adapters must hand them to the main thread; the order of two networks'
    // events within one frame is then no longer fixed.
    bool threaded = false;
};

// "fill all", "no fill", "slow", "chaos"; a path to a JSON file of the fields above (any subset, names as in
// the struct, ranges as [min, max]); either followed by ",field=value" overrides ("chaos,fillRate=0.3",
// "slow,loadSeconds=2..5"). Throws std::invalid_argument naming what it could not read.
[[nodiscard]] AdPolicy ParseAdPolicy(std::string_view text);

// The preset names and what each field means, for --help.
[[nodiscard]] const char* AdPolicyHelp();

}  // namespace kolibri::adsdk
