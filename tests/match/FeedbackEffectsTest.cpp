// The match's small feedback effects on a bare scene: praise bands, the finger trail, racket pitch, and the
// short-lived effect pieces that scatter, float up and expire.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match/EncouragingText.h"
#include "match/FingerTrail.h"
#include "match/Lifetime.h"
#include "match/MatchFixture.h"
#include "match/MoveUp.h"
#include "match/RandomForce.h"
#include "match/RandomPitch.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Label.h"
#include "support/Near.h"

namespace kolibri::test {

namespace {
// Tests small feedback components one at a time on objects built in code. Each fixture creates its
// object, adds the components, fills in their fields and steps once so that they start; the
// effect-piece tests do this in their own bodies. The tests then call a component or feed it
// pointer events, run the clock, and read the result from the component's neighbours (label,
// animator, audio source, rigid body) or from the event log. Random behaviour is checked by its
// range and spread, or by replaying the engine's generator.
const glm::vec4 LOW_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 MID_COLOR{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 HIGH_COLOR{0.0f, 0.0f, 1.0f, 1.0f};
}  // namespace

class Praise : public MatchFixture {
  protected:
    void SetUp() override {
        Object& o = Make("Praise");
        anim = &o.AddComponent<Animator>();
        label = &o.AddComponent<Label>();
        praise = &o.AddComponent<EncouragingText>();
        praise->anim = anim;
        praise->label = label;
        praise->duration = 1.0f;
        // The bands are listed by rising minimum: 0, 0.5 and 0.9. Each has a single text, so the
        // text shown tells which band was chosen.
        praise->states = {
            {{"low"}, LOW_COLOR, 0.0f}, {{"mid"}, MID_COLOR, 0.5f}, {{"high"}, HIGH_COLOR, 0.9f}};
        Step();
    }
    // Reads the log rather than the animator, so a test can tell when the text was shown or hidden
    // and how often, not just its present state.
    std::vector<double> ShowTimes(bool value) const {
        std::vector<double> out;
        for (auto& e : Events("bool", {{"obj", "Praise"}, {"name", "Show"}, {"value", value}}))
            out.push_back(e["time"]);
        return out;
    }
    Animator* anim = nullptr;
    Label* label = nullptr;
    EncouragingText* praise = nullptr;
};

struct BandCase {
    const char* name;
    float power;
    const char* text;  // nullptr: nothing shown
    glm::vec4 color;
};

class PraiseBand : public Praise, public ::testing::WithParamInterface<BandCase> {};

// The comparison with the minimum is strict. A power of 0.9 does not reach the top band and shows
// "mid", while 0.95 shows "high"; a power of 0 is above no minimum, so nothing is shown.
TEST_P(PraiseBand, ShowsTheHighestBandWhoseMinimumLiesBelowThePower) {
    const BandCase& c = GetParam();
    praise->ShowText(c.power);
    if (!c.text) {
        EXPECT_EQ(label->text, "");
        EXPECT_TRUE(ShowTimes(true).empty());
        return;
    }
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->color, c.color);
    EXPECT_TRUE(anim->GetBool("Show"));
}

INSTANTIATE_TEST_SUITE_P(Powers, PraiseBand,
                         ::testing::Values(BandCase{"AboveTheTopBand", 0.95f, "high", HIGH_COLOR},
                                           BandCase{"OnTheTopBandsMinimum", 0.9f, "mid", MID_COLOR},
                                           BandCase{"InsideTheMiddleBand", 0.7f, "mid", MID_COLOR},
                                           BandCase{"OnTheMiddleBandsMinimum", 0.5f, "low", LOW_COLOR},
                                           BandCase{"Weak", 0.3f, "low", LOW_COLOR},
                                           BandCase{"Zero", 0.0f, nullptr, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Praise, TextStaysForItsDurationThenHides) {
    const double t0 = Now();
    praise->ShowText(0.95f);
    RunFor(0.5);
    EXPECT_TRUE(anim->GetBool("Show"));
    // The total is now 1.1 s, just past the duration of 1 s, so the text must have been hidden
    // once, one second after it appeared.
    RunFor(0.6);
    EXPECT_FALSE(anim->GetBool("Show"));
    ASSERT_EQ(ShowTimes(false).size(), 1u);
    EXPECT_NEAR(ShowTimes(false).front(), t0 + 1.0, FRAME_SLACK);
}

// Showing a new text does not cancel the hide already due for the old one. The second text starts
// at 0.5 s and would last until 1.5 s, but the first one's end at 1.0 s hides it, so it is gone at
// 1.1 s.
TEST_F(Praise, SecondTextReplacesTheFirstAtOnceAndTheFirstsEndHidesItEarly) {
    const double t0 = Now();
    praise->ShowText(0.3f);
    RunFor(0.5);
    praise->ShowText(0.95f);
    EXPECT_EQ(label->text, "high");
    RunFor(0.6);
    EXPECT_FALSE(anim->GetBool("Show"));
    EXPECT_EQ(label->text, "high");
    const std::vector<double> hidden = ShowTimes(false);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_NEAR(hidden[0], t0 + 1.0, FRAME_SLACK) << "hidden by the first text's end, not the second's";
}

TEST_F(Praise, PicksAmongTheBandsTextsAtRandom) {
    praise->states = {{{"one", "two", "three"}, LOW_COLOR, 0.0f}};
    std::set<std::string> seen;
    // If the three texts are equally likely, the chance that 60 draws miss one of them is below
    // one in a billion.
    for (int i = 0; i < 60; ++i) {
        praise->ShowText(0.5f);
        seen.insert(label->text);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "three"}));
}

class Trail : public MatchFixture {
  protected:
    static constexpr int SPRITES = 4;

