// Routines: the first step runs at once, waits in scaled and unscaled time, next frame, end of frame, a
// predicate, and routines that end with their owner, by StopRoutine, or that start routines themselves.
#include <gtest/gtest.h>

#include <memory>

#include "support/CaseName.h"
#include "support/EngineFixture.h"
#include "support/TestRoutines.h"

namespace kolibri::test {

namespace {
using Strings = std::vector<std::string>;
using Awaiter = decltype(Wait(0.0));

// The wait and the text are taken by value because the coroutine keeps its own copies while
// suspended; references to the caller's temporaries would dangle by then.
Routine LogAfter(Engine& e, Awaiter wait, std::string text) {
    co_await wait;
    e.Log(text);
}

// The token does nothing but live in the coroutine's frame. When that frame is freed the last
// reference goes, and a weak_ptr held by the test expires.
Routine Inner(Engine& e, [[maybe_unused]] std::shared_ptr<int> token) {
    e.Log("inner starts");
    co_await NextFrame();
    e.Log("inner resumed");
}

// The object is destroyed halfway through. Destroy takes effect at the end of the frame, so self
// stays usable and the body runs on to its next wait, where it is freed. The line after that wait
// must never be logged.
Routine StartsAnotherThenDestroysItsObject(Component& self, std::shared_ptr<int> innerToken,
                                           [[maybe_unused]] std::shared_ptr<int> token) {
    Engine& e = self.GetEngine();
    co_await NextFrame();
    // Inner runs up to its own first wait inside this call, so "inner starts" is logged before
    // "outer goes on".
    self.StartRoutine(Inner(e, std::move(innerToken)));
    self.GetScene().Destroy(self.GetObject());
    e.Log("outer goes on");
    co_await NextFrame();
    e.Log("outer resumed");
}
}  // namespace

class Routines : public EngineFixture {
  protected:
    // Creates a new object at each call, so a test that needs the same host again must keep the
    // reference.
    Scripted& Host() { return TheScene().CreateObject("Host").AddComponent<Scripted>(); }
};

// No Step is made, so the line can only come from StartRoutine itself.
TEST_F(Routines, TheFirstStepRunsWhenTheRoutineStarts) {
    Host().StartRoutine(Ticker(*engine, "tick"));
    EXPECT_EQ(TakeLog(), Strings{"tick"});
}

struct WaitCase {
    const char* name;
    float timeScale;
    bool realtime;
    double seconds;
    long frame;  // the frame it resumes in, counted from the frame it started in; -1: never
};

// Routines already derives from the test base class, so the parameter comes in through the
// interface class instead of TestWithParam.
class RoutineWait : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWait, ResumesOnTheFrameItsTimeIsReached) {
    const WaitCase& c = GetParam();
    Scripted& host = Host();
    Step();
    engine->SetTimeScale(c.timeScale);
    const long started = Frame();
    host.StartRoutine(LogAfter(*engine, c.realtime ? WaitRealtime(c.seconds) : Wait(c.seconds), "done"));
    // 200 frames are well past the longest expected wait of 60. Comparing the full list of frames
    // also shows that the routine resumes once.
    Step(200);
    const auto resumed = FramesOf("done");
    if (c.frame < 0) {
        EXPECT_TRUE(resumed.empty());
    } else {
        EXPECT_EQ(resumed, std::vector<long>{started + c.frame});
    }
}

// The counts follow from 60 frames a second: 0.5 s at half speed gains 1/120 s a frame and takes
// 60 frames, while at double speed it takes 15. Realtime waits ignore the scale, so 0.5 s is 30
// frames even when time is frozen.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWait,
    ::testing::Values(WaitCase{"FortyFiveFramesMakeThreeQuartersOfASecond", 1.0f, false, 0.75, 45},
                      WaitCase{"OneFrameOfTime", 1.0f, false, STEP_SECONDS, 1},
                      WaitCase{"ZeroSecondsStillWaitsForTheNextFrame", 1.0f, false, 0.0, 1},
                      WaitCase{"HalfSpeedDoublesTheWait", 0.5f, false, 0.5, 60},
                      WaitCase{"DoubleSpeedHalvesTheWait", 2.0f, false, 0.5, 15},
                      WaitCase{"FrozenTimeNeverEndsAGameTimeWait", 0.0f, false, 0.5, -1},
                      WaitCase{"RealtimeIgnoresFrozenTime", 0.0f, true, 0.5, 30},
                      WaitCase{"RealtimeIgnoresHalfSpeed", 0.5f, true, 0.5, 30},
                      WaitCase{"RealtimeAtNormalSpeed", 1.0f, true, 0.75, 45}),
    CaseName());

TEST_F(Routines, AGameTimeWaitStandsStillWhileTimeIsFrozenAndThenGoesOn) {
    Scripted& host = Host();
    Step();
    host.StartRoutine(LogAfter(*engine, Wait(0.5), "done"));
    Step(12);  // 0.2 s of the 0.5 s
    engine->SetTimeScale(0.0f);
    Step(60);
    EXPECT_TRUE(FramesOf("done").empty());
    engine->SetTimeScale(1.0f);
    Step(30);
    // The first Step was frame 0. Frames 1 to 12 use up 0.2 s, the 60 frozen frames add nothing,
    // and the remaining 0.3 s takes 18 more, which gives frame 90.
    EXPECT_EQ(FramesOf("done"), std::vector<long>{12 + 60 + 18});
}

