// SQLite failures in words: the codes a full disk, a damaged or foreign file and a misplaced folder give.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <fstream>

#include "platform/store/SqliteProblem.h"
#include "support/TempDir.h"

namespace kolibri {
namespace {

TEST(SqliteProblemTest, SaysInWordsWhatTheCodesMean) {
    struct Case {
        int code;
        int systemErrno;
        const char* words;
    };
    // The system errno decides between causes that share one SQLite code: SQLITE_IOERR_WRITE means
    // a full disk with ENOSPC but a used-up quota with EDQUOT. The last row has no wording of its
    // own, so the caller's fallback text "odd" appears with the number of SQLITE_MISUSE, 21.
    const Case cases[] = {
        // What a full disk gave at start-up: the WAL index could not grow.
        {SQLITE_IOERR_SHMSIZE, 0, "the disk is full"},
        {SQLITE_IOERR_WRITE, ENOSPC, "the disk is full"},
        {SQLITE_FULL, 0, "the disk is full"},
        {SQLITE_IOERR_WRITE, EDQUOT, "the disk quota is used up"},
        {SQLITE_NOTADB, 0, "the file is not a database (damaged, or another kind of file)"},
        {SQLITE_CORRUPT, 0, "the database file is damaged"},
        {SQLITE_READONLY_DBMOVED, 0, "the file or its folder is read-only"},
        {SQLITE_CANTOPEN, EISDIR, "a folder is where the file should be"},
        {SQLITE_CANTOPEN, EACCES, "permission denied"},
        {SQLITE_BUSY, 0, "another program holds the file locked"},
        {SQLITE_IOERR_READ, EIO, "the disk failed to read or write: Input/output error"},
        {SQLITE_MISUSE, 0, "odd (SQLite code 21)"},
    };
    for (const Case& c : cases) EXPECT_EQ(SqliteProblemText(c.code, c.systemErrno, "odd"), c.words) << c.code;
}

TEST(SqliteProblemTest, AFileThatIsNoDatabaseIsSaidSoByTheConnection) {
    const test::TempDir dir;
    std::ofstream(dir / "junk.db") << std::string(4096, 'j');
    sqlite3* db = nullptr;
    // Opening succeeds even on junk, because SQLite reads the file's header only when a statement
    // first needs it. The query below is what brings the error out.
    ASSERT_EQ(sqlite3_open((dir / "junk.db").c_str(), &db), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(db, "SELECT * FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    // Reads the error kept by the connection, so it has to come before the close.
    EXPECT_EQ(SqliteProblem(db), "the file is not a database (damaged, or another kind of file)");
    sqlite3_close(db);
    // sqlite3_open leaves a null handle when it cannot allocate one, hence this wording.
    EXPECT_EQ(SqliteProblem(nullptr), "out of memory");
}

}  // namespace
}  // namespace kolibri
