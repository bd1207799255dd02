// Where a program finds what ships with it: `share/kolibri/` beside the folder that holds the program, so
// an installed tree runs from wherever it is moved, and nothing of the build machine is compiled in. The
// build folder is laid out the same way (CMake links its `share/kolibri/` to the sources), with every
// program one folder below its root.
#pragma once

#include <filesystem>

namespace kolibri {

class InstallTree {
  public:
    static constexpr const char* SHARE_FOLDER = "share/kolibri";
    static constexpr const char* ASSET_FOLDER = "assets";
    static constexpr const char* UI_FONT_FILE = "fonts/DejaVuSans-Bold.ttf";

    // The tree around a program in `programFolder` (`<root>/bin`, or a build folder's `app/`).
    explicit InstallTree(const std::filesystem::path& programFolder);
    // The tree around the running program. Throws std::runtime_error when the program's own path is unknown.
    static InstallTree OfThisProgram();

    const std::filesystem::path& Share() const { return share; }
    std::filesystem::path Assets() const { return share / ASSET_FOLDER; }
    std::filesystem::path UiFont() const { return share / UI_FONT_FILE; }

  private:
    std::filesystem::path share;
};

}  // namespace kolibri
