// A player's session in a real window, recorded and replayed: a script's input is pushed as window events
// (a finger opens the account panel, the mouse focuses its field, keys type, the app goes to the background
// and comes back, loses and regains the focus, the mouse confirms), the window records what reached the
// engine and each frame's own time, and a headless run of that recording writes the session's trace again,
// line for line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/EngineDefaults.h"
#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"
#include "screen/SceneReplay.h"
#include "support/TraceLog.h"

namespace kolibri::test {

namespace {
constexpr int SEED = 5;
constexpr double SECONDS = 3.5;
// Typed with a quote, a backslash and a two-byte letter that the backspace takes back whole.
const std::string TYPED_EMAIL = "a\"b\\ ok@x.io";

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "X Y" of a UI element's centre, as fractions of the screen.
std::string At(const SceneReplay& replay, const std::string& path) {
    const Object* element = replay.GetScene().Find(path);
    if (!element) throw std::runtime_error("no " + path + " in the scene");
    const glm::vec2 centre = replay.Rect(*element).Center() / DESIGN_SIZE;
    return std::to_string(centre.x) + " " + std::to_string(centre.y);
}

class RecordReplay : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("kolibri-record-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Where the start panel's account button, and on the panel the field and its OK button, are laid out.
        std::string button, field, ok;
        {
            const SceneReplay replay(ReplayRun{.scene = "Match", .seconds = 0.1, .seed = SEED});
            button = At(replay, "Canvas/Start panel/Account button");
            replay.GetScene().Find("Canvas/Account/Panel")->SetActive(true);
            field = At(replay, "Canvas/Account/Panel/Box/Input");
            ok = At(replay, "Canvas/Account/Panel/Box/OK");
        }
        std::ofstream(dir / "script.txt") << "0.5 finger down 3 " << button << "\n"
                                          << "0.6 finger up 3 " << button << "\n"
                                          << "1.0 pointer down " << field << "\n"
                                          << "1.1 pointer up " << field << "\n"
                                          << "1.4 text \"a\\\"b\\\\ \xc3\xa9\"\n"
                                          << "1.5 backspace\n"
                                          << "1.6 text \"ok@x.io\"\n"
                                          << "1.8 pause\n"
                                          << "2.2 resume\n"
                                          << "2.4 focus off\n"
                                          << "2.5 focus on\n"
                                          << "2.7 pointer down " << ok << "\n"
                                          << "2.8 pointer up " << ok << "\n";
        const std::string common = std::string(KOLIBRI_EXE) + " --scene Match --seed " + std::to_string(SEED);
        const std::string window = common + " --seconds " + std::to_string(SECONDS) + " --data '" +
                                   (dir / "window").string() + "' --input '" + (dir / "script.txt").string() +
                                   "' --record '" + (dir / "session.txt").string() + "' --trace '" +
                                   (dir / "window.jsonl").string() + "' 2>/dev/null";
        windowExit = std::system(window.c_str());
        const std::string replay = common + " --headless --data '" + (dir / "replay").string() +
                                   "' --input '" + (dir / "session.txt").string() + "' --trace '" +
                                   (dir / "replay.jsonl").string() + "' 2>/dev/null";
        replayExit = std::system(replay.c_str());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

    static inline std::filesystem::path dir;
    static inline int windowExit = -1;
    static inline int replayExit = -1;
};
}  // namespace

TEST_F(RecordReplay, TheWindowRecordsWhatReachedTheEngineAndTheFramesOwnTimes) {
    ASSERT_EQ(windowExit, 0);
    const std::vector<std::string> lines = Lines(Read(dir / "session.txt"));
    int frames = 0, fixedFrames = 0;
    std::vector<std::string> verbs;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string time, verb;
        if (!(words >> time >> verb) || time == "#") continue;
        if (verb == "frame") {
            double dt = 0.0;
            words >> dt;
            ++frames;
            fixedFrames += std::abs(dt - STEP_SECONDS) < 1e-9 ? 1 : 0;
        } else if (verb != "pointer" || verbs.empty() || verbs.back() != "pointer") {
            verbs.push_back(verb);
        }
    }
    EXPECT_GT(frames, 10);
    EXPECT_LT(fixedFrames, frames) << "a window steps the frames' real times";
    for (const char* verb : {"finger", "pointer", "text", "backspace", "pause", "resume", "focus"})
        EXPECT_NE(std::find(verbs.begin(), verbs.end(), verb), verbs.end())
            << verb << " is not in the recording";
    const auto typed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" text ") != std::string::npos;
    });
    ASSERT_NE(typed, lines.end());
    EXPECT_NE(typed->find("\"a\\\"b\\\\ \xc3\xa9\""), std::string::npos) << *typed;
}

TEST_F(RecordReplay, TheSessionReachedTheGameThroughTheWindow) {
    ASSERT_EQ(windowExit, 0);
    const TraceLog traced(Read(dir / "window.jsonl"));
    EXPECT_EQ(traced.Of("store", {{"key", "email"}}).size(), 1u)
        << "the finger opened the panel, the mouse confirmed it";
    const SettingsStore saved(dir / "window" / "settings.db");
    EXPECT_EQ(saved.GetString("email"), TYPED_EMAIL) << "typed, one letter taken back, byte for byte";
    EXPECT_GE(traced.Of("flush").size(), 2u) << "the background committed, and so did the confirmation";
}

TEST_F(RecordReplay, ReplayingTheRecordingHeadlessWritesTheSameTrace) {
    ASSERT_EQ(windowExit, 0);
    ASSERT_EQ(replayExit, 0);
    const std::vector<std::string> window = Lines(Read(dir / "window.jsonl"));
    const std::vector<std::string> replay = Lines(Read(dir / "replay.jsonl"));
    ASSERT_GT(window.size(), 10u);
    for (std::size_t i = 0; i < std::min(window.size(), replay.size()); ++i)
        ASSERT_EQ(replay[i], window[i]) << "line " << i + 1;
    EXPECT_EQ(replay.size(), window.size());
    // The trace masks an e-mail address; the store holds it whole.
    EXPECT_EQ(SettingsStore(dir / "replay" / "settings.db").GetString("email"), TYPED_EMAIL);
}

}  // namespace kolibri::test