TEST_F(Routines, NextFrameResumesBetweenUpdateAndLateUpdateOfTheFollowingFrame) {
    Object& host = Spawn("Host");
    Step();
    TakeLog();
    host.GetComponent<Recorder>()->StartRoutine(LogAfter(*engine, NextFrame(), "next"));
    // NextFrame suspends the routine before it logs, so starting it leaves the log empty.
    EXPECT_TRUE(TakeLog().empty());
    Step();
    EXPECT_EQ(TakeLog(), (Strings{"Host.Update", "next", "Host.LateUpdate"}));
}

TEST_F(Routines, EndOfFrameResumesInTheSameFrameAfterTheRender) {
    Scripted& host = Host();
    host.onUpdate = [&](Scripted& s) {
        // The check on the frame starts the routine once; without it every Update would start
        // another.
        if (Frame() == 1) s.StartRoutine(LogAfter(*engine, EndOfFrame(), "end"));
    };
    host.onLateUpdate = [&](Scripted&) { engine->Log("late"); };
    // The callback stands for the render, so its line shows where rendering falls among the
    // phases.
    Step(3, [&] { engine->Log("render"); });
    Strings frameOne;
    // "late" and "render" are logged in all three frames, so the order is read from frame 1 alone.
    for (const auto& line : LogLines())
        if (line.frame == 1) frameOne.push_back(line.text);
    EXPECT_EQ(frameOne, (Strings{"late", "render", "end"}));
    EXPECT_EQ(FramesOf("end"), std::vector<long>{1});
}

TEST_F(Routines, UntilChecksOncePerFrameAndResumesOnTheFirstFrameItHolds) {
    bool open = false;
    int checks = 0;
    Host().StartRoutine(LogAfter(*engine, Until([&] {
        ++checks;
        return open;
    }),
                                 "opened"));
    Step(5);
    EXPECT_TRUE(FramesOf("opened").empty());
    // Five checks for frames 0 to 4 show that starting the routine does not test the predicate;
    // the first test comes with the first frame.
    EXPECT_EQ(checks, 5);
    open = true;
    Step(3);
    EXPECT_EQ(FramesOf("opened"), std::vector<long>{5});
    // The check in frame 5 succeeds and is the last one: the two later frames do not call the
    // predicate again.
    EXPECT_EQ(checks, 6);
}

TEST_F(Routines, ARoutineEndsWithItsOwnerAndIsFreed) {
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> frame = token;
    Scripted& host = Host();
    // Moving the token leaves the routine as its sole owner, so the weak pointer tells whether the
    // coroutine's frame still exists.
    host.StartRoutine(Ticker(*engine, "tick", std::move(token)));
    Step(2);
    TheScene().Destroy(host.GetObject());
    Step();
    // Counted after the step that carries out the destroy, so the comparison below covers just the
    // frames in which the owner is gone.
    const auto ticks = FramesOf("tick").size();
    EXPECT_TRUE(frame.expired());
    Step(3);
    EXPECT_EQ(FramesOf("tick").size(), ticks);
}

TEST_F(Routines, StopRoutineEndsThatRoutineOnlyAndStopAllRoutinesEndsTheRest) {
    auto tokenA = std::make_shared<int>(0);
    auto tokenB = std::make_shared<int>(0);
    const std::weak_ptr<int> frameA = tokenA, frameB = tokenB;
    Scripted& host = Host();
    const RoutineId a = host.StartRoutine(Ticker(*engine, "a", std::move(tokenA)));
    host.StartRoutine(Ticker(*engine, "b", std::move(tokenB)));
    Step();
    host.StopRoutine(a);
    Step(2);
    // Routine a logs at its start and in the one frame before the stop. Routine b logs at its
    // start and in all three frames, which makes 4.
    EXPECT_EQ(FramesOf("a").size(), 2u) << "the start and the frame before the stop";
    EXPECT_EQ(FramesOf("b").size(), 4u);
    EXPECT_TRUE(frameA.expired());
    EXPECT_FALSE(frameB.expired());

    host.StopAllRoutines();
    Step(2);
    EXPECT_EQ(FramesOf("b").size(), 4u);
    EXPECT_TRUE(frameB.expired());
}

TEST_F(Routines, ARoutineMayStartAnotherAndDestroyItsOwnObject) {
    auto innerToken = std::make_shared<int>(0);
    auto outerToken = std::make_shared<int>(0);
    const std::weak_ptr<int> inner = innerToken, outer = outerToken;
    Scripted& host = Host();
    Step();
    host.StartRoutine(StartsAnotherThenDestroysItsObject(host, std::move(innerToken), std::move(outerToken)));
    // The first of these frames starts the inner routine and destroys the object at its end. The
    // other two would show "inner resumed" or "outer resumed" if either routine had survived.
    Step(3);
    EXPECT_EQ(TakeLog(), (Strings{"inner starts", "outer goes on"}));
    EXPECT_TRUE(inner.expired());
    EXPECT_TRUE(outer.expired());
    EXPECT_TRUE(TheScene().Objects().empty());
}

}  // namespace kolibri::test
