// What went wrong with an SQLite file, in words a player or developer can act on ("the disk is full", "the
// file is not a database"), instead of SQLite's own terse text and extended code.
#pragma once

#include <string>

struct sqlite3;

namespace kolibri {

// From an extended result code, the OS error number behind it (0 when none) and SQLite's own message.
[[nodiscard]] std::string SqliteProblemText(int extendedCode, int systemErrno, const std::string& message);

// The last problem of a connection; "out of memory" for none (SQLite could not even allocate it).
[[nodiscard]] std::string SqliteProblem(sqlite3* db);

}  // namespace kolibri
