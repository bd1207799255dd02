// The system's errno says most about an I/O failure (a full disk surfaces as a failed shared-memory resize,
// "disk I/O error", from the library), so it is asked first; the library's primary code covers the rest.
#include "platform/store/StoreWords.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "platform/net/PrivateFile.h"

namespace kolibri::store_words {

namespace {
constexpr int PRIMARY_CODE_MASK = 0xff;
}

std::string ForSystem(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "the file system is read-only";
        case EISDIR:
            return "a folder stands where the file should be";
        case ENOTDIR:
            return "a file stands where a folder should be";
        case ELOOP:
            return "it is a symbolic link, which the store does not follow";
        case ENOENT:
            return "the file or its folder is missing";
        case EIO:
            return "the disk failed to read or write";
        case ENAMETOOLONG:
            return "the name is too long";
        case EMFILE:
        case ENFILE:
            return "too many files are open";
        default:
            return std::strerror(systemError);
    }
}

std::string ForPrivateFile(const net::PrivateFileError& error) {
    if (error.SystemError() == 0) return error.Reason().empty() ? error.what() : error.Reason();
    return error.Reason() + ": " + ForSystem(error.SystemError());
}

std::string ForDatabase(int extendedCode, int systemError) {
    const int primary = extendedCode & PRIMARY_CODE_MASK;
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && systemError != 0)
        return ForSystem(systemError);
    switch (primary) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_NOTADB:
            return "the file is not a database (damaged, or another kind of file)";
        case SQLITE_CORRUPT:
            return "the file is damaged";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds a lock on the file";
        case SQLITE_READONLY:
            return "the file cannot be written";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "permission denied";
        case SQLITE_NOMEM:
            return "out of memory";
        case SQLITE_CANTOPEN:
            return "the file cannot be opened";
        case SQLITE_IOERR:
            return "the disk failed to read or write";
        default:
            return sqlite3_errstr(extendedCode);
    }
}

std::string ForConnection(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    return ForDatabase(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
}

}  // namespace kolibri::store_words
