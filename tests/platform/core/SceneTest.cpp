// Component lifecycle in the live scene: Awake/OnEnable at creation, Start before the first Update, the
// phases of one frame, end-of-frame destroys, activation and deactivation, and finding objects.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/EngineFixture.h"
#include "support/TestRoutines.h"

namespace kolibri::test {

namespace {
using Strings = std::vector<std::string>;

// The tests step a live engine frame by frame and compare what its components logged with the
// exact expected order. Recorders log their lifecycle calls under their object's name, Scripted
// components run lambdas given by the test, and routines such as this endless one mark their place
// in the frame. TakeLog hands over the lines since it was last called, so a bare call discards the
// setup's lines before the step under test. Events and FramesOf look back over earlier frames too.
Routine EachEndOfFrame(Engine& e, std::string text) {
    for (;;) {
        co_await EndOfFrame();
        e.Log(text);
    }
}

// Silences only the Update and LateUpdate lines; Awake, Start, OnEnable, OnDisable and OnDestroy
// are still logged. The object must already carry a Recorder, as the spawned ones do.
Recorder& QuietRecorder(Object& o) {
    auto& r = *o.GetComponent<Recorder>();
    r.everyFrame = false;
    return r;
}
}  // namespace

using SceneLifecycle = EngineFixture;

TEST_F(SceneLifecycle, SceneObjectsAwakeAtLoadParentsFirstAndStartBeforeTheirFirstUpdate) {
    WriteScene("Court", R"({"objects": [{"name": "Stand", "components": [{"type": "Recorder"}],
                            "children": [{"name": "Seat", "components": [{"type": "Recorder"}]}]}]})");
    engine->Scenes().LoadNow("Court");
    // A parent finishes both calls before its child begins. In the frame below the order is by
    // phase instead: each Start comes before the first Update, and each Update before the first
    // LateUpdate.
    EXPECT_EQ(TakeLog(), (Strings{"Stand.Awake", "Stand.OnEnable", "Seat.Awake", "Seat.OnEnable"}));
    Step();
    EXPECT_EQ(TakeLog(), (Strings{"Stand.Start", "Seat.Start", "Stand.Update", "Seat.Update",
                                  "Stand.LateUpdate", "Seat.LateUpdate"}));
    Step();
    EXPECT_EQ(TakeLog(), (Strings{"Stand.Update", "Seat.Update", "Stand.LateUpdate", "Seat.LateUpdate"}));
}

TEST_F(SceneLifecycle, OneFrameRunsUpdateRoutinesLateUpdateSystemsRenderEndOfFrameDestroysThenTheLoad) {
    WriteScene(
        "Next",
        R"({"objects": [{"name": "Arrival", "components": [{"type": "Recorder", "everyFrame": false}]}]})");
    Object& doomed = Spawn("Doomed");
    QuietRecorder(doomed);
    auto& clock = TheScene().CreateObject("Clock").AddComponent<Scripted>();
    clock.onStart = [&](Scripted& s) {
        s.StartRoutine(Ticker(*engine, "routine"));
        s.StartRoutine(EachEndOfFrame(*engine, "end of frame"));
    };
    clock.onUpdate = [&](Scripted& s) {
        engine->Log("Update");
        // Frames count from 0. Frame 0 gets the Start calls over with and launches both routines,
        // so frame 1 shows one full round of phases and nothing of the setup.
        if (Frame() != 1) return;
        // Both requests are made in Update but wait: the destroy until after the end-of-frame
        // routines, the load until after the destroy.
        s.GetScene().Destroy(doomed);
        engine->Scenes().LoadScene("Next");
    };
    clock.onLateUpdate = [&](Scripted&) { engine->Log("LateUpdate"); };
    engine->AddFrameSystem([&](double) { engine->Log("systems"); });

    Step(2, [&] { engine->Log("render"); });

    // Merges log lines, destroys and scene loads into one list in the order they were recorded.
    // The destroy event comes ahead of Doomed's own OnDisable, whereas the scene event follows the
    // Awake and OnEnable of the new scene's objects.
    Strings frameOne;
    for (const auto& e : Events()) {
        if (e["frame"] != 1) continue;
        if (e["ev"] == "log") frameOne.push_back(e["text"]);
        if (e["ev"] == "destroy") frameOne.push_back("destroy " + e["obj"].get<std::string>());
        if (e["ev"] == "scene") frameOne.push_back("scene " + e["name"].get<std::string>());
    }
    EXPECT_EQ(frameOne, (Strings{"Update", "routine", "LateUpdate", "systems", "render", "end of frame",
                                 "destroy Doomed", "Doomed.OnDisable", "Doomed.OnDestroy", "Arrival.Awake",
                                 "Arrival.OnEnable", "scene Next"}));
}

