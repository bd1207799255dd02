// Body of the scene loader fuzz target, shared by the libFuzzer executable and the corpus replay test. The
// input is a scene file and, after the first NUL byte, a template ("Fuzz/Template") the scene may copy; the
// game's own templates and materials are there too. Loading must give a scene or a DataError, never another
// exception, a crash or a hang.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "frontend/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/DataError.h"
#include "platform/store/SettingsStore.h"

namespace kolibri::fuzz {

inline constexpr const char* FUZZ_SCENE = "Fuzz";
inline constexpr const char* FUZZ_TEMPLATE = "Fuzz/Template";

// An asset folder made once per process: the real assets (linked), a build list naming only the fuzzed
// scene, and room for the fuzzed scene and template files.
inline const std::filesystem::path& FuzzAssets() {
    static const std::filesystem::path root = [] {
        namespace fs = std::filesystem;
        const fs::path dir =
            fs::temp_directory_path() / ("kolibri-fuzz-assets-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "resources" / "Fuzz");
        const fs::path real = KOLIBRI_ASSETS_DIR;
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            const fs::path name = entry.path().filename();
            if (name != "scenes" && name != "resources" && name != "build.json") {
                fs::create_directory_symlink(entry.path(), dir / name);
            }
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(real / "resources")) {
            fs::create_symlink(entry.path(), dir / "resources" / entry.path().filename());
        }
        std::ofstream(dir / "build.json") << R"({"scenes": ["Fuzz"]})";
        return dir;
    }();
    return root;
}

inline void WriteOrRemove(const std::filesystem::path& file, std::string_view text, bool present) {
    if (present) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<long>(text.size()));
    } else {
        std::filesystem::remove(file);
    }
}

inline bool FuzzSceneLoader(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::filesystem::path& assets = FuzzAssets();
    WriteOrRemove(assets / "scenes" / "Fuzz.json", input.substr(0, split), true);
    WriteOrRemove(assets / "resources" / "Fuzz" / "Template.json",
                  split == std::string_view::npos ? std::string_view() : input.substr(split + 1),
                  split != std::string_view::npos);
    SettingsStore store{std::filesystem::path(SettingsStore::IN_MEMORY)};
    Engine engine(assets);
    engine.SetQuiet(true);
    engine.SetStore(&store);
    ConfigureGame(engine);
    try {
        engine.Scenes().LoadNow(FUZZ_SCENE);
    } catch (const DataError&) {
        return true;
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace kolibri::fuzz
