// The device id: created once as 32 hex digits, kept in the settings store across runs, never rewritten
// while it stands, and made anew only when the stored one is unusable.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/device/DeviceIdentity.h"
#include "platform/store/SettingsStore.h"
#include "support/TempDir.h"

namespace kolibri {
namespace {

using device::DEVICE_ID_KEY;
using device::DeviceId;

// True for exactly 32 hex digits, in either case; an empty text already fails on its length.
bool IsHexId(const std::string& id) {
    if (id.size() != 32) return false;
    // The cast matters because isxdigit is undefined for a negative value, which a char above 0x7f
    // can be.
    for (const char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Counts writes to the device id key alone, so other settings would not disturb the number.
struct CountingObserver : StoreObserver {
    void OnWrite(std::string_view key, const StoreValue&) override { writes += key == DEVICE_ID_KEY; }
    void OnFlush() override {}
    void OnError(std::string_view) override {}
    int writes = 0;
};

TEST(DeviceIdentity, TheFirstAskCreatesAHexIdThatLaterAsksReturnWithoutWritingAgain) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    CountingObserver observer;
    // Attached before the first ask, so that the write which stores the new id is counted.
    store.SetObserver(&observer);
    const std::string id = DeviceId(store);
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_EQ(store.GetString(DEVICE_ID_KEY), id);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DeviceId(store), id);
    // Four asks in all and one write, made by the first.
    EXPECT_EQ(observer.writes, 1);
}

TEST(DeviceIdentity, ANewRunOnTheSameDataKeepsTheId) {
    const test::TempDir data;
    std::string first;
    {
        // The inner block ends the life of this store before the same file is opened again, as it
        // would be between two runs.
        SettingsStore store(data / "settings.sqlite");
        first = DeviceId(store);
    }
    SettingsStore reopened(data / "settings.sqlite");
    EXPECT_EQ(DeviceId(reopened), first);
}

TEST(DeviceIdentity, TwoDevicesGetDifferentIds) {
    SettingsStore one{SettingsStore::IN_MEMORY};
    SettingsStore other{SettingsStore::IN_MEMORY};
    EXPECT_NE(DeviceId(one), DeviceId(other));
}

// The stored text is neither 32 characters long nor hex, yet it is returned: the form of an
// existing id is not checked.
TEST(DeviceIdentity, AnIdAlreadyStoredIsKeptAsItIs) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    store.SetString(DEVICE_ID_KEY, "id-of-an-earlier-build");
    EXPECT_EQ(DeviceId(store), "id-of-an-earlier-build");
}

TEST(DeviceIdentity, AnEmptyOrWronglyTypedStoredIdIsReplacedByANewOne) {
    SettingsStore empty{SettingsStore::IN_MEMORY};
    empty.SetString(DEVICE_ID_KEY, "");
    const std::string fresh = DeviceId(empty);
    EXPECT_TRUE(IsHexId(fresh)) << fresh;
    // The second ask gives the same id, so the replacement was stored and not only returned.
    EXPECT_EQ(DeviceId(empty), fresh);

    SettingsStore number{SettingsStore::IN_MEMORY};
    number.SetInt(DEVICE_ID_KEY, 12345);
    const std::string replaced = DeviceId(number);
    EXPECT_TRUE(IsHexId(replaced)) << replaced;
    // The new text has taken the place of the integer under the same key.
    EXPECT_EQ(number.GetString(DEVICE_ID_KEY), replaced);
}

TEST(DeviceIdentity, AGivenSourceMakesTheIdAndOneSeedAlwaysMakesTheSameOne) {
    SettingsStore one{SettingsStore::IN_MEMORY};
    SettingsStore again{SettingsStore::IN_MEMORY};
    SettingsStore other{SettingsStore::IN_MEMORY};
    // Two separate sources with seed 42 are used, so equal ids can only come from the seed and not
    // from shared state.
    device::SeededDeviceIds seeded(42);
    device::SeededDeviceIds seededAgain(42);
    device::SeededDeviceIds seededOther(43);
    const std::string id = DeviceId(one, &seeded);
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_EQ(DeviceId(again, &seededAgain), id);
    EXPECT_NE(DeviceId(other, &seededOther), id);
    // The source passed here has another seed, but it is not consulted, as this store already has
    // an id.
    EXPECT_EQ(DeviceId(one, &seededOther), id) << "a stored id stays whatever the source";
}

// The answer is an empty string, which callers have to take as "none".
TEST(DeviceIdentity, ThereIsNoAdvertisingIdOnThisPlatform) {
    EXPECT_EQ(device::AdvertisingId(), "");
}

}  // namespace
}  // namespace kolibri
