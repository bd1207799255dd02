// SQLite-backed settings: one table of key -> value, where SQLite's own storage class
// (integer, real, text) records which of the three types a key holds. Reads are served from a
// cache filled on first read and updated by every committed write.
#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

#include "platform/net/PrivateFile.h"
#include "platform/store/SqliteProblem.h"

namespace kolibri {

namespace {

constexpr int COLUMN_VALUE = 0;
constexpr int PARAM_KEY = 1;
constexpr int PARAM_VALUE = 2;

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have a null data pointer, which SQLite would bind as NULL rather than "".
    static constexpr char EMPTY[] = "";
    const char* data = text.empty() ? EMPTY : text.data();
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Leaves a cached statement ready for its next use, whatever path the caller takes out.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

}  // namespace

void SettingsStore::DbCloser::operator()(sqlite3* db) const {
    // The _v2 form defers closing until every statement is finalized, so member order cannot leak it.
    sqlite3_close_v2(db);
}

void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsStore::SettingsStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout)
    : file_(file) {
    const bool inMemory = file.native() == IN_MEMORY;
    if (!inMemory && file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            throw StoreError("settings store '" + file_.string() +
                             "': cannot create its folder: " + error.message());
        }
    }

    if (!inMemory) {
        // The store holds the player's e-mail address; SQLite gives its journal files the same mode.
        try {
            net::MakePrivateFile(file_);
        } catch (const net::PrivateFileError& error) {
            throw StoreError("settings store '" + file_.string() + "': " + error.what());
        }
    }
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (opened != SQLITE_OK) {
        throw StoreError("settings store '" + file_.string() + "': cannot open: " + LastError());
    }
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        throw StoreError("settings store '" + file_.string() + "': cannot open: the file is read-only");
    }
    sqlite3_busy_timeout(db_.get(), static_cast<int>(busyTimeout.count()));

    // WAL commits a write with one append; synchronous=FULL also makes it survive power loss, not
    // only a killed process. The first statement is also where a file that is no database fails.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    select_ = Prepare("SELECT value FROM settings WHERE key = ?1");
    upsert_ = Prepare(
        "INSERT INTO settings (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
}

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t def) const {
    const std::optional<StoreValue>& value = Lookup(key).value;
    const auto* stored = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    return stored != nullptr ? *stored : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
    const std::optional<StoreValue>& value = Lookup(key).value;
    const auto* stored = value ? std::get_if<float>(&*value) : nullptr;
    return stored != nullptr ? *stored : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
    const std::optional<StoreValue>& value = Lookup(key).value;
    const auto* stored = value ? std::get_if<std::string>(&*value) : nullptr;
    return stored != nullptr ? *stored : std::string(def);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Lookup(key).present;
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, StoreValue(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, which would silently erase the key's type and value.
    if (std::isnan(value)) {
        if (observer_ != nullptr) {
            observer_->OnError("settings store '" + file_.string() + "': write of key '" + std::string(key) +
                               "' refused: the value is not a number");
        }
        return;
    }
    Write(key, StoreValue(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, StoreValue(std::string(value)));
}

void SettingsStore::Flush() {
    const int result =
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (result != SQLITE_OK) {
        ReportError("flush", {});
        return;
    }
    if (observer_ != nullptr) {
        observer_->OnFlush();
    }
}

void SettingsStore::Write(std::string_view key, const StoreValue& value) {
    sqlite3_stmt* statement = upsert_.get();
    const ResetOnExit reset(statement);
    int result = BindText(statement, PARAM_KEY, key);
    if (result == SQLITE_OK) {
        result = std::visit(
            [statement](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    return sqlite3_bind_int(statement, PARAM_VALUE, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    return sqlite3_bind_double(statement, PARAM_VALUE, static_cast<double>(v));
                } else {
                    return BindText(statement, PARAM_VALUE, v);
                }
            },
            value);
    }
    // No transaction is open, so this step is its own commit: when it returns DONE the value is on disk.
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
    }
    if (result != SQLITE_DONE) {
        // The statement rolled back; read the key afresh next time rather than trust the cache.
        if (const auto cached = cache_.find(key); cached != cache_.end()) {
            cache_.erase(cached);
        }
        ReportError("write", key);
        return;
    }
    cache_.insert_or_assign(std::string(key), Entry{true, value});
    if (observer_ != nullptr) {
        observer_->OnWrite(key, value);
    }
}

const SettingsStore::Entry& SettingsStore::Lookup(std::string_view key) const {
    if (const auto cached = cache_.find(key); cached != cache_.end()) {
        return cached->second;
    }
    std::optional<Entry> loaded = Load(key);
    if (!loaded) {
        // Failed reads are not cached, so the key is tried again on its next read.
        static const Entry UNREADABLE;
        return UNREADABLE;
    }
    return cache_.emplace(std::string(key), *std::move(loaded)).first->second;
}

std::optional<SettingsStore::Entry> SettingsStore::Load(std::string_view key) const {
    sqlite3_stmt* statement = select_.get();
    const ResetOnExit reset(statement);
    int result = BindText(statement, PARAM_KEY, key);
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
    }
    if (result == SQLITE_DONE) {
        return Entry{};
    }
    if (result != SQLITE_ROW) {
        ReportError("read", key);
        return std::nullopt;
    }
    switch (sqlite3_column_type(statement, COLUMN_VALUE)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, COLUMN_VALUE);
            // Only this class writes the file, but a wider integer from elsewhere must not wrap around.
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                return Entry{true, std::nullopt};
            }
            return Entry{true, static_cast<std::int32_t>(value)};
        }
        case SQLITE_FLOAT:
            return Entry{true, static_cast<float>(sqlite3_column_double(statement, COLUMN_VALUE))};
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, COLUMN_VALUE));
            if (text == nullptr) {
                ReportError("read", key);
                return std::nullopt;
            }
            return Entry{
                true,
                std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, COLUMN_VALUE)))};
        }
        default:
            return Entry{true, std::nullopt};
    }
}

SettingsStore::Statement SettingsStore::Prepare(std::string_view sql) const {
    sqlite3_stmt* raw = nullptr;
    const int result = sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (result != SQLITE_OK) {
        throw StoreError("settings store '" + file_.string() + "': cannot prepare '" + std::string(sql) +
                         "': " + LastError());
    }
    return statement;
}

void SettingsStore::Execute(std::string_view sql) const {
    // Run the statement through to its end; PRAGMA journal_mode answers with a row.
    const Statement statement = Prepare(sql);
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) {
        result = sqlite3_step(statement.get());
    }
    if (result != SQLITE_DONE) {
        throw StoreError("settings store '" + file_.string() + "': cannot open: " + LastError());
    }
}

void SettingsStore::ReportError(std::string_view operation, std::string_view key) const {
    if (observer_ == nullptr) {
        return;
    }
    std::string message = "settings store '" + file_.string() + "': " + std::string(operation);
    if (!key.empty()) {
        message += " of key '" + std::string(key) + "'";
    }
    message += " failed: " + LastError();
    observer_->OnError(message);
}

std::string SettingsStore::LastError() const {
    return SqliteProblem(db_.get());
}

}  // namespace kolibri
