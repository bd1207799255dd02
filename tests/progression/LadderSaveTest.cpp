// The result scene's ladder update on a real settings file, with the process killed at every point of the
// frame that makes it: after any of its writes, and at every write, truncate and sync of the commit that
// ends the frame. Whatever the moment, the file holds the whole update (bracket, match counters) or none.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/GameSetup.h"
#include "match/MatchInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/store/FrameCommit.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "support/FaultVfs.h"
#include "support/TempDir.h"

namespace kolibri::test {
namespace ladder_save {

constexpr std::uint64_t SEED = 5;
constexpr std::int32_t NEVER_DRAWN = -7;

using Snapshot = std::map<std::string, std::optional<std::int32_t>>;

// Every key the update of a first win touches.
std::vector<std::string> LadderKeys() {
    std::vector<std::string> keys{std::string(KEY_MIDDLE_LAYER_PLAYER_OPPONENT.name),
                                  std::string(KEY_MIDDLE_LAYER_TOP_CHARACTER.name),
                                  std::string(KEY_MIDDLE_LAYER_BOTTOM_CHARACTER.name),
                                  std::string(KEY_MIDDLE_LAYER_WINNER.name),
                                  std::string(KEY_MATCH.name),
                                  std::string(KEY_TOURNAMENT_MATCH_NUMBER.name),
                                  std::string(KEY_TOURNAMENT.name)};
    for (int slot = 1; slot <= 7; ++slot) keys.push_back(OpponentSlotKey(slot).name);
    return keys;
}

// A tournament lost earlier: its bracket is still saved, and the next win is a first win again.
void SaveEarlierTournament(const std::filesystem::path& file) {
    SettingsStore store(file);
    for (const std::string& key : LadderKeys()) store.SetInt(key, NEVER_DRAWN);
    Write(store, KEY_MATCH, 5);
    Write(store, KEY_TOURNAMENT_MATCH_NUMBER, 0);
    Write(store, KEY_TOURNAMENT, 1);
}

Snapshot Read(const std::filesystem::path& file) {
    const SettingsStore store(file);
    Snapshot snapshot;
    for (const std::string& key : LadderKeys())
        snapshot[key] = store.HasKey(key) ? std::optional(store.GetInt(key)) : std::nullopt;
    return snapshot;
}

// Counts the store's writes and, when asked, dies right after one of them, as a killed app does.
struct KillAfterWrite : StoreObserver {
    explicit KillAfterWrite(int n) : killAfter(n) {}
    void OnWrite(std::string_view, const StoreValue&) override {
        if (++writes == killAfter) std::raise(SIGKILL);
    }
    void OnFlush() override {}
    void OnError(std::string_view) override {}
    int killAfter;
    int writes = 0;
};

enum class KillAt { Never, AfterWrite, FileCall };

// What one run of the result scene's first frame did: its writes and the file calls of its commit.
struct FrameCounts {
    int writes = 0;
    int fileCalls = 0;
};

// The result scene after a won match, run for its first frame on the settings file. In a child, the process
// ends with the frame.
FrameCounts RunResultFrame(const std::filesystem::path& file, KillAt where, int n, bool inChild) {
    FaultVfs disk;
    Engine engine(KOLIBRI_ASSETS_DIR, SEED);
    engine.SetQuiet(true);
    ConfigureGame(engine);
    SettingsStore store(file);
    KillAfterWrite observer(where == KillAt::AfterWrite ? n : 0);
    store.SetObserver(&observer);
    engine.SetStore(&store);
    CommitAtFrameEnd(engine, store);
    Object& record = engine.GetScene().CreateObject("MatchInfo");
    auto& info = record.AddComponent<MatchInfo>();
    info.won = true;
    info.scoreText = "3 - 1";
    engine.GetScene().DontDestroyOnLoad(record);

    const int callsBefore = disk.Calls();
    if (where == KillAt::FileCall) disk.Arm(FaultVfs::Action::Kill, n);
    engine.Scenes().LoadNow("Dance scene");
    engine.Step(STEP_SECONDS);
    if (inChild) _exit(EXIT_SUCCESS);
    const FrameCounts counts{observer.writes, disk.Calls() - callsBefore};
    store.SetObserver(nullptr);
    return counts;
}

// The same frame in a child process; whether the child was killed.
bool KilledWhileRunning(const std::filesystem::path& file, KillAt where, int n) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        RunResultFrame(file, where, n, true);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS)
        throw std::runtime_error("the result frame failed in the child");
    return false;
}

class LadderSave : public ::testing::Test {
  protected:
    LadderSave() {
        SaveEarlierTournament(Probe());
        before = Read(Probe());
        counts = RunResultFrame(Probe(), KillAt::Never, 0, false);
        after = Read(Probe());
    }
    std::filesystem::path Probe() const { return dir.Path() / "probe" / "settings.db"; }
    std::filesystem::path Fresh(const std::string& name) const {
        const auto file = dir.Path() / name / "settings.db";
        SaveEarlierTournament(file);
        return file;
    }

    TempDir dir;
    Snapshot before;
    Snapshot after;
    FrameCounts counts;
};

TEST_F(LadderSave, TheUpdateChangesTheWholeLadderInOneFrame) {
    // The draw changes every bracket key and the counters move on.
    for (const auto& [key, value] : after) {
        if (key == KEY_TOURNAMENT.name) continue;
        EXPECT_NE(value, before.at(key)) << key;
    }
    EXPECT_EQ(after.at(std::string(KEY_MATCH.name)), 6);
    EXPECT_EQ(after.at(std::string(KEY_TOURNAMENT_MATCH_NUMBER.name)), 1);
    EXPECT_GE(counts.writes, static_cast<int>(LadderKeys().size()) - 1);
    EXPECT_GT(counts.fileCalls, 0);
}

TEST_F(LadderSave, AKillBetweenItsWritesLeavesNoneOfIt) {
    for (int n = 1; n < counts.writes; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n) + " of " + std::to_string(counts.writes));
        const auto file = Fresh("after-write-" + std::to_string(n));
        ASSERT_TRUE(KilledWhileRunning(file, KillAt::AfterWrite, n));
        EXPECT_EQ(Read(file), before);
    }
}

TEST_F(LadderSave, AKillAtAnyCallOfItsCommitLeavesAllOfItOrNone) {
    int whole = 0;
    int none = 0;
    for (int n = 0; n <= counts.fileCalls; ++n) {
        SCOPED_TRACE("killed at file call " + std::to_string(n) + " of " + std::to_string(counts.fileCalls));
        const auto file = Fresh("at-call-" + std::to_string(n));
        const bool killed = KilledWhileRunning(file, KillAt::FileCall, n);
        EXPECT_EQ(killed, n < counts.fileCalls);
        const Snapshot found = Read(file);
        ASSERT_TRUE(found == before || found == after);
        ++(found == after ? whole : none);
    }
    // The kills did fall inside the commit: early ones lose the frame, late ones keep it.
    EXPECT_GT(none, 0);
    EXPECT_GT(whole, 0);
}

}  // namespace ladder_save
}  // namespace kolibri::test