TEST_F(SceneLifecycle, ObjectsCreatedDuringUpdateAwakeAtOnceAndStartOnTheNextFrame) {
    auto& spawner = TheScene().CreateObject("Spawner").AddComponent<Scripted>();
    spawner.onUpdate = [&](Scripted& s) {
        // The check on the frame keeps the spawner from creating another object in every update.
        if (Frame() == 1) s.GetScene().CreateObject("Late").AddComponent<Recorder>();
    };
    Step(3);
    EXPECT_EQ(FramesOf("Late.Awake"), std::vector<long>{1});
    EXPECT_EQ(FramesOf("Late.OnEnable"), std::vector<long>{1});
    EXPECT_EQ(FramesOf("Late.Start"), std::vector<long>{2});
    EXPECT_EQ(FramesOf("Late.Update"), std::vector<long>{2});
    EXPECT_EQ(FramesOf("Late.LateUpdate"), std::vector<long>{2});
    const auto lines = LogLines();
    // Start and the first Update share frame 2, so the frame numbers cannot tell their order; the
    // positions in the log can.
    const auto start = std::find(lines.begin(), lines.end(), LogLine{2, "Late.Start"});
    const auto update = std::find(lines.begin(), lines.end(), LogLine{2, "Late.Update"});
    EXPECT_LT(start, update);
}

TEST_F(SceneLifecycle, DestroyedObjectsLeaveAtTheEndOfTheFrameChildrenFirst) {
    Object& stand = Spawn("Stand");
    Object& seat = Spawn("Seat", &stand);
    QuietRecorder(stand);
    QuietRecorder(seat);
    Step();
    TakeLog();

    TheScene().Destroy(stand);
    // Destroy only marks the tree. The marks count at once for IsDestroyed and Find, while the
    // callbacks and the removal wait for the next Step.
    EXPECT_TRUE(TakeLog().empty()) << "nothing happens before the end of the frame";
    EXPECT_TRUE(seat.IsDestroyed()) << "children go with their parent";
    EXPECT_EQ(TheScene().Find("Stand"), nullptr) << "an object waiting to be destroyed is not found";

    Step();
    EXPECT_EQ(TakeLog(), (Strings{"Seat.OnDisable", "Seat.OnDestroy", "Stand.OnDisable", "Stand.OnDestroy"}));
    EXPECT_TRUE(TheScene().Objects().empty());
    const auto destroyed = Events("destroy");
    ASSERT_EQ(destroyed.size(), 2u);
    // The child still has its full path here, because it leaves while its parent is in place.
    EXPECT_EQ(destroyed[0]["obj"], "Stand/Seat");
    EXPECT_EQ(destroyed[1]["obj"], "Stand");
}