    void SetUp() override {
        Object& overlay = Make("Trail");
        trail = &overlay.AddComponent<FingerTrail>();
        for (int i = 0; i < SPRITES; ++i) {
            Object& sprite = engine->GetScene().CreateObject("Dot " + std::to_string(i), &overlay);
            trail->sprites.emplace_back(&sprite);
        }
        Step();
    }
    // Counts the sprites' own active flags, so the state of the overlay above them plays no part.
    int Shown() const {
        int n = 0;
        for (const auto& s : trail->sprites) n += s->ActiveSelf() ? 1 : 0;
        return n;
    }
    glm::vec3 At(int sprite) const {
        return trail->sprites[static_cast<std::size_t>(sprite)]->GetTransform().LocalPosition();
    }
    // Every frame gets a different position, so a sprite's place tells which frame it shows: frame
    // 3 is at (130, 785).
    static glm::vec2 PointerAt(int frame) {
        return {100.0f + 10.0f * static_cast<float>(frame), 800.0f - 5.0f * static_cast<float>(frame)};
    }

    FingerTrail* trail = nullptr;
};

TEST_F(Trail, StartsHidden) {
    EXPECT_EQ(Shown(), 0);
}

// Sprite i stands where the pointer was i frames ago. At frame 5 all four sprites are shown, the
// first at (150, 775) and the last at (120, 790), the pointer's place at frame 2.
TEST_F(Trail, GrowsBySpriteEachHeldFrameAndTrailsThePointersPastPositions) {
    Pointer(PointerEvent::Kind::Down, PointerAt(0));
    for (int frame = 0; frame < 7; ++frame) {
        if (frame > 0) Pointer(PointerEvent::Kind::Move, PointerAt(frame));
        Step();
        const int shown = std::min(frame + 1, SPRITES);
        ASSERT_EQ(Shown(), shown) << "frame " << frame;
        // The index counts held frames and is not capped at the number of sprites: after the
        // seventh frame it is 7 while four sprites are shown.
        EXPECT_EQ(trail->index, frame + 1);
        for (int i = 0; i < shown; ++i)
            EXPECT_EQ(At(i), glm::vec3(PointerAt(frame - i), 0.0f)) << "sprite " << i << ", frame " << frame;
    }
}

TEST_F(Trail, VanishesOnReleaseAndStartsOverOnTheNextTouch) {
    Pointer(PointerEvent::Kind::Down, PointerAt(0));
    // There is no move event here: a finger held still also grows the trail to its full length.
    Step(6);
    ASSERT_EQ(Shown(), SPRITES);
    Pointer(PointerEvent::Kind::Up, PointerAt(0));
    Step();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(trail->index, 0);
    Step(3);
    EXPECT_EQ(Shown(), 0) << "nothing grows while the finger is up";

    // The new touch is far from the old one, at (190, 755), so a position left over from the first
    // trail would show up in the first sprite.
    Pointer(PointerEvent::Kind::Down, PointerAt(9));
    Step();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(At(0), glm::vec3(PointerAt(9), 0.0f));
}

class Pitch : public MatchFixture {
  protected:
    void SetUp() override {
        Object& racket = Make("Racket");
        source = &racket.AddComponent<AudioSource>();
        pitch = &racket.AddComponent<RandomPitch>();
        Step();
    }
    AudioSource* source = nullptr;
    RandomPitch* pitch = nullptr;
};

// The fixture never assigns the source; the component has to find it during the step in SetUp.
TEST_F(Pitch, TakesTheAudioSourceOnItsObjectWhenItStarts) {
    EXPECT_EQ(pitch->source.Get(), source);
}

TEST_F(Pitch, EqualBoundsAlwaysGiveThatPitch) {
    pitch->min = pitch->max = 1.3f;
    for (int i = 0; i < 20; ++i) {
        pitch->Set();
        ASSERT_EQ(source->pitch, 1.3f);
    }
}

TEST_F(Pitch, PitchVariesWithinTheRange) {
    pitch->min = 0.8f;
    pitch->max = 1.2f;
    std::set<float> seen;
    for (int i = 0; i < 50; ++i) {
        pitch->Set();
        ASSERT_GE(source->pitch, 0.8f);
        ASSERT_LE(source->pitch, 1.2f);
        seen.insert(source->pitch);
    }
    // Leaves room for a few equal draws among the 50, but fails if the pitch is constant or takes
    // only a few values.
    EXPECT_GT(seen.size(), 40u);
}

class EffectPiece : public MatchFixture {};

TEST_F(EffectPiece, LifetimeRemovesItsObjectThatLongAfterItStarts) {
    Make("Mark").AddComponent<Lifetime>().lifetime = 0.5f;
    Step();  // starts here
    // At 0.45 s after the start the object must still exist; the next 0.1 s carries it past its
    // lifetime of 0.5 s.
    RunFor(0.45);
    EXPECT_NE(engine->GetScene().Find("Mark"), nullptr);
    RunFor(0.1);
    EXPECT_EQ(engine->GetScene().Find("Mark"), nullptr);
}

struct RiseCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 up;
};

