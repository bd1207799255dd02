// The `kolibri` command run as a process on a throw-away asset folder: bad arguments, bad scene data,
// and --frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/TraceLog.h"

namespace kolibri::test {

class KolibriCommand : public ::testing::Test {
  protected:
    KolibriCommand() {
        // Probe is not the first scene, so the runs start inside the game and need no backend.
        assets.Write("build.json", R"({"scenes": ["Boot", "Probe"]})");
        WriteProbe(R"({"objects": [{"name": "Probe"}]})");
    }
    void WriteProbe(const std::string& json) { sceneFile = assets.Write("scenes/Probe.json", json).string(); }

    ProcessResult Run(std::vector<std::string> args, const std::string& scene = "Probe") {
        std::vector<std::string> all{"--headless", "--assets",           assets.Path().string(),
                                     "--data",     data.Path().string(), "--scene",
                                     scene};
        all.insert(all.end(), args.begin(), args.end());
        return RunProcess(KOLIBRI_EXE, all);
    }

    TempDir assets;
    TempDir data;
    std::string sceneFile;
};

struct BadArgsCase {
    const char* name;
    std::vector<std::string> args;
};

class KolibriBadArguments : public KolibriCommand, public ::testing::WithParamInterface<BadArgsCase> {};

TEST_P(KolibriBadArguments, PrintTheUsageAndExitWithTwo) {
    const auto result = Run(GetParam().args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("usage: kolibri"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
}

INSTANTIATE_TEST_SUITE_P(Arguments, KolibriBadArguments,
                         ::testing::Values(BadArgsCase{"UnknownOption", {"--colour"}},
                                           BadArgsCase{"MissingValue", {"--frames"}},
                                           BadArgsCase{"NotANumber", {"--frames", "ten"}},
                                           BadArgsCase{"NegativeFrames", {"--frames", "-1"}},
                                           BadArgsCase{"FractionalSeed", {"--seed", "1.5"}},
                                           BadArgsCase{"TrailingJunk", {"--seconds", "2s"}},
                                           BadArgsCase{"UnknownAdPolicy", {"--ads", "fill some"}},
                                           BadArgsCase{"AdPolicyOutOfRange", {"--ads", "chaos,fillRate=3"}}),
                         CaseName());

TEST_F(KolibriCommand, HelpSaysWhatAnAdPolicyHolds) {
    const auto result = RunProcess(KOLIBRI_EXE, {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* word :
         {"--ads POLICY", "\"fill all\"", "\"no fill\"", "\"slow\"", "\"chaos\"", "fillRate", "loadSeconds",
          "showFailRate", "viewSeconds", "earlyCloseRate", "duplicateRate"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
}

struct BadSceneCase {
    const char* name;
    std::string scene;
    std::string mentions;
};

class KolibriBadScene : public KolibriCommand, public ::testing::WithParamInterface<BadSceneCase> {};

TEST_P(KolibriBadScene, FailsWithAMessageNamingTheFile) {
    WriteProbe(GetParam().scene);
    const auto result = Run({"--frames", "3"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(sceneFile), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(GetParam().mentions), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, KolibriBadScene,
    ::testing::Values(BadSceneCase{"InvalidJson", R"({"objects": [)", "invalid JSON"},
                      // A scene saved as UTF-16 by an editor: said so, its bytes not echoed.
                      BadSceneCase{"Utf16", std::string("\xFF\xFE{\0\"\0o\0\"\0:\0[\0]\0}\0", 18),
                                   "is UTF-16 text, not UTF-8"},
                      BadSceneCase{
                          "UnknownComponent",
                          R"({"objects": [{"name": "Probe", "components": [{"type": "NoSuchThing"}]}]})",
                          "NoSuchThing"}),
    CaseName());

TEST_F(KolibriCommand, AnUnknownSceneNameFailsNamingTheMissingFile) {
    const auto result = Run({"--frames", "1"}, "Elsewhere");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("Elsewhere.json"), std::string::npos) << result.err;
}

struct FramesCase {
    const char* name;
    int frames;
    std::size_t messages;  // of the input file's three, sent before frames 4, 7 and 61
};

class KolibriFrames : public KolibriCommand, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(KolibriFrames, StopsAfterTheGivenNumberOfFrames) {
    const TempDir work;
    const auto input =
        work.Write("input.txt", "0.05 send Probe Ping\n0.1 send Probe Ping\n1.0 send Probe Ping\n");
    const auto result =
        Run({"--frames", std::to_string(GetParam().frames), "--input", input.string(), "--trace", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const TraceLog traced(result.out);
    EXPECT_EQ(traced.Of("scene").size(), 1u);
    EXPECT_EQ(traced.Of("msg").size(), GetParam().messages);
    ASSERT_FALSE(traced.All().empty());
    EXPECT_LT(traced.All().back()["frame"].get<long>(), std::max(GetParam().frames, 1));
}

INSTANTIATE_TEST_SUITE_P(Counts, KolibriFrames,
                         ::testing::Values(FramesCase{"None", 0, 0}, FramesCase{"Ten", 10, 2},
                                           FramesCase{"JustBeforeTheLastMessage", 60, 2},
                                           FramesCase{"JustAfterTheLastMessage", 61, 3}),
                         CaseName());

}  // namespace kolibri::test
