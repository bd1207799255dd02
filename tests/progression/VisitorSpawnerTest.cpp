// The crowd: which seats fill and how each spectator is dressed, replayed draw by draw from the seed; the
// density per tournament round over many seats; cheering and disbelief; a stand without its template; and
// the real match scene's stands in the final.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/EngineDefaults.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SavedKeys.h"
#include "progression/Visitor.h"
#include "progression/VisitorSpawner.h"
#include "support/Near.h"

namespace kolibri::test {

namespace {
// Stands are built in code, filled by the first engine step, and compared with the same random
// draws made by hand. A test writes the match number to the store before the stand or match scene
// is made, changes the spawner's fields before the first step, and only then steps. `Replay` has
// to be called just before the code that consumes the draws, because filling and reacting both
// take theirs from that sequence. Trace marks then limit the reaction checks to what happened
// after the mark.
constexpr const char* VISITOR = "Character prefabs/Visitor";
constexpr float SEAT_TOLERANCE = 1e-5f;
}  // namespace

// A stand built in code on the real assets: rows of places, material lists of distinct materials.
class Stand : public MatchFixture {
  protected:
    // Row r stands at firstRow + r * (0, 0.8, -1.2), so row 2 of the default stand is at (10, 2.6,
    // -7.4). visitorChance is not set here: the spawner has it from the stored match number by the
    // time this returns. Seats fill only on the next step, so a test may still change any field
    // after the call.
    VisitorSpawner& Build(int rowCount, int seats, glm::vec3 firstRow = {10.0f, 1.0f, -5.0f}) {
        Object& stands = Make("Stands");
        for (int r = 0; r < rowCount; ++r) {
            Object& row =
                Make("Row " + std::to_string(r), firstRow + glm::vec3(0.0f, 0.8f, -1.2f) * float(r), &stands);
            rowObjects.push_back(&row);
        }
        VisitorSpawner& s = stands.AddComponent<VisitorSpawner>();
        s.visitor = {VISITOR};
        // The order matters: a row's index decides whether it is one seat short, and the replay
        // walks the rows in the same order.
        for (Object* row : rowObjects) s.rows.emplace_back(row);
        s.numRow = seats;
        s.space = 0.5f;
        s.randomPos = 0.1f;
        s.rotation = {0.0f, 20.0f, 0.0f};
        s.kidSize = 0.6f;
        s.kidOffset = 0.2f;
        s.pants = Materials("Trousers", 6);
        s.shirts = Materials("Shirt", 12);
        s.skinTones = Materials("Skin", 8);
        s.shoes = Materials("Shoes", 4);
        s.hats = Materials("Hat", 6);
        spawner = &s;
        return s;
    }
    // Names count from 1, so ("Shoes", 4) loads "Materials/Crowd/Shoes 1" to
    // "Materials/Crowd/Shoes 4", while the draws index the list from 0.
    std::vector<MaterialRef> Materials(const std::string& kind, int count) {
        std::vector<MaterialRef> out;
        for (int i = 1; i <= count; ++i) {
            const std::string path = "Materials/Crowd/" + kind + " " + std::to_string(i);
            out.push_back({path, engine->GetResources().LoadMaterial(path)});
        }
        return out;
    }
    // Keeps the scene's own order, which the seat by seat comparison relies on being the order of
    // creation.
    std::vector<Object*> Spectators() const {
        std::vector<Object*> out;
        for (const auto& o : engine->GetScene().Objects())
            if (!o->IsDestroyed() && o->GetComponent<Visitor>()) out.push_back(o.get());
        return out;
    }

