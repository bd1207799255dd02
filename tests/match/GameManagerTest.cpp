// The match flow on the real match scene: wind-up timings, serve order, match point, the end of the match,
// pause, the sound and vibration toggles and the character hint.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/MatchInfo.h"
#include "match/Player.h"
#include "platform/anim/Animator.h"
#include "platform/app/InputScript.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SavedKeys.h"
#include "progression/VisitorSpawner.h"
#include "support/CaseName.h"
#include "support/Near.h"

namespace kolibri::test {

namespace {
// Drives the match manager through points, pauses, settings and scene changes, and checks what the
// player would see and when. A test loads the match scene, sets scores or flags on the manager,
// calls one of its operations and then runs enough frames for the timed sequence to finish.
// Results come from the manager's fields, the saved store and a time-stamped event record, which
// is searched from a start time so that earlier events do not count. The constants here are the
// waits from which the expected serve time is added up.
constexpr double LOST_POINT_TO_SERVE = 2.6666667;  // 0.75 + 0.5 + 0.1667 + 0.25 + 1
// Added once per confetti burst, and only after a won point.
constexpr double CONFETTI_STEP = 0.15;
// Added when the new score leaves a side one point short of the match.
constexpr double MATCH_POINT_EXTRA = 1.0;
}  // namespace

struct WindUpCase {
    const char* name;
    // The score before the point; the case names give the score after it.
    int playerBefore, opponentBefore;
    bool win;
    bool playerServesNext;  // playerServe before the point
    // True when a side stands at two after the point, as three wins the match.
    bool matchPoint;
};

class WindUp : public MatchFixture, public ::testing::WithParamInterface<WindUpCase> {};

TEST_P(WindUp, AnnouncesTheNextServeWhenTheWindUpEnds) {
    const WindUpCase& c = GetParam();
    Load();
    GameManager& gm = Manager();
    gm.playerPoints = c.playerBefore;
    gm.opponentPoints = c.opponentBefore;
    gm.playerServe = c.playerServesNext;
    // The bar is up after loading. Clearing it and giving the scene two frames before the start
    // time ensures that a bar seen later belongs to the next serve.
    ThePlayer().showBar = false;
    Step(2);
    const double t0 = Now();
    if (c.win)
        gm.WinPoint();
    else
        gm.LosePoint();
    // The longest case is a won match point: with four confetti bursts the serve comes after 2.67
    // + 0.6 + 1 = 4.27 s and the manager accepts a new point a second later, at 5.27 s, which
    // still fits.
    RunFor(6.0);

    const std::size_t confetti = gm.confetti.size();
    // The burst count is taken from the scene, so adding confetti there moves the expected time
    // along with it.
    const double expected = t0 + LOST_POINT_TO_SERVE +
                            (c.win ? CONFETTI_STEP * static_cast<double>(confetti) : 0.0) +
                            (c.matchPoint ? MATCH_POINT_EXTRA : 0.0);
    // A player's serve shows as the power bar coming up, an opponent's as the countdown being
    // triggered.
    const auto served =
        c.playerServesNext
            ? FirstTime("bool", {{"obj", "Canvas/Power bar"}, {"name", "Active"}, {"value", true}}, t0)
            : FirstTime("trigger", {{"obj", "Canvas/Countdown"}, {"name", "Countdown"}}, t0);
    ASSERT_TRUE(served.has_value());
    // The serve bar comes up in the player's next update, one frame after the choice.
    EXPECT_NEAR(*served, expected + (c.playerServesNext ? STEP_SECONDS : 0.0), FRAME_SLACK);
    EXPECT_EQ(Events("trigger", {{"obj", "Canvas/Match point"}, {"name", "Show"}}, t0).size(),
              c.matchPoint ? 1u : 0u);
    EXPECT_EQ(Events("audio", {{"clip", "match point"}}, t0).size(), c.matchPoint ? 1u : 0u);
    // The flag names the next server, so using it for this serve must leave it flipped for the one
    // after.
    EXPECT_EQ(gm.playerServe, !c.playerServesNext);
    EXPECT_FALSE(gm.resetting) << "a new point may be played one second after the serve";
}

// LostToTwoTwo is a match point for both sides and still adds the extra second just once.
INSTANTIATE_TEST_SUITE_P(Scores, WindUp,
                         ::testing::Values(WindUpCase{"LostToZeroOne", 0, 0, false, false, false},
                                           WindUpCase{"WonToOneZero", 0, 0, true, false, false},
                                           WindUpCase{"WonToOneOne", 0, 1, true, true, false},
                                           WindUpCase{"WonToTwoZero", 1, 0, true, true, true},
                                           WindUpCase{"LostToZeroTwo", 0, 1, false, false, true},
                                           WindUpCase{"WonToTwoOne", 1, 1, true, false, true},
                                           WindUpCase{"LostToTwoTwo", 2, 1, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchFixture, WinningPointEndsTheMatchAndHandsTheScoreToTheResultScene) {
    Load();
    GameManager& gm = Manager();
    gm.playerPoints = 2;
    gm.opponentPoints = 1;
    const double t0 = Now();
    gm.WinPoint();
    // The change of scene is due about 2.52 s after the point, so three seconds leave room for the
    // result scene to show its score.
    RunFor(3.0);
    EXPECT_EQ(engine->Scenes().CurrentName(), "Dance scene");
    const auto loaded = FirstTime("scene", {{"name", "Dance scene"}});
    ASSERT_TRUE(loaded.has_value());
    // The match ends after the settle, the score view, four confetti bursts, the score effect and the
    // label waits (0.75 + 0.5 + 4 x 0.15 + 0.1667 + 0.25); the scene changes after the 0.25 s transition.
    EXPECT_NEAR(*loaded, t0 + 0.75 + 0.5 + 0.6 + 0.1666667 + 0.25 + 0.25, FRAME_SLACK);
    EXPECT_EQ(CountCalls("OpponentServe", t0), 0u) << "no serve after the deciding point";
    EXPECT_EQ(Events("text", {{"obj", "Canvas/Main panel/Score"}, {"value", "3 - 1"}}).size(), 1u);
    // The score text found above shows that the record was read before it was removed.
    EXPECT_EQ(engine->GetScene().FindComponent<MatchInfo>(), nullptr)
        << "the result scene removes the record";
}

// The manager reaches the stands only as a Crowd; the match scene's are progression's spectators.
TEST_F(MatchFixture, TheStandsCheerAfterAWonPointAndDespairAfterALostOne) {
    Load();
    const std::size_t spectators = Get<VisitorSpawner>("Stands").anims.size();
    // With no spectators the counts below would match at zero and prove nothing.
    ASSERT_GT(spectators, 0u);
    GameManager& gm = Manager();
    Step(2);
    const double won = Now();
    gm.WinPoint();
    RunFor(6.0);  // the whole wind-up, up to the next serve
    EXPECT_EQ(Events("trigger", {{"name", "Cheer"}}, won).size(), spectators);
    EXPECT_TRUE(Events("trigger", {{"name", "Sad"}}, won).empty());
    // The stands are heard as they are seen, once per reaction.
    const auto heard = [&](const char* clip, double from) {
        return Events("audio", {{"clip", clip}}, from).size();
    };
    EXPECT_EQ(heard("crowd cheer", won), 1u);
    EXPECT_EQ(heard("crowd sad", won), 0u);
    const double lost = Now();
    // This point counts because the first wind-up has run out; a point event during the wind-up
    // would be ignored.
    gm.LosePoint();
    RunFor(3.5);
    EXPECT_EQ(Events("trigger", {{"name", "Sad"}}, lost).size(), spectators);
    EXPECT_TRUE(Events("trigger", {{"name", "Cheer"}}, lost).empty());
    EXPECT_EQ(heard("crowd sad", lost), 1u);
    EXPECT_EQ(heard("crowd cheer", lost), 0u);
}

TEST_F(MatchFixture, AServeOrAPauseWithoutItsSceneObjectSaysSoInsteadOfDoingNothingSilently) {
    Load();
    GameManager& gm = Manager();
    (void)TakeLog();
    // The log was emptied just before, so the lines from loading cannot mix with the two expected
    // here.
    gm.spawnPos = nullptr;
    gm.pausePanel = nullptr;
    gm.Serve();
    gm.Pause();
    // The messages must come in the order of the calls, one for each missing object.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"GameManager has no spawnPos: no ball is served",
                                        "GameManager has no pausePanel: the game does not pause"}));
}

