// SQLite wrappers.
#include "SqliteDatabase.h"

#include <climits>

#include "platform/net/PrivateFile.h"
#include "platform/store/StoreWords.h"

namespace kolibri::devbackend {
namespace {

// Opens one SQLite connection and runs statements and transactions on it, turning failed opens,
// prepares, binds and steps into SqliteError. A statement keeps the raw connection pointer and a
// transaction uses its database again when it ends, so the SqliteDatabase must outlive both.
constexpr std::string_view IN_MEMORY = ":memory:";
// How long a statement waits for another connection's lock before failing.
constexpr int BUSY_TIMEOUT_MS = 2000;

// Names the file: the same words may come from the state of any backend.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    // SQLite gives an empty name for an in-memory database, hence the test for both null and
    // empty.
    const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    const std::string where = file != nullptr && *file != '\0' ? std::string(file) : "in-memory state";
    throw SqliteError("backend state " + where + ": " + std::string(what) + ": " +
                      store_words::ForConnection(db));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db(db) {
    sqlite3_stmt* raw = nullptr;
    // The length is passed as an int, so longer text is refused before the cast. With a null tail
    // pointer, only the first statement in sql is compiled; pass one at a time.
    if (sql.size() > static_cast<std::size_t>(INT_MAX) ||
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        Fail(db, "prepare");
    }
    statement.reset(raw);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need not live until
    // Step. Indexes start at 1, and a view with a null data pointer binds NULL, not an empty
    // string.
    if (sqlite3_bind_text64(statement.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        Fail(db, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement.get(), index, value) != SQLITE_OK) {
        Fail(db, "bind");
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    // A lock still held after the busy timeout ends up here as well.
    Fail(db, "step");
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement.get(), column);
}

std::string SqliteStatement::ColumnText(int column) const {
    // The text must be fetched before its length, since this call may convert the value: an
    // integer 120 becomes "120", length 3. NULL comes back as an empty string, which only
    // ColumnIsNull tells apart.
    const unsigned char* text = sqlite3_column_text(statement.get(), column);
    const int length = sqlite3_column_bytes(statement.get(), column);
    return text == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

bool SqliteStatement::ColumnIsNull(int column) const {
    // Ask before reading the column as another type; SQLite leaves the reported type undefined
    // after a conversion.
    return sqlite3_column_type(statement.get(), column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const std::string& path) {
    if (path != IN_MEMORY) {
        // The state holds players' e-mail addresses; SQLite gives its journal the database file's mode.
        try {
            net::MakePrivateFile(path);
        } catch (const net::PrivateFileError& error) {
            throw SqliteError("backend state " + path + ": " + store_words::ForPrivateFile(error));
        }
    }
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    db.reset(raw);  // closed even when opening failed
    if (result != SQLITE_OK) {
        throw SqliteError("backend state " + path + ": cannot open: " + store_words::ForConnection(raw));
    }
    sqlite3_busy_timeout(raw, BUSY_TIMEOUT_MS);
}

void SqliteDatabase::Execute(std::string_view sql) {
    SqliteStatement statement(db.get(), sql);
    // Rows are discarded, but stepping must go on until SQLite reports the statement done.
    while (statement.Step()) {
    }
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
    return SqliteStatement(db.get(), sql);
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : database(database) {
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through the work.
    database.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (!committed) {
        // Calls SQLite directly because Execute can throw, which must not happen in a destructor.
        sqlite3_exec(database.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteTransaction::Commit() {
    database.Execute("COMMIT");
    // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    committed = true;
}

}  // namespace kolibri::devbackend