    // Build appends here and never clears, so a second call in one test would hand the first
    // stand's rows to the new spawner too.
    std::vector<Object*> rowObjects;
    VisitorSpawner* spawner = nullptr;
};

// Who sits where and in what, as the draws of the seed say, in their order.
struct Expected {
    int row, seat;
    bool kid;
    float x;
    int type;
    float bodySpeed, eyesSpeed;
    // Positions in the spawner's material lists, not the numbers in the material names.
    int pants, shirt, skin, shoes, hat;
    bool hatShown;
};

// Takes the generator by value, so replaying leaves the caller's untouched. An empty seat costs
// one draw and a taken one twelve, so one draw added, dropped or moved in the spawner shifts every
// spectator after it. Any change to the spawner's order has to be made here as well.
std::vector<Expected> ReplayFill(Random random, const VisitorSpawner& s) {
    std::vector<Expected> out;
    for (std::size_t r = 0; r < s.rows.size(); ++r) {
        const glm::vec3 start = s.rows[r]->GetTransform().Position();
        // Odd rows are one seat short: with 6 seats, rows 0 to 2 hold 6, 5 and 6. The cast keeps
        // the subtraction signed, so a row of 0 seats gives -1 and is skipped instead of wrapping
        // to a huge count.
        for (int j = 0; j < s.numRow - static_cast<int>(r % 2); ++j) {
            // The upper bound is left out of integer ranges, so a chance of 4 draws 0 to 3 and
            // leaves one seat in four empty.
            if (random.Range(0, s.visitorChance) == 0) continue;
            Expected e{};
            e.row = static_cast<int>(r);
            e.seat = j;
            e.kid = random.Range(0, 2) == 0;
            // Seat 2 of a row starting at x = 10 with 0.5 spacing lands at 9.0, give or take
            // randomPos.
            e.x = start.x - s.space * static_cast<float>(j) + random.Range(-s.randomPos, s.randomPos);
            e.type = random.Range(0, 5);
            e.bodySpeed = random.Range(0.75f, 1.2f);
            e.eyesSpeed = random.Range(0.85f, 1.15f);
            e.pants = random.Range(0, static_cast<int>(s.pants.size()));
            e.shirt = random.Range(0, static_cast<int>(s.shirts.size()));
            e.skin = random.Range(0, static_cast<int>(s.skinTones.size()));
            e.shoes = random.Range(0, static_cast<int>(s.shoes.size()));
            e.hat = random.Range(0, static_cast<int>(s.hats.size()));
            // The hat's material is drawn above even when the hat stays hidden, which keeps the
            // number of draws per spectator constant.
            e.hatShown = random.Range(0, 3) == 0;
            out.push_back(e);
        }
    }
    return out;
}

TEST_F(Stand, FillsEverySeatAsTheSeedsDrawsSayInTheirOrder) {
    Write(*store, KEY_TOURNAMENT_MATCH_NUMBER, 1);
    VisitorSpawner& s = Build(3, 6);
    ASSERT_EQ(s.visitorChance, 4);
    // Must come before the step, which uses up these same draws.
    const std::vector<Expected> expected = ReplayFill(Replay(), s);
    Step();
    const std::vector<Object*> spectators = Spectators();
    // Fatal on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(spectators.size(), expected.size());
    ASSERT_EQ(s.anims.size(), expected.size());
    const glm::quat facing = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const Object& o = *spectators[i];
        const Visitor& v = *o.GetComponent<Visitor>();
        const glm::vec3 row = rowObjects[static_cast<std::size_t>(e.row)]->GetTransform().Position();
        SCOPED_TRACE("row " + std::to_string(e.row) + " seat " + std::to_string(e.seat));
        EXPECT_TRUE(Near(o.GetTransform().Position(), {e.x, row.y + (e.kid ? s.kidOffset : 0.0f), row.z},
                         SEAT_TOLERANCE));
        // Compares the four components directly, so the sign has to match too: q and -q are the
        // same turn but lie 2 apart here.
        EXPECT_LT(glm::distance(glm::vec4(o.GetTransform().Rotation().x, o.GetTransform().Rotation().y,
                                          o.GetTransform().Rotation().z, o.GetTransform().Rotation().w),
                                glm::vec4(facing.x, facing.y, facing.z, facing.w)),
                  SEAT_TOLERANCE);
        EXPECT_TRUE(Near(o.GetTransform().LocalScale(), glm::vec3(e.kid ? s.kidSize : 1.0f), SEAT_TOLERANCE));
        EXPECT_EQ(v.anim->GetInteger("Type"), e.type);
        EXPECT_FLOAT_EQ(v.anim->speed, e.bodySpeed);
        EXPECT_FLOAT_EQ(v.eyes->speed, e.eyesSpeed);
        // Reactions draw one type per controller in list order, so this order is part of what a
        // seed reproduces.
        EXPECT_EQ(s.anims[i].Get(), v.anim.Get()) << "controllers kept in creation order";
        // The figure's slots are, in order, trousers, shirt, skin and shoes. The materials in a
        // list are distinct, so equal pointers prove the right index was used.
        const auto& slots = v.rend->materials;
        ASSERT_EQ(slots.size(), 4u);
        EXPECT_EQ(slots[0].material, s.pants[static_cast<std::size_t>(e.pants)].material);
        EXPECT_EQ(slots[1].material, s.shirts[static_cast<std::size_t>(e.shirt)].material);
        EXPECT_EQ(slots[2].material, s.skinTones[static_cast<std::size_t>(e.skin)].material);
        EXPECT_EQ(slots[3].material, s.shoes[static_cast<std::size_t>(e.shoes)].material);
        EXPECT_EQ(v.hat->GetComponent<MeshRenderer>()->material.material,
                  s.hats[static_cast<std::size_t>(e.hat)].material);
        EXPECT_EQ(v.hat->ActiveSelf(), e.hatShown);
    }
}

