// What went wrong with a settings file, in words a player or a support reader understands ("the disk is
// full", "the file is not a settings database") rather than a library's code number.
#pragma once

#include <string>

namespace kolibri::store_words {

// A failure of the database library: its extended result code and the system's errno behind it (0 if none).
std::string ForDatabase(int extendedCode, int systemError);
// A failure of a plain file call, by errno.
std::string ForSystem(int systemError);

}  // namespace kolibri::store_words
