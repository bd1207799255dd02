// SQLite-backed settings: one table of key -> value, where SQLite's own storage class (integer, real, text)
// records which of the three types a key holds. The table is small, so all of it is read at opening; the
// writes of a frame wait in a map (the last write of a key wins) until the commit writes them in one
// transaction. Frames never wait for a lock: only opening and closing do.
#include "platform/store/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>

#include "platform/net/PrivateFile.h"
#include "platform/store/StoreWords.h"

namespace kolibri {

namespace {

constexpr int COLUMN_KEY = 0;
constexpr int COLUMN_VALUE = 1;
constexpr int PARAM_KEY = 1;
constexpr int PARAM_VALUE = 2;
constexpr int PRIMARY_CODE_MASK = 0xff;
// The companion files SQLite keeps beside a database in WAL mode.
constexpr const char* WAL_SUFFIX = "-wal";
constexpr const char* SHARED_MEMORY_SUFFIX = "-shm";

// The file's content is unusable (no database, damaged pages, another program's tables): it can be moved
// aside and replaced. Every other opening failure is the surroundings' (disk, permissions) and is thrown.
class UnusableContent : public StoreError {
  public:
    using StoreError::StoreError;
};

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

// The value column of the current row, or nothing when it holds none of the three types.
std::optional<StoreValue> ValueOfRow(sqlite3_stmt* statement) {
    switch (sqlite3_column_type(statement, COLUMN_VALUE)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, COLUMN_VALUE);
            // Only this class writes the file, but a wider integer from elsewhere must not wrap around.
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return static_cast<std::int32_t>(value);
        }
        case SQLITE_FLOAT:
            return static_cast<float>(sqlite3_column_double(statement, COLUMN_VALUE));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, COLUMN_VALUE));
            if (text == nullptr) return std::nullopt;
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, COLUMN_VALUE)));
        }
        default:
            return std::nullopt;
    }
}

std::string KeyOfRow(sqlite3_stmt* statement) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, COLUMN_KEY));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, COLUMN_KEY)));
}

std::string Quoted(const std::filesystem::path& file) {
    return "settings store '" + file.string() + "': ";
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.native() + suffix);
}

// The file's own folder with every link in it resolved, so that opening may refuse a link in the last step
// only: data folders often sit below a linked one.
std::filesystem::path ResolvedPath(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::filesystem::path resolved = std::filesystem::canonical(folder, error);
    return error ? file : resolved / file.filename();
}

// Refuses, before anything touches them, a database file or companion file that is a link, a folder or
// anything but a plain file.
void RequirePlainFiles(const std::filesystem::path& openPath, const std::filesystem::path& shown) {
    for (const char* suffix : {"", WAL_SUFFIX, SHARED_MEMORY_SUFFIX}) {
        const std::filesystem::path file = WithSuffix(openPath, suffix);
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) continue;
        const std::string which =
            *suffix == '\0' ? std::string() : "its companion file '" + file.filename().string() + "': ";
        if (S_ISLNK(info.st_mode)) {
            throw StoreError(Quoted(shown) + which +
                             "it is a symbolic link, which the store does not follow; it was left as it is");
        }
        if (S_ISDIR(info.st_mode))
            throw StoreError(Quoted(shown) + which + "a folder stands where the file should be");
        if (!S_ISREG(info.st_mode)) throw StoreError(Quoted(shown) + which + "it is not a plain file");
    }
}

