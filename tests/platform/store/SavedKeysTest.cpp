// The saved-key catalogue as the game uses it: a fresh store reads every key as its default, each helper
// writes the key's own type, no two keys share a name, and composed names are the prefix and the number.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/SavedKeys.h"

namespace kolibri {
namespace {

// Checks the typed helpers Read, Write and Has against in-memory settings stores, each test
// building its own so that no value carries over. The three lists group the fixed keys by value
// type, because each type is held against different raw getters. Most tests loop over these lists,
// and AllNames joins them with the composed shop and slot names to look for clashes. A fixed key
// missing from its list is skipped by those loops, so a new key has to be entered here too.
const std::vector<IntKey> INT_KEYS{
    KEY_DIAMONDS,
    KEY_BONUS_MAX,
    KEY_MATCH,
    KEY_TOURNAMENT,
    KEY_TOURNAMENT_MATCH_NUMBER,
    KEY_PLAYER,
    KEY_MIDDLE_LAYER_PLAYER_OPPONENT,
    KEY_MIDDLE_LAYER_TOP_CHARACTER,
    KEY_MIDDLE_LAYER_BOTTOM_CHARACTER,
    KEY_MIDDLE_LAYER_WINNER,
    KEY_AUDIO,
    KEY_HAPTIC,
    KEY_MUSIC,
    KEY_NOTIFICATIONS,
    KEY_AD_BANNER_INDEX,
    KEY_AD_INTERSTITIAL_INDEX,
    KEY_AD_REWARD_INDEX,
    KEY_AD_WINDOW_COUNT,
    KEY_AD_VERIFIED_FREQUENCY,
    KEY_AD_BANNER_EXPECTED,
    KEY_STARTUP_AD_FREQUENCY,
};
const std::vector<FloatKey> FLOAT_KEYS{KEY_AD_VERIFIED_ELAPSE, KEY_STARTUP_AD_ELAPSE};
const std::vector<TextKey> TEXT_KEYS{KEY_EMAIL, KEY_AD_WINDOW_START, KEY_STARTUP_AD_ENABLED};

// Every name the catalogue hands out: the fixed keys, every shop index a save may hold and every slot.
std::vector<std::string> AllNames(int shopIndices) {
    // Repeated names stay in the vector, which lets the caller find a clash by comparing its size
    // with that of a set.
    std::vector<std::string> names;
    for (const IntKey& k : INT_KEYS) names.emplace_back(k.name);
    for (const FloatKey& k : FLOAT_KEYS) names.emplace_back(k.name);
    for (const TextKey& k : TEXT_KEYS) names.emplace_back(k.name);
    for (int i = 0; i < shopIndices; ++i) names.push_back(UnlockedKey(i).name);
    // Both ends are slots in use, so the loop includes the last one.
    for (int slot = OPPONENT_SLOT_FIRST; slot <= OPPONENT_SLOT_LAST; ++slot)
        names.push_back(OpponentSlotKey(slot).name);
    return names;
}

TEST(SavedKeysTest, AFreshStoreReadsEveryKeyAsZeroOrEmptyAndHoldsNone) {
    const SettingsStore store{SettingsStore::IN_MEMORY};
    for (const IntKey& k : INT_KEYS) {
        EXPECT_EQ(Read(store, k), 0) << k.name;
        // Read gives zero for a missing key and for a stored zero alike, so absence has to be
        // asked for separately.
        EXPECT_FALSE(Has(store, k)) << k.name;
    }
    for (const FloatKey& k : FLOAT_KEYS) EXPECT_EQ(Read(store, k), 0.0f) << k.name;
    for (const TextKey& k : TEXT_KEYS) EXPECT_EQ(Read(store, k), "") << k.name;
    EXPECT_EQ(Read(store, UnlockedKey(3)), 0);
    EXPECT_EQ(Read(store, OpponentSlotKey(OPPONENT_SLOT_LAST)), 0);
}

// A value read back with another type than it was written with gives the default, so a helper that wrote
// the wrong type would show up as a default on the typed read of the other side.
TEST(SavedKeysTest, EachHelperWritesTheKeysOwnTypeAndReadsItBack) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    // These fallbacks match neither the values written below nor the default of zero, so getting
    // one back shows that the raw getter found nothing of its own type.
    constexpr float NOT_A_FLOAT = -1.5f;
    const std::string NOT_TEXT = "<none>";
    for (const IntKey& k : INT_KEYS) {
        Write(store, k, 41);
        EXPECT_EQ(Read(store, k), 41) << k.name;
        // Had Write stored 41 as a float, this would give 41 instead of -1.5.
        EXPECT_EQ(store.GetFloat(k.name, NOT_A_FLOAT), NOT_A_FLOAT)
            << k.name << " is not stored as an integer";
        EXPECT_EQ(store.GetString(k.name, NOT_TEXT), NOT_TEXT) << k.name;
    }
    for (const FloatKey& k : FLOAT_KEYS) {
        Write(store, k, 2.25f);
        EXPECT_EQ(Read(store, k), 2.25f) << k.name;
        EXPECT_EQ(store.GetInt(k.name, -1), -1) << k.name << " is not stored as a float";
    }
    for (const TextKey& k : TEXT_KEYS) {
        Write(store, k, "some text");
        EXPECT_EQ(Read(store, k), "some text") << k.name;
        EXPECT_EQ(store.GetInt(k.name, -1), -1) << k.name << " is not stored as text";
        EXPECT_TRUE(Has(store, k)) << k.name;
    }
    Write(store, UnlockedKey(7), 1);
    EXPECT_EQ(Read(store, UnlockedKey(7)), 1);
    EXPECT_EQ(store.GetFloat(UnlockedKey(7).name, NOT_A_FLOAT), NOT_A_FLOAT);
}

TEST(SavedKeysTest, AValueOfAnotherTypeUnderAKeyReadsAsTheDefaultWithoutBeingLost) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    // The raw setter bypasses the key's type. The typed read must not turn the text "40" into the
    // number 40.
    store.SetString(KEY_DIAMONDS.name, "40");
    EXPECT_EQ(Read(store, KEY_DIAMONDS), 0);
    // Has goes by presence whatever the type, so it is true here although Read has just given the
    // default.
    EXPECT_TRUE(Has(store, KEY_DIAMONDS));
    EXPECT_EQ(store.GetString(KEY_DIAMONDS.name), "40");
    Write(store, KEY_DIAMONDS, 40);
    EXPECT_EQ(Read(store, KEY_DIAMONDS), 40) << "a write of the key's own type replaces it";
}