TEST_F(Stand, SeatsRunTowardNegativeXAtTheirSpacingAndOddRowsHaveOneFewer) {
    VisitorSpawner& s = Build(4, 3);
    // Without the random shift the positions are 10, 9.5 and 9, which floats hold exactly, so the
    // lists below can be compared with plain equality.
    s.randomPos = 0.0f;
    s.visitorChance = INT_MAX;  // every seat taken, to see them all
    Step();
    std::vector<std::vector<float>> xs(4);
    for (const Object* o : Spectators()) {
        const glm::vec3 p = o->GetTransform().Position();
        // Recovers the row from its depth: z = -7.4 gives (-7.4 + 5) / -1.2 = 2. Rounding absorbs
        // the float error.
        const int row = static_cast<int>(std::lround((p.z - -5.0f) / -1.2f));
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 4);
        xs[static_cast<std::size_t>(row)].push_back(p.x);
    }
    EXPECT_EQ(xs[0], (std::vector<float>{10.0f, 9.5f, 9.0f}));
    EXPECT_EQ(xs[1], (std::vector<float>{10.0f, 9.5f}));
    EXPECT_EQ(xs[2], (std::vector<float>{10.0f, 9.5f, 9.0f}));
    EXPECT_EQ(xs[3], (std::vector<float>{10.0f, 9.5f}));
}

// Rows 0, 2 and 4 get their one seat; rows 1 and 3 get 1 - 1 = 0, which must not be treated as an
// error.
TEST_F(Stand, OneSeatARowLeavesTheOddRowsEmpty) {
    VisitorSpawner& s = Build(5, 1);
    s.visitorChance = INT_MAX;
    Step();
    EXPECT_EQ(Spectators().size(), 3u);
}

struct DensityCase {
    const char* name;
    // Zero means the key is not written at all, which covers a store with no tournament progress.
    int matchNumber;
    int chance;
    // One over the chance, because a seat stays empty on a single value of the draw.
    double emptyShare;
};

class StandDensity : public Stand, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(StandDensity, TheFurtherIntoTheTournamentTheFewerEmptySeats) {
    const DensityCase& c = GetParam();
    constexpr int ROWS = 30;
    constexpr int SEATS = 40;
    if (c.matchNumber > 0) Write(*store, KEY_TOURNAMENT_MATCH_NUMBER, c.matchNumber);
    VisitorSpawner& s = Build(ROWS, SEATS);
    EXPECT_EQ(s.visitorChance, c.chance);
    Step();
    // 15 * 40 + 15 * 39 = 1185 seats. ROWS has to be even for the two halves to add up.
    const double seats = ROWS / 2 * SEATS + ROWS / 2 * (SEATS - 1);
    const std::vector<Object*> spectators = Spectators();
    const double empty = 1.0 - static_cast<double>(spectators.size()) / seats;
    // About 1200 seats: four standard deviations of the empty share are under 0.06.
    EXPECT_NEAR(empty, c.emptyShare, 0.06) << spectators.size() << " of " << seats;
    // The sample is smaller here: around 590 spectators in the first round, for which 0.06 is
    // roughly three standard deviations.
    double kids = 0;
    for (const Object* o : spectators) kids += o->GetTransform().LocalScale().x < 1.0f ? 1 : 0;
    EXPECT_NEAR(kids / static_cast<double>(spectators.size()), 0.5, 0.06) << "about half are children";
}

