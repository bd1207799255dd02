// The running program's path comes from the kernel's link to it, which already points past any symbolic
// link the program was started through.
#include "platform/app/InstallTree.h"

#include <stdexcept>
#include <system_error>

namespace kolibri {

InstallTree::InstallTree(const std::filesystem::path& programFolder)
    : share((programFolder / ".." / SHARE_FOLDER).lexically_normal()) {}

InstallTree InstallTree::OfThisProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        throw std::runtime_error("cannot tell where this program is installed: " + error.message());
    return InstallTree(program.parent_path());
}

}  // namespace kolibri
