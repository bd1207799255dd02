// The loading bar on a small canvas: a bar that cannot reach 100 is a data error, and a second press of
// play does not make it load twice as fast.
#include <gtest/gtest.h>

#include "frontend/StartScript.h"
#include "frontend/WidgetFixture.h"
#include "platform/data/DataError.h"
#include "platform/ui/Slider.h"

namespace kolibri::test {

namespace {
// Only the bar's maxValue varies: 50 makes the load fail, 100 gives a working scene. The
// Controller object stands beside the Canvas and holds both scripts, each naming it to reach the
// other.
std::string Loader(int maxValue) {
    return R"([{"name": "Controller", "components": [
        {"type": "StartScript", "loading": "Canvas/Loading", "loadingScript": "Controller",
         "play": "Canvas/Play", "startingPage": "Canvas/Play", "DemoSelect": "Canvas/Themes"},
        {"type": "LoadingScript", "startScript": "Controller", "loadingProgress": "Canvas/Loading/Bar",
         "loadText": "Canvas/Loading/Value"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "Button"}]},
        {"name": "Loading", "active": false, "children": [
          {"name": "Bar", "components": [{"type": "Slider", "maxValue": )" +
           std::to_string(maxValue) + R"(}]},
          {"name": "Value", "components": [{"type": "Label"}]}]},
        {"name": "Themes", "active": false}]}])";
}
}  // namespace

using Loading = WidgetFixture;

TEST_F(Loading, ABarThatCannotReachAHundredIsADataError) {
    // A try block instead of EXPECT_THROW, because the message must name both the field and the
    // reason.
    try {
        LoadObjects(Loader(50));
        FAIL() << "loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("LoadingScript.loadingProgress"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("must reach 100"), std::string::npos) << e.what();
    }
}

TEST_F(Loading, ASecondPressOfPlayTakesOverInsteadOfLoadingTwiceAsFast) {
    LoadObjects(Loader(100));
    auto& start = Get<StartScript>("Controller");
    start.StartButton();
    Step(10);
    start.StartButton();
    const long again = Frame();
    Step(300);
    const auto shown = Events("active", {{"obj", "Canvas/Themes"}, {"value", true}});
    // The index below needs an event to be there, and a count of one rules out a second showing.
    ASSERT_EQ(shown.size(), 1u);
    // The first press shows 0.5 and ten frames bring it to 5.5. The second press adds a half at
    // once, giving 6, and the remaining 94 take 188 frames. Two loads running together would need
    // only about half as many.
    EXPECT_EQ(shown[0]["frame"].get<long>(), again + 188)
        << "the bar goes on from 5.5 at half a unit a frame";
    EXPECT_EQ(Get<Slider>("Canvas/Loading/Bar").value, 100.0f);
}

}  // namespace kolibri::test
