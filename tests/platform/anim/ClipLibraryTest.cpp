// Reading clip files: clear errors for bad data, and the game's own clips read well on the figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/anim/ClipLibrary.h"

namespace kolibri::anim {
namespace {

using nlohmann::json;

// The clip is only the body of one entry; the test puts it into a library under the name swing,
// which is why the messages mention that name.
struct BadClip {
    const char* label;
    json clip;
    const char* expected;  // part of the message
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadClip. Failures then show the label instead of the struct's contents.
void PrintTo(const BadClip& c, std::ostream* os) {
    *os << c.label;
}

class BadClipTest : public testing::TestWithParam<BadClip> {};

// No file is read here: the JSON is handed over directly, and humanoid.json is just the name that
// the messages are expected to carry.
TEST_P(BadClipTest, IsRefusedWithAMessageNamingFileClipJointAndKey) {
    const json root = {{"clips", {{"swing", GetParam().clip}}}};
    try {
        ClipLibrary::FromJson(root, "humanoid.json");
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
}

// The rotation is plain JSON and not three numbers, so that cases can pass a list of the wrong
// size or one with text in it.
json Key(double t, json rot) {
    return {{"t", t}, {"rot", rot}};
}

// Indexes in the expected paths count from 0, so KneeL[1] is the second key, the one whose time
// fails to rise. Equal times are refused like falling ones: 0.5 after 0.5 is an error. A key's
// time is also bounded by the clip's length, so 1.5 in a clip of length 1 is outside 0 to 1. The
// labels become test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Clips, BadClipTest,
    testing::Values(
        BadClip{"noLength", {{"joints", json::object()}}, "humanoid.json: clip 'swing', length: missing"},
        BadClip{"zeroLength", {{"length", 0}}, "clip 'swing', length: 0 is outside 0.001 to 3600"},
        BadClip{"unknownJoint",
                {{"length", 1}, {"joints", {{"Elbow", {Key(0, {0, 0, 0})}}}}},
                "clip 'swing', joints.Elbow: unknown joint"},
        BadClip{"keysOutOfOrder",
                {{"length", 1}, {"joints", {{"KneeL", {Key(0.5, {0, 0, 0}), Key(0.2, {1, 0, 0})}}}}},
                "clip 'swing', joints.KneeL[1].t: time 0.2 is not after the previous key's 0.5"},
        BadClip{"duplicateTime",
                {{"length", 1}, {"joints", {{"KneeL", {Key(0.5, {0, 0, 0}), Key(0.5, {1, 0, 0})}}}}},
                "joints.KneeL[1].t: time 0.5 is not after"},
        BadClip{"keyAfterEnd",
                {{"length", 1}, {"joints", {{"Head", {Key(1.5, {0, 0, 0})}}}}},
                "joints.Head[0].t: 1.5 is outside 0 to 1"},
        BadClip{"twoAngles",
                {{"length", 1}, {"joints", {{"Head", {Key(0, {10, 0})}}}}},
                "joints.Head[0].rot: expected a list of 3 numbers"},
        BadClip{"textAngle",
                {{"length", 1}, {"joints", {{"Head", {Key(0, {10, "up", 0})}}}}},
                "joints.Head[0].rot: expected a list of 3 numbers"},
        BadClip{"noRotation",
                {{"length", 1}, {"joints", {{"Head", {{{"t", 0}}}}}}},
                "joints.Head[0].rot: missing"},
        BadClip{"noTime",
                {{"length", 1}, {"joints", {{"Head", {{{"rot", {0, 0, 0}}}}}}}},
                "joints.Head[0].t: missing"},
        BadClip{"emptyKeys",
                {{"length", 1}, {"joints", {{"Head", json::array()}}}},
                "joints.Head: expected a non-empty list"},
        BadClip{"misspelledField", {{"length", 1}, {"lenght", 2}}, "clip 'swing', lenght: unknown field"},
        BadClip{"keyField",
                {{"length", 1}, {"joints", {{"Head", {{{"t", 0}, {"rot", {0, 0, 0}}, {"pos", {0, 0, 0}}}}}}}},
                "joints.Head[0].pos: unknown field"},
        BadClip{"loopAsText", {{"length", 1}, {"loop", "yes"}}, "loop: expected true or false"},
        BadClip{"unknownEase", {{"length", 1}, {"ease", "bouncy"}}, "ease: 'bouncy' is not smooth or linear"},
        BadClip{"hipsWithoutPos",
                {{"length", 1}, {"hips", {{{"t", 0}, {"rot", {0, 0, 0}}}}}},
                "clip 'swing', hips[0].pos: missing"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ClipLibraryTest, AFileThatIsMissingOrBrokenIsNamedInTheError) {
    EXPECT_THROW(
        {
            try {
                ClipLibrary::FromFile("/nonexistent/humanoid.json");
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("/nonexistent/humanoid.json"), std::string::npos);
                // Passes the exception on after its message is checked, because the EXPECT_THROW
                // around this block has to see it too.
                throw;
            }
        },
        std::runtime_error);
    // Valid JSON of the wrong kind: the root is a list where an object with clips is needed.
    EXPECT_THROW(ClipLibrary::FromJson(json::array(), "x.json"), std::runtime_error);
}

// Approximate rest offsets of the figure (joint from its parent), to judge the clips' silhouettes.
// clang-format off
constexpr std::array<glm::vec3, JOINT_COUNT> REST_OFFSETS = {{
    {0, 0.95f, 0}, {0, 0.10f, 0}, {0, 0.22f, 0}, {0, 0.22f, 0}, {0, 0.08f, 0},  // Hips Spine Chest Neck Head
    {0.19f, 0.19f, 0}, {0, -0.27f, 0}, {0, -0.25f, 0},                        // ShoulderL ElbowL HandL
    {-0.19f, 0.19f, 0}, {0, -0.27f, 0}, {0, -0.25f, 0},                       // ShoulderR ElbowR HandR
    {0.1f, -0.04f, 0}, {0, -0.44f, 0}, {0, -0.44f, 0},                        // HipL KneeL FootL
    {-0.1f, -0.04f, 0}, {0, -0.44f, 0}, {0, -0.44f, 0},                       // HipR KneeR FootR
}};
// clang-format on

struct WorldPose {
    // Both arrays are indexed by Joint, and both are in the figure's space, not relative to the
    // parent.
    std::array<glm::vec3, JOINT_COUNT> position{};
    std::array<glm::quat, JOINT_COUNT> rotation{};
};

// Forward kinematics in one pass from the root outwards. It relies on the joint order: a parent
// must have a lower index than its children, because its world position and rotation are read from
// the arrays being filled.
WorldPose ToWorld(const Pose& pose) {
    WorldPose world;
    for (std::size_t j = 0; j < JOINT_COUNT; ++j) {
        const Joint parent = JOINT_PARENTS[j];
        // Joint::Count as a parent marks a joint without one. The hips offset is added only here
        // and reaches the other joints through their parents' positions.
        if (parent == Joint::Count) {
            world.position[j] = REST_OFFSETS[j] + pose.hipsOffset;
            world.rotation[j] = pose.rotations[j];
            continue;
        }
        const auto p = static_cast<std::size_t>(parent);
        // The offset is turned by the parent's rotation, not the joint's own, so a joint's
        // rotation moves what hangs from it and not the joint itself. For example, with the rest
        // of the body straight, a shoulder at x = -90 turns the elbow's offset (0, -0.27, 0) to
        // (0, 0, 0.27), straight ahead.
        world.position[j] = world.position[p] + world.rotation[p] * REST_OFFSETS[j];
        // The parent's rotation must stand on the left, since the joint's rotation is given in the
        // parent's frame and quaternion products do not commute.
        world.rotation[j] = world.rotation[p] * pose.rotations[j];
    }
    return world;
}

WorldPose WorldAt(const Clip& clip, float t) {
    Pose pose;
    clip.Sample(t, pose);
    return ToWorld(pose);
}

glm::vec3 At(const Clip& clip, float t, Joint joint) {
    return WorldAt(clip, t).position[static_cast<std::size_t>(joint)];
}

// Where the face points: the head's forward axis in the world.
glm::vec3 Gaze(const Clip& clip, float t) {
    // The result has length 1, so its y is the sine of the angle above or below the horizon: 0 is
    // level and -0.45 is about 27 degrees down.
    return WorldAt(clip, t).rotation[static_cast<std::size_t>(Joint::Head)] * glm::vec3(0.0f, 0.0f, 1.0f);
}

class GameClipsTest : public testing::Test {
  protected:
    // Runs once before the suite's tests, so the clip file is read a single time and the tests
    // share the library. They only read from it.
    static void SetUpTestSuite() {
        library = std::make_unique<ClipLibrary>(
            ClipLibrary::FromFile(std::string(KOLIBRI_ASSETS_DIR) + "/animations/humanoid.json"));
    }
    static void TearDownTestSuite() { library.reset(); }

    // Throws for an unknown name, so that the test fails with that name instead of following a
    // null pointer. The reference is good as long as the library is, which TearDownTestSuite ends.
    static const Clip& Get(const char* name) {
        const auto clip = library->Find(name);
        if (!clip) throw std::runtime_error(std::string("missing clip ") + name);
        return *clip;
    }

    // Takes the highest of 101 evenly spaced samples, both ends included. A clip of 2 s is sampled
    // every 0.02 s, so a peak between two samples is found slightly too low. Callers get a minimum
    // by negating the function and the result.
    static float MaxOver(const Clip& clip, const std::function<float(float)>& f) {
        float best = -1e9f;
        for (int i = 0; i <= 100; ++i)
            best = std::max(best, f(clip.Length() * static_cast<float>(i) / 100.0f));
        return best;
    }

    static inline std::unique_ptr<ClipLibrary> library;
};

TEST_F(GameClipsTest, HasEveryClipWithTheRightPlayMode) {
    for (const char* name : {"idle", "run", "cheer", "sad", "won"}) EXPECT_TRUE(Get(name).Loops()) << name;
    for (const char* name : {"serve", "power serve", "hit right", "hit left"})
        EXPECT_FALSE(Get(name).Loops()) << name;
    EXPECT_EQ(library->Find("no such clip"), nullptr);
}

TEST_F(GameClipsTest, OneShotsStartAndEndInTheIdleStanceSoFadesStayShort) {
    Pose idle;
    Get("idle").Sample(0.0f, idle);
    for (const char* name : {"serve", "power serve", "hit right", "hit left"}) {
        const Clip& clip = Get(name);
        // Checks the first and the last moment, since a one-shot is faded into at its start and
        // out of at its end.
        for (const float t : {0.0f, clip.Length()}) {
            Pose pose;
            clip.Sample(t, pose);
            // The inverse of one rotation times the other is the turn between them, so its angle
            // is 0 where the joints agree, whatever axis they turn about.
            for (std::size_t j = 0; j < JOINT_COUNT; ++j)
                EXPECT_LT(glm::degrees(glm::angle(glm::inverse(idle.rotations[j]) * pose.rotations[j])), 8.0f)
                    << name << " at " << t << ": " << JOINT_NAMES[j];
        }
    }
}

TEST_F(GameClipsTest, CheerKeepsBothHandsAboveTheHead) {
    const Clip& cheer = Get("cheer");
    // Stops before the full length, where a looping clip is back at its start.
    for (float t = 0.0f; t < cheer.Length(); t += 0.05f) {
        const float head = At(cheer, t, Joint::Head).y;
        EXPECT_GT(At(cheer, t, Joint::HandL).y, head) << t;
        EXPECT_GT(At(cheer, t, Joint::HandR).y, head) << t;
    }
}

TEST_F(GameClipsTest, SadLooksDownWhereIdleLooksAhead) {
    for (float t = 0.0f; t < 3.0f; t += 0.25f) {
        // Compares the sine of the gaze's pitch: sad must look more than about 27 degrees down,
        // while idle may stray about 11.5 degrees either way.
        EXPECT_LT(Gaze(Get("sad"), t).y, -0.45f) << t;
        EXPECT_NEAR(Gaze(Get("idle"), t).y, 0.0f, 0.2f) << t;
    }
}

TEST_F(GameClipsTest, PowerServeJumpsHigherThanTheServe) {
    // Returns a function that holds the clip by reference, so the clip must outlive it; the ones
    // used here belong to the shared library. It reads the hips offset alone, as the rest height
    // is the same for both serves.
    const auto hipsHeight = [](const Clip& clip) {
        return [&clip](float t) {
            Pose pose;
            clip.Sample(t, pose);
            return pose.hipsOffset.y;
        };
    };
    const float serve = MaxOver(Get("serve"), hipsHeight(Get("serve")));
    const float power = MaxOver(Get("power serve"), hipsHeight(Get("power serve")));
    EXPECT_GT(power, serve + 0.15f);
}

TEST_F(GameClipsTest, ServesReachTheRacketHandHighAboveTheHead) {
    for (const char* name : {"serve", "power serve"}) {
        const Clip& clip = Get(name);
        // Takes hand minus head at the same moment and then the maximum. A jump lifts both and
        // cancels out, so only the arm's own reach counts.
        const float reach = MaxOver(
            clip, [&clip](float t) { return At(clip, t, Joint::HandR).y - At(clip, t, Joint::Head).y; });
        EXPECT_GT(reach, 0.4f) << name;
    }
}

// A forehand takes the racket hand back on the figure's right (-x) and swings it through in front; a backhand
// takes it back across the body on the left (+x).
TEST_F(GameClipsTest, SwingsTakeTheRacketBackOnTheirSideAndThroughInFront) {
    struct Swing {
        const char* name;
        float side;  // sign of x on the backswing
    };
    for (const Swing swing : {Swing{"hit right", -1.0f}, Swing{"hit left", 1.0f}}) {
        const Clip& clip = Get(swing.name);
        // Measures from the chest, so that the body's own travel during the stroke is not taken
        // for a swing of the arm.
        const auto relative = [&clip](float t) {
            return At(clip, t, Joint::HandR) - At(clip, t, Joint::Chest);
        };
        // The smallest z, found as the negated maximum of -z. If z ran from -0.3 to 0.5, the
        // maximum of -z would be 0.3 and back would be -0.3, which is behind the chest.
        const float back = -MaxOver(clip, [&](float t) { return -relative(t).z; });
        const float front = MaxOver(clip, [&](float t) { return relative(t).z; });
        // Multiplying by the side turns both strokes into a positive reach: x = -0.5 on a forehand
        // gives -1 * -0.5 = 0.5, so one threshold serves both.
        const float onSide = MaxOver(clip, [&](float t) { return swing.side * relative(t).x; });
        EXPECT_LT(back, 0.0f) << swing.name << " never takes the racket back";
        EXPECT_GT(front, 0.35f) << swing.name << " never swings through in front";
        EXPECT_GT(onSide, 0.35f) << swing.name << " never reaches its side";
    }
}

TEST_F(GameClipsTest, RunSwingsTheLegsInOppositePhase) {
    const Clip& run = Get("run");
    const float half = 0.5f * run.Length();
    for (const float t : {0.0f, half}) {
        const float left = At(run, t, Joint::FootL).z - At(run, t, Joint::Hips).z;
        const float right = At(run, t, Joint::FootR).z - At(run, t, Joint::Hips).z;
        // The product is negative only if the signs differ, so two feet on the same side of the
        // hips fail, and so does a foot exactly level with them.
        EXPECT_LT(left * right, 0.0f) << "one foot ahead and one behind at " << t;
    }
    // The product alone would also accept legs that stay apart without changing places. These two
    // checks ask for the swap: left foot ahead at the start, right foot ahead half a cycle later.
    EXPECT_GT(At(run, 0.0f, Joint::FootL).z, At(run, 0.0f, Joint::FootR).z);
    EXPECT_LT(At(run, half, Joint::FootL).z, At(run, half, Joint::FootR).z);
}

}  // namespace
}  // namespace kolibri::anim
