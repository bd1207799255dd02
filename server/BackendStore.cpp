// SQLite-backed state. A confirmation checks and writes inside one immediate transaction, so neither two
// threads nor two processes sharing the file can confirm the same call twice.
#include "BackendStore.h"

#include <algorithm>

#include "platform/crypto/Hex.h"
#include "platform/crypto/Random.h"
#include "platform/store/StoreWords.h"

namespace kolibri::devbackend {
namespace {

// Keeps issued calls, confirmations and ad reports in three SQLite tables behind one mutex.
// IssueCall creates a call id, and ConfirmCall turns it into a verification after checking its
// device and the daily limit. A row in verifications is what marks a call as used, and counting
// those rows per device and day is how the limit is measured. Methods take the mutex themselves,
// except those ending in Locked, which run while their caller holds it. Old rows are removed only
// as a side effect of inserts.
constexpr std::int64_t SECONDS_PER_DAY = 24 * 60 * 60;
constexpr std::size_t CALL_ID_BYTES = 16;
// Pruning runs once per sixteenth of a limit: with a limit of 1600, at every row id divisible by
// 100. Between two runs a table may therefore exceed its limit.
constexpr std::int64_t PRUNE_FRACTION = 16;

// Run at every start, so each statement must tolerate an existing file. IF NOT EXISTS leaves an
// existing table as it is; a column added here would not reach older state files.
constexpr std::string_view SCHEMA = R"(
CREATE TABLE IF NOT EXISTS calls (
  id TEXT PRIMARY KEY,
  device TEXT NOT NULL,
  provider TEXT NOT NULL,
  issued_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS verifications (
  call_id TEXT PRIMARY KEY REFERENCES calls(id),
  device TEXT NOT NULL,
  email TEXT NOT NULL,
  day INTEGER NOT NULL,
  confirmed_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS verifications_by_device_day ON verifications(device, day);
CREATE INDEX IF NOT EXISTS calls_by_device ON calls(device);
CREATE TABLE IF NOT EXISTS ad_requests (
  id INTEGER PRIMARY KEY,
  device TEXT NOT NULL,
  ad TEXT NOT NULL,
  success INTEGER NOT NULL,
  reported_at INTEGER NOT NULL
);
)";

// Days since the epoch in UTC, rounded down. Plain division rounds toward zero and would put
// second -1 into day 0; here it gives (-1 - 86400 + 1) / 86400 = -1, and -86401 gives -2.
std::int64_t DayOf(std::int64_t seconds) {
    return seconds >= 0 ? seconds / SECONDS_PER_DAY : (seconds - SECONDS_PER_DAY + 1) / SECONDS_PER_DAY;
}

}  // namespace

// These words reach the client as "message" and also appear in the log note. The switch has no
// default, so a compiler can warn when a new outcome is not handled.
std::string_view ToString(ConfirmOutcome outcome) {
    switch (outcome) {
        case ConfirmOutcome::Confirmed:
            return "confirmed";
        case ConfirmOutcome::UnknownCall:
            return "unknown call id";
        case ConfirmOutcome::AlreadyConfirmed:
            return "call id already confirmed";
        case ConfirmOutcome::OtherDevice:
            return "call id belongs to another device";
        case ConfirmOutcome::DailyLimitReached:
            return "no rewarded views left today";
    }
    return "unknown";
}

BackendStore::BackendStore(const std::string& path, StoreLimits limits, CallIdSource callIds)
    : limits(limits), callIds(std::move(callIds)), db(path) {
    // SCHEMA holds several statements; sqlite3_exec runs them all.
    if (sqlite3_exec(db.Handle(), std::string(SCHEMA).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw SqliteError("backend state " + path + ": " + store_words::ForConnection(db.Handle()));
    }
}

std::string BackendStore::IssueCall(std::string_view device, std::string_view provider,
                                    std::int64_t nowSeconds) {
    // Held from the id check to the insert, so two threads cannot settle on the same id.
    const std::lock_guard lock(mutex);
    // A given source may repeat an id an earlier run on the same state issued.
    std::string id;
    do {
        // An empty source means 16 random bytes, written as 32 hexadecimal digits.
        id = callIds ? callIds() : crypto::HexEncode(crypto::RandomBytes(CALL_ID_BYTES));
    } while (CallIdTakenLocked(id));
    // The new call and the pruning it triggers take effect together at Commit.
    SqliteTransaction transaction(db);
    db.Prepare("INSERT INTO calls (id, device, provider, issued_at) VALUES (?, ?, ?, ?)")
        .Bind(1, id)
        .Bind(2, device)
        .Bind(3, provider)
        .Bind(4, nowSeconds)
        .Step();
    // Confirmed calls stay: they are what refuses a second confirmation.
    db.Prepare(
          "DELETE FROM calls WHERE rowid IN (SELECT calls.rowid FROM calls LEFT JOIN verifications ON "
          "verifications.call_id = calls.id WHERE calls.device = ? AND verifications.call_id IS NULL "
          "ORDER BY calls.rowid DESC LIMIT -1 OFFSET ?)")
        .Bind(1, device)
        .Bind(2, limits.openCallsPerDevice)
        .Step();
    // Deletes do not change the last insert row id, so this is still the call inserted above. max
    // keeps the divisor at 1 or more when the limit is below 16, where the division gives 0.
    if (sqlite3_last_insert_rowid(db.Handle()) %
            std::max<std::int64_t>(1, limits.openCallsTotal / PRUNE_FRACTION) ==
        0) {
        // Newest first, OFFSET skips the open calls to keep and the rest is deleted. SQLite has no
        // OFFSET without LIMIT, and LIMIT -1 means no bound.
        db.Prepare(
              "DELETE FROM calls WHERE rowid IN (SELECT calls.rowid FROM calls LEFT JOIN verifications ON "
              "verifications.call_id = calls.id WHERE verifications.call_id IS NULL "
              "ORDER BY calls.rowid DESC LIMIT -1 OFFSET ?)")
            .Bind(1, limits.openCallsTotal)
            .Step();
    }
    transaction.Commit();
    return id;
}

ConfirmOutcome BackendStore::ConfirmCall(std::string_view callId, std::string_view device,
                                         std::string_view email, std::int64_t nowSeconds,
                                         std::int32_t perDayLimit) {
    const std::lock_guard lock(mutex);
    // Opened before the first read, so the checks and the insert see the same state. The refusals
    // return without Commit and have written nothing.
    SqliteTransaction transaction(db);
    // The outer join keeps a call that has no verification and gives null as its second column, so
    // one row answers whether the call exists, is used and whose it is.
    SqliteStatement call = db.Prepare(
        "SELECT calls.device, verifications.call_id FROM calls LEFT JOIN verifications ON "
        "verifications.call_id = calls.id "
        "WHERE calls.id = ?");
    call.Bind(1, callId);
    if (!call.Step()) {
        return ConfirmOutcome::UnknownCall;
    }
    // Tested before the device, so a used call id reports AlreadyConfirmed to any device that
    // sends it.
    if (!call.ColumnIsNull(1)) {
        return ConfirmOutcome::AlreadyConfirmed;
    }
    if (call.ColumnText(0) != device) {
        return ConfirmOutcome::OtherDevice;
    }
    const std::int64_t day = DayOf(nowSeconds);
    // Counted before the insert: with a limit of 3, a device with 2 confirmations passes and one
    // with 3 is refused. A limit of 0 refuses everyone.
    if (ConfirmedOnDayLocked(device, day) >= perDayLimit) {
        return ConfirmOutcome::DailyLimitReached;
    }
    db.Prepare("INSERT INTO verifications (call_id, device, email, day, confirmed_at) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, callId)
        .Bind(2, device)
        .Bind(3, email)
        .Bind(4, day)
        .Bind(5, nowSeconds)
        .Step();
    // Device ids are the client's to choose, so the daily limit per device bounds nothing overall: the
    // oldest confirmations go once there are too many. Their calls go first and with them, since a confirmed
    // call without its verification would look open again.
    if (sqlite3_last_insert_rowid(db.Handle()) %
            std::max<std::int64_t>(1, limits.confirmedTotal / PRUNE_FRACTION) ==
        0) {
        // Has to run before the next delete, because it finds the calls through the verifications
        // that delete removes.
        db.Prepare(
              "DELETE FROM calls WHERE id IN (SELECT call_id FROM verifications ORDER BY rowid DESC "
              "LIMIT -1 OFFSET ?)")
            .Bind(1, limits.confirmedTotal)
            .Step();
        // Same order and offset as above, so both statements pick the same confirmations: with a
        // limit of 1600 and 1700 rows, each skips the newest 1600 and takes the oldest 100.
        db.Prepare(
              "DELETE FROM verifications WHERE rowid IN (SELECT rowid FROM verifications ORDER BY rowid DESC "
              "LIMIT -1 OFFSET ?)")
            .Bind(1, limits.confirmedTotal)
            .Step();
    }
    transaction.Commit();
    return ConfirmOutcome::Confirmed;
}

// Looks in both tables, because call_id is a primary key too: an id present only in verifications
// could be issued but its confirmation would fail on insert.
bool BackendStore::CallIdTakenLocked(std::string_view id) {
    SqliteStatement taken = db.Prepare(
        "SELECT EXISTS (SELECT 1 FROM calls WHERE id = ?) OR EXISTS (SELECT 1 FROM verifications WHERE "
        "call_id = ?)");
    taken.Bind(1, id).Bind(2, id);
    // A SELECT of EXISTS terms yields exactly one row, so the result of Step needs no test.
    taken.Step();
    return taken.ColumnInt64(0) != 0;
}

std::int32_t BackendStore::ConfirmedOnDay(std::string_view device, std::int64_t nowSeconds) {
    const std::lock_guard lock(mutex);
    return ConfirmedOnDayLocked(device, DayOf(nowSeconds));
}

// Expects a day number from DayOf, not seconds. The index on device and day serves this query,
// which runs for each confirmation and each ViewsLeft.
std::int32_t BackendStore::ConfirmedOnDayLocked(std::string_view device, std::int64_t day) {
    SqliteStatement count = db.Prepare("SELECT COUNT(*) FROM verifications WHERE device = ? AND day = ?");
    count.Bind(1, device).Bind(2, day);
    count.Step();
    return static_cast<std::int32_t>(count.ColumnInt64(0));
}

void BackendStore::RecordAdRequest(std::string_view device, std::string_view ad, bool success,
                                   std::int64_t nowSeconds) {
    const std::lock_guard lock(mutex);
    db.Prepare("INSERT INTO ad_requests (device, ad, success, reported_at) VALUES (?, ?, ?, ?)")
        .Bind(1, device)
        .Bind(2, ad)
        .Bind(3, std::int64_t{success ? 1 : 0})
        .Bind(4, nowSeconds)
        .Step();
    // Report ids only grow, so the window is the latest ids; trimmed every sixteenth of it, not on every
    // report, it holds at most that much more.
    const std::int64_t id = sqlite3_last_insert_rowid(db.Handle());
    if (id % std::max<std::int64_t>(1, limits.adRequestWindow / PRUNE_FRACTION) == 0) {
        // With a window of 1600, id 3200 deletes everything up to 1600 and leaves 1601 to 3200.
        db.Prepare("DELETE FROM ad_requests WHERE id <= ?").Bind(1, id - limits.adRequestWindow).Step();
    }
}

std::int64_t BackendStore::IssuedCallCount() {
    return CountRows("SELECT COUNT(*) FROM calls");
}

std::int64_t BackendStore::ConfirmedCount() {
    return CountRows("SELECT COUNT(*) FROM verifications");
}

std::int64_t BackendStore::AdRequestCount() {
    return CountRows("SELECT COUNT(*) FROM ad_requests");
}

// Expects a query that yields one row with an integer in its first column, as COUNT does even for
// an empty table.
std::int64_t BackendStore::CountRows(std::string_view sql) {
    const std::lock_guard lock(mutex);
    SqliteStatement count = db.Prepare(sql);
    count.Step();
    return count.ColumnInt64(0);
}

}  // namespace kolibri::devbackend
