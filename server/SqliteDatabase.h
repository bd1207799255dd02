// Small RAII layer over SQLite: a connection, prepared statements and an immediate transaction that rolls
// back unless committed. Failures throw SqliteError naming the file and saying what is wrong in words.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kolibri::devbackend {

class SqliteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, std::string_view sql);

    // Parameters are numbered from 1, as in SQLite.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t value);

    // Advances to the next row; false when the statement is done.
    bool Step();

    [[nodiscard]] std::int64_t ColumnInt64(int column) const;
    [[nodiscard]] std::string ColumnText(int column) const;
    [[nodiscard]] bool ColumnIsNull(int column) const;

  private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };

    sqlite3* db;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement;
};

class SqliteDatabase {
  public:
    // path ":memory:" opens a private in-memory database; a file is created owner-only (0600), and an
    // existing one is narrowed to that.
    explicit SqliteDatabase(const std::string& path);

    void Execute(std::string_view sql);
    [[nodiscard]] SqliteStatement Prepare(std::string_view sql);
    [[nodiscard]] sqlite3* Handle() const { return db.get(); }

  private:
    struct Closer {
        void operator()(sqlite3* connection) const { sqlite3_close(connection); }
    };

    std::unique_ptr<sqlite3, Closer> db;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless Commit() ran.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteDatabase& database);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();

  private:
    SqliteDatabase& database;
    bool committed = false;
};

}  // namespace kolibri::devbackend
