// File writing helpers for the backend's generated files.
#include "OwnerOnlyFile.h"

#include <fstream>
#include <stdexcept>

namespace kolibri::devbackend {
namespace {

// Writes whole files and throws on failure, in two ways that share one write-and-close step.
// Closing comes before the stream is tested because buffered bytes may fail only when they are
// flushed. One way narrows the permissions of the target and fills it in place; the other fills a
// neighbouring file and renames it over the target.
void WriteAll(std::ofstream& out, const std::filesystem::path& file, std::string_view content) {
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

void WriteOwnerOnlyFile(const std::filesystem::path& file, std::string_view content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    throw std::runtime_error("cannot create " + file.string());
  }
  // Replacing the mode also narrows a file that already existed with wider permissions.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace);
  WriteAll(out, file, content);
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view content) {
  std::filesystem::path temporary = file;
  // Appended to the full name, so "a.pem" gives "a.pem.tmp" in the same directory, where a rename
  // need not cross file systems.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      throw std::runtime_error("cannot create " + temporary.string());
    }
    WriteAll(out, temporary, content);
  }
  // Reached only after a complete write, so a failed one leaves the previous file as it was.
  std::filesystem::rename(temporary, file);
}

}  // namespace kolibri::devbackend