// Beside the file, named after it and the time (UTC), and free.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string base = file.native() + ".broken-" + stamp;
    std::filesystem::path aside(base);
    std::error_code error;
    for (int n = 2;
         std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found; ++n) {
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

std::string SettingsStore::Failure::Words() const {
    return store_words::ForDatabase(code, systemError);
}

void SettingsStore::DbCloser::operator()(sqlite3* db) const {
    // The _v2 form defers closing until every statement is finalized, so member order cannot leak it.
    sqlite3_close_v2(db);
}

void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsStore::SettingsStore(const std::filesystem::path& file, std::chrono::milliseconds lockWait)
    : file_(file), lockWait_(lockWait) {
    if (file.native() == IN_MEMORY) {
        OpenFile(file);
        return;
    }
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            throw StoreError(Quoted(file_) +
                             "cannot create its folder: " + store_words::ForSystem(error.value()));
        }
    }
    const std::filesystem::path openPath = ResolvedPath(file_);
    RequirePlainFiles(openPath, file_);
    try {
        // The store holds the player's e-mail address; SQLite gives its journal files the same mode.
        net::MakePrivateFile(openPath);
    } catch (const net::PrivateFileError& error) {
        throw StoreError(Quoted(file_) + store_words::ForPrivateFile(error));
    }
    try {
        OpenFile(openPath);
    } catch (const UnusableContent& error) {
        Recover(openPath, error.what());
    }
}

SettingsStore::~SettingsStore() {
    Close();
}

SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
    if (this == &other) return *this;
    Close();
    file_ = std::move(other.file_);
    lockWait_ = other.lockWait_;
    begin_ = std::move(other.begin_);
    commit_ = std::move(other.commit_);
    rollback_ = std::move(other.rollback_);
    upsert_ = std::move(other.upsert_);
    db_ = std::move(other.db_);
    cache_ = std::move(other.cache_);
    pending_ = std::move(other.pending_);
    flushWanted_ = other.flushWanted_;
    commits_ = other.commits_;
    reportedFailure_ = other.reportedFailure_;
    lastCommitFailure_ = other.lastCommitFailure_;
    openingNote_ = std::move(other.openingNote_);
    observer_ = other.observer_;
    return *this;
}

void SettingsStore::OpenFile(const std::filesystem::path& openPath) {
    const bool inMemory = openPath.native() == IN_MEMORY;
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (inMemory ? 0 : SQLITE_OPEN_NOFOLLOW);
    const int opened = sqlite3_open_v2(openPath.c_str(), &raw, flags, nullptr);
    db_.reset(raw);
    if (opened != SQLITE_OK) ThrowOpening("cannot open");
    sqlite3_extended_result_codes(db_.get(), 1);
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        throw StoreError(Quoted(file_) + "cannot open: the file cannot be written");
    }
    // Opening may wait for another program to finish; frames never do.
    sqlite3_busy_timeout(db_.get(), static_cast<int>(lockWait_.count()));

    // The file is only read until it has shown itself a settings database (or none at all yet): a file
    // that is moved aside stays as it was found. Reading the schema is where a file that is no database
    // fails; reading the table, where one of another shape does.
    Execute("SELECT count(*) FROM sqlite_schema");
    if (const Statement exists =
            Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'");
        sqlite3_step(exists.get()) == SQLITE_ROW) {
        Prepare("SELECT key, value FROM settings");
    }
    // WAL commits a transaction with one append; synchronous=FULL also makes it survive power loss, not
    // only a killed process.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
    upsert_ = Prepare(
        "INSERT INTO settings (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");

    // Reading every row also walks every page of the table, which is where damage shows.
    const Statement all = Prepare("SELECT key, value FROM settings");
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(all.get())) == SQLITE_ROW) {
        cache_.insert_or_assign(KeyOfRow(all.get()), Entry{ValueOfRow(all.get())});
    }
    if (result != SQLITE_DONE) ThrowOpening("cannot read");
    sqlite3_busy_timeout(db_.get(), 0);
}