TEST_F(MatchFixture, LosingTheMatchRecordsALoss) {
    Load();
    GameManager& gm = Manager();
    gm.opponentPoints = 2;
    gm.LosePoint();
    // No confetti follows a lost point, so the result scene is due after about 0.75 + 0.5 + 0.17 +
    // 0.25 + 0.25 = 1.92 s.
    RunFor(2.5);
    EXPECT_EQ(Events("text", {{"obj", "Canvas/Main panel/Title"}, {"value", "Keep trying!"}}).size(), 1u);
    EXPECT_EQ(Events("text", {{"obj", "Canvas/Main panel/Score"}, {"value", "0 - 3"}}).size(), 1u);
}

TEST_F(MatchFixture, ServeAlternatesStrictlyWhoeverWinsThePoint) {
    Load();
    GameManager& gm = Manager();
    ThePlayer().showBar = false;
    // Keeps four points from ending the match or adding the match point second.
    gm.pointsToWin = 99;
    std::vector<bool> playerServed;
    const bool outcomes[] = {true, true, false, true};
    for (bool win : outcomes) {
        const double t0 = Now();
        if (win)
            gm.WinPoint();
        else
            gm.LosePoint();
        // Long enough for the slowest wind-up here, about 3.27 s to the serve and one more second
        // before the next point can count.
        RunFor(7.5);
        // No countdown since this point is taken to mean that the player serves.
        playerServed.push_back(!FirstTime("trigger", {{"name", "Countdown"}}, t0).has_value());
        ThePlayer().showBar = false;
    }
    // The player wins the first, second and fourth points and loses the third, yet the serve goes
    // opponent, player, opponent, player: the outcome has no say in it.
    EXPECT_EQ(playerServed, (std::vector<bool>{false, true, false, true}));
}

