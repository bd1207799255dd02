// Persistent typed key-value settings kept in one SQLite file. The whole table is read when the file opens
// and reads are served from memory; writes change memory at once and reach the file together, as one
// transaction, when they are committed (the engine commits when each frame ends), so a killed process loses
// at most the writes not yet committed, never part of a commit. A commit never waits for another program's
// lock: writes it cannot make stay in memory and are tried again at the next commit. Runtime failures are
// reported to an observer instead of being thrown into the game.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace kolibri {

using StoreValue = std::variant<std::int32_t, float, std::string>;

// Thrown only while opening: the store cannot be used at all.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Receives every accepted write and every flush, and every runtime failure, for the engine's trace and log.
struct StoreObserver {
    virtual ~StoreObserver() = default;
    virtual void OnWrite(std::string_view key, const StoreValue& value) = 0;
    virtual void OnFlush() = 0;
    virtual void OnError(std::string_view message) = 0;
};

// One store per file: reads come from memory, so the file must not be changed behind its back.
// Main thread only.
class SettingsStore {
  public:
    // Pass IN_MEMORY for a throw-away store that never touches the disk.
    static constexpr std::string_view IN_MEMORY = ":memory:";
    // How long opening, and the last commit when the store closes, wait for another program's lock.
    static constexpr std::chrono::milliseconds DEFAULT_LOCK_WAIT{2000};

    // Throws StoreError naming the file and what is wrong. A file whose content is no settings database or
    // is damaged is moved aside beside itself (its name gets the time) and a fresh one holds what could
    // still be read from it; observers hear of it when they attach. A symbolic link is refused untouched.
    explicit SettingsStore(const std::filesystem::path& file,
                           std::chrono::milliseconds lockWait = DEFAULT_LOCK_WAIT);
    // Commits what is pending, waiting up to the lock wait.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    SettingsStore(SettingsStore&&) noexcept;
    // Commits this store's pending writes before it takes over the other one.
    SettingsStore& operator=(SettingsStore&&) noexcept;

    // A key read with another type than it holds gives the default; the stored value stays.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    bool HasKey(std::string_view key) const;

    // Each write replaces whatever the key held, whatever its type; reads see it at once, the file at the
    // next commit.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    enum class Wait { Never, ForLock };
    // Commits every write since the last commit as one transaction. The engine calls it when a frame ends;
    // the host calls it when the application goes to the background. Without a wait, a file locked by
    // another program keeps the writes pending for the next call (reported once, not once per call).
    // Returns whether nothing is left pending.
    bool CommitPending(Wait wait = Wait::Never);
    bool HasPending() const { return !pending_.empty(); }
    // Transactions committed so far (figures and tests).
    std::uint64_t Commits() const { return commits_; }

    // Commits what is pending at once, for writes that must not wait for the end of the frame. A flush
    // that has to wait for the file is reported (OnFlush) when a later commit lands. The write-ahead log is
    // moved into the main file by SQLite itself, as it grows and when the store closes.
    void Flush();

    // Non-owning; null detaches. It must outlive the store or be detached before. The first observer to
    // attach hears what opening had to mend.
    void SetObserver(StoreObserver* observer);

    const std::filesystem::path& File() const { return file_; }

  private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // What the file holds for a key: one of the three types, or something else (value empty).
    struct Entry {
        std::optional<StoreValue> value;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    // A library failure: where it happened, its code and the errno behind it.
    struct Failure {
        int code = 0;
        int systemError = 0;
        std::string Words() const;
    };

    void OpenFile(const std::filesystem::path& openPath);
    void Recover(const std::filesystem::path& openPath, const std::string& what);
    void Close();
    const Entry* Lookup(std::string_view key) const;
    void Write(std::string_view key, StoreValue value);
    void ReportFlush();
    int Run(sqlite3_stmt* statement) const;
    int Upsert(std::string_view key, const StoreValue& value) const;
    Statement Prepare(std::string_view sql) const;
    void Execute(std::string_view sql) const;
    Failure LastFailure() const;
    [[noreturn]] void ThrowOpening(const std::string& what) const;
    void Report(const std::string& message) const;
    void ReportCommitFailure(Wait wait);

    std::filesystem::path file_;
    std::chrono::milliseconds lockWait_;
    DbHandle db_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement upsert_;
    Entries cache_;
    std::map<std::string, StoreValue, std::less<>> pending_;
    bool flushWanted_ = false;
    std::uint64_t commits_ = 0;
    // The failure last reported for commits that did not land, so a lasting one is said once.
    std::optional<int> reportedFailure_;
    Failure lastCommitFailure_;
    std::string openingNote_;
    StoreObserver* observer_ = nullptr;
};

}  // namespace kolibri
