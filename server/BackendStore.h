// The development backend's state in SQLite: issued verification call ids, confirmed verifications (at most
// one per call id) and ad request reports. Safe to use from the server's worker threads.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "SqliteDatabase.h"

namespace kolibri::devbackend {

enum class ConfirmOutcome {
    Confirmed,
    UnknownCall,
    AlreadyConfirmed,
    OtherDevice,
    DailyLimitReached,
};

[[nodiscard]] std::string_view ToString(ConfirmOutcome outcome);

// How much the state may hold, whatever clients send: a client with the secret can ask for call ids and
// report ad requests as fast as the server answers.
struct StoreLimits {
    // Unconfirmed call ids per device; issuing one more forgets that device's oldest open one.
    std::int64_t openCallsPerDevice = 32;
    // Unconfirmed call ids of all devices together (a client may send any device id); the oldest go first,
    // checked every sixteenth of this many issues.
    std::int64_t openCallsTotal = 100'000;
    // Confirmed verifications of all devices together; past it the oldest are forgotten with their call ids
    // (confirming one again is then an unknown call), checked every sixteenth of this many confirmations.
    std::int64_t confirmedTotal = 100'000;
    // The most recent ad request reports kept (and up to a sixteenth more); older ones are dropped as new
    // ones arrive.
    std::int64_t adRequestWindow = 10'000;
};

// Gives a new call id each time it is called. Ids it repeats are skipped.
using CallIdSource = std::function<std::string()>;

class BackendStore {
  public:
    // path ":memory:" keeps the state for the lifetime of this object only. Call ids are random unless
    // `callIds` is given.
    explicit BackendStore(const std::string& path, StoreLimits limits = {}, CallIdSource callIds = {});

    // Opens a verification call for one rewarded view; returns its new id. The device's oldest
    // open calls beyond the limit expire: confirming them is then an unknown call.
    [[nodiscard]] std::string IssueCall(std::string_view device, std::string_view provider,
                                        std::int64_t nowSeconds);

    // Confirms a call once: only the device it was issued to, only while that device has had fewer than
    // perDayLimit confirmed views on the (UTC) day of nowSeconds. The oldest confirmations beyond the total
    // limit are forgotten, their call ids with them.
    [[nodiscard]] ConfirmOutcome ConfirmCall(std::string_view callId, std::string_view device,
                                             std::string_view email, std::int64_t nowSeconds,
                                             std::int32_t perDayLimit);

    // Confirmed views of device on the UTC day of nowSeconds.
    [[nodiscard]] std::int32_t ConfirmedOnDay(std::string_view device, std::int64_t nowSeconds);

    void RecordAdRequest(std::string_view device, std::string_view ad, bool success, std::int64_t nowSeconds);

    // Totals, for status output and tests.
    [[nodiscard]] std::int64_t IssuedCallCount();
    [[nodiscard]] std::int64_t ConfirmedCount();
    [[nodiscard]] std::int64_t AdRequestCount();

  private:
    [[nodiscard]] std::int64_t CountRows(std::string_view sql);
    [[nodiscard]] std::int32_t ConfirmedOnDayLocked(std::string_view device, std::int64_t day);
    [[nodiscard]] bool CallIdTakenLocked(std::string_view id);

    const StoreLimits limits;
    const CallIdSource callIds;
    std::mutex mutex;
    SqliteDatabase db;
};

}  // namespace kolibri::devbackend
