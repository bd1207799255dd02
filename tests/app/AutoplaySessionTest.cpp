// An hour of the whole game loop played by the bot from the first scene, headless, checked through its
// trace: the scene order, the ladder after every result, the bracket against the opponents met, and the
// diamond balance against what serves and bonus rounds paid and the shop took.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace kolibri::test {
// Every type here is this file's own.
namespace {

namespace {
constexpr int SESSION_SECONDS = 3600;

std::vector<nlohmann::json> PlaySession(std::uint64_t seed, const TempDir& dir) {
    const auto trace = dir.Path() / "trace.jsonl";
    const ProcessResult run =
        RunProcess(KOLIBRI_EXE, {"--headless", "--autoplay", "--seed", std::to_string(seed), "--seconds",
                                 std::to_string(SESSION_SECONDS), "--data", (dir.Path() / "data").string(),
                                 "--trace", trace.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<nlohmann::json> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

// The saved ladder as the rules move it, replayed beside the trace.
struct Ladder {
    int match = 0, tournamentMatch = 0, tournament = 0;
    void Won() {
        ++match;
        if (++tournamentMatch == 3) {
            tournamentMatch = 0;
            ++tournament;
        }
    }
    void Lost() {
        match -= tournamentMatch;
        tournamentMatch = 0;
    }
};

class AutoplaySession : public ::testing::TestWithParam<std::uint64_t> {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // An hour of play under the sanitizers takes far longer than CI allows; the shorter autoplay tests
        // cover the same code there.
        GTEST_SKIP() << "an hour of play is checked in the optimised build";
#endif
        events = PlaySession(GetParam(), dir);
    }
    TempDir dir;
    std::vector<nlohmann::json> events;
};
}  // namespace

TEST_P(AutoplaySession, PlaysTheWholeLoopAgainAndAgainAndKeepsTheBooksStraight) {
    ASSERT_FALSE(events.empty());
    const std::set<std::pair<std::string, std::string>> allowed = {
        {"Loader", "Match"}, {"Match", "Dance scene"}, {"Dance scene", "Match"},  {"Dance scene", "Bonus"},
        {"Bonus", "Loader"}, {"Match", "Player shop"}, {"Player shop", "Loader"},
    };
    std::map<std::string, int> visits;
    std::map<std::string, int> store;  // the last value written to each integer key
    std::string scene;
    Ladder ladder;
    int outfitMet = -1;        // the opponent's outfit in the match being played: "Match" as it started
    std::array<int, 3> met{};  // outfits met in this tournament's rounds
    int results = 0, wins = 0, tournamentsWon = 0;
    int paid = 0, taken = 0;
    int roundHits = 0;
    enum class Result { None, Won, Lost } pendingResult = Result::None;

    auto checkLadder = [&](long frame) {
        EXPECT_EQ(store["Match"], ladder.match) << "frame " << frame;
        EXPECT_EQ(store["Tournament Match Number"], ladder.tournamentMatch) << "frame " << frame;
        EXPECT_EQ(store["Tournament"], ladder.tournament) << "frame " << frame;
    };
    auto checkBracket = [&](int round) {
        const int pathSlot[3] = {1, store["Middle Layer Player Opponent"],
                                 store["Middle Layer Winner"] == 0 ? store["Middle Layer Top Character"]
                                                                   : store["Middle Layer Bottom Character"]};
        EXPECT_EQ(store["Opponent " + std::to_string(pathSlot[round])], met[static_cast<std::size_t>(round)])
            << "round " << round << " of tournament " << ladder.tournament;
    };

    for (const auto& e : events) {
        const std::string ev = e["ev"];
        const long frame = e["frame"];
        if (ev == "scene") {
            const std::string next = e["name"];
            if (!scene.empty()) {
                EXPECT_TRUE(allowed.contains({scene, next}))
                    << scene << " -> " << next << " at frame " << frame;
            }
            if (scene == "Dance scene" && pendingResult != Result::None) {
                // The result scene has counted the match: the saved ladder follows the rules.
                const int round = ladder.tournamentMatch;
                if (pendingResult == Result::Won) {
                    met[static_cast<std::size_t>(round)] = outfitMet;
                    checkBracket(round);
                    ladder.Won();
                    if (ladder.tournamentMatch == 0) ++tournamentsWon;
                } else {
                    ladder.Lost();
                }
                checkLadder(frame);
                pendingResult = Result::None;
            }
            if (scene == "Bonus") {
                EXPECT_LE(roundHits, 3 + 5) << "a round is at most its longest length";
                roundHits = 0;
            }
            scene = next;
            ++visits[scene];
            // The match dresses its opponent in outfit number "Match" as the scene wakes.
            if (scene == "Match") outfitMet = store["Match"];
        } else if (ev == "store" && e["value"].is_number_integer()) {
            const std::string key = e["key"];
            const int value = e["value"];
            if (key == "Diamonds") {
                const int delta = value - store[key];
                if (scene == "Player shop") {
                    EXPECT_LT(delta, 0);
                    taken -= delta;
                } else if (scene == "Bonus") {
                    EXPECT_EQ(delta, roundHits) << "a bonus round banks its hits, frame " << frame;
                    paid += delta;
                } else {
                    EXPECT_EQ(scene, "Match");
                    EXPECT_EQ(delta, 1) << "a powered serve pays one, frame " << frame;
                    paid += delta;
                }
            }
            store[key] = value;
        } else if (ev == "call") {
            const std::string op = e["op"];
            if (op == "Done(true)" || op == "Done(false)") {
                ++results;
                pendingResult = op == "Done(true)" ? Result::Won : Result::Lost;
                if (pendingResult == Result::Won) ++wins;
            }
            if (op == "AddBonus") ++roundHits;
        }
    }

    EXPECT_GE(visits["Bonus"], 10);
    EXPECT_GE(visits["Loader"], visits["Bonus"]);
    EXPECT_GE(visits["Match"], 20);
    EXPECT_GE(visits["Dance scene"], results - 1) << "every finished match but perhaps the last is shown";
    EXPECT_GT(tournamentsWon, 0) << "three wins in a row complete a tournament";
    EXPECT_EQ(store["Diamonds"], paid - taken);
    EXPECT_GT(paid, 0);
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, results) << "the bot loses now and then, so losses are checked too";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySession, ::testing::Values(2u));

}  // namespace
}  // namespace kolibri::test
