// The frame loop walks only the components that have an Update or LateUpdate: components added while the
// game runs join it, components of types without them are skipped, and a scene loaded from inside an
// Update ends the walk over the old scene safely.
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

}  // namespace kolibri::test