TEST_F(SceneLifecycle, DeactivatingAnObjectDisablesItsTreeAndStopsItsRoutinesForGood) {
    Object& root = Spawn("Root");
    Object& kid = Spawn("Kid", &root);
    Object& off = Spawn("Off", &kid);
    for (Object* o : {&root, &kid, &off}) QuietRecorder(*o);
    // Off is switched off by itself before its parents are, so the changes to Root further down
    // must pass it by in both directions.
    off.SetActive(false);
    Recorder& recorder = *root.GetComponent<Recorder>();
    recorder.StartRoutine(Ticker(*engine, "tick"));
    Step(2);
    TakeLog();

    root.SetActive(false);
    EXPECT_EQ(TakeLog(), (Strings{"Root.OnDisable", "Kid.OnDisable"}));
    // An id of 0 means that no routine was started.
    EXPECT_EQ(recorder.StartRoutine(Ticker(*engine, "refused")), 0u)
        << "no routine starts on an inactive object";
    Step(3);
    EXPECT_TRUE(TakeLog().empty()) << "the routine stopped and nothing runs";

    root.SetActive(true);
    // Activation comes back down the tree at once, without a Step, but stops at Off, whose own
    // flag is still false.
    EXPECT_EQ(TakeLog(), (Strings{"Root.OnEnable", "Kid.OnEnable"}));
    Step(2);
    EXPECT_TRUE(TakeLog().empty()) << "no second Start and the stopped routine stays stopped";
    EXPECT_FALSE(off.ActiveInHierarchy());
}

TEST_F(SceneLifecycle, DisablingOnlyTheComponentSkipsItsUpdatesButKeepsItsRoutines) {
    Object& solo = Spawn("Solo");
    Recorder& recorder = *solo.GetComponent<Recorder>();
    recorder.StartRoutine(Ticker(*engine, "tick"));
    Step();
    TakeLog();

    recorder.SetEnabled(false);
    EXPECT_EQ(TakeLog(), (Strings{"Solo.OnDisable"}));
    Step(2);
    // One tick for each of the two frames and no Update or LateUpdate. Deactivating the whole
    // object would have ended the routine.
    EXPECT_EQ(TakeLog(), (Strings{"tick", "tick"}));
    recorder.SetEnabled(true);
    EXPECT_EQ(TakeLog(), (Strings{"Solo.OnEnable"}));
    Step();
    EXPECT_EQ(TakeLog(), (Strings{"Solo.Update", "tick", "Solo.LateUpdate"}));
}

TEST_F(SceneLifecycle, ObjectsThatStartInactiveAwakeOnlyWhenFirstActivated) {
    WriteScene("Court", R"({"objects": [
        {"name": "Menu", "active": false, "components": [{"type": "Recorder", "everyFrame": false}],
         "children": [{"name": "Item", "components": [{"type": "Recorder", "everyFrame": false}]}]},
        {"name": "Unused", "active": false, "components": [{"type": "Recorder"}]}]})");
    engine->Scenes().LoadNow("Court");
    Step(2);
    EXPECT_TRUE(TakeLog().empty());

    Find("Menu").SetActive(true);
    // Item is active in its own right and was held back only by Menu, so activating Menu wakes
    // both within this call. Their Start still waits for the next frame.
    EXPECT_EQ(TakeLog(), (Strings{"Menu.Awake", "Menu.OnEnable", "Item.Awake", "Item.OnEnable"}));
    Step();
    EXPECT_EQ(TakeLog(), (Strings{"Menu.Start", "Item.Start"}));

    TheScene().Destroy(Find("Unused"));
    Step();
    EXPECT_TRUE(TakeLog().empty()) << "a component that never woke gets no OnDestroy";
    EXPECT_EQ(TheScene().Find("Unused"), nullptr);
}

TEST_F(SceneLifecycle, AComponentDisabledInDataAwakesButStartsWhenFirstEnabled) {
    WriteScene("Court",
               R"({"objects": [{"name": "Panel", "components": [{"type": "Recorder", "enabled": false}]}]})");
    engine->Scenes().LoadNow("Court");
    // The object is active, so the component wakes at load, but OnEnable and Start are held back.
    // An inactive object would have held back Awake as well.
    EXPECT_EQ(TakeLog(), (Strings{"Panel.Awake"}));
    Step(2);
    EXPECT_TRUE(TakeLog().empty());

    Get<Recorder>("Panel").SetEnabled(true);
    EXPECT_EQ(TakeLog(), (Strings{"Panel.OnEnable"}));
    Step();
    EXPECT_EQ(TakeLog(), (Strings{"Panel.Start", "Panel.Update", "Panel.LateUpdate"}));
}