TEST_F(MatchFixture, PlayerServeOnlyNeverCountsDownForTheOpponent) {
    Load();
    GameManager& gm = Manager();
    gm.playerServeOnly = true;
    gm.pointsToWin = 99;
    for (int i = 0; i < 3; ++i) {
        // Cleared before every point, so that the bar found up afterwards must come from this
        // wind-up.
        ThePlayer().showBar = false;
        gm.LosePoint();
        // The serve comes after 2.67 s and the next point counts from 3.67 s, so each pass of the
        // loop scores a real point.
        RunFor(4.0);
        EXPECT_TRUE(ThePlayer().showBar);
    }
    EXPECT_TRUE(Events("trigger", {{"name", "Countdown"}}).empty());
}

// The first point event of a rally decides the point: a second one (the zone, then the same ball landing as
// a fireball, or a late event of either side) neither counts nor winds up again.
struct SecondEventCase {
    const char* name;
    bool firstWins;
    const char* second;  // manager operation of the second event
    // The score expected at the end, which is the score the first event alone produces.
    int playerPoints, opponentPoints;
};

class SecondPointEvent : public MatchFixture, public ::testing::WithParamInterface<SecondEventCase> {};

TEST_P(SecondPointEvent, InTheSameRallyCountsNothing) {
    const SecondEventCase& c = GetParam();
    Load();
    GameManager& gm = Manager();
    gm.pointsToWin = 99;
    if (c.firstWins)
        gm.WinPoint();
    else
        gm.LosePoint();
    // One frame passes between the events, so the second arrives while the wind-up of the first is
    // under way.
    Step();
    // Held as a string so that the comparisons below compare the text and not the pointers.
    const std::string second = c.second;
    if (second == "FireBall") gm.FireBall();
    if (second == "WinPoint") gm.WinPoint();
    if (second == "LosePoint") gm.LosePoint();
    RunFor(4.0);
    EXPECT_EQ(gm.playerPoints, c.playerPoints);
    EXPECT_EQ(gm.opponentPoints, c.opponentPoints);
    EXPECT_EQ(CountCalls("Switch"), 1u) << "one wind-up";
    if (second == "FireBall") {
        // The manager drops the point of a late fireball but not its visible effect.
        EXPECT_EQ(CountCalls("Shake"), 1u) << "the fireball still shakes the camera";
    }
}

