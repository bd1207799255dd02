// Temporary file (created 0600 by mkstemp) + fsync + rename, so a crash mid-write
// leaves either the old file or the new one, never a torn or briefly readable one.
#include "platform/net/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace kolibri::net {
namespace {

// Takes the cause from errno, so it must be called right after the failing call, before another
// one can overwrite it.
[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

// Owns one open descriptor and closes it on every way out of the scope; a negative value means
// there is nothing to close.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    // Leaves -1 behind, so the destructor does not close the same number again after it may have
    // been given to another file.
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// Removes the temporary file unless the rename went through.
class TemporaryName {
  public:
    explicit TemporaryName(std::filesystem::path path) : path_(std::move(path)) {}
    ~TemporaryName() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // An empty path turns off the unlink in the destructor.
    void Keep() { path_.clear(); }

  private:
    std::filesystem::path path_;
};

void WriteAll(int fd, std::string_view contents, const std::filesystem::path& file) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno("cannot write", file);
        }
        // One write may take only part of the data: if 4 of 10 bytes went out, the next round
        // starts at the fifth.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

mode_t ModeFor(FileAccess access) {
    return access == FileAccess::OWNER_ONLY ? S_IRUSR | S_IWUSR : S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, FileAccess access) {
    // The temporary file sits beside the target because rename replaces a file in one step only
    // within one file system. mkstemp overwrites the six X in place, hence the writable,
    // null-terminated copy.
    std::string pattern = file.string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkstemp(name.data()));
    if (fd.Get() < 0) {
        ThrowErrno("cannot create a temporary file for", file);
    }
    TemporaryName temporary(std::filesystem::path(name.data()));
    // Set on the open file before the rename, so the final name does not appear with another mode;
    // fchmod also ignores the umask.
    if (::fchmod(fd.Get(), ModeFor(access)) != 0) {
        ThrowErrno("cannot set the mode of", file);
    }
    WriteAll(fd.Get(), contents, file);
    // The data must reach the disk before the rename, or a crash could leave the final name
    // pointing at incomplete contents.
    if (::fsync(fd.Get()) != 0) {
        ThrowErrno("cannot flush", file);
    }
    // Closed by hand because close can still report a failed write, which the destructor would
    // ignore.
    if (::close(fd.Release()) != 0) {
        ThrowErrno("cannot close", file);
    }
    if (::rename(temporary.Path().c_str(), file.c_str()) != 0) {
        ThrowErrno("cannot replace", file);
    }
    // After the rename the temporary name no longer belongs to this call, so it must not be
    // unlinked.
    temporary.Keep();
}

}  // namespace kolibri::net
