// The result scene on the real "Dance scene": the ladder after each kind of result, the bracket it draws
// and builds, the step-by-step reveal, the dancers, the cup, the bonus button and scenes with bad data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/MatchInfo.h"
#include "platform/anim/Animator.h"
#include "platform/core/EngineDefaults.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/store/SavedKeys.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureSlot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiLayout.h"
#include "progression/DanceScene.h"
#include "progression/ModifyOutfit.h"
#include "support/CaseName.h"

namespace kolibri::test {
// Every type here is this file's own.
namespace {

// The middle of the 540 x 960 design screen, used where a touch anywhere will do.
const glm::vec2 CENTRE{270.0f, 480.0f};

// Tests set the saved ladder and the record first and then open the scene, because it takes in
// both as it opens. Afterwards they look at the store, the event log and the scene's objects.
class ResultScene : public MatchFixture {
  protected:
    // What the match leaves behind when it ends.
    void Record(bool won, const std::string& score) {
        // The record is made in the scene that is current now and marked to survive the load, so
        // the result scene can find it. It has to be called before Open.
        Object& o = engine->GetScene().CreateObject("MatchInfo");
        auto& info = o.AddComponent<MatchInfo>();
        info.won = won;
        info.scoreText = score;
        engine->GetScene().DontDestroyOnLoad(o);
    }
    // Overwrites the three saved counters; a test that skips this starts from what the store
    // holds.
    void Ladder(int match, int tournamentMatch, int tournament = 0) {
        Write(*store, KEY_MATCH, match);
        Write(*store, KEY_TOURNAMENT_MATCH_NUMBER, tournamentMatch);
        Write(*store, KEY_TOURNAMENT, tournament);
    }
    void Open() { Load("Dance scene"); }
    // Valid only while the result scene is loaded, as the found component is dereferenced at once.
    // After a move to another scene there is none.
    DanceScene& Result() { return *engine->GetScene().FindComponent<DanceScene>(); }
    int Key(const IntKey& key) const { return Read(*store, key); }
    int Slot(int slot) const { return Read(*store, OpponentSlotKey(slot)); }
    void Tap() {
        // Press and release are seen in separate frames, so two frames have passed when this
        // returns.
        Pointer(PointerEvent::Kind::Down, CENTRE);
        Step();
        Pointer(PointerEvent::Kind::Up, CENTRE);
        Step();
    }
    // The picture a bracket slot shows: the index of its render texture, -1 for none.
    int Shown(std::size_t image) {
        DanceScene& r = Result();
        // Textures are told apart by pointer. An image without a source gives -1 even if an entry
        // in the list is empty too, thanks to the check on source.
        const RenderTexture* source = r.images[image]->source.Get();
        for (std::size_t k = 0; k < r.characterTextures.size(); ++k)
            if (r.characterTextures[k].Get() == source && source) return static_cast<int>(k);
        return -1;
    }
    // The figures built for the bracket, by slot: the one standing at each place.
    Object* FigureAt(int slot) {
        // The scene's place markers and the built figures are separate objects, so a figure is
        // recognised by wearing an outfit and standing within a millimetre-sized tolerance of its
        // marker.
        const glm::vec3 place =
            Result().characters[static_cast<std::size_t>(slot)]->GetTransform().Position();
        // Objects marked as destroyed may still be in the list and must not be taken for the
        // current figure.
        for (const auto& o : engine->GetScene().Objects())
            if (!o->IsDestroyed() && o->GetComponent<ModifyOutfit>() &&
                glm::distance(o->GetTransform().Position(), place) < 1e-3f)
                return o.get();
        return nullptr;
    }
    std::size_t Loads(const std::string& scene) const { return Events("scene", {{"name", scene}}).size(); }
};

// [SECTION] The ladder

struct LadderCase {
    const char* name;
    bool record;  // false: the scene opened with no result record
    bool won;
    // The saved counters before the scene opens; the next three are the same ones after it.
    int match, tournamentMatch, tournament;
    int matchAfter, tournamentMatchAfter, tournamentAfter;
    // Whether a new bracket is drawn, which happens on winning the first match of a tournament.
    bool drawsBracket;
    const char* reveal;  // the reveal after moving on; nullptr: none
};

class LadderUpdate : public ResultScene, public ::testing::WithParamInterface<LadderCase> {};

// Follows a result from the saved counters through the first touch to the end of the reveal. A
// loss leaves the test early, as the match scene is loaded by then.
TEST_P(LadderUpdate, AdvancesTheSavedLadderAndMovesOnTheWayItShould) {
    const LadderCase& c = GetParam();
    Ladder(c.match, c.tournamentMatch, c.tournament);
    if (c.record) Record(c.won, "3 - 1");
    Open();
    // The counters are checked before any touch, so the ladder must be saved on opening; leaving
    // the scene early cannot lose the result.
    EXPECT_EQ(Key(KEY_MATCH), c.matchAfter);
    EXPECT_EQ(Key(KEY_TOURNAMENT_MATCH_NUMBER), c.tournamentMatchAfter);
    EXPECT_EQ(Key(KEY_TOURNAMENT), c.tournamentAfter);
    EXPECT_EQ(CountCalls("SetCharacterData"), c.drawsBracket ? 1u : 0u);
    // The bracket's figures are built for each win, also when the bracket itself was drawn
    // earlier, and never for a loss.
    EXPECT_EQ(CountCalls("LoadCharacters"), c.won ? 1u : 0u);
    EXPECT_EQ(engine->GetScene().FindComponent<MatchInfo>(), nullptr) << "the record is taken";

    Tap();
    if (!c.won) {
        // A loss goes on at the first touch, with no transition.
        EXPECT_EQ(engine->Scenes().CurrentName(), "Match");
        EXPECT_TRUE(Events("trigger", {{"name", "transition"}}).empty());
        return;
    }
    DanceScene& r = Result();
    // The result's title and score fade out before the bracket or the cup takes their place.
    EXPECT_FALSE(r.tournamentInfo->ActiveSelf());
    // Waits for the fade frame by frame but gives up after 60, so a panel that never appears fails
    // the next line instead of hanging the run.
    for (int frame = 0; frame < 60 && !r.tournamentInfo->ActiveSelf(); ++frame) Step();
    ASSERT_TRUE(r.tournamentInfo->ActiveSelf());
    EXPECT_LT(Get<UiAnimation>("Canvas/Main panel").Pose().alpha, 1e-3f);
    // After the final the cup and the button come at once; otherwise after the reveal.
    EXPECT_EQ(r.bonusButton->ActiveSelf(), c.reveal == nullptr);
    EXPECT_EQ(Events("trigger", {{"obj", "Canvas/Main panel"}, {"name", "Fade"}}).size(), 1u);
    // The longest reveal shows its last picture five delays after the bracket comes up; the extra
    // tenth of a second leaves room for the frames around it.
    RunFor(5.0 * r.revealDelay + 0.1);
    // With no reveal expected this just counts AssignTextures(0) and wants none.
    EXPECT_EQ(CountCalls(c.reveal ? c.reveal : "AssignTextures(0)"), c.reveal ? 1u : 0u);
    // The sum over both rounds makes sure that the other round's reveal did not run as well.
    EXPECT_EQ(CountCalls("AssignTextures(1)") + CountCalls("AssignTextures(0)"), c.reveal ? 1u : 0u);
    EXPECT_TRUE(r.bonusButton->ActiveSelf());
    // By the end the cup has taken the bracket's place, whichever way the test came here.
    EXPECT_FLOAT_EQ(r.tournamentGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(r.cupGroup->alpha, 1.0f);
}

// A win adds one to the match and to the tournament match; winning the final sets the latter back
// to 0 and counts the tournament, so (7, 2, 2) becomes (8, 0, 3). A loss takes back the matches
// won in this tournament: match 10 at tournament match 2 returns to 8, and the tournament stays.
INSTANTIATE_TEST_SUITE_P(
    Results, LadderUpdate,
    ::testing::Values(
        LadderCase{"FirstRoundWinWithMatchFive", true, true, 5, 0, 0, 6, 1, 0, true, "AssignTextures(0)"},
        LadderCase{"SemiFinalWin", true, true, 6, 1, 0, 7, 2, 0, false, "AssignTextures(1)"},
        LadderCase{"FinalWinWithTournamentTwo", true, true, 7, 2, 2, 8, 0, 3, false, nullptr},
        LadderCase{"SemiFinalLossWithMatchSix", true, false, 6, 1, 0, 5, 0, 0, false, nullptr},
        LadderCase{"FinalLossWithMatchTen", true, false, 10, 2, 4, 8, 0, 4, false, nullptr},
        LadderCase{"NoResultRecordCountsAsAWin", false, true, 0, 0, 0, 1, 1, 0, true, "AssignTextures(0)"}),
    CaseName{});

TEST_F(ResultScene, WithoutARecordTheScoreLabelKeepsItsSceneText) {
    Open();
    // A missing record counts as a win, yet there is no score to show, so the label must not be
    // written at all.
    EXPECT_TRUE(Result().won);
    EXPECT_TRUE(Events("text", {{"obj", "Canvas/Main panel/Score"}}).empty());
}

// The draw is random, so it is repeated 40 times with a different match number each time. No
// record is left, which counts as a win, and tournament match 0 makes each opening draw a new
// bracket.
TEST_F(ResultScene, EveryNewBracketLetsThePlayerMeetMatchThenTheNextTwo) {
    for (int run = 0; run < 40; ++run) {
        Ladder(5 + run, 0);
        Open();
        // The first three values are slot numbers, one from each of the pairs 2 and 3, 4 and 5, 6
        // and 7. The winner is a flag instead: 0 picks the top slot, 1 the bottom one.
        const int playerOpponent = Key(KEY_MIDDLE_LAYER_PLAYER_OPPONENT);
        const int top = Key(KEY_MIDDLE_LAYER_TOP_CHARACTER);
        const int bottom = Key(KEY_MIDDLE_LAYER_BOTTOM_CHARACTER);
        const int winner = Key(KEY_MIDDLE_LAYER_WINNER);
        ASSERT_TRUE(playerOpponent == 2 || playerOpponent == 3);
        ASSERT_TRUE(top == 4 || top == 5);
        ASSERT_TRUE(bottom == 6 || bottom == 7);
        ASSERT_TRUE(winner == 0 || winner == 1);
        // The match number before the win was counted. For the first run slot 1 holds outfit 5,
        // the player's next opponent 6 and the other finalist 7, so the bracket agrees with the
        // matches to come.
        const int m = 5 + run;
        const int finalist = winner == 0 ? top : bottom;
        EXPECT_EQ(Slot(1), m);
        EXPECT_EQ(Slot(playerOpponent), m + 1);
        EXPECT_EQ(Slot(finalist), m + 2);
        // The four slots left over lose before they could meet the player, so they take any filler
        // outfit from 0 up to but not including FILLER_OUTFITS.
        for (int slot = 2; slot <= 7; ++slot) {
            if (slot == playerOpponent || slot == finalist) continue;
            EXPECT_GE(Slot(slot), 0);
            EXPECT_LT(Slot(slot), DanceScene::FILLER_OUTFITS);
        }
    }
}

TEST_F(ResultScene, BracketFiguresWearTheStoredOutfitsAndStandStill) {
    // A semi-final win draws no new bracket, so the outfits stored on the next line are kept.
    Ladder(6, 1);
    // Each slot gets a different number, 10 to 70, so a figure standing in the wrong slot would
    // show.
    for (int slot = 1; slot <= 7; ++slot) Write(*store, OpponentSlotKey(slot), 10 * slot);
    Record(true, "3 - 0");
    Open();
    ASSERT_NE(FigureAt(0), nullptr);
    EXPECT_NE(FigureAt(0)->GetComponent("Player"), nullptr) << "slot 0 is the player's own figure";
    for (int slot = 1; slot <= 7; ++slot) {
        Object* figure = FigureAt(slot);
        ASSERT_NE(figure, nullptr) << "slot " << slot;
        const auto& worn = figure->GetComponent<ModifyOutfit>()->outfit;
        const auto expected = LoadOutfit(engine->GetResources(), OpponentOutfitName(10 * slot));
        // Both outfits must have loaded, or comparing their shirts would mean nothing.
        ASSERT_TRUE(worn && expected);
        EXPECT_EQ(worn->shirt.path, expected->shirt.path) << "slot " << slot;
        // The match behaviour is switched off and the idle controller set, so the figure only
        // stands for its picture.
        EXPECT_FALSE(figure->GetComponent("Opponent")->Enabled());
        EXPECT_EQ(figure->GetComponent<Animator>()->controller, Result().idle);
    }
}

// [SECTION] The reveal

struct RevealCase {
    const char* name;
    int tournamentMatch;  // before the win
    double shownAt[6];    // in reveal delays after moving on; -1: never
};

class Reveal : public ResultScene, public ::testing::WithParamInterface<RevealCase> {};

// Notes the first frame in which each of the six pictures shows something and compares that time,
// measured in reveal delays, with the table.
TEST_P(Reveal, ShowsTheBracketPicturesOneByOne) {
    const RevealCase& c = GetParam();
    Ladder(5, c.tournamentMatch);
    // These choices count for the semi-final case. In the first-round case the scene draws a fresh
    // bracket on opening and overwrites them.
    Write(*store, KEY_MIDDLE_LAYER_PLAYER_OPPONENT, 3);
    Write(*store, KEY_MIDDLE_LAYER_TOP_CHARACTER, 5);
    Write(*store, KEY_MIDDLE_LAYER_BOTTOM_CHARACTER, 6);
    Write(*store, KEY_MIDDLE_LAYER_WINNER, 1);
    Record(true, "3 - 2");
    Open();
    if (c.tournamentMatch == 0) {
        // A fresh bracket was drawn: read back what the reveal will use.
        ASSERT_EQ(CountCalls("SetCharacterData"), 1u);
    }
    // The expected figure for each picture: the first four are the semi-finalists, the last two
    // the finalists, where the player stands again beside the winner of the other semi-final. With
    // the stored values above this is 0, 3, 5, 6, 0, 6. It has to be read after Open because of
    // the fresh draw.
    const int picture[6] = {0,
                            Key(KEY_MIDDLE_LAYER_PLAYER_OPPONENT),
                            Key(KEY_MIDDLE_LAYER_TOP_CHARACTER),
                            Key(KEY_MIDDLE_LAYER_BOTTOM_CHARACTER),
                            0,
                            Key(KEY_MIDDLE_LAYER_WINNER) != 0 ? Key(KEY_MIDDLE_LAYER_BOTTOM_CHARACTER)
                                                              : Key(KEY_MIDDLE_LAYER_TOP_CHARACTER)};
    for (std::size_t i = 0; i < 6; ++i) ASSERT_EQ(Shown(i), -1) << "nothing before moving on";
    // The press is enough to move on; the finger stays down through the reveal and must not
    // disturb it.
    Pointer(PointerEvent::Kind::Down, CENTRE);
    Step();
    // The reveal begins as the bracket comes up, once the result's title has faded.
    for (int frame = 0; frame < 60 && !Result().tournamentInfo->ActiveSelf(); ++frame) Step();
    const double d = Result().revealDelay;
    // The bracket came up during the Step just done, so time is counted from the start of that
    // frame.
    const double t0 = Now() - STEP_SECONDS;
    // -1 means not seen yet, the same mark the table uses for never.
    std::vector<double> firstSeen(6, -1.0);
    // Runs one delay past the latest time in the table, so that a picture which should stay empty
    // has time to show up wrongly.
    for (int frame = 0; frame < static_cast<int>(6.0 * d / STEP_SECONDS); ++frame) {
        // Looks before stepping, so pictures that appear together with the bracket are seen at
        // time 0. Each is checked once, when it first shows.
        for (std::size_t i = 0; i < 6; ++i)
            if (firstSeen[i] < 0.0 && Shown(i) >= 0) {
                firstSeen[i] = (Now() - t0) / d;
                EXPECT_EQ(Shown(i), picture[i]) << "slot " << i;
            }
        Step();
    }
    // Times may be off by four frames, converted into reveal delays to match the units of the
    // table.
    for (std::size_t i = 0; i < 6; ++i) {
        if (c.shownAt[i] < 0.0)
            EXPECT_LT(firstSeen[i], 0.0) << "slot " << i;
        else
            EXPECT_NEAR(firstSeen[i], c.shownAt[i], 4.0 * STEP_SECONDS / d) << "slot " << i;
    }
}

// After the first round the four semi-finalists come one delay apart, starting at 2, and the final
// stays empty. After the semi-final those four are there at once and the finalists follow at 1 and
// 2.
INSTANTIATE_TEST_SUITE_P(Rounds, Reveal,
                         ::testing::Values(RevealCase{"AfterTheFirstRound", 0, {2, 3, 4, 5, -1, -1}},
                                           RevealCase{"AfterTheSemiFinal", 1, {0, 0, 0, 0, 1, 2}}),
                         CaseName{});

// The win raises the tournament match from 1 to 2, so the marker has to go from target 1 to target
// 2.
TEST_F(ResultScene, PlayersMarkerGoesFromItsRoundTowardTheNext) {
    Ladder(6, 1);
    Record(true, "3 - 0");
    Open();
    DanceScene& r = Result();
    auto place = [](const Ref<Object>& o) { return o->GetComponent<RectTransform>()->anchoredPosition; };
    Tap();
    for (int frame = 0; frame < 60 && !r.tournamentInfo->ActiveSelf(); ++frame) Step();
    // It starts at the semi-final, as the bracket comes up, and has glided for a frame since.
    EXPECT_LE(glm::distance(place(r.playerIndicator), place(r.targets[1])),
              r.indicatorSpeed * STEP_SECONDS + 1e-3f);
    // The goal is already set while the marker is still near its start, so it glides there rather
    // than jumping.
    EXPECT_EQ(glm::vec2(r.indicatorTarget), place(r.targets[2]));
    RunFor(3.0);
    // Compared without a tolerance: the marker must stop exactly on its target and not swing
    // around it.
    EXPECT_EQ(place(r.playerIndicator), place(r.targets[2])) << "and reaches the final";
}

// [SECTION] Presentation

struct LookCase {
    const char* name;
    bool won;
    const char* title;
    const char* clip;
};

class Outcome : public ResultScene, public ::testing::WithParamInterface<LookCase> {};

// Runs the same checks for a win and a loss, with the roles of the two dancers swapped.
TEST_P(Outcome, SetsColoursTitleSoundDancersAndMaterials) {
    const LookCase& c = GetParam();
    // Match 4 also picks the opponent's outfit, which is compared at the end.
    Ladder(4, 1);
    Record(c.won, "2 - 3");
    Open();
    DanceScene& r = Result();
    const glm::vec4 fog = c.won ? r.winFog : r.loseFog;
    EXPECT_EQ(engine->GetScene().FindComponent<Environment>()->fogColor, fog);
    // The camera clears to the fog's colour, so distant things fade into the background without a
    // visible edge.
    EXPECT_EQ(MainCamera(engine->GetScene())->background, fog);
    EXPECT_EQ(r.title->text, c.title);
    EXPECT_EQ(r.score->text, "2 - 3");
    EXPECT_EQ(r.titleAnim->GetBool("Won"), c.won);
    EXPECT_EQ(Events("audio", {{"clip", c.clip}}).size(), 1u);
    for (auto& renderer : r.renderers)
        EXPECT_EQ(renderer->material.path, (c.won ? r.winMat : r.loseMat).path);
    // The winner dances one of seven dances; the other figure keeps the dance controller's default.
    Animator& dancing = c.won ? *r.player : *r.opponent;
    Animator& watching = c.won ? *r.opponent : *r.player;
    EXPECT_GE(dancing.GetInteger("Type"), 1);
    EXPECT_LE(dancing.GetInteger("Type"), 7);
    EXPECT_EQ(watching.GetInteger("Type"), 0);
    // Both figures dance, but their match behaviours must be off. Each name is looked up on both,
    // as a figure may lack one of them.
    for (Animator* a : {&dancing, &watching}) {
        EXPECT_EQ(a->controller, "dance");
        for (const char* behaviour : {"Player", "Opponent"})
            if (Component* b = a->GetObject().GetComponent(behaviour)) {
                EXPECT_FALSE(b->Enabled());
            }
    }
    // The opponent dancer wears the outfit of the match just played: "Match" before the ladder counted it.
    const auto worn = r.opponent->GetObject().GetComponent<ModifyOutfit>()->outfit;
    const auto played = LoadOutfit(engine->GetResources(), OpponentOutfitName(4));
    ASSERT_TRUE(worn && played);
    EXPECT_EQ(worn->shirt.path, played->shirt.path);
}

INSTANTIATE_TEST_SUITE_P(Results, Outcome,
                         ::testing::Values(LookCase{"Won", true, "Winner", "victory"},
                                           LookCase{"Lost", false, "Keep trying!", "defeat"}),
                         CaseName{});

TEST_F(ResultScene, TournamentTitleTakesItsEntryColourAndShadow) {
    // Winning the final saves tournament 8, but the title still has to be that of number 7, the
    // one just won.
    Ladder(7, 2, 7);
    Record(true, "3 - 2");
    Open();
    DanceScene& r = Result();
    // The tournament number goes round the list of names, so it may grow past the end of it.
    const TournamentTitle& entry = r.tournamentNames[7 % r.tournamentNames.size()];
    EXPECT_EQ(r.tournamentTitle->text, entry.name);
    EXPECT_EQ(r.tournamentTitle->color, entry.textColor);
    // The shadow takes the text's colour at half opacity, whatever alpha the entry has.
    EXPECT_EQ(r.tournamentTitle->GetObject().GetComponent<Shadow>()->effectColor,
              glm::vec4(glm::vec3(entry.textColor), 0.5f));
    // The saved number starts at 0 and the label counts from 1, so 7 is shown as 8.
    EXPECT_EQ(r.tournamentSmallLabel->text, "Tournament #8");
}

struct CupCase {
    const char* name;
    int tournament, tournamentMatch;
    const char* cup;
};

class CupShown : public ResultScene, public ::testing::WithParamInterface<CupCase> {};

// In JustWonTheThird the saved tournament becomes 3 on opening, yet the cup must still be that of
// 2. The wait gives the reveal time to end, and the loop also makes sure that the other cups are
// off.
TEST_P(CupShown, IsTheCurrentTournamentsAsReadWhenTheSceneWakes) {
    const CupCase& c = GetParam();
    Ladder(3, c.tournamentMatch, c.tournament);
    Record(true, "3 - 0");
    Open();
    Tap();
    RunFor(3.0);
    for (const char* cup : {"Gold", "Silver", "Ruby"})
        EXPECT_EQ(Find(std::string("Canvas/Tournament/Cups/") + cup).ActiveSelf(), std::string(cup) == c.cup)
            << cup;
}

// The expected cups go round in the order Gold, Silver, Ruby: tournament 4 gives 4 % 3 = 1,
// Silver. If the number were read after the win, the last case would give 3 % 3 = 0, Gold.
INSTANTIATE_TEST_SUITE_P(Tournaments, CupShown,
                         ::testing::Values(CupCase{"First", 0, 0, "Gold"}, CupCase{"Fifth", 4, 1, "Silver"},
                                           CupCase{"JustWonTheThird", 2, 2, "Ruby"}),
                         CaseName{});

// [SECTION] Moving on and leaving

struct HeldCase {
    const char* name;
    bool won;
};

class HeldFinger : public ResultScene, public ::testing::WithParamInterface<HeldCase> {};

// A finger held since before the scene opened is no new touch, so it must not skip the result; the
// scene moves on when its bar is full.
TEST_P(HeldFinger, ThroughTheWholeBarMovesOnOnce) {
    Ladder(2, 1);
    Record(GetParam().won, "3 - 1");
    // The finger went down in the match and stays down.
    Pointer(PointerEvent::Kind::Down, CENTRE);
    // Lets the press be taken in by the old scene before the new one opens.
    Step();
    Open();
    const double t0 = Now();
    const double duration = Result().duration;
    // Goes one second past the full bar, so a second Continue, from the finger or the bar, would
    // be counted.
    RunFor(duration + 1.0);
    EXPECT_EQ(CountCalls("Continue"), 1u);
    EXPECT_NEAR(*FirstTime("call", {{"op", "Continue"}}), t0 + duration, 2 * FRAME_SLACK)
        << "when the bar is full";
    if (!GetParam().won) {
        // A loss loads the match scene directly, so moving on twice would show as a second load.
        EXPECT_EQ(Loads("Match"), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, HeldFinger,
                         ::testing::Values(HeldCase{"Won", true}, HeldCase{"Lost", false}), CaseName{});

// A loss is used because it loads the next scene with no transition, so the time of the load is
// the time the bar was full.
TEST_F(ResultScene, AFullBarMovesOnWithoutATouch) {
    Record(false, "0 - 3");
    Open();
    const double t0 = Now();
    const double duration = Result().duration;
    RunFor(duration + 0.1);
    const auto loaded = FirstTime("scene", {{"name", "Match"}});
    ASSERT_TRUE(loaded);
    EXPECT_NEAR(*loaded, t0 + duration, 2 * FRAME_SLACK);
}

class BonusButton : public ResultScene {
  protected:
    void SetUp() override {
        // No ladder is set, so this win is followed by a reveal; the three seconds below let it
        // finish and bring up the button.
        Record(true, "3 - 0");
        Open();
        Tap();
        RunFor(3.0);
        // A failure here skips the test body, which could not press a hidden button.
        ASSERT_TRUE(Result().bonusButton->ActiveSelf());
    }
    void Press() {
        // The button's place is taken from a fresh layout, so the press still hits it if the scene
        // file moves it.
        const UiLayout layout = UiLayout::Compute(engine->GetScene(), DESIGN_SIZE);
        const glm::vec2 at = layout.Find(*Result().bonusButton)->rect.Center();
        Pointer(PointerEvent::Kind::Down, at);
        Step();
        Pointer(PointerEvent::Kind::Up, at);
        Step();
    }
};

TEST_F(BonusButton, PlaysTheTransitionAndOpensTheBonusRound) {
    const double t0 = Now();
    Press();
    const auto transition = FirstTime("trigger", {{"obj", "Canvas/Transition"}, {"name", "transition"}});
    ASSERT_TRUE(transition);
    RunFor(0.5);
    const auto loaded = FirstTime("scene", {{"name", "Bonus"}});
    ASSERT_TRUE(loaded);
    // The scene changes a quarter of a second after the trigger, which gives the transition time
    // to cover the screen.
    EXPECT_NEAR(*loaded - *transition, 0.25, FRAME_SLACK);
    // The press itself takes two frames, so the trigger has to follow at once, without waiting for
    // anything else.
    EXPECT_LT(*transition - t0, 3 * STEP_SECONDS);
}

TEST_F(BonusButton, ActsOnceWhileTheTransitionRuns) {
    Press();
    // The second press and the closed ad both come while the transition of the first press still
    // runs, and neither may start another.
    Press();
    engine->GetScene().FindComponent<DanceScene>()->OnAdClose();
    RunFor(0.5);
    EXPECT_EQ(CountCalls("LoadBonus"), 1u);
    EXPECT_EQ(Events("trigger", {{"name", "transition"}}).size(), 1u);
    EXPECT_EQ(Loads("Bonus"), 1u);
}

// Closing the ad is what opens the bonus round, so a player who closes it early is not stuck. A
// repeated close must not load the scene twice.
TEST_F(BonusButton, AClosedAdLeadsToTheBonusRoundWhetherRewardedOrNot) {
    Result().OnAdShow();
    Result().OnAdReward();
    Step();
    EXPECT_TRUE(Events("trigger", {{"name", "transition"}}).empty()) << "show and reward do nothing";
    Result().OnAdClose();
    Result().OnAdClose();
    RunFor(0.5);
    EXPECT_EQ(Loads("Bonus"), 1u);
}

// [SECTION] Bad data: each logs one warning and the scene goes on to its bonus button

class BadResultScene : public MatchFixture {
  public:
    using Edit = std::function<void(nlohmann::json& scene, const std::filesystem::path& assets)>;
    // Works on a copy of the assets in a temporary folder, so the real scene is not changed. The
    // edited file must be written before the restart, which brings the game up on that copy.
    void Prepare(const Edit& edit) {
        assets.CopyFrom(KOLIBRI_ASSETS_DIR);
        const auto file = assets / "scenes" / "Dance scene.json";
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
        edit(scene, assets.Path());
        std::ofstream(file) << scene.dump(1);
        Restart(GameOnScratch());
    }
    // Returns a reference into the parsed scene, so assigning to it changes what Prepare writes
    // back. It throws if the object or the type is not there, so a renamed object fails the test
    // instead of leaving the scene unedited.
    static nlohmann::json& ComponentOf(nlohmann::json& scene, const std::string& object,
                                       const std::string& type) {
        for (auto& o : scene["objects"])
            if (o["name"] == object)
                for (auto& c : o["components"])
                    if (c["type"] == type) return c;
        throw std::runtime_error("no " + type + " on " + object);
    }
};

struct BadCase {
    const char* name;
    BadResultScene::Edit edit;
    const char* warning;  // the start of the one warning
};

class BrokenResultData : public BadResultScene, public ::testing::WithParamInterface<BadCase> {};

// There is no result record, which counts as a win in the first round, so the scene has to build a
// bracket and show a cup from the broken data.
TEST_P(BrokenResultData, LogsOneWarningAndTheSceneGoesOn) {
    Prepare(GetParam().edit);
    Write(*store, KEY_MATCH, 3);
    Load("Dance scene");
    // Pressing skips the wait for the bar, and the four seconds below cover the fade and the
    // reveal.
    Pointer(PointerEvent::Kind::Down, {270.0f, 480.0f});
    RunFor(4.0);
    std::vector<std::string> warnings;
    // Other log entries are passed over; only texts that begin with the expected warning count.
    for (const auto& e : Events("log"))
        if (e["text"].get<std::string>().starts_with(GetParam().warning)) warnings.push_back(e["text"]);
    // Exactly one: the fault must be told, but not again for each figure or frame.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Find("Canvas/Bonus").ActiveSelf()) << "the scene went on to its bonus button";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BrokenResultData,
                         ::testing::Values(BadCase{"NoCups",
                                                   [](nlohmann::json& s, const std::filesystem::path&) {
                                                       // An empty list, so there is no cup to choose from.
                                                       BadResultScene::ComponentOf(s, "Cup", "Cup")["cups"] =
                                                           nlohmann::json::array();
                                                   },
                                                   "Cup: no cups"},
                                           BadCase{"SixPlacesAndFivePictures",
                                                   [](nlohmann::json& s, const std::filesystem::path&) {
                                                       // A full bracket uses slots 0 to 7. Here both lists
                                                       // are too short and of different lengths, so neither
                                                       // may be trusted for the size of the other.
                                                       auto& r = BadResultScene::ComponentOf(s, "Result",
                                                                                             "DanceScene");
                                                       // Cuts a list to its first n entries. n must not be
                                                       // more than its length, as reading past the end of a
                                                       // JSON array this way would add nulls.
                                                       auto keep = [](nlohmann::json& list, std::size_t n) {
                                                           nlohmann::json kept = nlohmann::json::array();
                                                           for (std::size_t i = 0; i < n; ++i)
                                                               kept.push_back(list[i]);
                                                           list = kept;
                                                       };
                                                       keep(r["characters"], 6);
                                                       keep(r["characterTextures"], 5);
                                                   },
                                                   "Dance scene: the bracket needs"},
                                           BadCase{"NoOutfits",
                                                   [](nlohmann::json&, const std::filesystem::path& assets) {
                                                       // Removes the folder from the temporary copy, so no
                                                       // figure finds its outfit; the warning is still
                                                       // expected once for them together.
                                                       std::filesystem::remove_all(assets / "resources" /
                                                                                   "Outfits");
                                                   },
                                                   "Dance scene: no outfit for bracket figures"}),
                         CaseName{});

}  // namespace
}  // namespace kolibri::test