INSTANTIATE_TEST_SUITE_P(Rounds, StandDensity,
                         ::testing::Values(DensityCase{"FirstRound", 0, 2, 1.0 / 2.0},
                                           DensityCase{"SemiFinal", 1, 4, 1.0 / 4.0},
                                           DensityCase{"Final", 2, 6, 1.0 / 6.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stand, CheeringAndDisbeliefSetEachSpectatorsTypeThenFireItsTrigger) {
    VisitorSpawner& s = Build(2, 8);
    Step();
    ASSERT_GT(s.anims.size(), 3u);
    struct Reaction {
        // A member pointer lets both reactions go through the same checks.
        void (VisitorSpawner::*call)();
        const char* parameter;
        const char* trigger;
    };
    for (const Reaction r : {Reaction{&VisitorSpawner::Cheer, "CheeringType", "Cheer"},
                             Reaction{&VisitorSpawner::Disbelief, "SadType", "Sad"}}) {
        // Taken afresh for each reaction, as the one before has moved the sequence on.
        Random replay = Replay();
        std::vector<float> types;
        // Range gives 0, 1 or 2, so the type parameter is 0, 0.5 or 1.
        for (std::size_t i = 0; i < s.anims.size(); ++i)
            types.push_back(static_cast<float>(replay.Range(0, 3)) * 0.5f);
        const std::size_t mark = Mark();
        (s.*r.call)();
        const TraceLog after = Traced(mark);
        const auto triggers = after.Of("trigger", {{"name", r.trigger}});
        ASSERT_EQ(triggers.size(), s.anims.size()) << r.trigger;
        for (std::size_t i = 0; i < s.anims.size(); ++i) {
            EXPECT_FLOAT_EQ(s.anims[i]->GetFloat(r.parameter), types[i]) << r.parameter << " of " << i;
            // Triggers must fire in the order of the list, one per controller.
            EXPECT_EQ(triggers[i]["obj"], s.anims[i]->GetObject().Path());
        }
        EXPECT_TRUE(after.Of("create").empty()) << "nothing is created while reacting";
        Step(200);  // the reaction plays out and the idle returns
    }
}

TEST_F(Stand, AnEmptyCrowdReactsWithNothing) {
    VisitorSpawner& s = Build(0, 10);
    Step();
    const std::size_t mark = Mark();
    s.Cheer();
    s.Disbelief();
    EXPECT_TRUE(Traced(mark).Of("trigger").empty());
}

TEST_F(Stand, ANameWithNoTemplateLogsOneWarningAndLeavesTheStandEmpty) {
    VisitorSpawner& s = Build(3, 10);
    s.visitor = {"Character prefabs/Nobody"};
    // Several steps, so that a warning repeated every frame would show up as extra lines.
    Step(5);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{VisitorSpawner::MISSING_VISITOR_WARNING});
    EXPECT_TRUE(Spectators().empty());
    s.Cheer();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Stand, ARowCountBeyondWhatTheSceneCanSeatIsCutDownWithOneLine) {
    Build(2, 100'000'000);
    Step();
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("The stands seat at most "), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(", not 100000000"), std::string::npos) << log[0];
    // An oversized count is cut down, not refused: some spectators still have to appear.
    EXPECT_FALSE(Spectators().empty());
    // Every object in the scene is counted, not just spectators, so 100 more are allowed on top of
    // the crowd's share.
    EXPECT_LE(engine->GetScene().Objects().size(),
              MAX_SCENE_OBJECTS / VisitorSpawner::CROWD_SHARE_OF_SCENE + 100)
        << "the match keeps most of the scene";
}

TEST_F(Stand, TheMatchGoesOnWithoutItsCrowdTemplate) {
    engine->Scenes().LoadNow("Match");
    // Loading the scene does not fill the stands yet, so the name can still be swapped before the
    // first step.
    The<VisitorSpawner>().visitor = {"Character prefabs/Nobody"};
    Step();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{VisitorSpawner::MISSING_VISITOR_WARNING});
    Manager().LosePoint();
    RunFor(4.0);
    // The lost point still reaches the spawner, which has no controllers to set.
    EXPECT_EQ(CountCalls("Disbelief"), 1u);
    // The ad layer's line, as in every match started on its own; nothing more from the stands.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"No backend client; no ads this run"});
}

TEST_F(Stand, TheFinalFillsTheMatchStandsWithMoreThanThreeHundredWhoCheerAWonPoint) {
    // Has to precede the load, because the spawner takes its chance from this number.
    Write(*store, KEY_TOURNAMENT_MATCH_NUMBER, 2);
    Load("Match");
    const VisitorSpawner& s = The<VisitorSpawner>();
    EXPECT_GE(s.anims.size(), 300u);
    EXPECT_TRUE(LogTexts().empty());
    const std::size_t mark = Mark();
    Manager().WinPoint();
    RunFor(2.0);
    // Equality checks both ways: no spectator is left out and none is triggered twice by one
    // point.
    EXPECT_EQ(Traced(mark).Of("trigger", {{"name", "Cheer"}}).size(), s.anims.size());
}

}  // namespace kolibri::test
