// What went wrong with a database file (the settings, the development backend's state), in words a player or
// a support reader understands ("the disk is full", "the file is not a settings database") rather than a
// library's code number.
#pragma once

#include <string>

struct sqlite3;

namespace kolibri::net {
class PrivateFileError;
}

namespace kolibri::store_words {

// A failure of the database library: its extended result code and the system's errno behind it (0 if none).
std::string ForDatabase(int extendedCode, int systemError);
// The last failure of a connection; "out of memory" for none (the library could not even make one).
std::string ForConnection(sqlite3* db);
// A failure of a plain file call, by errno.
std::string ForSystem(int systemError);
// Why a file could not be made owner-only, without the file's name, for a message that names it already.
std::string ForPrivateFile(const net::PrivateFileError& error);

}  // namespace kolibri::store_words
