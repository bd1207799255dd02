// Database failures in words: the codes a full disk, a damaged or foreign file and a misplaced folder give,
// told by their result code and the system's error behind it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <fstream>

#include "platform/store/StoreWords.h"
#include "support/TempDir.h"

namespace kolibri {
namespace {

TEST(StoreWordsTest, SaysInWordsWhatTheCodesMean) {
    struct Case {
        int code;
        int systemErrno;
        const char* words;
    };
    const Case cases[] = {
        // What a full disk gave at start-up: the WAL index could not grow, with ENOSPC behind it.
        {SQLITE_IOERR_SHMSIZE, ENOSPC, "the disk is full"},
        {SQLITE_IOERR_WRITE, ENOSPC, "the disk is full"},
        {SQLITE_FULL, 0, "the disk is full"},
        {SQLITE_IOERR_WRITE, EDQUOT, "the disk is full"},
        {SQLITE_NOTADB, 0, "the file is not a database (damaged, or another kind of file)"},
        {SQLITE_CORRUPT, 0, "the file is damaged"},
        {SQLITE_READONLY_DBMOVED, 0, "the file cannot be written"},
        {SQLITE_CANTOPEN, EISDIR, "a folder stands where the file should be"},
        {SQLITE_CANTOPEN, ENOTDIR, "a file stands where a folder should be"},
        {SQLITE_CANTOPEN, EACCES, "permission denied"},
        {SQLITE_BUSY, 0, "another program holds a lock on the file"},
        {SQLITE_IOERR_READ, EIO, "the disk failed to read or write"},
        {SQLITE_IOERR_READ, 0, "the disk failed to read or write"},
    };
    for (const Case& c : cases) EXPECT_EQ(store_words::ForDatabase(c.code, c.systemErrno), c.words) << c.code;
}

TEST(StoreWordsTest, AFileThatIsNoDatabaseIsSaidSoByTheConnection) {
    const test::TempDir dir;
    std::ofstream(dir / "junk.db") << std::string(4096, 'j');
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "junk.db").c_str(), &db), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(db, "SELECT * FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(store_words::ForConnection(db),
              "the file is not a database (damaged, or another kind of file)");
    sqlite3_close(db);
    EXPECT_EQ(store_words::ForConnection(nullptr), "out of memory");
}

}  // namespace
}  // namespace kolibri
