// Persistent typed key-value settings kept in one SQLite file, with a write-through cache for reads.
// Every write is committed before it returns, so a killed process loses nothing;
// runtime failures are reported to an observer instead of being thrown into the game.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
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

// Receives every successful write and flush, and every runtime failure, for the engine's trace and log.
struct StoreObserver {
    virtual ~StoreObserver() = default;
    virtual void OnWrite(std::string_view key, const StoreValue& value) = 0;
    virtual void OnFlush() = 0;
    virtual void OnError(std::string_view message) = 0;
};

// One store per file: reads are cached, so the file must not be changed behind its back.
// Main thread only.
class SettingsStore {
  public:
    // Pass IN_MEMORY for a throw-away store that never touches the disk.
    static constexpr std::string_view IN_MEMORY = ":memory:";
    static constexpr std::chrono::milliseconds DEFAULT_BUSY_TIMEOUT{2000};

    explicit SettingsStore(const std::filesystem::path& file,
                           std::chrono::milliseconds busyTimeout = DEFAULT_BUSY_TIMEOUT);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;

    // A key read with another type than it holds gives the default; the stored value stays.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    bool HasKey(std::string_view key) const;

    // Each write replaces whatever the key held, whatever its type, and is committed on return.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Moves the write-ahead log into the main file. Not needed for durability.
    void Flush();

    // Non-owning; null detaches.
    void SetObserver(StoreObserver* observer) { observer_ = observer; }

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

    // What the file holds for a key: nothing, one of the three types, or something else (value empty).
    struct Entry {
        bool present = false;
        std::optional<StoreValue> value;
    };

    const Entry& Lookup(std::string_view key) const;
    std::optional<Entry> Load(std::string_view key) const;
    Statement Prepare(std::string_view sql) const;
    void Execute(std::string_view sql) const;
    void Write(std::string_view key, const StoreValue& value);
    void ReportError(std::string_view operation, std::string_view key) const;
    std::string LastError() const;

    std::filesystem::path file_;
    DbHandle db_;
    Statement select_;
    Statement upsert_;
    mutable std::map<std::string, Entry, std::less<>> cache_;
    StoreObserver* observer_ = nullptr;
};

}  // namespace kolibri
