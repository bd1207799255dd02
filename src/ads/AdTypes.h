// The ad types every part of the mediation shares. Log lines print the enumerator's name.
#pragma once

#include <string_view>

namespace Vantor {

enum class AdTypes { Banner = 0, Interstitial = 1, Reward = 2 };

inline constexpr AdTypes ALL_AD_TYPES[] = {AdTypes::Banner, AdTypes::Interstitial, AdTypes::Reward};

// "Banner", "Interstitial" or "Reward".
[[nodiscard]] constexpr std::string_view ToString(AdTypes type) {
    switch (type) {
        case AdTypes::Banner:
            return "Banner";
        case AdTypes::Interstitial:
            return "Interstitial";
        case AdTypes::Reward:
            return "Reward";
    }
    return "Unknown";
}

}  // namespace Vantor
