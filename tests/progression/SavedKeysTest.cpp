// The saved-key catalogue: exact names, types and defaults, composed names, and that the typed
// helpers read and write the store under those names.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "progression/SavedKeys.h"

namespace kolibri {
namespace {

// Checks the saved-key constants against names spelled out a second time as literals. The case
// tables pair keys with their expected names, and the first two tests walk them for names,
// defaults and reads from an empty store. The later tests send single and composed keys through
// Write and then look in the store by plain string, so a helper that used another name would be
// caught. Each test that needs a store makes its own in memory, so no values carry over.
struct IntCase {
    IntKey key;
    std::string_view name;
};
struct FloatCase {
    FloatKey key;
    std::string_view name;
};
struct TextCase {
    TextKey key;
    std::string_view name;
};

// A deliberate rename of a key has to be made here as well, and a key that is not listed is
// covered by none of the table walks. "ad.tfq" and "ad_tfq" differ in one character and are
// separate entries.
const std::vector<IntCase> INT_KEYS{
    {KEY_DIAMONDS, "Diamonds"},
    {KEY_BONUS_MAX, "Bonus max"},
    {KEY_MATCH, "Match"},
    {KEY_TOURNAMENT, "Tournament"},
    {KEY_TOURNAMENT_MATCH_NUMBER, "Tournament Match Number"},
    {KEY_PLAYER, "Player"},
    {KEY_MIDDLE_LAYER_PLAYER_OPPONENT, "Middle Layer Player Opponent"},
    {KEY_MIDDLE_LAYER_TOP_CHARACTER, "Middle Layer Top Character"},
    {KEY_MIDDLE_LAYER_BOTTOM_CHARACTER, "Middle Layer Bottom Character"},
    {KEY_MIDDLE_LAYER_WINNER, "Middle Layer Winner"},
    {KEY_AUDIO, "Audio"},
    {KEY_HAPTIC, "Haptic"},
    {KEY_AD_BANNER_INDEX, "ad.banner"},
    {KEY_AD_INTERSTITIAL_INDEX, "ad.inst"},
    {KEY_AD_REWARD_INDEX, "ad.reward"},
    {KEY_AD_WINDOW_COUNT, "ad.fq"},
    {KEY_AD_VERIFIED_FREQUENCY, "ad.tfq"},
    {KEY_STARTUP_AD_FREQUENCY, "ad_tfq"},
};
const std::vector<FloatCase> FLOAT_KEYS{
    {KEY_AD_VERIFIED_ELAPSE, "ad.tel"},
    {KEY_STARTUP_AD_ELAPSE, "ad_tel"},
};
const std::vector<TextCase> TEXT_KEYS{
    {KEY_EMAIL, "email"},
    {KEY_AD_WINDOW_START, "ad.dt"},
    {KEY_STARTUP_AD_ENABLED, "ad_enable"},
};

TEST(SavedKeysTest, EveryKeyHasItsExactNameAndAZeroOrEmptyDefault) {
    std::set<std::string_view> names;
    for (const IntCase& c : INT_KEYS) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.def, 0) << c.name;
        names.insert(c.key.name);
    }
    for (const FloatCase& c : FLOAT_KEYS) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.def, 0.0f) << c.name;
        names.insert(c.key.name);
    }
    for (const TextCase& c : TEXT_KEYS) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.def, "") << c.name;
        names.insert(c.key.name);
    }
    // The set drops repeats, so 18 int, 2 float and 3 text keys must leave 23 names. All three
    // loops fill the same set, so a name shared across types fails too.
    EXPECT_EQ(names.size(), INT_KEYS.size() + FLOAT_KEYS.size() + TEXT_KEYS.size())
        << "two keys share a name";
}

TEST(SavedKeysTest, AnEmptyStoreReadsEveryKeyAsItsDefault) {
    const SettingsStore store{SettingsStore::IN_MEMORY};
    for (const IntCase& c : INT_KEYS) {
        EXPECT_EQ(Read(store, c.key), 0) << c.name;
        // A stored 0 would read the same as the default; only Has shows that the read above left
        // no entry behind.
        EXPECT_FALSE(Has(store, c.key)) << c.name;
    }
    for (const FloatCase& c : FLOAT_KEYS) {
        EXPECT_EQ(Read(store, c.key), 0.0f) << c.name;
    }
    for (const TextCase& c : TEXT_KEYS) {
        EXPECT_EQ(Read(store, c.key), "") << c.name;
    }
}

TEST(SavedKeysTest, HelpersWriteUnderTheKeyNameWithTheKeyType) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    Write(store, KEY_TOURNAMENT_MATCH_NUMBER, 2);
    Write(store, KEY_STARTUP_AD_ELAPSE, 30.0f);
    Write(store, KEY_EMAIL, "player@example.org");

    // Looking up by literal name tests the write on its own. Reading back through the key alone
    // would also pass if both helpers agreed on a wrong name.
    EXPECT_EQ(store.GetInt("Tournament Match Number"), 2);
    EXPECT_EQ(store.GetFloat("ad_tel"), 30.0f);
    EXPECT_EQ(store.GetString("email"), "player@example.org");
    EXPECT_EQ(Read(store, KEY_TOURNAMENT_MATCH_NUMBER), 2);
    EXPECT_EQ(Read(store, KEY_STARTUP_AD_ELAPSE), 30.0f);
    EXPECT_EQ(Read(store, KEY_EMAIL), "player@example.org");
    EXPECT_TRUE(Has(store, KEY_EMAIL));
}

TEST(SavedKeysTest, ComposedKeysAppendThePlainDecimalNumber) {
    struct Case {
        ComposedIntKey key;
        std::string_view name;
    };
    // 10 and 123 show that longer numbers are appended without padding, and 1 and 7 are the two
    // ends of the opponent range.
    const std::vector<Case> cases{
        {UnlockedKey(0), "Unlocked0"},      {UnlockedKey(4), "Unlocked4"},
        {UnlockedKey(10), "Unlocked10"},    {UnlockedKey(123), "Unlocked123"},
        {OpponentSlotKey(1), "Opponent 1"}, {OpponentSlotKey(3), "Opponent 3"},
        {OpponentSlotKey(7), "Opponent 7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.def, 0) << c.name;
    }
}

TEST(SavedKeysTest, ComposedKeysRefuseNumbersOutsideTheirRange) {
    EXPECT_THROW(UnlockedKey(-1), std::out_of_range);
    // 0 and 8 lie just outside the opponent range, whereas 0 is a valid number for UnlockedKey and
    // -1 is its first refusal.
    EXPECT_THROW(OpponentSlotKey(0), std::out_of_range);
    EXPECT_THROW(OpponentSlotKey(8), std::out_of_range);
    EXPECT_THROW(OpponentSlotKey(-3), std::out_of_range);
}

TEST(SavedKeysTest, ComposedKeysReadAndWriteTheStoreUnderTheComposedName) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    Write(store, UnlockedKey(5), 1);
    Write(store, OpponentSlotKey(6), 11);

    EXPECT_EQ(store.GetInt("Unlocked5"), 1);
    EXPECT_EQ(store.GetInt("Opponent 6"), 11);
    EXPECT_EQ(Read(store, UnlockedKey(5)), 1);
    // Only number 5 was written, so its neighbour must still read as the default and be absent.
    EXPECT_EQ(Read(store, UnlockedKey(4)), 0);
    EXPECT_FALSE(Has(store, UnlockedKey(4)));
    EXPECT_EQ(Read(store, OpponentSlotKey(6)), 11);
}

}  // namespace
}  // namespace kolibri