TEST(SavedKeysTest, NoTwoKeysShareANameSoNoWriteOverwritesAnotherKey) {
    const std::vector<std::string> names = AllNames(100);
    // The set drops repeats, so the sizes agree only when all names differ.
    const std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size());

    SettingsStore store{SettingsStore::IN_MEMORY};
    // All writes come before the first read, so a shared name would show its later value: if names
    // 2 and 5 were equal, name 2 would read 6 instead of 3.
    for (std::size_t i = 0; i < names.size(); ++i) store.SetInt(names[i], static_cast<std::int32_t>(i) + 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(store.GetInt(names[i]), static_cast<std::int32_t>(i) + 1) << names[i];
}

TEST(SavedKeysTest, ComposedNamesAreThePrefixAndThePlainDecimalNumber) {
    struct Case {
        ComposedIntKey key;
        std::string_view name;
    };
    // Numbers of two and three digits show that nothing is padded or cut off.
    const std::vector<Case> cases{
        {UnlockedKey(0), "Unlocked0"},      {UnlockedKey(4), "Unlocked4"},
        {UnlockedKey(10), "Unlocked10"},    {UnlockedKey(123), "Unlocked123"},
        {OpponentSlotKey(1), "Opponent 1"}, {OpponentSlotKey(7), "Opponent 7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.def, 0) << c.name;
    }
}

TEST(SavedKeysTest, ComposedKeysRefuseNumbersOutsideTheirRange) {
    EXPECT_THROW(UnlockedKey(-1), std::out_of_range);
    // The numbers just outside each end pin the range exactly.
    EXPECT_THROW(OpponentSlotKey(OPPONENT_SLOT_FIRST - 1), std::out_of_range);
    EXPECT_THROW(OpponentSlotKey(OPPONENT_SLOT_LAST + 1), std::out_of_range);
    EXPECT_THROW(OpponentSlotKey(-3), std::out_of_range);
}

TEST(SavedKeysTest, ComposedKeysOfDifferentNumbersAreKeptApart) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    Write(store, UnlockedKey(1), 1);
    Write(store, OpponentSlotKey(6), 11);
    EXPECT_EQ(Read(store, UnlockedKey(1)), 1);
    // "Unlocked11" begins with the stored name "Unlocked1", so a lookup by prefix would wrongly
    // find the 1; the whole name has to match.
    EXPECT_EQ(Read(store, UnlockedKey(11)), 0);
    EXPECT_FALSE(Has(store, UnlockedKey(10)));
    EXPECT_EQ(Read(store, OpponentSlotKey(6)), 11);
    EXPECT_EQ(Read(store, OpponentSlotKey(5)), 0);
}

}  // namespace
}  // namespace kolibri
