// The `kolibri` command run as a process on a throw-away asset folder: what it refuses, bad scene data,
// --frames, --version, and the assets found beside the program's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "BuildVersion.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/TraceLog.h"

namespace kolibri::test {

// GoogleTest builds a new fixture for each test, so the folders, and whatever a run saves in them,
// are not shared between tests. Within one test, repeated runs use the same data folder.
class KolibriCommand : public ::testing::Test {
  protected:
    KolibriCommand() {
        // Probe is not the first scene, so the runs start inside the game and need no backend.
        assets.Write("build.json", R"({"scenes": ["Boot", "Probe"]})");
        WriteProbe(R"({"objects": [{"name": "Probe"}]})");
    }
    // Replaces the scene the constructor wrote and keeps its path, which the bad scene tests look
    // for in the error text.
    void WriteProbe(const std::string& json) { sceneFile = assets.Write("scenes/Probe.json", json).string(); }

    // The test's own arguments come after the common ones, so an option given twice is settled by
    // the later value: the UnknownScene case passes --scene menu after --scene Probe and expects
    // the complaint about menu.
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

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::string says;       // part of the one line, after "kolibri: "
    bool windowed = false;  // without --headless: refused before any window opens
};

// KolibriCommand already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class KolibriRefuses : public KolibriCommand, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(KolibriRefuses, WithOneLineAndExitTwo) {
    const RefusalCase& c = GetParam();
    // A windowed case runs with its own arguments alone, because Run would add --headless. It gets
    // no asset or data folder from the fixture either, which is enough for a command line refused
    // before either matters.
    const auto result = c.windowed ? RunProcess(KOLIBRI_EXE, c.args) : Run(c.args);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    // Must stop the test here: on empty output size() - 1 below would wrap round and back() would
    // have no character to read.
    ASSERT_FALSE(result.err.empty());
    // Cuts off the last character, checked next to be the newline, so a newline found in the rest
    // means a second line.
    const std::string line = result.err.substr(0, result.err.size() - 1);
    EXPECT_EQ(result.err.back(), '\n');
    EXPECT_EQ(line.find('\n'), std::string::npos) << "more than one line:\n" << result.err;
    EXPECT_EQ(line.rfind("kolibri: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("; see --help")) << line;
}

// Several cases sit on either side of a limit. 99999999999 frames fit a 64-bit long and are
// refused as more than a day, while the longer number cannot be read into one at all.
// 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed holds. 1e300 fits a double
// and 1e999 does not. A NaN rate needs its own case because comparisons with NaN are false, so a
// test for below 0 or above 1 would let it through.
INSTANTIATE_TEST_SUITE_P(
    Arguments, KolibriRefuses,
    ::testing::Values(
        RefusalCase{"UnknownOption", {"--colour"}, "unknown option: --colour"},
        RefusalCase{"MissingValue", {"--frames"}, "--frames needs a value"},
        RefusalCase{
            "OptionForAValue", {"--data", "--frames", "3"}, "--data needs a value, not the option --frames"},
        RefusalCase{"NotANumber", {"--frames", "ten"}, "--frames: not a number: ten"},
        RefusalCase{"NegativeFrames", {"--frames", "-1"}, "--frames must not be negative: -1"},
        RefusalCase{"FramesBeyondADay", {"--frames", "99999999999"}, "more than a day"},
        RefusalCase{"FramesBeyondLong", {"--frames", "99999999999999999999999"}, "--frames: out of range"},
        RefusalCase{"FractionalSeed", {"--seed", "1.5"}, "--seed: not a number: 1.5"},
        RefusalCase{"NegativeSeed", {"--seed", "-1"}, "--seed must not be negative: -1"},
        RefusalCase{"SeedBeyond64Bits", {"--seed", "18446744073709551616"}, "--seed: out of range"},
        RefusalCase{"TrailingJunk", {"--seconds", "2s"}, "--seconds: not a number: 2s"},
        RefusalCase{"SecondsNan", {"--seconds", "nan"}, "--seconds: not a finite number: nan"},
        RefusalCase{"SecondsInf", {"--seconds", "inf"}, "--seconds: not a finite number: inf"},
        RefusalCase{"SecondsNegativeInfinity", {"--seconds", "-infinity"}, "not a finite number"},
        RefusalCase{"SecondsAbsurd", {"--seconds", "1e300"}, "--seconds: 1e300 s is more than a day"},
        RefusalCase{"SecondsBeyondDouble", {"--seconds", "1e999"}, "--seconds: out of range"},
        RefusalCase{"NegativeSeconds", {"--seconds", "-0.5"}, "--seconds must not be negative"},
        RefusalCase{"ServerNotHttps",
                    {"--server", "http://127.0.0.1:8080/api/"},
                    "--server http://127.0.0.1:8080/api/: not an https URL ending in \"/\""},
        RefusalCase{
            "ServerWithoutTrailingSlash", {"--server", "https://127.0.0.1:8080/api"}, "not an https URL"},
        RefusalCase{"UnknownAdPolicy", {"--ads", "fill some"}, "--ads: ad policy: neither a preset"},
        RefusalCase{"AdPolicyOutOfRange", {"--ads", "chaos,fillRate=3"}, "fillRate: a rate between 0 and 1"},
        RefusalCase{"AdPolicyRateNan", {"--ads", "fillRate=nan"}, "fillRate: a rate between 0 and 1"},
        RefusalCase{"AdPolicyRateNanAfterPreset", {"--ads", "slow,fillRate=nan"}, "a rate between 0 and 1"},
        RefusalCase{"AdPolicySecondsInf", {"--ads", "slow,loadSeconds=1..inf"}, "loadSeconds: seconds"},
        RefusalCase{"AdPolicySecondsNan", {"--ads", "slow,viewSeconds=nan"}, "viewSeconds: seconds"},
        RefusalCase{"UnknownScene",
                    {"--frames", "1", "--scene", "menu"},
                    "no scene \"menu\"; the scenes are Boot, Probe"},
        RefusalCase{"SetMalformed", {"--set", "Probe.count"}, "--set needs PATH.Component.field=value"},
        RefusalCase{
            "SetUnknownComponent", {"--set", "Nobody.X.y=1"}, "--set Nobody.X.y=1: no component type X"},
        RefusalCase{"SetUnknownField",
                    {"--set", "@GameManager.pointsToLose=1"},
                    "GameManager has no field pointsToLose"},
        RefusalCase{"SetObjectNoSceneHas",
                    {"--frames", "2", "--set", "Nobody.GameManager.pointsToWin=1"},
                    "--set Nobody.GameManager.pointsToWin=1: no object Nobody in the scenes this run loaded "
                    "(\"Probe\")"},
        RefusalCase{"SetTypeNoSceneHas",
                    {"--frames", "2", "--set", "@GameManager.pointsToWin=1"},
                    "no object @GameManager in the scenes this run loaded"},
        RefusalCase{"ScreenshotHeadless",
                    {"--frames", "2", "--screenshot", "shot.png"},
                    "cannot be taken with --headless"},
        RefusalCase{"ScreenshotWithoutALastFrame",
                    {"--screenshot", "shot.png"},
                    "--screenshot needs --frames or --seconds",
                    true},
        RefusalCase{
            "ScreenshotOfNoFrame", {"--frames", "0", "--screenshot", "shot.png"}, "at least one frame", true},
        RefusalCase{"ScreenshotNotPng",
                    {"--frames", "1", "--screenshot", "shot.JPG"},
                    "--screenshot shot.JPG: the picture is written as PNG",
                    true},
        RefusalCase{"ScreenshotIntoNoFolder",
                    {"--frames", "1", "--screenshot", "/no/such/folder/shot.png"},
                    "no folder /no/such/folder",
                    true},
        RefusalCase{
            "RecordingAHeadlessRun", {"--record", "session.txt"}, "--record records a window's session"}),
    CaseName());

// What a run is refused for is found before it writes anything: the data folder stays as it was.
TEST_F(KolibriCommand, ARunRefusedAtItsStartLeavesTheDataFolderUntouched) {
    // The input file is named inside the data folder but never created, so the folder is still
    // empty when the run looks for it.
    const std::vector<std::string> refused[] = {
        {"--scene", "menu"},
        {"--set", "Nobody.Nothing.x=1"},
        {"--input", (data.Path() / "missing.txt").string()},
        {"--server", "https://127.0.0.1:9/api/"},  // with no deployment settings to go with it
    };
    for (const auto& args : refused) {
        const auto result = Run(args);
        // Asks only for failure, not for a certain code, since these runs are turned away for
        // different kinds of reasons.
        EXPECT_NE(result.exitCode, 0) << args[0];
        EXPECT_NE(result.err.find("kolibri: "), std::string::npos) << args[0] << ": " << result.err;
        // Checked after every run, so the message can name the arguments that left something
        // behind.
        EXPECT_TRUE(std::filesystem::is_empty(data.Path())) << args[0] << " left files behind";
    }
}

TEST_F(KolibriCommand, TheSetFormsTheHelpDescribesWorkOnTheGame) {
    // The game's own assets: the match scene has a GameManager.
    for (const char* set : {"@GameManager.pointsToWin=1", "@GameManager.GameManager.pointsToWin=1"}) {
        // Passes no --assets, unlike Run, so the program has to find the game's assets by itself.
        // The first form names the type once, for both the object and its component; the second
        // names the two separately.
        const auto result = RunProcess(KOLIBRI_EXE, {"--headless", "--data", data.Path().string(), "--scene",
                                                     "Match", "--frames", "1", "--set", set});
        EXPECT_EQ(result.exitCode, 0) << set << ": " << result.err;
        // The exit code alone would miss a complaint printed by a run that still ended well.
        EXPECT_EQ(result.err.find("kolibri:"), std::string::npos) << set << ": " << result.err;
    }
    const auto help = RunProcess(KOLIBRI_EXE, {"--help"});
    for (const char* form : {"--set PATH.Comp.field=V", "--set @Comp.field=V", "--set @Type.Comp.field=V"})
        EXPECT_NE(help.out.find(form), std::string::npos) << form;
}

TEST_F(KolibriCommand, HelpSaysWhatAnAdPolicyHolds) {
    const auto result = RunProcess(KOLIBRI_EXE, {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    // The quotes are part of the words looked for, so the help must show the presets quoted, as a
    // user would have to type those with a space in a shell.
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
    // Has to come before Run: the constructor already wrote a good Probe scene, and this
    // overwrites it.
    WriteProbe(GetParam().scene);
    const auto result = Run({"--frames", "3"});
    EXPECT_NE(result.exitCode, 0);
    // Expects the full path, not just the scene's name, so that the user can open the file at
    // fault.
    EXPECT_NE(result.err.find(sceneFile), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(GetParam().mentions), std::string::npos) << result.err;
}

// The UTF-16 text has a zero byte after each character, so its length of 18 is given: two bytes of
// byte order mark and eight characters of two bytes. Without the length the string would end at
// the first zero, just after the opening brace.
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

TEST_F(KolibriCommand, ASceneOfTheBuildListWithoutItsFileFailsNamingTheMissingFile) {
    // The constructor lists Boot in build.json but writes only Probe.json. The name therefore
    // passes the check that refuses unknown scenes with exit code 2, and the run fails with 1 when
    // it comes to load the file.
    const auto result = Run({"--frames", "1"}, "Boot");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Boot.json"), std::string::npos) << result.err;
}

TEST_F(KolibriCommand, AHeadlessRunWithoutALimitThatNeverHandsOverFails) {
    // With neither --frames nor --seconds a headless run goes on until the scene hands over. Probe
    // holds one object without components, so nothing ever does, and the frame limit is what keeps
    // the run from going on forever.
    const auto result = Run({});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("the scene did not hand over within 36000 frames"), std::string::npos)
        << result.err;
}

// Without any display the window run fails with our one line alone: no library's own words before it, and
// the line says why and what to do instead.
TEST_F(KolibriCommand, AWindowWithoutAnyDisplayFailsWithOneLineOfItsOwn) {
    // env -u removes the variables for this process only. SDL_VIDEODRIVER goes too, since an
    // inherited offscreen driver would let the window open, and XDG_RUNTIME_DIR because Wayland
    // clients look there for a default socket even when WAYLAND_DISPLAY is unset.
    const auto result =
        RunProcess("/usr/bin/env",
                   {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "WAYLAND_SOCKET", "-u", "XDG_RUNTIME_DIR",
                    "-u", "SDL_VIDEODRIVER", KOLIBRI_EXE, "--assets", assets.Path().string(), "--data",
                    data.Path().string(), "--scene", "Probe", "--frames", "2"});
    EXPECT_EQ(result.exitCode, 1);
    // Compares the whole error output, so even one extra line from a library fails the test.
    EXPECT_EQ(
        result.err,
        "kolibri: cannot open a window: no video display found (neither DISPLAY nor WAYLAND_DISPLAY is "
        "set); SDL_VIDEODRIVER=offscreen draws without one; --headless runs the game without a window\n");
    EXPECT_TRUE(std::filesystem::is_empty(data.Path())) << "nothing is written for a run that never started";
}

struct FramesCase {
    const char* name;
    int frames;
    std::size_t messages;  // of the input file's three, sent before frames 4, 7 and 61
};

class KolibriFrames : public KolibriCommand, public ::testing::WithParamInterface<FramesCase> {};

// At 60 frames a second a line is due once the frame's start reaches its time: 0.05 s is 3 frames,
// so that message goes out before the fourth, 0.1 s before the seventh and 1.0 s before the
// sixty-first.
TEST_P(KolibriFrames, StopsAfterTheGivenNumberOfFrames) {
    const TempDir work;
    const auto input =
        work.Write("input.txt", "0.05 send Probe Ping\n0.1 send Probe Ping\n1.0 send Probe Ping\n");
    // The dash sends the trace to standard output, where result.out picks it up.
    const auto result =
        Run({"--frames", std::to_string(GetParam().frames), "--input", input.string(), "--trace", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const TraceLog traced(result.out);
    // Holds for zero frames as well: the scene is loaded and traced even when no frame follows.
    EXPECT_EQ(traced.Of("scene").size(), 1u);
    EXPECT_EQ(traced.Of("msg").size(), GetParam().messages);
    ASSERT_FALSE(traced.All().empty());
    // Frames are numbered from 0, so a run of 10 ends at 9 at the latest. With zero frames the
    // entries written at the start still carry frame 0, hence the lower bound of 1.
    EXPECT_LT(traced.All().back()["frame"].get<long>(), std::max(GetParam().frames, 1));
}

TEST_F(KolibriCommand, InTheBackgroundTheGameStandsStillAndItsProgressIsCommitted) {
    const TempDir work;
    // Script times keep running in the background, or the resume at 2.5 would never come due. Game
    // time does not: the sends at 0.5, 1.5 and 3 are expected at game times of about 0.5, 1.0 and
    // 1.5.
    const auto input = work.Write("input.txt",
                                  "0.5 send Probe Ping\n1 pause\n1.5 send Probe Ping\n2.5 resume\n"
                                  "3 send Probe Ping\n");
    const auto result = Run({"--seconds", "3.5", "--input", input.string(), "--trace", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const TraceLog traced(result.out);
    const auto messages = traced.Of("msg");
    // The message sent during the pause counts too: it is still delivered while the game stands
    // still.
    ASSERT_EQ(messages.size(), 3u) << result.out;
    const auto flushes = traced.Of("flush");
    ASSERT_EQ(flushes.size(), 1u) << "going to the background commits the saved progress";
    // The flush marks the game time at which the pause took hold, and the later checks measure
    // from it instead of from 1.0, so the frame it fell on does not matter to them.
    const double away = flushes[0]["time"].get<double>();
    EXPECT_NEAR(away, 1.0, FRAME_SLACK);
    // Exact equality is right here, because a stopped clock gives the very same value and not one
    // close to it.
    EXPECT_EQ(messages[1]["time"].get<double>(), away) << "no game time passes in the background";
    // Back at 2.5 s: the next half second runs again, less the frame that brought the resume.
    EXPECT_NEAR(messages[2]["time"].get<double>() - away, 0.5, FRAME_SLACK);
}

// 60 and 61 lie on either side of the message at 1.0 s: the sixtieth frame starts at 59/60 s, just
// too early, and the next one at 1.0.
INSTANTIATE_TEST_SUITE_P(Counts, KolibriFrames,
                         ::testing::Values(FramesCase{"None", 0, 0}, FramesCase{"Ten", 10, 2},
                                           FramesCase{"JustBeforeTheLastMessage", 60, 2},
                                           FramesCase{"JustAfterTheLastMessage", 61, 3}),
                         CaseName());

TEST(KolibriVersion, PrintsTheProjectVersionAndTheRevisionItWasBuiltFrom) {
    const auto result = RunProcess(KOLIBRI_EXE, {"--version"});
    EXPECT_EQ(result.exitCode, 0);
    // regex_match must cover the whole output, so nothing may follow the newline. The part in
    // brackets is optional and may hold neither spaces nor further brackets.
    EXPECT_TRUE(
        std::regex_match(result.out, std::regex(R"(kolibri [0-9]+\.[0-9]+\.[0-9]+( \([^ ()]+\))?\n)")))
        << result.out;
    EXPECT_EQ(result.out.rfind("kolibri " + std::string(build::VERSION), 0), 0u) << result.out;
    // Both sides are truth values: brackets must appear exactly when the build knows its revision,
    // so empty brackets or a missing revision fail.
    EXPECT_EQ(result.out.find('(') != std::string::npos, !build::REVISION.empty()) << result.out;
}

// The program copied into a tree of its own finds the assets there, and only there.
class KolibriMoved : public ::testing::Test {
  protected:
    // The bin folder has to exist first, since copy_file does not create parent folders. A real
    // copy gives the program a location inside the tree, which a link to the built file might not.
    KolibriMoved() {
        std::filesystem::create_directories(tree / "bin");
        std::filesystem::copy_file(KOLIBRI_EXE, program);
    }
    // Passes no --assets, so where the program stands decides which assets it finds.
    ProcessResult Run() {
        return RunProcess(program.string(), {"--headless", "--scene", "Match", "--frames", "2", "--data",
                                             (tree / "data").string()});
    }

    TempDir tree;
    // Built from tree, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path program = tree / "bin/kolibri";
};

TEST_F(KolibriMoved, WithoutItsShareFolderSaysWhereItLookedAndHowToNameAnother) {
    const auto result = Run();
    EXPECT_EQ(result.exitCode, 1);
    // The tree has only bin here, so the message must name the share folder next to it, although
    // the built program has assets elsewhere.
    EXPECT_NE(result.err.find((tree / "share/kolibri/assets").string()), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--assets DIR"), std::string::npos) << result.err;
}

TEST_F(KolibriMoved, PlaysFromTheShareFolderBesideItsOwnFolder) {
    // Makes the parent only; the assets entry itself must not exist yet, or creating the link
    // would fail. The link lends the tree the real assets without copying them.
    std::filesystem::create_directories(tree / "share/kolibri");
    std::filesystem::create_directory_symlink(KOLIBRI_ASSETS_DIR, tree / "share/kolibri/assets");
    const auto result = Run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace kolibri::test
