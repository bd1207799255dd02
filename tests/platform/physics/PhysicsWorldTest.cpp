// Behaviour of the physics layer: contacts per bounce, no tunnelling, triggers, kinematic freezing, stale
// handles and bitwise determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/EngineDefaults.h"
#include "platform/physics/PhysicsWorld.h"

namespace kolibri::physics {
namespace {

// Drives PhysicsWorld through its public calls and judges it by the contacts, positions,
// velocities and rotations it gives back. Small helpers build the usual bodies, with a separate
// user number for ground, ball and zone so that a contact shows which body is on which side. Tests
// advance their own world by a fixed step and read Entered() for the contacts that began in it.
// Parameterised suites repeat one scenario over speeds, shapes or body kinds. The last test
// replays a scripted scene in three worlds and compares them frame by frame.
constexpr auto DT = static_cast<float>(STEP_SECONDS);
constexpr glm::vec3 GRAVITY{0.0f, -9.81f, 0.0f};
constexpr glm::vec3 NO_GRAVITY{0.0f};
constexpr float BALL_RADIUS = 0.05f;
constexpr std::uint64_t GROUND_USER = 100;
constexpr std::uint64_t BALL_USER = 200;
constexpr std::uint64_t ZONE_USER = 300;

// Rounds to the nearest step: the float division can land just below a whole number, and
// truncating would then lose a step.
int StepsFor(float seconds) {
    return static_cast<int>(std::lround(seconds / DT));
}

// The default restitution of 1 leaves the rebound to the other body: a ball of 0.8 against a
// surface of 1 is expected to keep 0.8 of its speed.
BodyDesc Ground(float restitution = 1.0f) {
    BodyDesc desc;
    desc.shape = {.type = Shape::Type::Box, .halfExtents = {20.0f, 0.5f, 20.0f}};
    desc.position = {0.0f, -0.5f, 0.0f};  // top face at y = 0
    desc.restitution = restitution;
    desc.user = GROUND_USER;
    return desc;
}

// Sweeping is off unless asked for, so a test about fast balls has to pass continuous itself.
BodyDesc Ball(glm::vec3 position, float restitution = 0.8f, bool continuous = false) {
    BodyDesc desc;
    desc.shape = {.type = Shape::Type::Sphere, .radius = BALL_RADIUS};
    desc.kind = BodyKind::Dynamic;
    desc.mass = 0.057f;
    desc.restitution = restitution;
    desc.continuous = continuous;
    desc.position = position;
    desc.user = BALL_USER;
    return desc;
}

BodyDesc Zone(glm::vec3 position, glm::vec3 halfExtents, std::uint64_t user = ZONE_USER) {
    BodyDesc desc;
    desc.shape = {.type = Shape::Type::Box, .halfExtents = halfExtents};
    desc.trigger = true;
    desc.position = position;
    desc.user = user;
    return desc;
}

// Accepts either order, because the sides of a contact are sorted by id and not by role.
bool IsPair(const Contact& contact, BodyId x, BodyId y) {
    return (contact.a == x && contact.b == y) || (contact.a == y && contact.b == x);
}

// Angle of the rotation that leads from b to a. The vector part has length sin(angle/2) and w is
// cos(angle/2): for 30 degrees these are 0.259 and 0.966, atan2 gives 15, and doubling gives 30.
// The absolute value is needed because q and -q are the same rotation. Unlike acos of w, this
// stays accurate near zero.
float DegreesBetween(glm::quat a, glm::quat b) {
    const glm::quat d = a * glm::inverse(b);
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

// Counts duplicates as well, so comparing the result with 1 also catches a pair reported twice in
// one step.
int CountPair(const std::vector<Contact>& contacts, BodyId x, BodyId y) {
    return static_cast<int>(
        std::ranges::count_if(contacts, [&](const Contact& c) { return IsPair(c, x, y); }));
}

// --- Solid contacts
// -------------------------------------------------------------------------------------------

class BouncingBallTest : public testing::TestWithParam<bool> {};

// Counts bounces independently of the contact list, as changes of the vertical velocity from down
// to up, and then requires one reported contact for each.
TEST_P(BouncingBallTest, ReportsOneContactPerBounceWithTheUsersOfBothBodies) {
    PhysicsWorld world(GRAVITY);
    const BodyId ground = world.Add(Ground());
    const BodyId ball = world.Add(Ball({0.0f, 2.0f, 0.0f}, 0.8f, GetParam()));

    int bounces = 0;
    int contacts = 0;
    float previousVy = 0.0f;
    for (int i = 0; i < StepsFor(4.0f); ++i) {
        world.Step(DT);
        for (const Contact& contact : world.Entered()) {
            ASSERT_TRUE(IsPair(contact, ball, ground));
            // The ball may be on either side, so the expected user follows the id found there.
            EXPECT_EQ(contact.userA, contact.a == ball ? BALL_USER : GROUND_USER);
            EXPECT_EQ(contact.userB, contact.b == ball ? BALL_USER : GROUND_USER);
            EXPECT_FALSE(contact.trigger);
            EXPECT_NEAR(contact.point.y, 0.0f, BALL_RADIUS);
            ++contacts;
        }
        const float vy = world.Velocity(ball).y;
        if (previousVy < 0.0f && vy > 0.0f) ++bounces;
        // Remembered across steps, since a bounce shows only as a change between two of them.
        previousVy = vy;
    }
    // Falling 1.95 takes about 0.63 s, and each flight lasts 0.8 times the one before: 1.01, 0.81,
    // 0.65, 0.52 s. The bounces come near 0.63, 1.64, 2.45, 3.09 and 3.61 s, so four leaves one to
    // spare.
    EXPECT_GE(bounces, 4);
    EXPECT_EQ(contacts, bounces);
}

INSTANTIATE_TEST_SUITE_P(Discrete, BouncingBallTest, testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Continuous, BouncingBallTest, testing::Values(true));

TEST(PhysicsWorldTest, SettledBallReportsNoFurtherContacts) {
    PhysicsWorld world(GRAVITY);
    world.Add(Ground());
    world.Add(Ball({0.0f, 0.3f, 0.0f}, 0.0f));
    // One second to fall 0.25 and come to rest; contacts in this phase are expected and not
    // checked.
    for (int i = 0; i < StepsFor(1.0f); ++i) world.Step(DT);
    for (int i = 0; i < StepsFor(5.0f); ++i) {
        world.Step(DT);
        // A lasting contact must not be reported as new, even if the solver makes the ball jitter
        // slightly.
        ASSERT_TRUE(world.Entered().empty()) << "step " << i;
    }
}

// --- Continuous collision
// -------------------------------------------------------------------------------------

struct TunnelCase {
    std::string name;
    float speed;
    glm::vec3 direction;  // unit, towards the wall
    bool continuous;
    // True for the control case, where the ball has to end up behind the wall.
    bool expectTunnel;
};
// GoogleTest finds this function by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const TunnelCase& c, std::ostream* os) {
    *os << c.name;
}

class ThinWallTest : public testing::TestWithParam<TunnelCase> {};

// A 0.05-thick static wall through the origin, facing the ball; the ball flies at it without gravity.
TEST_P(ThinWallTest, FastBallStaysOnItsSideAndReboundsWithItsRestitution) {
    const TunnelCase& c = GetParam();
    constexpr float WALL_HALF_THICKNESS = 0.025f;
    constexpr float BALL_RESTITUTION = 0.8f;
    PhysicsWorld world(NO_GRAVITY);

    BodyDesc wall;
    // Thin along the flight and wide across it: for direction (0, -1, 0) this gives 5 - 4.975 =
    // 0.025 in y and 5 in x and z. It relies on the direction being a unit vector along an axis.
    wall.shape.halfExtents = glm::vec3(5.0f) - glm::abs(c.direction) * (5.0f - WALL_HALF_THICKNESS);
    wall.restitution = 1.0f;
    world.Add(wall);
    // Starts 1.37 in front of the wall. At speed 60 and 60 steps a second the ball moves 1 per
    // step, from 0.37 before the wall's middle to 0.63 behind it. It touches only within 0.075 of
    // the middle, so without sweeping no step sees the contact.
    BodyDesc ballDesc = Ball(-c.direction * 1.37f, BALL_RESTITUTION, c.continuous);
    ballDesc.useGravity = false;
    const BodyId ball = world.Add(ballDesc);
    world.SetVelocity(ball, c.direction * c.speed);

    bool tunnelled = false;
    for (int i = 0; i < StepsFor(1.0f); ++i) {
        world.Step(DT);
        // Latched, so a ball that was behind the wall's middle after any step counts, wherever it
        // ends.
        tunnelled = tunnelled || glm::dot(world.Position(ball), c.direction) > 0.0f;
    }
    EXPECT_EQ(tunnelled, c.expectTunnel);
    if (!c.expectTunnel) {
        // The rebound runs against the direction, hence the minus sign. At speed 60 the expected
        // value is 48, give or take 3.
        EXPECT_NEAR(-glm::dot(world.Velocity(ball), c.direction), BALL_RESTITUTION * c.speed,
                    0.05f * c.speed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, ThinWallTest,
    testing::Values(TunnelCase{"Floor10", 10.0f, {0, -1, 0}, true, false},
                    TunnelCase{"Floor30", 30.0f, {0, -1, 0}, true, false},
                    TunnelCase{"Floor60", 60.0f, {0, -1, 0}, true, false},
                    TunnelCase{"Floor120", 120.0f, {0, -1, 0}, true, false},
                    TunnelCase{"Net30", 30.0f, {1, 0, 0}, true, false},
                    TunnelCase{"Net60", 60.0f, {1, 0, 0}, true, false},
                    TunnelCase{"Net90Backwards", 90.0f, {0, 0, -1}, true, false},
                    // Without sweeping the same shot goes through: the fixture can see tunnelling.
                    TunnelCase{"Floor60Discrete", 60.0f, {0, -1, 0}, false, true}),
    [](const testing::TestParamInfo<TunnelCase>& info) { return info.param.name; });

// --- Triggers
// -------------------------------------------------------------------------------------------------

// Every trigger behaviour holds for a zone lying still and for one the game moves around.
class TriggerTest : public testing::TestWithParam<BodyKind> {
  protected:
    // Gravity is off for the zone as well, so its kind is the only thing that differs between the
    // two runs.
    BodyDesc ZoneOfKind(glm::vec3 position, std::uint64_t user) const {
        BodyDesc desc = Zone(position, glm::vec3(1.0f), user);
        desc.kind = GetParam();
        desc.useGravity = false;
        return desc;
    }

    // Must be declared before zone: members are initialised in declaration order, and zone's
    // initialiser already adds a body to this world.
    PhysicsWorld world{NO_GRAVITY};
    const BodyId zone = world.Add(ZoneOfKind({0.0f, 0.0f, 0.0f}, ZONE_USER));
};

TEST_P(TriggerTest, ReportsEntryOnceWhileInsideAndAgainAfterReentry) {
    const BodyId ball = world.Add(Ball({-2.0f, 0.0f, 0.0f}));
    std::vector<int> entryStep;
    for (int pass = 0; pass < 2; ++pass) {
        // Puts the ball back outside without crossing the zone. In the second pass it comes from
        // about x = 2.5, so the next entry is a real re-entry.
        world.SetTransform(ball, {-2.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        world.SetVelocity(ball, {3.0f, 0.0f, 0.0f});
        for (int i = 0; i < StepsFor(1.5f); ++i) {  // in at x = -1.05, out at 1.05
            world.Step(DT);
            for (const Contact& contact : world.Entered()) {
                ASSERT_TRUE(IsPair(contact, ball, zone));
                EXPECT_TRUE(contact.trigger);
                EXPECT_EQ(contact.userA, contact.a == ball ? BALL_USER : ZONE_USER);
                EXPECT_EQ(contact.userB, contact.b == ball ? BALL_USER : ZONE_USER);
                entryStep.push_back(i);
            }
        }
        // Makes sure the ball has left the zone completely, past 1.05, before the next pass
        // begins.
        ASSERT_GT(world.Position(ball).x, 1.1f);
    }
    ASSERT_EQ(entryStep.size(), 2u);
    // Both passes start alike, so a different step would mean that something of the first visit
    // was left behind.
    EXPECT_EQ(entryStep[0], entryStep[1]);
    // The ball travels 0.95 from x = -2 until it touches at -1.05, which takes about 0.32 s at
    // speed 3.
    EXPECT_NEAR(entryStep[0] * DT * 3.0f, 1.0f - BALL_RADIUS,
                2.0f * 3.0f * DT);  // within two steps of touching
}

TEST_P(TriggerTest, HasNoCollisionResponse) {
    const BodyId ball = world.Add(Ball({-2.0f, 0.1f, 0.0f}));
    const glm::vec3 velocity{4.0f, -0.2f, 0.0f};
    world.SetVelocity(ball, velocity);
    for (int i = 0; i < StepsFor(1.0f); ++i) {
        world.Step(DT);
        // Exact equality is intended: without gravity or response nothing may alter the velocity,
        // not even by rounding.
        ASSERT_EQ(world.Velocity(ball), velocity) << "step " << i;
    }
    // Four units in one second lead from -2 to about 2, so the ball has crossed the whole zone.
    EXPECT_GT(world.Position(ball).x, 1.9f);
    EXPECT_EQ(world.Position(zone), glm::vec3(0.0f));
}

TEST_P(TriggerTest, MovedOntoARestingBallReportsItsEntryAtTheNewPlace) {
    const BodyId ball = world.Add(Ball({5.0f, 0.0f, 0.0f}));
    // Shows first that the ball, 4 beyond the zone's face, is outside, and gives it time to rest
    // undisturbed.
    for (int i = 0; i < 10; ++i) {
        world.Step(DT);
        ASSERT_TRUE(world.Entered().empty()) << "step " << i;
    }
    // Only the zone moves here, so the overlap has to be found although the ball itself does
    // nothing.
    world.SetTransform(zone, {5.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    world.Step(DT);
    ASSERT_EQ(world.Entered().size(), 1u);
    EXPECT_TRUE(IsPair(world.Entered()[0], ball, zone));
}

TEST_P(TriggerTest, IgnoresStaticGeometryAndOtherTriggers) {
    world.Add(Ground());  // the zone reaches down into the ground
    BodyDesc net;
    net.shape.halfExtents = {0.025f, 0.5f, 5.0f};
    world.Add(net);  // and through the net
    world.Add(ZoneOfKind({0.5f, 0.0f, 0.0f}, ZONE_USER + 1));
    for (int i = 0; i < 10; ++i) {
        // Shifting the zone a little in each step makes it meet its neighbours anew, so silence
        // here is not just the result of nothing having changed.
        world.SetTransform(zone, {0.0f, 0.01f * i, 0.0f}, glm::quat(1, 0, 0, 0));
        world.Step(DT);
        ASSERT_TRUE(world.Entered().empty()) << "step " << i;
    }

    // Placed where only the first zone reaches: the second starts at x = -0.5, and the net and the
    // ground are out of reach. One contact therefore proves that the zone still works after the
    // silent steps.
    const BodyId ball = world.Add(Ball({-0.8f, 0.5f, 0.0f}));
    world.Step(DT);
    ASSERT_EQ(world.Entered().size(), 1u);
    EXPECT_TRUE(IsPair(world.Entered()[0], ball, zone));
}

TEST_P(TriggerTest, SeesDynamicAndKinematicVisitorsButNotStaticOnes) {
    struct Visitor {
        BodyKind kind;
        bool expectEntry;
    };
    for (const Visitor visitor : {Visitor{BodyKind::Dynamic, true}, Visitor{BodyKind::Kinematic, true},
                                  Visitor{BodyKind::Static, false}}) {
        BodyDesc desc = Ball({-3.0f, 0.0f, 0.0f});
        desc.kind = visitor.kind;
        const BodyId id = world.Add(desc);
        // A step outside the zone first, so that the contact after the move can only come from
        // entering.
        world.Step(DT);
        ASSERT_TRUE(world.Entered().empty());

        world.SetTransform(id, {0.2f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        world.Step(DT);
        EXPECT_EQ(CountPair(world.Entered(), id, zone), visitor.expectEntry ? 1 : 0)
            << "visitor kind " << static_cast<int>(visitor.kind);
        // Leaves the world as it was, so the next visitor does not share it with this one.
        world.Remove(id);
    }
}

TEST_P(TriggerTest, FreezingAndReleasingABodyInsideIsNoReentry) {
    const BodyId ball = world.Add(Ball({0.2f, 0.0f, 0.0f}));
    world.Step(DT);
    ASSERT_EQ(CountPair(world.Entered(), ball, zone), 1);
    // Covers the change in both directions twice; the ball stays at the same place inside the zone
    // throughout.
    for (const bool kinematic : {true, false, true, false}) {
        world.SetKinematic(ball, kinematic);
        for (int i = 0; i < 3; ++i) {
            world.Step(DT);
            // The entry was reported before the first change. A world that forgot the overlap when
            // the body's kind changes would report it again here.
            ASSERT_TRUE(world.Entered().empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, TriggerTest, testing::Values(BodyKind::Static, BodyKind::Kinematic),
                         [](const testing::TestParamInfo<BodyKind>& info) {
                             // These names become part of the test names, so they may hold only
                             // letters, digits and underscores.
                             return info.param == BodyKind::Static ? "StaticZone" : "KinematicZone";
                         });

// --- Kinematic freezing
// ---------------------------------------------------------------------------------------

TEST(PhysicsWorldTest, FrozenBallHangsStillUnderGravity) {
    PhysicsWorld world(GRAVITY);
    world.Add(Ground());
    const BodyId ball = world.Add(Ball({0.0f, 3.0f, 0.0f}));
    // Gives the ball speed to lose: freezing has to clear it, not merely stop applying it.
    world.SetVelocity(ball, {1.0f, 2.0f, 0.0f});
    for (int i = 0; i < 10; ++i) world.Step(DT);

    world.SetKinematic(ball, true);
    EXPECT_TRUE(world.IsKinematic(ball));
    // Read after freezing, so the loop compares with the place where the ball was actually held.
    const glm::vec3 held = world.Position(ball);
    for (int i = 0; i < StepsFor(2.0f); ++i) {
        world.Step(DT);
        ASSERT_EQ(world.Position(ball), held) << "step " << i;
        ASSERT_EQ(world.Velocity(ball), glm::vec3(0.0f));
    }
}

class ReleaseTest : public testing::TestWithParam<bool> {};

// Runs once with the velocity set while still frozen and once just after release; both orders must
// give the same motion.
TEST_P(ReleaseTest, ReleasedBallContinuesWithTheVelocitySetUnderGravity) {
    const bool velocityBeforeRelease = GetParam();
    PhysicsWorld world(GRAVITY);
    const BodyId ball = world.Add(Ball({0.0f, 2.0f, 0.0f}));
    world.SetKinematic(ball, true);
    for (int i = 0; i < 5; ++i) world.Step(DT);

    const glm::vec3 serve{8.0f, 3.0f, -1.0f};
    if (velocityBeforeRelease) world.SetVelocity(ball, serve);
    world.SetKinematic(ball, false);
    if (!velocityBeforeRelease) world.SetVelocity(ball, serve);
    EXPECT_FALSE(world.IsKinematic(ball));

    const glm::vec3 start = world.Position(ball);
    world.Step(DT);
    // Expects velocity to be updated before position. With 60 steps a second the vertical speed
    // goes from 3 to 2.8365, and the ball rises by that new speed times the step, about 0.0473.
    const glm::vec3 expectedVelocity = serve + GRAVITY * DT;
    EXPECT_LT(glm::length(world.Velocity(ball) - expectedVelocity), 1e-4f);
    EXPECT_LT(glm::length(world.Position(ball) - (start + expectedVelocity * DT)), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(VelocityBeforeRelease, ReleaseTest, testing::Values(true));
INSTANTIATE_TEST_SUITE_P(VelocityAfterRelease, ReleaseTest, testing::Values(false));

TEST(PhysicsWorldTest, KinematicBodyTurnedDynamicFallsWithItsMass) {
    PhysicsWorld world(GRAVITY);
    BodyDesc desc = Ball({0.0f, 2.0f, 0.0f});
    desc.kind = BodyKind::Kinematic;
    const BodyId body = world.Add(desc);
    world.Step(DT);
    // Still at its starting height after a step, so it was truly kinematic before the change.
    ASSERT_EQ(world.Position(body).y, 2.0f);

    world.SetKinematic(body, false);
    for (int i = 0; i < 30; ++i) world.Step(DT);
    // Thirty steps count as half a second, so the expected speed is -4.905; this relies on 60
    // steps per second.
    EXPECT_NEAR(world.Velocity(body).y, GRAVITY.y * 0.5f, 0.01f);
}

TEST(PhysicsWorldTest, MovedKinematicBodyPushesTheBallItMeets) {
    PhysicsWorld world(NO_GRAVITY);
    BodyDesc paddleDesc;
    paddleDesc.shape.halfExtents = {0.05f, 0.5f, 0.5f};
    paddleDesc.kind = BodyKind::Kinematic;
    paddleDesc.position = {-1.0f, 0.0f, 0.0f};
    const BodyId paddle = world.Add(paddleDesc);
    const BodyId ball = world.Add(Ball({0.0f, 0.0f, 0.0f}));

    int contacts = 0;
    for (int i = 0; i < 30; ++i) {
        // The paddle's face starts at -0.95 and the ball's near side is at -0.05, so they meet
        // after about 18 of the 30 steps.
        const glm::vec3 at = world.Position(paddle) + glm::vec3(0.05f, 0.0f, 0.0f);  // 3 m/s
        world.SetTransform(paddle, at, glm::quat(1, 0, 0, 0));
        world.Step(DT);
        contacts += CountPair(world.Entered(), ball, paddle);
    }
    EXPECT_EQ(contacts, 1);
    // The paddle is moved only by SetTransform, so the world has to derive a speed from its
    // displacement; merely separating the two would not give the ball this velocity.
    EXPECT_GT(world.Velocity(ball).x, 2.0f);
}

TEST(PhysicsWorldTest, BallRestingForLongMovesAsSoonAsItsVelocityIsSet) {
    PhysicsWorld world(GRAVITY);
    world.Add(Ground());
    const BodyId ball = world.Add(Ball({0.0f, BALL_RADIUS, 0.0f}, 0.0f));
    // Ten seconds at rest is long enough for an engine that puts idle bodies to sleep to do so.
    for (int i = 0; i < StepsFor(10.0f); ++i) world.Step(DT);
    const float restingY = world.Position(ball).y;

    world.SetVelocity(ball, {0.0f, 3.0f, 0.0f});
    world.Step(DT);
    // One step at speed 3 lifts the ball by 0.05, less about 0.003 for gravity. A velocity applied
    // a step late would leave it at restingY.
    EXPECT_GT(world.Position(ball).y, restingY + 0.04f);
}

// --- Shapes
// ---------------------------------------------------------------------------------------------------

struct RestCase {
    std::string name;
    Shape shape;
    float restHeight;  // centre above the ground when resting upright
};
void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class RestingShapeTest : public testing::TestWithParam<RestCase> {};

TEST_P(RestingShapeTest, SettlesOnTheGroundAtItsSize) {
    PhysicsWorld world(GRAVITY);
    // No restitution, so the body settles well within the two seconds.
    world.Add(Ground(0.0f));
    BodyDesc desc;
    desc.shape = GetParam().shape;
    desc.kind = BodyKind::Dynamic;
    desc.freezeRotation = true;  // a capsule on its tip would topple
    // Dropped from 0.3 above the expected height, so the result comes from the collision shape and
    // not from the starting position.
    desc.position = {0.0f, GetParam().restHeight + 0.3f, 0.0f};
    const BodyId body = world.Add(desc);
    for (int i = 0; i < StepsFor(2.0f); ++i) world.Step(DT);
    EXPECT_NEAR(world.Position(body).y, GetParam().restHeight, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingShapeTest,
    testing::Values(RestCase{"Box", {.type = Shape::Type::Box, .halfExtents = {0.3f, 0.2f, 0.4f}}, 0.2f},
                    RestCase{"Sphere", {.type = Shape::Type::Sphere, .radius = 0.25f}, 0.25f},
                    RestCase{"Capsule", {.type = Shape::Type::Capsule, .radius = 0.3f, .height = 1.8f}, 0.9f},
                    RestCase{"ShortCapsuleIsASphere",
                             {.type = Shape::Type::Capsule, .radius = 0.3f, .height = 0.4f},
                             0.3f}),
    [](const testing::TestParamInfo<RestCase>& info) { return info.param.name; });

class FreezeRotationTest : public testing::TestWithParam<bool> {};

TEST_P(FreezeRotationTest, TiltedBoxLandingKeepsItsRotationOnlyWhenFrozen) {
    const bool frozen = GetParam();
    PhysicsWorld world(GRAVITY);
    world.Add(Ground(0.0f));
    BodyDesc desc;
    desc.kind = BodyKind::Dynamic;
    desc.freezeRotation = frozen;
    // Tilted so that the box lands on an edge, which turns it unless rotation is locked.
    desc.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    desc.position = {0.0f, 1.5f, 0.0f};
    const BodyId box = world.Add(desc);
    for (int i = 0; i < StepsFor(2.0f); ++i) world.Step(DT);

    const float turned = DegreesBetween(world.Rotation(box), desc.rotation);
    if (frozen) {
        EXPECT_NEAR(turned, 0.0f, 0.01f);
    } else {
        // Asks only for a clear turn, since the final pose of a tumbling box is not what is
        // tested.
        EXPECT_GT(turned, 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Frozen, FreezeRotationTest, testing::Values(true));
INSTANTIATE_TEST_SUITE_P(Free, FreezeRotationTest, testing::Values(false));

struct InvalidCase {
    std::string name;
    BodyDesc desc;
};
void PrintTo(const InvalidCase& c, std::ostream* os) {
    *os << c.name;
}

class InvalidDescTest : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidDescTest, IsRejectedAndLeavesTheWorldUsable) {
    PhysicsWorld world(GRAVITY);
    EXPECT_THROW(world.Add(GetParam().desc), std::invalid_argument);
    // A body added after the exception must exist and fall, which shows that the failed call left
    // the world working.
    const BodyId ball = world.Add(Ball({0.0f, 1.0f, 0.0f}));
    world.Step(DT);
    EXPECT_TRUE(world.Contains(ball));
    EXPECT_LT(world.Position(ball).y, 1.0f);
}

// The default mass is valid, so in the shape cases only the shape can be the reason for the
// refusal.
BodyDesc With(BodyKind kind, Shape shape, float mass = 1.0f) {
    BodyDesc desc;
    desc.kind = kind;
    desc.shape = shape;
    desc.mass = mass;
    return desc;
}

// NaN has its own case because every ordered comparison with it is false, so a check written as
// radius <= 0 would let it through. The two mass cases use the default shape, which therefore has
// to be valid itself.
INSTANTIATE_TEST_SUITE_P(
    Descs, InvalidDescTest,
    testing::Values(
        InvalidCase{"FlatBox", With(BodyKind::Static, {.type = Shape::Type::Box, .halfExtents = {1, 0, 1}})},
        InvalidCase{"NegativeBox",
                    With(BodyKind::Static, {.type = Shape::Type::Box, .halfExtents = {1, -1, 1}})},
        InvalidCase{"ZeroSphere", With(BodyKind::Dynamic, {.type = Shape::Type::Sphere, .radius = 0.0f})},
        InvalidCase{"NaNCapsule", With(BodyKind::Static, {.type = Shape::Type::Capsule, .radius = NAN})},
        InvalidCase{"MasslessDynamic", With(BodyKind::Dynamic, {}, 0.0f)},
        InvalidCase{"NegativeMassKinematic", With(BodyKind::Kinematic, {}, -1.0f)}),
    [](const testing::TestParamInfo<InvalidCase>& info) { return info.param.name; });

// --- Handles
// --------------------------------------------------------------------------------------------------

TEST(PhysicsWorldTest, StaleIdIsIgnoredEvenAfterItsSlotIsReused) {
    PhysicsWorld world(NO_GRAVITY);
    const BodyId old = world.Add(Ball({1.0f, 0.0f, 0.0f}));
    world.Remove(old);
    const BodyId fresh = world.Add(Ball({2.0f, 0.0f, 0.0f}));
    // The new ball takes over the slot but gets a different id, which is the situation the rest of
    // the test depends on.
    ASSERT_EQ(fresh.index, old.index);
    ASSERT_NE(fresh, old);

    // Tries a removed id and a default-constructed one; each call must do nothing and each query
    // must give a neutral answer.
    for (const BodyId stale : {old, BodyId{}}) {
        EXPECT_FALSE(world.Contains(stale));
        world.SetTransform(stale, {9.0f, 9.0f, 9.0f}, glm::quat(1, 0, 0, 0));
        world.SetVelocity(stale, {5.0f, 0.0f, 0.0f});
        world.SetKinematic(stale, true);
        world.Remove(stale);
        EXPECT_EQ(world.Position(stale), glm::vec3(0.0f));
        EXPECT_EQ(world.Velocity(stale), glm::vec3(0.0f));
        EXPECT_FALSE(world.IsKinematic(stale));
    }
    world.Step(DT);
    EXPECT_TRUE(world.Contains(fresh));
    // Were the slot index alone used, the stale calls would have moved this ball to (9, 9, 9) or
    // removed it.
    EXPECT_EQ(world.Position(fresh), glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_FALSE(world.IsKinematic(fresh));
}

TEST(PhysicsWorldTest, RemovingBodiesWhileWalkingEnteredIsSafe) {
    PhysicsWorld world(GRAVITY);
    const BodyId ground = world.Add(Ground());
    const BodyId zone = world.Add(Zone({0.0f, 0.5f, 0.0f}, glm::vec3(0.5f)));
    // Both balls start inside the zone, and the second is only 0.01 above the ground.
    world.Add(Ball({0.0f, 0.3f, 0.0f}));
    world.Add(Ball({0.3f, 0.06f, 0.0f}));

    std::size_t removedFrom = 0;
    for (int i = 0; i < StepsFor(1.0f) && removedFrom == 0; ++i) {
        world.Step(DT);
        for (const Contact& contact : world.Entered()) {
            // A ball may occur in several contacts of one step; removing it again is harmless
            // because stale ids are ignored.
            for (const BodyId id : {contact.a, contact.b})
                if (id != ground && id != zone) world.Remove(id);
        }
        // Read after the removals: the list must keep its entries until the next step, or the loop
        // above would walk over changing data.
        removedFrom = world.Entered().size();
    }
    ASSERT_GE(removedFrom, 2u);
    for (const Contact& contact : world.Entered()) {
        // Each contact involved a ball that is now gone, so at most one side may still exist.
        EXPECT_FALSE(world.Contains(contact.a) && world.Contains(contact.b));
    }
    world.Step(DT);
    // Removed bodies must not come back as contacts in the next step.
    EXPECT_TRUE(world.Entered().empty());
    EXPECT_TRUE(world.Contains(ground));
    EXPECT_TRUE(world.Contains(zone));
}

// --- Determinism
// ----------------------------------------------------------------------------------------------

// A rally in miniature: a spinning box, a ball served into the net, triggers, freezing and removal mid-way.
class Rally {
  public:
    Rally() : world_(GRAVITY) {
        world_.Add(Ground(1.0f));
        BodyDesc net;
        net.shape.halfExtents = {0.025f, 0.5f, 5.0f};
        net.position = {0.0f, 0.5f, 0.0f};
        net.restitution = 0.3f;
        world_.Add(net);
        // Three zones at x = -3, 0 and 3 with users 10, 11 and 12, so their contacts can be told
        // apart.
        for (int i = 0; i < 3; ++i)
            world_.Add(Zone({-3.0f + 3.0f * i, 0.5f, 0.0f}, {1.0f, 0.5f, 2.0f}, 10 + i));
        ball_ = world_.Add(Ball({-4.0f, 1.2f, 0.3f}, 0.8f, true));
        world_.SetVelocity(ball_, {25.0f, 2.0f, -0.5f});
        BodyDesc box;
        box.kind = BodyKind::Dynamic;
        box.shape.halfExtents = {0.2f, 0.1f, 0.3f};
        box.position = {2.0f, 2.0f, 1.0f};
        box.rotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
        box_ = world_.Add(box);
    }

    struct Frame {
        glm::vec3 ballPosition, boxPosition;
        glm::quat boxRotation;
        std::vector<std::tuple<BodyId, BodyId, std::uint64_t, std::uint64_t, bool, glm::vec3>> entered;
        // Compares all members, the order of contacts included. A NaN anywhere makes two frames
        // unequal, so it fails the comparison too.
        bool operator==(const Frame&) const = default;
    };

    // Plays the script by step number and then records what the world shows. It must be called
    // once for each i, counting up from 0, since the changes are tied to exact values of i.
    Frame Step(int i) {
        if (i == 40) world_.SetKinematic(ball_, true);
        if (i == 50) {
            world_.SetKinematic(ball_, false);
            world_.SetVelocity(ball_, {-12.0f, 6.0f, 0.0f});
        }
        // For steps 70 to 79 box_ is a stale id, so the frames also record what the world answers
        // for a removed body.
        if (i == 70) world_.Remove(box_);
        // From here box_ refers to a ball, which exercises adding a body after a removal.
        if (i == 80) box_ = world_.Add(Ball({1.0f, 1.0f, 0.0f}));
        world_.Step(DT);
        Frame frame{world_.Position(ball_), world_.Position(box_), world_.Rotation(box_), {}};
        for (const Contact& c : world_.Entered())
            frame.entered.emplace_back(c.a, c.b, c.userA, c.userB, c.trigger, c.point);
        return frame;
    }

  private:
    PhysicsWorld world_;
    BodyId ball_;
    BodyId box_;
};

TEST(PhysicsWorldTest, SameCallsGiveBitwiseIdenticalResults) {
    constexpr int STEPS = 180;
    Rally first, second;
    std::vector<Rally::Frame> firstFrames, secondFrames, laterFrames;
    for (int i = 0; i < STEPS; ++i) {  // interleaved, so shared state between worlds would show
        firstFrames.push_back(first.Step(i));
        secondFrames.push_back(second.Step(i));
    }
    // Runs after the other two have finished, so a dependence on anything they left behind in the
    // process would show.
    Rally later;
    for (int i = 0; i < STEPS; ++i) laterFrames.push_back(later.Step(i));

    std::size_t events = 0;
    for (int i = 0; i < STEPS; ++i) {
        ASSERT_TRUE(firstFrames[i] == secondFrames[i]) << "step " << i;
        ASSERT_TRUE(firstFrames[i] == laterFrames[i]) << "step " << i;
        events += firstFrames[i].entered.size();
        // Within a contact the smaller id always comes first, and never twice the same.
        for (const auto& [a, b, userA, userB, trigger, point] : firstFrames[i].entered) EXPECT_LT(a, b);
        const auto pairOf = [](const auto& entry) {
            return std::pair(std::get<0>(entry), std::get<1>(entry));
        };
        // Contacts are also ordered by pair, so their sequence does not depend on how the engine
        // happened to find them.
        EXPECT_TRUE(std::ranges::is_sorted(firstFrames[i].entered, {}, pairOf)) << "step " << i;
    }
    EXPECT_GE(events, 4u);  // the rally really touches things
}

}  // namespace
}  // namespace kolibri::physics
