// Watches the one full-screen view under way, so that a network that never answers cannot strand the
// player under the overlay: the network must put the ad on screen (or report on it) within one limit of the
// show call, and the view must end within another. Times are the engine's unscaled seconds: an ad runs on
// while the game is paused.
#pragma once

#include <optional>
#include <string>

#include "ads/AdTypes.h"

namespace Vantor {

class AdWatchdog {
  public:
    struct Limits {
        double showReport = 0.0;  // from the show call to the network's first word on the view
        double view = 0.0;        // from the show call to the view's end
    };
    // A watched view whose time is up, and which of its limits it passed.
    struct Expired {
        std::string network;
        AdTypes type = AdTypes::Reward;
        bool silent = false;  // the network never said a word about the view
    };

    void Arm(const std::string& network, AdTypes type, double now);
    // The network spoke about the view (it opened, paid or reported on it).
    void Heard(const std::string& network, AdTypes type);
    void Disarm() { view.reset(); }
    bool Watching(const std::string& network, AdTypes type) const;
    std::optional<Expired> Check(double now, const Limits& limits) const;

  private:
    struct View {
        std::string network;
        AdTypes type = AdTypes::Reward;
        double shownAt = 0.0;
        bool heard = false;
    };
    std::optional<View> view;
};

}  // namespace Vantor
