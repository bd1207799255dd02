// Ten minutes of an autoplayed game from the match on, once in a window and once headless, with one seed:
// the traces are the same line for line. While nothing draws, the spectators' animation, the particles and
// the followers of a figure's joints are skipped; this shows that skipping them changes nothing the game
// does. The window run is a screenshot run: every frame steps as a drawn one (those components all run)
// and only its last frames go through the software rasteriser, which would take minutes for ten minutes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/DeviceIdentity.h"
#include "platform/store/SettingsStore.h"
#include "support/Process.h"
#include "support/TraceLog.h"

namespace kolibri::test {

namespace {
constexpr const char* AUTOPLAY_SEED = "5";
constexpr const char* AUTOPLAY_SECONDS = "600";

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DrawnRun : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A data folder that already holds a device id, so that both runs send the same one.
    std::string DataFolder(const std::string& name) const {
        const auto folder = dir / name;
        std::filesystem::create_directories(folder);
        SettingsStore store(folder / "settings.db");
        store.SetString(device::DEVICE_ID_KEY, "0123456789abcdef0123456789abcdef");
        return folder.string();
    }
    ProcessResult Run(const std::string& name, std::vector<std::string> extra) const {
        std::vector<std::string> args{"--scene",
                                      "Match",
                                      "--autoplay",
                                      "--seed",
                                      AUTOPLAY_SEED,
                                      "--seconds",
                                      AUTOPLAY_SECONDS,
                                      "--data",
                                      DataFolder(name),
                                      "--trace",
                                      (dir / (name + ".jsonl")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(KOLIBRI_EXE, args);
    }

    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kolibri-drawn-" + std::to_string(::getpid()));
};
}  // namespace

TEST_F(DrawnRun, GivesTheTraceOfTheHeadlessRunLineForLine) {
    const ProcessResult drawn = Run("drawn", {"--screenshot", (dir / "last.png").string()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    ASSERT_TRUE(std::filesystem::exists(dir / "last.png")) << "the window drew its last frame";
    const ProcessResult headless = Run("headless", {"--headless"});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;

    // The run covers what the skipped components serve: a full match with its cheering and despairing
    // stands, the result scene and the bonus round.
    const TraceLog traced(Text(dir / "headless.jsonl"));
    for (const char* scene : {"Match", "Dance scene", "Bonus"})
        EXPECT_FALSE(traced.Of("scene", {{"name", scene}}).empty()) << scene;
    EXPECT_FALSE(traced.Of("call", {{"op", "Cheer"}}).empty());
    EXPECT_FALSE(traced.Of("call", {{"op", "Disbelief"}}).empty());
    EXPECT_FALSE(traced.Of("call", {{"op", "HitBall"}}).empty());

    const std::vector<std::string> a = Lines(dir / "drawn.jsonl");
    const std::vector<std::string> b = Lines(dir / "headless.jsonl");
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << "first difference at line " << i + 1;
    EXPECT_EQ(a.size(), b.size());
}

}  // namespace kolibri::test