void SettingsStore::Recover(const std::filesystem::path& openPath, const std::string& what) {
    Close();
    cache_.clear();
    const std::filesystem::path aside = AsideName(openPath);
    std::error_code error;
    std::filesystem::rename(openPath, aside, error);
    if (error) {
        throw StoreError(what + "; it cannot be moved aside: " + store_words::ForSystem(error.value()));
    }
    // The log belongs to the moved file; the shared-memory index is rebuilt from it.
    std::filesystem::rename(WithSuffix(openPath, WAL_SUFFIX), WithSuffix(aside, WAL_SUFFIX), error);
    std::filesystem::remove(WithSuffix(openPath, SHARED_MEMORY_SUFFIX), error);

    // Whatever rows can still be read: in key order up to the first damage, then back from the end.
    Entries kept;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(aside.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (const DbHandle old(raw); old != nullptr) {
        // Nothing is written into the moved file, not even a checkpoint when it closes.
        sqlite3_db_config(old.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_exec(old.get(), "PRAGMA query_only=1", nullptr, nullptr, nullptr);
        for (const char* sql : {"SELECT key, value FROM settings ORDER BY key",
                                "SELECT key, value FROM settings ORDER BY key DESC"}) {
            sqlite3_stmt* rawStatement = nullptr;
            sqlite3_prepare_v2(old.get(), sql, -1, &rawStatement, nullptr);
            const Statement rows(rawStatement);
            while (rows != nullptr && sqlite3_step(rows.get()) == SQLITE_ROW) {
                kept.try_emplace(KeyOfRow(rows.get()), Entry{ValueOfRow(rows.get())});
            }
        }
    }
    std::filesystem::remove(WithSuffix(aside, SHARED_MEMORY_SUFFIX), error);

    try {
        net::MakePrivateFile(openPath);
    } catch (const net::PrivateFileError& privateError) {
        throw StoreError(Quoted(file_) + store_words::ForPrivateFile(privateError));
    }
    OpenFile(openPath);
    std::size_t carried = 0;
    for (auto& [key, entry] : kept) {
        if (!entry.value) continue;
        pending_.insert_or_assign(key, *entry.value);
        cache_.insert_or_assign(key, std::move(entry));
        ++carried;
    }
    CommitPending(Wait::ForLock);
    openingNote_ = what + "; it was moved aside to '" + aside.string() + "' and a fresh file holds the " +
                   std::to_string(carried) + (carried == 1 ? " setting" : " settings") +
                   " that could still be read";
}

void SettingsStore::Close() {
    if (db_ == nullptr) return;
    CommitPending(Wait::ForLock);
    pending_.clear();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    db_.reset();
}

void SettingsStore::SetObserver(StoreObserver* observer) {
    observer_ = observer;
    if (observer_ != nullptr && !openingNote_.empty()) {
        observer_->OnError(openingNote_);
        openingNote_.clear();
    }
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t def) const {
    const Entry* entry = Lookup(key);
    const auto* stored = entry && entry->value ? std::get_if<std::int32_t>(&*entry->value) : nullptr;
    return stored != nullptr ? *stored : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
    const Entry* entry = Lookup(key);
    const auto* stored = entry && entry->value ? std::get_if<float>(&*entry->value) : nullptr;
    return stored != nullptr ? *stored : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
    const Entry* entry = Lookup(key);
    const auto* stored = entry && entry->value ? std::get_if<std::string>(&*entry->value) : nullptr;
    return stored != nullptr ? *stored : std::string(def);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Lookup(key) != nullptr;
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, StoreValue(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, which would silently erase the key's type and value.
    if (std::isnan(value)) {
        Report(Quoted(file_) + "write of key '" + std::string(key) + "' refused: the value is not a number");
        return;
    }
    Write(key, StoreValue(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, StoreValue(std::string(value)));
}

void SettingsStore::Write(std::string_view key, StoreValue value) {
    pending_.insert_or_assign(std::string(key), value);
    cache_.insert_or_assign(std::string(key), Entry{value});
    if (observer_ != nullptr) observer_->OnWrite(key, value);
}

bool SettingsStore::CommitPending(Wait wait) {
    if (db_ == nullptr) return pending_.empty();
    if (pending_.empty()) {
        ReportFlush();
        return true;
    }
    if (wait == Wait::ForLock) sqlite3_busy_timeout(db_.get(), static_cast<int>(lockWait_.count()));
    int result = Run(begin_.get());
    for (auto it = pending_.begin(); result == SQLITE_DONE && it != pending_.end(); ++it) {
        result = Upsert(it->first, it->second);
    }
    if (result == SQLITE_DONE) result = Run(commit_.get());
    if (result != SQLITE_DONE) lastCommitFailure_ = LastFailure();
    if (wait == Wait::ForLock) sqlite3_busy_timeout(db_.get(), 0);
    if (result != SQLITE_DONE) {
        // Nothing of the transaction stays; the writes wait for the next commit.
        if (sqlite3_get_autocommit(db_.get()) == 0) Run(rollback_.get());
        ReportCommitFailure(wait);
        return false;
    }
    pending_.clear();
    ++commits_;
    reportedFailure_.reset();
    ReportFlush();
    return true;
}

void SettingsStore::Flush() {
    flushWanted_ = true;
    CommitPending();
}

void SettingsStore::ReportFlush() {
    if (!flushWanted_) return;
    flushWanted_ = false;
    if (observer_ != nullptr) observer_->OnFlush();
}

void SettingsStore::ReportCommitFailure(Wait wait) {
    const Failure& failure = lastCommitFailure_;
    const std::size_t waiting = pending_.size();
    const std::string writes = std::to_string(waiting) + (waiting == 1 ? " write" : " writes");
    if (wait == Wait::ForLock) {
        // The last chance (closing, going to the background) is said every time: these may be lost.
        Report(Quoted(file_) + failure.Words() + "; " + writes + " could not be saved");
        return;
    }
    if (reportedFailure_ == failure.code) return;
    reportedFailure_ = failure.code;
    Report(Quoted(file_) + failure.Words() + "; " + writes + (waiting == 1 ? " waits" : " wait") +
           " in memory and will be saved when the file can be written");
}

const SettingsStore::Entry* SettingsStore::Lookup(std::string_view key) const {
    const auto found = cache_.find(key);
    return found == cache_.end() ? nullptr : &found->second;
}

int SettingsStore::Run(sqlite3_stmt* statement) const {
    const ResetOnExit reset(statement);
    return sqlite3_step(statement);
}

int SettingsStore::Upsert(std::string_view key, const StoreValue& value) const {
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
    return result == SQLITE_OK ? sqlite3_step(statement) : result;
}

SettingsStore::Statement SettingsStore::Prepare(std::string_view sql) const {
    sqlite3_stmt* raw = nullptr;
    const int result = sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (result != SQLITE_OK) ThrowOpening("cannot use its settings table");
    return statement;
}

void SettingsStore::Execute(std::string_view sql) const {
    // Run the statement through to its end; PRAGMA journal_mode answers with a row.
    const Statement statement = Prepare(sql);
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) {
        result = sqlite3_step(statement.get());
    }
    if (result != SQLITE_DONE) ThrowOpening("cannot open");
}

SettingsStore::Failure SettingsStore::LastFailure() const {
    if (db_ == nullptr) return {SQLITE_NOMEM, 0};
    return {sqlite3_extended_errcode(db_.get()), sqlite3_system_errno(db_.get())};
}

void SettingsStore::ThrowOpening(const std::string& what) const {
    const Failure failure = LastFailure();
    const int primary = failure.code & PRIMARY_CODE_MASK;
    // A table of another shape is another program's file: as unusable to the game as a damaged one.
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR) {
        const std::string words =
            primary == SQLITE_ERROR ? "the file holds no settings table of this game" : failure.Words();
        throw UnusableContent(Quoted(file_) + words);
    }
    throw StoreError(Quoted(file_) + what + ": " + failure.Words());
}

void SettingsStore::Report(const std::string& message) const {
    if (observer_ != nullptr) observer_->OnError(message);
}

}  // namespace kolibri
