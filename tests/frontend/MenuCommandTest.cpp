// `kolibri --scene Menu` as a tester runs it: headless, an input file of timed clicks, the trace on
// standard output. The menu opens on its own scene and never loads another.
#include <gtest/gtest.h>

#include "support/Process.h"
#include "support/TempDir.h"
#include "support/TraceLog.h"

namespace kolibri::test {

TEST(MenuCommand, ClicksThroughTheLoadingBarIntoTheDarkStoreAndStaysInTheMenuScene) {
    const TempDir data;
    const TempDir inputs;
    // The times are in seconds. The bar fills 199 frames after play, about 3.3 seconds at 60
    // frames a second, so it is done near 3.42 and the theme click at 3.60 finds its button. The
    // last click at 3.80 lies inside the 300 frames, which last five seconds.
    const auto input = inputs.Write("menu.txt",
                                    "# play, wait for the bar, pick the dark theme, open its store\n"
                                    "0.10 click Canvas/Starting page/Play\n"
                                    "3.60 click Canvas/Theme select/Dark\n"
                                    "3.70 click Canvas/Menu dark/Sections/Store\n"
                                    "3.80 click Canvas/Dark store/Tabs/Coins\n");
    const auto result =
        RunProcess(KOLIBRI_EXE, {"--headless", "--scene", "Menu", "--frames", "300", "--data",
                                 data.Path().string(), "--input", input.string(), "--trace", "-"});
    // Stops here on a failed run, so that its standard error is reported instead of a broken
    // trace.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const TraceLog trace(result.out);

    const auto scenes = trace.Of("scene");
    ASSERT_EQ(scenes.size(), 1u) << "the menu loads no other scene";
    EXPECT_EQ(scenes[0]["name"], "Menu");
    EXPECT_EQ(scenes[0]["index"], 5) << "appended to the build list";

    const auto shown = trace.Of("active", {{"obj", "Canvas/Theme select"}, {"value", true}});
    ASSERT_EQ(shown.size(), 1u);
    const auto played = trace.Of("text", {{"obj", "Canvas/Loading/Value"}, {"value", "0.5"}});
    ASSERT_EQ(played.size(), 1u);
    // The frame of the press already shows 0.5, so 200 half steps end 199 frames after it.
    EXPECT_EQ(shown[0]["frame"].get<long>() - played[0]["frame"].get<long>(), 199) << "200 frames of loading";

    // The one log line of the whole run, with its leading space, comes from opening the dark
    // store.
    EXPECT_EQ(trace.LogTexts(), std::vector<std::string>{" Store"});
    EXPECT_EQ(trace.Of("active", {{"obj", "Canvas/Dark store/Coin view"}, {"value", true}}).size(), 1u);
    EXPECT_EQ(trace.Of("msg", {{"obj", "Menu controller"}, {"method", "DarkStore"}}).size(), 1u);
}

}  // namespace kolibri::test
