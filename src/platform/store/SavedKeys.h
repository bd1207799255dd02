// Every key the game and the ad layer keep in the settings store, with its type and its default.
// Code reads and writes saved progress through these constants, never through spelled-out names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/SettingsStore.h"

namespace kolibri {

struct IntKey {
    std::string_view name;
    std::int32_t def = 0;
};

struct FloatKey {
    std::string_view name;
    float def = 0.0f;
};

struct TextKey {
    std::string_view name;
    std::string_view def = {};
};

// A key whose name is built at run time owns its name.
struct ComposedIntKey {
    std::string name;
    std::int32_t def = 0;
};

// Ladder and wallet.
inline constexpr IntKey KEY_DIAMONDS{"Diamonds"};
inline constexpr IntKey KEY_BONUS_MAX{"Bonus max"};
inline constexpr IntKey KEY_MATCH{"Match"};
inline constexpr IntKey KEY_TOURNAMENT{"Tournament"};
inline constexpr IntKey KEY_TOURNAMENT_MATCH_NUMBER{"Tournament Match Number"};
inline constexpr IntKey KEY_PLAYER{"Player"};

// Bracket of the current tournament.
inline constexpr IntKey KEY_MIDDLE_LAYER_PLAYER_OPPONENT{"Middle Layer Player Opponent"};
inline constexpr IntKey KEY_MIDDLE_LAYER_TOP_CHARACTER{"Middle Layer Top Character"};
inline constexpr IntKey KEY_MIDDLE_LAYER_BOTTOM_CHARACTER{"Middle Layer Bottom Character"};
inline constexpr IntKey KEY_MIDDLE_LAYER_WINNER{"Middle Layer Winner"};
inline constexpr int OPPONENT_SLOT_FIRST = 1;
inline constexpr int OPPONENT_SLOT_LAST = 7;

// Preferences: 0 means on.
inline constexpr IntKey KEY_AUDIO{"Audio"};
inline constexpr IntKey KEY_HAPTIC{"Haptic"};
inline constexpr IntKey KEY_MUSIC{"Music"};
inline constexpr IntKey KEY_NOTIFICATIONS{"Notifications"};

// Account; the only key shared with the ad layer.
inline constexpr TextKey KEY_EMAIL{"email"};

// Ad layer: rotation positions, the rewarded-ad frequency window and the last verification reply.
inline constexpr IntKey KEY_AD_BANNER_INDEX{"ad.banner"};
inline constexpr IntKey KEY_AD_INTERSTITIAL_INDEX{"ad.inst"};
inline constexpr IntKey KEY_AD_REWARD_INDEX{"ad.reward"};
inline constexpr IntKey KEY_AD_WINDOW_COUNT{"ad.fq"};
inline constexpr TextKey KEY_AD_WINDOW_START{"ad.dt"};
inline constexpr IntKey KEY_AD_VERIFIED_FREQUENCY{"ad.tfq"};
inline constexpr FloatKey KEY_AD_VERIFIED_ELAPSE{"ad.tel"};
// 1 when the last ad configuration received had a banner unit, 0 when it had none: the layout of a run's
// first frames, before this run's configuration arrives, goes by it.
inline constexpr IntKey KEY_AD_BANNER_EXPECTED{"ad.hasbanner"};

// Start-up check: the backend's ad switch and limits as last received.
inline constexpr TextKey KEY_STARTUP_AD_ENABLED{"ad_enable"};
inline constexpr IntKey KEY_STARTUP_AD_FREQUENCY{"ad_tfq"};
inline constexpr FloatKey KEY_STARTUP_AD_ELAPSE{"ad_tel"};

// "Unlocked" + shop index: 1 once that character is bought. Throws std::out_of_range for a negative index.
ComposedIntKey UnlockedKey(int shopIndex);

// "Opponent " + slot: outfit number of the figure in that bracket slot.
// Throws std::out_of_range outside OPPONENT_SLOT_FIRST..OPPONENT_SLOT_LAST.
ComposedIntKey OpponentSlotKey(int slot);

template <typename Key>
bool Has(const SettingsStore& store, const Key& key) {
    return store.HasKey(key.name);
}

inline std::int32_t Read(const SettingsStore& store, const IntKey& key) {
    return store.GetInt(key.name, key.def);
}

inline std::int32_t Read(const SettingsStore& store, const ComposedIntKey& key) {
    return store.GetInt(key.name, key.def);
}

inline float Read(const SettingsStore& store, const FloatKey& key) {
    return store.GetFloat(key.name, key.def);
}

inline std::string Read(const SettingsStore& store, const TextKey& key) {
    return store.GetString(key.name, key.def);
}

inline void Write(SettingsStore& store, const IntKey& key, std::int32_t value) {
    store.SetInt(key.name, value);
}

inline void Write(SettingsStore& store, const ComposedIntKey& key, std::int32_t value) {
    store.SetInt(key.name, value);
}

inline void Write(SettingsStore& store, const FloatKey& key, float value) {
    store.SetFloat(key.name, value);
}

inline void Write(SettingsStore& store, const TextKey& key, std::string_view value) {
    store.SetString(key.name, value);
}

}  // namespace kolibri
