// Scene changes: loads by name or build index take effect at the end of the frame, replace every object not
// kept across loads, and write one "scene" line.
#include <gtest/gtest.h>

#include "platform/data/DataError.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"
#include "support/TestRoutines.h"

namespace kolibri::test {

namespace {
using Strings = std::vector<std::string>;

}  // namespace

// Starts each test with "First" loaded and started, "Second" at build index 1, and an empty log.
// The files are written before LoadNow needs them, and the Step lets the Start calls run so that
// TakeLog can drop their lines. The recorders have everyFrame off, so the logs compared later hold
// lifecycle lines without an Update and LateUpdate from each frame.
class SceneChanges : public EngineFixture {
  protected:
    SceneChanges() {
        WriteScene("First", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "Recorder", "everyFrame": false}],
             "children": [{"name": "Badge"}]},
            {"name": "Prop", "components": [{"type": "Recorder", "everyFrame": false}],
             "children": [{"name": "Leaf", "components": [{"type": "Recorder", "everyFrame": false}]}]}]})");
        WriteScene("Second", R"({"objects": [
            {"name": "Arrival", "components": [{"type": "Recorder", "everyFrame": false}]}]})");
        engine->Scenes().SetBuildList({"First", "Second"});
        engine->Scenes().LoadNow("First");
        Step();
        TakeLog();
    }
};

struct LoadCase {
    const char* name;
    bool byIndex;
};

// Runs one test body for both ways of asking for a scene, so a load by name and a load by index
// must behave alike.
class SceneLoad : public SceneChanges, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SceneLoad, ReplacesTheSceneAtTheEndOfTheFrameAndKeepsObjectsMarkedToStay) {
    TheScene().DontDestroyOnLoad(Find("Keeper/Badge"));  // the whole tree of a marked child stays
    // A routine on the kept object shows whether keeping it also keeps what it was running. Its
    // first tick comes at once and is dropped by the TakeLog below.
    Find("Keeper").GetComponent<Recorder>()->StartRoutine(Ticker(*engine, "tick"));
    TakeLog();
    auto& caller = TheScene().CreateObject("Caller").AddComponent<Scripted>();
    caller.onUpdate = [&](Scripted&) {
        if (GetParam().byIndex)
            engine->Scenes().LoadScene(1);
        else
            engine->Scenes().LoadScene("Second");
    };
    // Runs later in the same frame as the request, so the old scene must still be whole here.
    caller.onLateUpdate = [&](Scripted&) {
        EXPECT_EQ(engine->Scenes().CurrentName(), "First") << "nothing changes before the end of the frame";
        EXPECT_NE(TheScene().Find("Prop"), nullptr);
    };
    // Taken before the step, this is the number of the frame that will do the load, compared below
    // with the "scene" line.
    const long frame = Frame() + 1;
    Step();

    EXPECT_EQ(engine->Scenes().CurrentName(), "Second");
    EXPECT_EQ(engine->Scenes().CurrentIndex(), 1);
    EXPECT_EQ(TheScene().Find("Prop"), nullptr);
    EXPECT_EQ(TheScene().Find("Caller"), nullptr);
    EXPECT_NE(TheScene().Find("Keeper/Badge"), nullptr);
    EXPECT_NE(TheScene().Find("Arrival"), nullptr);
    // The old tree goes children first, Leaf before Prop, and then the new objects wake. Keeper
    // has a recorder too but writes nothing, because a kept object is neither disabled nor woken
    // again. Arrival's Start is missing, as it belongs to the next frame.
    EXPECT_EQ(TakeLog(), (Strings{"tick", "Leaf.OnDisable", "Leaf.OnDestroy", "Prop.OnDisable",
                                  "Prop.OnDestroy", "Arrival.Awake", "Arrival.OnEnable"}));
    EXPECT_TRUE(Events("destroy").empty()) << "a scene change says it all in its one line";

    const auto scenes = Events("scene");
    // The fixture's load of "First" wrote the first line, so this test's load is entry 1.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "Second");
    EXPECT_EQ(scenes[1]["index"], 1);
    EXPECT_EQ(scenes[1]["frame"], frame);

    Step();
    // Start comes ahead of the resumed routines, so the new object's line precedes the tick.
    EXPECT_EQ(TakeLog(), (Strings{"Arrival.Start", "tick"})) << "the kept object's routine goes on";
}

INSTANTIATE_TEST_SUITE_P(Requests, SceneLoad,
                         ::testing::Values(LoadCase{"ByName", false}, LoadCase{"ByIndex", true}), CaseName());

TEST_F(SceneChanges, ABuildIndexOutsideTheListLogsAndLeavesTheSceneAlone) {
    engine->Scenes().LoadScene(2);
    // The list has indices 0 and 1. Index 2 is refused at the call itself, so no load is left
    // waiting for the end of the frame.
    EXPECT_FALSE(engine->Scenes().HasPending());
    Step();
    EXPECT_EQ(engine->Scenes().CurrentName(), "First");
    EXPECT_EQ(TakeLog(), Strings{"No scene at build index 2"});
}

TEST_F(SceneChanges, LoadingASceneWithNoFileThrowsNamingTheFile) {
    try {
        // LoadNow loads within the call, so the error reaches this try block; LoadScene would
        // leave the work to a later Step.
        engine->Scenes().LoadNow("Nowhere");
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/Nowhere.json"), std::string::npos) << e.what();
    }
}

TEST_F(SceneChanges, LoadListenersRunOnceTheNewObjectsAreBuilt) {
    bool sawArrival = false;
    // The flag stays false if the listener is never called, or if it is called before Arrival
    // exists.
    engine->Scenes().AddLoadListener([&] { sawArrival = TheScene().Find("Arrival") != nullptr; });
    engine->Scenes().LoadScene("Second");
    Step();
    EXPECT_TRUE(sawArrival);
}

}  // namespace kolibri::test
