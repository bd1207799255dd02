// The frame loop walks only the components that have an Update or LateUpdate: components added while the
// game runs join it, components of types without them are skipped, and a scene loaded from inside an
// Update ends the walk over the old scene safely. A LateUpdate that only changes what is seen runs only
// while the frames are drawn, in its place among the others.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace kolibri::test {

using FrameLoop = EngineFixture;

TEST_F(FrameLoop, AComponentAddedWhileTheGameRunsStartsThenUpdatesFromTheNextFrame) {
    Object& early = Spawn("Early");
    early.GetComponent<Recorder>()->everyFrame = true;
    Step();
    TakeLog();
    auto& adder = TheScene().CreateObject("Adder").AddComponent<Scripted>();
    adder.onUpdate = [&](Scripted& s) {
        if (s.GetObject().GetComponent<Recorder>()) return;
        s.GetObject().AddComponent<Recorder>();
    };
    Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Early.Update", "Adder.Awake", "Adder.OnEnable",
                                                   "Early.LateUpdate"}));
    Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Adder.Start", "Early.Update", "Adder.Update",
                                                   "Early.LateUpdate", "Adder.LateUpdate"}));
}

TEST_F(FrameLoop, ASceneLoadedFromInsideAnUpdateEndsTheWalkOverTheOldScene) {
    WriteScene("Next", R"({"objects": [{"name": "Arrival", "components": [{"type": "Recorder"}]}]})");
    auto& loader = TheScene().CreateObject("Loader").AddComponent<Scripted>();
    Spawn("After").GetComponent<Recorder>()->everyFrame = true;
    Step();
    TakeLog();
    loader.onUpdate = [&](Scripted&) { engine->Scenes().LoadNow("Next"); };
    Step();
    const auto log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "After.Update"), 0) << "its object is gone";
    EXPECT_EQ(std::count(log.begin(), log.end(), "Arrival.Awake"), 1);
    Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Arrival.Start", "Arrival.Update", "Arrival.LateUpdate"}));
}

TEST_F(FrameLoop, ALateUpdateThatOnlyShowsRunsOnlyWhileTheFramesAreDrawnInItsPlace) {
    Spawn("First");
    auto& shown = TheScene().CreateObject("Shown").AddComponent<Scripted>();
    shown.onLateUpdate = [&](Scripted&) { engine->Log("Shown.LateUpdate"); };
    Spawn("Last");
    Step();
    TakeLog();
    shown.onlyWhenDrawn = true;
    TheScene().UpdatersChanged();
    const std::vector<std::string> undrawn{"First.Update", "Last.Update", "First.LateUpdate",
                                           "Last.LateUpdate"};
    for (const bool drawn : {false, true, false}) {
        engine->SetDrawn(drawn);
        Step();
        std::vector<std::string> expected = undrawn;
        if (drawn) expected.insert(expected.begin() + 3, "Shown.LateUpdate");
        EXPECT_EQ(TakeLog(), expected) << (drawn ? "drawn" : "not drawn");
    }
}

}  // namespace kolibri::test
