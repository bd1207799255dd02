// The result codes that a damaged, full or misplaced file produces, told apart.
#include "platform/store/SqliteProblem.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace kolibri {

std::string SqliteProblemText(int extendedCode, int systemErrno, const std::string& message) {
    const int primary = extendedCode & 0xff;
    // A full disk shows as SQLITE_FULL, or as an I/O error whose cause is ENOSPC (growing the WAL index
    // fails with SQLITE_IOERR_SHMSIZE).
    if (primary == SQLITE_FULL || systemErrno == ENOSPC || extendedCode == SQLITE_IOERR_SHMSIZE) {
        return "the disk is full";
    }
    if (systemErrno == EDQUOT) {
        return "the disk quota is used up";
    }
    switch (primary) {
        case SQLITE_NOTADB:
            return "the file is not a database (damaged, or another kind of file)";
        case SQLITE_CORRUPT:
            return "the database file is damaged";
        case SQLITE_READONLY:
            return "the file or its folder is read-only";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "permission denied";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds the file locked";
        case SQLITE_NOMEM:
            return "out of memory";
        case SQLITE_CANTOPEN:
            if (systemErrno == EISDIR) {
                return "a folder is where the file should be";
            }
            if (systemErrno == EACCES) {
                return "permission denied";
            }
            return systemErrno != 0 ? "the file cannot be opened: " + std::string(std::strerror(systemErrno))
                                    : "the file cannot be opened";
        case SQLITE_IOERR:
            return systemErrno != 0
                       ? "the disk failed to read or write: " + std::string(std::strerror(systemErrno))
                       : "the disk failed to read or write";
        default:
            return message + " (SQLite code " + std::to_string(extendedCode) + ")";
    }
}

std::string SqliteProblem(sqlite3* db) {
    if (db == nullptr) {
        return "out of memory";
    }
    return SqliteProblemText(sqlite3_extended_errcode(db), sqlite3_system_errno(db), sqlite3_errmsg(db));
}

}  // namespace kolibri
