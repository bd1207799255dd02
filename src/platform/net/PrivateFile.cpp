// Mode checks and owner-only creation with POSIX calls.
#include "platform/net/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace kolibri::net {
namespace {

constexpr mode_t OTHERS_BITS = S_IRWXG | S_IRWXO;
constexpr mode_t OWNER_READ_WRITE = S_IRUSR | S_IWUSR;

std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw PrivateFileError(file, what, errno);
}

}  // namespace

PrivateFileError::PrivateFileError(const std::filesystem::path& file, const std::string& reason,
                                   int systemError)
    : std::runtime_error(file.string() + ": " + reason +
                         (systemError != 0 ? std::string(": ") + std::strerror(systemError) : std::string())),
      reason_(reason),
      systemError_(systemError) {}

void RequirePrivateFile(const std::filesystem::path& file, std::string_view what) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        throw PrivateFileError(std::string(what) + " " + file.string() +
                               " is a folder where a file should be; move it aside");
    }
    if (!S_ISREG(info.st_mode)) {
        throw PrivateFileError(std::string(what) + " " + file.string() + " is not a plain file");
    }
    if ((info.st_mode & OTHERS_BITS) != 0) {
        throw PrivateFileError(std::string(what) + " " + file.string() + " is open to other users (mode " +
                               Octal(info.st_mode) + "); make it private with: chmod 600 " + file.string());
    }
}

void MakePrivateFile(const std::filesystem::path& file) {
    // O_NOFOLLOW throughout: a link planted in the file's place is refused, and its target never changed.
    const int created =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, OWNER_READ_WRITE);
    if (created >= 0) {
        ::close(created);
        return;
    }
    if (errno != EEXIST) {
        Fail(file, "cannot create");
    }
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        Fail(file, "cannot read its mode");
    }
    if (S_ISLNK(info.st_mode)) {
        throw PrivateFileError(file, "it is a symbolic link, which is not followed; it was left as it is");
    }
    if (S_ISDIR(info.st_mode)) {
        throw PrivateFileError(file, "it is a folder where a file should be; move it aside");
    }
    // Anything else but a plain file is left for the opener to refuse.
    if (!S_ISREG(info.st_mode) || (info.st_mode & OTHERS_BITS) == 0) {
        return;
    }
    // The mode is changed through the opened file, so a link swapped in after the check is not followed.
    // O_NONBLOCK: should the path have become a pipe meanwhile, the open does not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(file, "cannot open it to make it owner-only");
    }
    struct stat opened {};
    // The owner's own bits stay as they are: a read-only file stays read-only.
    const bool changed =
        ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::fchmod(fd, opened.st_mode & S_IRWXU) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!changed) {
        errno = savedErrno;
        Fail(file, "cannot make it owner-only");
    }
}

}  // namespace kolibri::net
