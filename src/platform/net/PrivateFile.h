// Files that hold secrets or personal data (deployment settings, the backend's secrets and TLS key, state
// with e-mail addresses) must be open to their owner only: readers refuse wider ones, writers create them so.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kolibri::net {

class PrivateFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // A failure of `file` itself: what() names the file, then `reason`, then the system's words for
    // `systemError` (an errno; 0 for none). Reason() and SystemError() serve a caller whose own message
    // names the file already.
    PrivateFileError(const std::filesystem::path& file, const std::string& reason, int systemError = 0);
    const std::string& Reason() const { return reason_; }
    int SystemError() const { return systemError_; }

  private:
    std::string reason_;
    int systemError_ = 0;
};

// Throws PrivateFileError naming `what`, the file, its mode and the fix when other users may read or write
// it (any group or other permission bit), or when it is a folder or anything else but a plain file. A file
// that does not exist is left for the reader to report.
void RequirePrivateFile(const std::filesystem::path& file, std::string_view what);

// Creates `file` empty with mode 0600 unless it exists; an existing one loses every group and other
// permission bit (its owner's bits stay). A symbolic link is not followed: it throws, and its target is left
// as it is. Throws PrivateFileError when either fails, and for a folder in the file's place.
void MakePrivateFile(const std::filesystem::path& file);

}  // namespace kolibri::net