INSTANTIATE_TEST_SUITE_P(Rally, SecondPointEvent,
                         ::testing::Values(SecondEventCase{"ZoneThenFireball", true, "FireBall", 1, 0},
                                           SecondEventCase{"LostThenFireball", false, "FireBall", 0, 1},
                                           SecondEventCase{"WonThenLost", true, "LosePoint", 1, 0},
                                           SecondEventCase{"LostThenWon", false, "WinPoint", 0, 1}),
                         CaseName{});

TEST_F(MatchFixture, AScoreNeverPassesThePointTarget) {
    Load();
    GameManager& gm = Manager();
    // One short of the target, so the next point closes the match.
    gm.playerPoints = 2;
    gm.WinPoint();
    // Stray events while the match is being closed: the ball still rolling into zones, a fireball landing.
    for (int i = 0; i < 5; ++i) {
        // Five rounds of three frames make a quarter of a second, which keeps the stray events
        // inside the first wait of 0.75 s.
        Step(3);
        gm.FireBall();
        gm.LosePoint();
    }
    // Both scores are read while the match scene is still up; after the change the result is
    // checked through the text it shows.
    EXPECT_EQ(gm.playerPoints, 3);
    EXPECT_EQ(gm.opponentPoints, 0);
    RunFor(3.0);
    EXPECT_EQ(Events("text", {{"obj", "Canvas/Main panel/Score"}, {"value", "3 - 0"}}).size(), 1u);
}

TEST_F(MatchFixture, PauseStopsTimeAfterAThirdOfASecondAndResumesAtOnce) {
    Load();
    GameManager& gm = Manager();
    const double t0 = Now();
    gm.Pause();
    // Half a second, enough to pass the delay of a third of a second.
    Step(30);
    const auto stopped = FirstTime("timescale", {{"value", 0.0}});
    ASSERT_TRUE(stopped.has_value());
    EXPECT_NEAR(*stopped, t0 + 0.33333334, FRAME_SLACK);
    EXPECT_EQ(engine->GetTime().TimeScale(), 0.0f);
    // The same operation pauses and resumes. No frame runs before the next check, so the time
    // scale must be restored within the call itself.
    gm.Pause();
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(Find("Canvas/Pause panel").GetComponent<Animator>()->GetBool("Show"));
}

TEST_F(MatchFixture, ResumingWithinTheFreezeDelayKeepsTimeRunning) {
    Load();
    GameManager& gm = Manager();
    gm.Pause();
    Step(5);
    gm.Pause();
    // The first five frames last about 0.08 s; these forty run well past the third of a second at
    // which the freeze was due, so a freeze left pending would show up.
    Step(40);
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Events("timescale", {{"value", 0.0}}).empty());
}

TEST_F(MatchFixture, CharacterSelectionFromThePausePanelRestoresTime) {
    Load();
    GameManager& gm = Manager();
    gm.Pause();
    Step(30);
    // Time must really stand still here, or finding it running after the change of scene would
    // prove nothing.
    ASSERT_EQ(engine->GetTime().TimeScale(), 0.0f);
    gm.CharacterSelection();
    Step();
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(engine->Scenes().CurrentName(), "Player shop");
}

TEST_F(MatchFixture, HomeRestartsTheMatchSceneWithTimeRunning) {
    Load();
    Manager().Pause();
    Step(30);
    Manager().Home();
    Step();
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    // One load comes from the start of the test, the other from going home.
    EXPECT_EQ(Events("scene", {{"name", "Match"}}).size(), 2u);
}

struct ToggleCase {
    const char* name;
    const char* key;
    const char* line;
    // A pointer to the manager's method, which lets one test body cover both settings.
    void (GameManager::*toggle)(bool);
};

class Toggle : public MatchFixture, public ::testing::WithParamInterface<ToggleCase> {};