TEST_F(SceneLifecycle, MovingAnObjectUnderAnInactiveParentDisablesItAndMovingItBackEnablesIt) {
    Object& shelf = Spawn("Shelf");
    QuietRecorder(shelf);
    shelf.SetActive(false);
    Object& box = Spawn("Box");
    QuietRecorder(box);
    box.GetComponent<Recorder>()->StartRoutine(Ticker(*engine, "tick"));
    Step();
    TakeLog();

    // The new parent's state applies within this call, as if the box itself had been deactivated.
    box.GetTransform().SetParent(&shelf.GetTransform());
    EXPECT_FALSE(box.ActiveInHierarchy());
    EXPECT_EQ(TakeLog(), (Strings{"Box.OnDisable"}));
    Step(2);
    EXPECT_TRUE(TakeLog().empty()) << "routines stop as for any deactivation";

    box.GetTransform().SetParent(nullptr);
    // The box started in the first Step, so coming back brings OnEnable without a second Start,
    // and the stopped routine does not return.
    EXPECT_EQ(TakeLog(), (Strings{"Box.OnEnable"}));
}

TEST_F(SceneLifecycle, DestroyingAnInactiveParentNeverWakesOrEnablesItsChildren) {
    WriteScene("Court", R"({"objects": [
        {"name": "Shelf", "active": false, "children": [{"name": "Sleeper", "components": [{"type": "Recorder"}]}]},
        {"name": "Rack", "children": [{"name": "Box", "components": [{"type": "Recorder", "everyFrame": false}]}]}]})");
    engine->Scenes().LoadNow("Court");
    Step();
    Find("Rack").SetActive(false);
    // Drops the Box.OnDisable that deactivating the rack has just logged, which leaves OnDestroy
    // as the one line expected at the end.
    TakeLog();

    TheScene().Destroy(Find("Shelf"));
    TheScene().Destroy(Find("Rack"));
    // The second frame would reveal a callback that came late.
    Step(2);
    EXPECT_EQ(TakeLog(), Strings{"Box.OnDestroy"}) << "the sleeper never woke; the box was disabled already";
}

TEST_F(SceneLifecycle, ObjectsAreFoundByPathAndByComponentTypeButNotOnceDestroyed) {
    WriteScene("Court", R"({"objects": [
        {"name": "Stand"},
        {"name": "Court", "children": [{"name": "Net", "components": [{"type": "Tuning"}]}]}]})");
    engine->Scenes().LoadNow("Court");
    Object& net = Find("Court/Net");
    EXPECT_EQ(net.Path(), "Court/Net");
    EXPECT_EQ(TheScene().Find("Court/Nothing"), nullptr);
    EXPECT_EQ(TheScene().Find("Net"), nullptr) << "a path starts at a root object";
    // An @ before a component type finds the object that carries it, wherever it sits in the tree,
    // whereas a plain path has to begin at a root.
    EXPECT_EQ(TheScene().FindTarget("@Tuning"), &net);
    EXPECT_EQ(TheScene().FindComponent<Tuning>(), net.GetComponent<Tuning>());
    EXPECT_EQ(Find("Court").GetComponentInChildren<Tuning>(), net.GetComponent<Tuning>());

    TheScene().Destroy(net);
    // No Step has run, so the net still exists; the lookups pass over it from the moment it is
    // marked.
    EXPECT_EQ(TheScene().Find("Court/Net"), nullptr);
    EXPECT_EQ(TheScene().FindTarget("@Tuning"), nullptr);
}

}  // namespace kolibri::test