class Rising : public EffectPiece, public ::testing::WithParamInterface<RiseCase> {};

// One second at speed 2 moves the object two units along its own up axis, not the world's. Rolled
// by 90 degrees about z, its up points along negative x, so it goes from (1, 2, 3) to (-1, 2, 3).
TEST_P(Rising, MovesAlongItsOwnUpAxisAtItsSpeed) {
    const RiseCase& c = GetParam();
    Object& popup = Make("Pop-up", {1.0f, 2.0f, 3.0f});
    popup.GetTransform().SetEulerAngles(c.euler);
    popup.AddComponent<MoveUp>().speed = 2.0f;
    RunFor(1.0);
    EXPECT_TRUE(Near(popup.GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f) + 2.0f * c.up, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, Rising,
    ::testing::Values(RiseCase{"Upright", {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
                      RiseCase{"RolledOnItsSide", {0.0f, 0.0f, 90.0f}, {-1.0f, 0.0f, 0.0f}},
                      RiseCase{"PitchedForward", {90.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectPiece, RandomForceGivesOnePushOfRandomDirectionAndStrength) {
    constexpr float MASS = 2.0f;
    constexpr float FORCE = 30.0f;
    Object& shard = Make("Shard");
    Rigidbody& body = shard.AddComponent<Rigidbody>();
    body.mass = MASS;
    // Without gravity the push is the only thing that changes the velocity.
    body.useGravity = false;
    shard.AddComponent<Collider>().shape = "sphere";
    shard.AddComponent<RandomForce>().force = FORCE;

    // The copy must be taken before the step in which the component draws, and the draws below
    // must keep the component's order: factor, x, y, z.
    Random replay = Replay();
    const float factor = replay.Range(RandomForce::MIN_FACTOR, RandomForce::MAX_FACTOR);
    // Each draw has its own statement because C++ leaves the evaluation order of function
    // arguments open; drawn inside the vector's parentheses, the axes could be swapped.
    const float x = replay.Range(-1.0f, 1.0f);
    const float y = replay.Range(-1.0f, 1.0f);
    const float z = replay.Range(-1.0f, 1.0f);
    // A force held for one step changes the velocity by force times step length divided by mass.
    // With a factor of 1 and x = 1 that is 30 / 2 = 15 times the step length.
    const glm::vec3 expected = glm::vec3(x, y, z) * FORCE * factor * static_cast<float>(STEP_SECONDS) / MASS;

    Step();
    // The component overwrites its own force field with the scaled value, so the field no longer
    // holds the 30 set above.
    EXPECT_FLOAT_EQ(shard.GetComponent<RandomForce>()->force, FORCE * factor);
    EXPECT_TRUE(Near(body.Velocity(), expected, 1e-5f));
    Step(5);
    EXPECT_TRUE(Near(body.Velocity(), expected, 1e-5f)) << "pushed once, not held";
}

}  // namespace kolibri::test