// Both presses pass true, yet the stored value goes to 1 and back to 0: the press flips what is
// saved and the argument is not stored.
TEST_P(Toggle, PressStoresTheFlippedValueAndShowsTheStrikeThrough) {
    const ToggleCase& c = GetParam();
    Load();
    GameManager& gm = Manager();
    Object& line = Find(c.line);
    EXPECT_FALSE(line.ActiveSelf());
    (gm.*c.toggle)(true);
    // A stored 1 means the setting is switched off, which is why the strike-through line shows
    // with it.
    EXPECT_EQ(store->GetInt(c.key), 1);
    EXPECT_TRUE(line.ActiveSelf());
    (gm.*c.toggle)(true);
    EXPECT_EQ(store->GetInt(c.key), 0);
    EXPECT_FALSE(line.ActiveSelf());
    // One write per press; loading the scene writes nothing under this key.
    EXPECT_EQ(Events("store", {{"key", c.key}}).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Settings, Toggle,
                         ::testing::Values(ToggleCase{"Audio", "Audio", "Canvas/Pause panel/Sound/Line",
                                                      &GameManager::SetAudio},
                                           ToggleCase{"Haptic", "Haptic", "Canvas/Pause panel/Vibration/Line",
                                                      &GameManager::SetHaptic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchFixture, SoundPreferenceSetsTheListenerVolumeAndSurvivesARestart) {
    Load();
    EXPECT_EQ(engine->ListenerVolume(), 1.0f);
    Manager().SetAudio(true);
    // The saved value and the volume run opposite ways: 1 in the store is volume 0.
    EXPECT_EQ(engine->ListenerVolume(), 0.0f);
    // Going home builds the match scene anew, so the volume and the line checked below must come
    // from the saved value.
    Manager().Home();
    Step(2);
    EXPECT_EQ(engine->ListenerVolume(), 0.0f) << "match start applies the stored preference";
    EXPECT_TRUE(Find("Canvas/Pause panel/Sound/Line").ActiveSelf());
}

TEST_F(MatchFixture, VibrationToggleDrivesHapticFeedback) {
    Load();
    EXPECT_TRUE(Manager().useHapticFeedback);
    Manager().SetHaptic(true);
    // The toggle must reach the running match at once, with no reload in between.
    EXPECT_FALSE(Manager().useHapticFeedback);
}

struct DiamondCase {
    int diamonds;
    bool shown;
};

class CharacterHint : public MatchFixture, public ::testing::WithParamInterface<DiamondCase> {};

TEST_P(CharacterHint, ShowsWhenTwentyDiamondsAreSaved) {
    // The balance has to be saved before the scene loads, as the hint is checked straight after
    // loading.
    store->SetInt("Diamonds", GetParam().diamonds);
    Load();
    EXPECT_EQ(Find("Canvas/Game panel/Character/Available").ActiveSelf(), GetParam().shown);
}

// 19 and 20 sit on both sides of the limit, and 20 itself already shows the hint.
INSTANTIATE_TEST_SUITE_P(Balance, CharacterHint,
                         ::testing::Values(DiamondCase{0, false}, DiamondCase{19, false},
                                           DiamondCase{20, true}, DiamondCase{250, true}));

namespace {

// Colours no material of the arena has of its own, so only the scheme can have put them there.
const ColorScheme UNUSUAL_SCHEME{
    {0.9f, 0.1f, 0.8f, 1.0f}, {0.1f, 0.9f, 0.2f, 1.0f}, {0.95f, 0.9f, 0.05f, 1.0f}};

class ColourScheme : public MatchFixture {
  protected:
    // Builds the match scene and gives the manager these schemes before its Start draws one.
    void LoadWith(std::vector<ColorScheme> schemes) {
        engine->Scenes().LoadNow("Match");
        Manager().colorSchemes = std::move(schemes);
        Step();
    }
    // Reads the colour from the material the renderer uses, so it reflects what is painted and not
    // what the scheme asked for.
    glm::vec4 Shown(const std::string& path) { return Get<MeshRenderer>(path).material->color; }
};

TEST_F(ColourScheme, PaintsTheCourtTheFloorAndTheStandsInTheSchemesColours) {
    Resources& resources = engine->GetResources();
    // If a material had one of these colours already, the checks below would pass without any
    // painting.
    for (const char* material : {"Materials/Court", "Materials/Floor", "Materials/Stadium"}) {
        const glm::vec4 own = resources.LoadMaterial(material)->color;
        ASSERT_NE(own, UNUSUAL_SCHEME.court) << material;
        ASSERT_NE(own, UNUSUAL_SCHEME.floor) << material;
        ASSERT_NE(own, UNUSUAL_SCHEME.background) << material;
    }
    LoadWith({UNUSUAL_SCHEME});
    EXPECT_EQ(Shown("Court"), UNUSUAL_SCHEME.court);
    EXPECT_EQ(Shown("Ground"), UNUSUAL_SCHEME.floor);
    // One stand from each of three sides, all expected in the background colour.
    for (const char* stand : {"Arena/Far stand 1", "Arena/Left stand 4", "Arena/Right stand 2"})
        EXPECT_EQ(Shown(stand), UNUSUAL_SCHEME.background) << stand;
}

TEST_F(ColourScheme, EachMatchDrawsOneSchemeOfTheWholeList) {
    std::vector<ColorScheme> schemes;
    // The shade is the mark of a scheme: with 0.4 the court is (0.4, 0.4, 1) and the floor (0.4,
    // 1, 0.4), so the court's red tells which floor belongs to it.
    for (float shade : {0.2f, 0.4f, 0.6f}) {
        ColorScheme scheme = UNUSUAL_SCHEME;
        scheme.court = {shade, shade, 1.0f, 1.0f};
        scheme.floor = {shade, 1.0f, shade, 1.0f};
        schemes.push_back(scheme);
    }
    std::set<float> drawn;
    // The seeds are fixed, so the same schemes are drawn on every run, and twelve of them are
    // enough to reach all three.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Restart(GameAssets(seed));
        LoadWith(schemes);
        const glm::vec4 court = Shown("Court");
        drawn.insert(court.r);
        EXPECT_EQ(Shown("Ground"), glm::vec4(court.r, 1.0f, court.r, 1.0f))
            << "court and floor of one scheme";
    }
    // Exact comparison of floats works because the colours are copied from the same literals
    // without any arithmetic.
    EXPECT_EQ(drawn, (std::set<float>{0.2f, 0.4f, 0.6f}));
}

TEST_F(ColourScheme, AnEmptyListLeavesTheMaterialsAsTheyAre) {
    // Taken before the scene starts, while the material still has its own colour.
    const glm::vec4 own = engine->GetResources().LoadMaterial("Materials/Court")->color;
    // With no schemes there is nothing to draw from, and the start must cope with that.
    LoadWith({});
    EXPECT_EQ(Shown("Court"), own);
}

}  // namespace

}  // namespace kolibri::test

namespace kolibri::test {

// The same flow driven the way a tester's input file drives it: messages and clicks on the panel's buttons.
TEST_F(MatchFixture, ScriptedClicksPauseToggleSoundAndResume) {
    Load();
    InputScript script = InputScript::Parse(
        "# pause, mute, resume\n"
        "0.50 send @GameManager Pause\n"
        "0.60 click Canvas/Pause panel/Sound\n"
        "0.70 click Canvas/Pause panel/Resume\n",
        "pause.txt");
    // Ninety frames are 1.5 s. The freeze would be due at about 0.50 + 0.33 = 0.83 s, and the
    // resume click comes at 0.70 s.
    for (int i = 0; i < 90; ++i) {
        // Applied before the step, so that the frame which follows handles the lines that have
        // come due.
        script.Apply(*engine, engine->GetTime().Realtime());
        Step();
    }
    // One message is sent by the script, the other by the resume button, which calls the same
    // toggle.
    EXPECT_EQ(Events("msg", {{"method", "Pause"}}).size(), 2u);
    EXPECT_EQ(Events("store", {{"key", "Audio"}, {"value", 1}}).size(), 1u);
    EXPECT_EQ(Events("timescale", {{"value", 0.0}}).size(), 0u) << "resumed before the freeze delay ran out";
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Find("Canvas/Pause panel/Sound/Line").ActiveSelf());
}

}  // namespace kolibri::test
