// What bounds the development backend's state: open call ids per device and the window of ad request
// reports, whatever a client with the secret sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackendStore.h"

namespace kolibri::devbackend {
namespace {

// Drives BackendStore directly on in-memory databases: a device is issued a call id and then
// confirms it. ConfirmCall doubles as the probe for what the store still holds: Confirmed for an
// open call, AlreadyConfirmed for a remembered one, UnknownCall for one that was dropped. The
// probe itself changes state, so counts are read before open calls are confirmed. Time is passed
// in as a fixed value, which keeps the results independent of the clock.
constexpr std::int64_t NOW = 1'700'000'000;
// Far above the confirmations a device makes here, so the daily limit does not decide an outcome.
constexpr std::int32_t PER_DAY = 100;

TEST(BackendStoreTest, IssuingBeyondTheOpenCallLimitExpiresTheDevicesOldestOpenCalls) {
    // The total of 100 is out of reach, so only the limit of 3 per device can act.
    BackendStore store(":memory:", {.openCallsPerDevice = 3, .openCallsTotal = 100, .adRequestWindow = 10});
    const std::string confirmed = store.IssueCall("a", "admob", NOW);
    ASSERT_EQ(store.ConfirmCall(confirmed, "a", "", NOW, PER_DAY), ConfirmOutcome::Confirmed);
    std::vector<std::string> open;
    // Five calls against a limit of 3 push out open[0] and open[1]. They share one timestamp, so
    // the order of issue has to decide which is oldest.
    for (int i = 0; i < 5; ++i) open.push_back(store.IssueCall("a", "admob", NOW));
    const std::string other = store.IssueCall("b", "admob", NOW);

    // One confirmed call, three open ones of device a and one of device b: the count covers open
    // and confirmed calls alike.
    EXPECT_EQ(store.IssuedCallCount(), 1 + 3 + 1);
    EXPECT_EQ(store.ConfirmCall(open[0], "a", "", NOW, PER_DAY), ConfirmOutcome::UnknownCall);
    EXPECT_EQ(store.ConfirmCall(open[1], "a", "", NOW, PER_DAY), ConfirmOutcome::UnknownCall);
    for (std::size_t i = 2; i < open.size(); ++i) {
        EXPECT_EQ(store.ConfirmCall(open[i], "a", "", NOW, PER_DAY), ConfirmOutcome::Confirmed) << i;
    }
    // Another device's call and a confirmed one are never what expires.
    EXPECT_EQ(store.ConfirmCall(other, "b", "", NOW, PER_DAY), ConfirmOutcome::Confirmed);
    EXPECT_EQ(store.ConfirmCall(confirmed, "a", "", NOW, PER_DAY), ConfirmOutcome::AlreadyConfirmed);
}

TEST(BackendStoreTest, CallsOfEveryDeviceTogetherAreCappedOldestFirst) {
    // Here a device issues one call, so the limit per device stays idle and the total of 32 does
    // the work.
    BackendStore store(":memory:", {.openCallsPerDevice = 3, .openCallsTotal = 32, .adRequestWindow = 10});
    const std::string confirmed = store.IssueCall("keeper", "admob", NOW);
    ASSERT_EQ(store.ConfirmCall(confirmed, "keeper", "", NOW, PER_DAY), ConfirmOutcome::Confirmed);
    const std::string oldest = store.IssueCall("first", "admob", NOW);
    std::string newest;
    for (int i = 0; i < 200; ++i) newest = store.IssueCall("device-" + std::to_string(i), "admob", NOW);
    // One confirmed call, 32 open ones, and 2 of slack, a sixteenth of 32, for trimming that does
    // not run on every call.
    EXPECT_LE(store.IssuedCallCount(), 1 + 32 + 2);
    EXPECT_EQ(store.ConfirmCall(oldest, "first", "", NOW, PER_DAY), ConfirmOutcome::UnknownCall);
    EXPECT_EQ(store.ConfirmCall(newest, "device-199", "", NOW, PER_DAY), ConfirmOutcome::Confirmed);
    EXPECT_EQ(store.ConfirmCall(confirmed, "keeper", "", NOW, PER_DAY), ConfirmOutcome::AlreadyConfirmed);
}

TEST(BackendStoreTest, AGivenCallIdSourceIsUsedAndAnIdItRepeatsIsSkipped) {
    // As a seeded source does when a second run with its seed starts on the state of the first.
    const std::vector<std::string> ids{"a", "a", "b", "a", "b", "c"};
    std::size_t next = 0;
    // The first call takes a. The second draws a again, skips it and takes b; the third skips a
    // and b and takes c. That uses up all six entries, and one more draw would make at() throw.
    BackendStore store(":memory:", {}, [&] { return ids.at(next++); });
    const std::string first = store.IssueCall("d", "admob", NOW);
    ASSERT_EQ(store.ConfirmCall(first, "d", "", NOW, PER_DAY), ConfirmOutcome::Confirmed);
    const std::string second = store.IssueCall("d", "admob", NOW);
    const std::string third = store.IssueCall("d", "admob", NOW);

    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "b") << "a confirmed id is never issued again";
    EXPECT_EQ(third, "c") << "nor an open one";
    EXPECT_EQ(store.ConfirmCall(third, "d", "", NOW, PER_DAY), ConfirmOutcome::Confirmed);
}

TEST(BackendStoreTest, ConfirmationsOfEveryDeviceTogetherAreCappedOldestFirstWithTheirCalls) {
    BackendStore store(":memory:", {.openCallsPerDevice = 3, .openCallsTotal = 100, .confirmedTotal = 32});
    std::vector<std::string> confirmed;
    // A client inventing a device id for every view: each stays within its own daily limit.
    for (int i = 0; i < 200; ++i) {
        const std::string device = "made-up-" + std::to_string(i);
        confirmed.push_back(store.IssueCall(device, "admob", NOW));
        ASSERT_EQ(store.ConfirmCall(confirmed.back(), device, "", NOW, PER_DAY), ConfirmOutcome::Confirmed)
            << i;
    }
    // The lower bound shows that trimming does not cut below the cap; the upper one allows the
    // same sixteenth, 2 on top of 32.
    EXPECT_GE(store.ConfirmedCount(), 32);
    EXPECT_LE(store.ConfirmedCount(), 32 + 2);
    // Every call here was confirmed, so the counts can differ only if a confirmation was dropped
    // without its call. Such a call would look open and could be confirmed a second time.
    EXPECT_EQ(store.IssuedCallCount(), store.ConfirmedCount()) << "no confirmed call is left looking open";
    EXPECT_EQ(store.ConfirmCall(confirmed.front(), "made-up-0", "", NOW, PER_DAY),
              ConfirmOutcome::UnknownCall)
        << "a forgotten confirmation cannot be had again";
    EXPECT_EQ(store.ConfirmCall(confirmed.back(), "made-up-199", "", NOW, PER_DAY),
              ConfirmOutcome::AlreadyConfirmed);
    EXPECT_EQ(store.ConfirmedOnDay("made-up-199", NOW), 1);
}

TEST(BackendStoreTest, KeepsOnlyTheLatestAdRequestReports) {
    BackendStore small(":memory:", {.openCallsPerDevice = 3, .openCallsTotal = 100, .adRequestWindow = 5});
    for (int i = 0; i < 12; ++i) small.RecordAdRequest("a", "admob", i % 2 == 0, NOW + i);
    // A sixteenth of 5 rounds down to 0, so no overshoot is allowed and the count is exact.
    EXPECT_EQ(small.AdRequestCount(), 5);
    // A larger window is trimmed every sixteenth of it.
    BackendStore large(":memory:", {.openCallsPerDevice = 3, .openCallsTotal = 100, .adRequestWindow = 160});
    for (int i = 0; i < 1000; ++i) large.RecordAdRequest("a", "admob", true, NOW);
    EXPECT_GE(large.AdRequestCount(), 160);
    EXPECT_LE(large.AdRequestCount(), 170);
}

}  // namespace
}  // namespace kolibri::devbackend
