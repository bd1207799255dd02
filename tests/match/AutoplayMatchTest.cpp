// Whole matches played by the bot through the touch path, decided by physics and the court rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "frontend/Autoplay.h"
#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "support/Process.h"

namespace kolibri::test {

namespace {
// Lets a seeded bot play whole matches and judges them by what the game recorded. Play restarts
// the game, runs the bot before each frame until the match scene is left or the frame limit is
// reached, and hands back the trace with the counted points; CountCalls and Events asked
// afterwards are meant for that latest run. Traces are then compared as text, once in this process
// and once through the headless program. A last fixture removes the figures and checks that
// scoring goes on. The limit here is 18000 frames, five minutes at 60 per second.
constexpr int MAX_FRAMES = 60 * 60 * 5;
// Long enough for several rallies and points; the whole match is compared by the headless run below.
constexpr int COMPARED_FRAMES = 60 * 30;

struct MatchRun {
    std::string trace;
    int wins = 0, losses = 0;
    bool ended = false;
};

class Autoplayed : public MatchFixture {
  protected:
    MatchRun Play(std::uint64_t seed, int maxFrames = MAX_FRAMES) {
        Restart(GameAssets(seed));
        Autoplay bot(seed);
        engine->Scenes().LoadNow("Match");
        for (int i = 0; i < maxFrames && engine->Scenes().CurrentName() == "Match"; ++i) {
            bot.BeforeFrame(*engine);
            Step();
        }
        // This frame runs after the loop in either case, so a run cut off at COMPARED_FRAMES
        // covers 1801 frames, not 1800.
        Step();
        MatchRun run;
        run.trace = trace.str();
        run.wins = static_cast<int>(CountCalls("WinPoint"));
        run.losses = static_cast<int>(CountCalls("LosePoint"));
        run.ended = engine->Scenes().CurrentName() == "Dance scene";
        return run;
    }
};
}  // namespace

TEST_F(Autoplayed, MatchIsPlayedToThePointTargetAndEndsInTheResultScene) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const MatchRun run = Play(seed);
        ASSERT_TRUE(run.ended) << "seed " << seed;
        EXPECT_TRUE(run.wins >= 3 || run.losses >= 3) << "seed " << seed;
        EXPECT_EQ(CountCalls(run.wins >= 3 ? "Done(true)" : "Done(false)"), 1u);
        const std::string score = std::to_string(run.wins) + " - " + std::to_string(run.losses);
        // A final score such as "3 - 1" must be written once; a text rewritten every frame would
        // raise the count.
        EXPECT_EQ(Events("text", {{"obj", "Canvas/Main panel/Score"}, {"value", score}}).size(), 1u)
            << "seed " << seed;
        // Real rallies: both figures strike the ball.
        EXPECT_GT(Events("call", {{"obj", "Player"}, {"op", "HitBall"}}).size(), 0u);
        EXPECT_GT(Events("call", {{"obj", "Opponent"}, {"op", "HitBall"}}).size(), 0u);
    }
}

TEST_F(Autoplayed, SameSeedGivesTheSameTraceAndOtherSeedsOtherMatches) {
    const MatchRun first = Play(11, COMPARED_FRAMES);
    const MatchRun again = Play(11, COMPARED_FRAMES);
    EXPECT_GT(first.wins + first.losses, 0) << "points were played in the compared stretch";
    EXPECT_EQ(first.trace, again.trace);
    std::set<std::string> traces{first.trace};
    for (std::uint64_t seed : {12u, 13u}) traces.insert(Play(seed, COMPARED_FRAMES).trace);
    // Seed 11 and the two others give three entries only if no two traces are equal.
    EXPECT_EQ(traces.size(), 3u);
}

TEST(KolibriHeadless, AutoplayTraceIsByteIdenticalForASeed) {
    const TempDir data;
    // Each run gets its own data folder, so the second cannot start from what the first saved.
    auto run = [&](const char* sub) {
        const ProcessResult result =
            RunProcess(KOLIBRI_EXE, {"--headless", "--scene", "Match", "--autoplay", "--seed", "5", "--data",
                                     (data / sub).string(), "--trace", "-"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    const std::string a = run("a");
    const std::string b = run("b");
    // Without this, two equal traces that stop before the match ends would pass.
    ASSERT_NE(a.find("\"name\":\"Dance scene\""), std::string::npos);
    EXPECT_EQ(a, b);
}

class MissingFigures : public MatchFixture {
  protected:
    void SetUp() override {
        assets.CopyFrom(KOLIBRI_ASSETS_DIR);
        // Done on the scratch copy and before Restart, so the game starts with the templates
        // already gone.
        std::filesystem::remove_all(assets / "resources" / "Character prefabs");
        Restart(GameOnScratch());
    }
};

TEST_F(MissingFigures, MatchGoesOnWithoutTheFigures) {
    Load();
    EXPECT_FALSE(Events("log").empty()) << "the missing templates are reported";
    GameManager& gm = Manager();
    EXPECT_EQ(gm.player.Get(), nullptr);
    gm.LosePoint();
    RunFor(8.0);  // the opponent's serve comes and goes without an opponent
    gm.WinPoint();
    RunFor(4.0);
    gm.Serve();
    gm.Pause();
    RunFor(1.0);
    EXPECT_EQ(gm.playerPoints, 1);
    EXPECT_EQ(gm.opponentPoints, 1);
}

}  // namespace kolibri::test
