// The diagnostic log in a running engine: console and trace before the panel exists, quiet mode, the panel
// text's form and bound, and the tap burst that toggles the panel only in test mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "backend/Logger.h"
#include "platform/core/Messages.h"
#include "platform/ui/Label.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace kolibri::test {
namespace {

using ::kolibri::test::PrintTo;

constexpr const char* SCENE = "Log";
constexpr const char* PANEL = "Logger/Panel";

// The Logger component sits on the parent and refers to its panel and label by path. The panel
// starts hidden and with empty text, so a test that sees it shown or filled knows that the logger
// did it.
const char* const SCENE_JSON = R"({"objects": [{
  "name": "Logger",
  "components": [{"type": "Logger", "errorLog": "Logger/Panel/Text", "logMenu": "Logger/Panel"}],
  "children": [{"name": "Panel", "active": false,
                "children": [{"name": "Text", "components": [{"type": "Label", "text": ""}]}]}]
}]})";

// Puts std::cerr's output into a string for the lifetime of the object.
class CapturedConsole {
  public:
    CapturedConsole() : previous(std::cerr.rdbuf(captured.rdbuf())) {}
    // Has to run before `captured` goes away, or std::cerr would keep writing into a destroyed
    // buffer. Copying is deleted because each copy would put the old buffer back once more.
    ~CapturedConsole() { std::cerr.rdbuf(previous); }
    CapturedConsole(const CapturedConsole&) = delete;
    CapturedConsole& operator=(const CapturedConsole&) = delete;
    std::string Text() const { return captured.str(); }

  private:
    // Declared before `previous` because members are initialised in this order, and the
    // initialiser of `previous` already uses this stream's buffer.
    std::stringstream captured;
    std::streambuf* previous;
};

class LoggerTest : public EngineFixture {
  protected:
    LoggerTest() : EngineFixture(LogScene()) {}

    // A build list with a single small scene in place of the game's assets, so a line in the log
    // comes from the test and not from other components.
    static EngineSetup LogScene() {
        EngineSetup setup = GameOnScratch();
        setup.files = {{"build.json", R"({"scenes": ["Log"]})"}, {"scenes/Log.json", SCENE_JSON}};
        return setup;
    }
    void Load() { EngineFixture::Load(SCENE); }
    void Pause(double seconds) { RunFor(seconds); }
    // A finger down in one frame and up in the next.
    void Tap(int times = 1) {
        for (int i = 0; i < times; ++i) EngineFixture::Tap({10.0f, 10.0f});
    }

    Vantor::Logger& TheLogger() { return The<Vantor::Logger>(); }
    bool PanelShown() { return Find(PANEL).ActiveSelf(); }
    std::string PanelText() { return Get<Label>("Logger/Panel/Text").text; }
    // Reads the engine's log record, not std::cerr. It therefore still holds lines that quiet mode
    // kept off the console; tests of the real stream use CapturedConsole.
    std::vector<std::string> ConsoleLines() const { return LogTexts(); }
};

TEST_F(LoggerTest, BeforeTheLoggerHasStartedALineGoesToTheConsoleAndTheTraceButNotThePanel) {
    // Quiet mode is set explicitly, since with it on nothing would reach the captured stream.
    engine->SetQuiet(false);
    engine->Scenes().LoadNow(SCENE);  // built, not yet started
    {
        const CapturedConsole console;
        Vantor::Logger::Log("early line");
        EXPECT_EQ(console.Text(), "early line\n");
    }
    Step();
    // The logger has started by now, and lines from before its start are not added to the panel
    // afterwards.
    EXPECT_EQ(PanelText(), "");
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"early line"});
    EXPECT_EQ(Traced().Of("log").size(), 1u);
}

TEST_F(LoggerTest, QuietModeKeepsEveryLineOffStderrWithOrWithoutALoggerButNotOffTheTrace) {
    engine->SetQuiet(true);
    engine->Scenes().LoadNow(SCENE);
    const CapturedConsole console;
    Vantor::Logger::Log("before the logger");
    Step();
    Vantor::Logger::Log("with the logger");
    EXPECT_EQ(console.Text(), "");
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{"before the logger", "with the logger"}));
    // Quiet mode concerns stderr alone: the panel still gets the line written after the logger
    // started, and the earlier one is missing because there was no started logger to take it.
    EXPECT_EQ(PanelText(), "\n>> with the logger");
}

// A plain TEST without the fixture, so no engine exists here and Log() has to reach stderr by
// itself.
TEST(LoggerWithoutAnEngine, WritesToStderr) {
    const CapturedConsole console;
    Vantor::Logger::Log("no engine at all");
    EXPECT_EQ(console.Text(), "no engine at all\n");
}

TEST_F(LoggerTest, LinesAreAppendedEachAfterALineBreakAndArrow) {
    Load();
    Vantor::Logger::Log("A");
    Vantor::Logger::Log("B");
    EXPECT_EQ(PanelText(), "\n>> A\n>> B");
    EXPECT_THAT(ConsoleLines(), ::testing::ElementsAre("A", "B"));
}

TEST_F(LoggerTest, ThePanelKeepsOnlyItsNewestWholeLinesWithinTheLimitWhileTheConsoleKeepsAll) {
    Load();
    // The trace would copy the whole panel text for every line; the console lines are counted here instead.
    engine->GetTrace().SetSink(nullptr);
    std::size_t consoleLines = 0;
    engine->AddLogListener([&](const std::string&) { ++consoleLines; });
    // A line has 56 to 59 characters and takes 4 more on the panel for its prefix, so the 3000
    // lines come to nearly 188,000 characters.
    const auto line = [](int i) { return "line " + std::to_string(i) + std::string(50, '.'); };
    constexpr int LINES = 3000;
    for (int i = 0; i < LINES; ++i) Vantor::Logger::Log(line(i));

    EXPECT_EQ(consoleLines, static_cast<std::size_t>(LINES));
    const std::string text = PanelText();
    ASSERT_LE(text.size(), Vantor::Logger::PANEL_TEXT_LIMIT);
    // The newest lines in order, as many as fit: one more would not.
    std::string expected;
    int first = LINES;
    // Builds the expected text backwards from the newest line. The 4 is the length of the line
    // break, ">> " included, that goes before each line.
    while (first > 0 && expected.size() + 4 + line(first - 1).size() <= Vantor::Logger::PANEL_TEXT_LIMIT) {
        --first;
        expected = "\n>> " + line(first) + expected;
    }
    // Equality rules out both a cut-off line at the top and dropping more lines than the limit
    // demands.
    EXPECT_EQ(text, expected);
    // Shows that the limit was really reached; with all 3000 lines fitting, the comparison above
    // would say nothing about dropping.
    EXPECT_GT(first, 0);
}

TEST_F(LoggerTest, ClearEmptiesThePanelTextAndTheNextLineStartsAfresh) {
    Load();
    Vantor::Logger::Log("A");
    Vantor::Logger::Log("B");
    Send(*engine->GetScene().Find("Logger"), "Clear");
    EXPECT_EQ(PanelText(), "");
    Vantor::Logger::Log("C");
    // The line break comes before a line even when the panel is empty, as it does for the very
    // first one.
    EXPECT_EQ(PanelText(), "\n>> C");
    // The console keeps what the panel forgot.
    EXPECT_THAT(ConsoleLines(), ::testing::ElementsAre("A", "B", "C"));
}

TEST_F(LoggerTest, ShowLogShowsAndHidesThePanelWhateverItsState) {
    Load();
    Object& logger = *engine->GetScene().Find("Logger");
    // Each value is sent twice in a row as well as after its opposite, so a handler that toggled
    // instead of setting would fail at the second `true`.
    for (const bool show : {true, true, false, false, true}) {
        Send(logger, "ShowLog", show);
        EXPECT_EQ(PanelShown(), show);
    }
}

TEST_F(LoggerTest, WithTestModeOffTapsAreNotCountedButTheCountSoFarIsKept) {
    Load();
    TheLogger().SetTestMode(true);
    // One tap short of the toggle. The tap made with test mode off must not complete the count,
    // and the one after switching back on must: 20 + 1 = 21. Had the count been cleared, that last
    // tap would be the first of a new burst.
    Tap(Vantor::Logger::TAPS_TO_TOGGLE - 1);
    TheLogger().SetTestMode(false);
    Tap();
    EXPECT_FALSE(PanelShown());
    TheLogger().SetTestMode(true);
    Tap();
    EXPECT_TRUE(PanelShown());
}

TEST_F(LoggerTest, NoConsoleLinePanelLineOrTraceFieldShowsAnEmailAddress) {
    Load();
    std::vector<std::string> console;
    engine->AddLogListener([&](const std::string& line) { console.push_back(line); });
    Vantor::Logger::Log("Saved-> o'brien@x.com");
    // A quoted name with a space in it, so masking just the word before the "@" would leave "john"
    // readable.
    engine->Log(R"(Account-> "john doe"@x.com)");
    engine->GetTrace().Write("store", {{"key", "email"}, {"value", "a/b@x.com"}});

    // Free text: what stands before an address may belong to it, so it goes too.
    EXPECT_EQ(PanelText(), "\n>> ***@x.com");
    // Two console lines but one on the panel: engine->Log() reaches the listeners without passing
    // through the Logger component.
    EXPECT_THAT(console, ::testing::ElementsAre("***@x.com", "***@x.com"));
    const std::string everything = trace.str();
    // Searches for fragments of the names rather than whole addresses, so that partial masking is
    // noticed too.
    EXPECT_EQ(everything.find("brien"), std::string::npos) << everything;
    EXPECT_EQ(everything.find("john"), std::string::npos) << everything;
    EXPECT_NE(everything.find(R"("value":"***@x.com")"), std::string::npos) << everything;
}

struct TapCase {
    const char* name;
    int taps;
    bool shown;
};

class LoggerTaps : public LoggerTest, public ::testing::WithParamInterface<TapCase> {};

// The count starts over after each toggle: tap 21 opens the panel, tap 41 is the 20th of the next
// burst and leaves it open, and tap 42 closes it.
TEST_P(LoggerTaps, QuickTapsInTestModeToggleThePanelOnEveryTwentyFirst) {
    Load();
    TheLogger().SetTestMode(true);
    Tap(GetParam().taps);
    EXPECT_EQ(PanelShown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Bursts, LoggerTaps,
                         ::testing::Values(TapCase{"Twenty", 20, false}, TapCase{"TwentyOne", 21, true},
                                           TapCase{"FortyOne", 41, true}, TapCase{"FortyTwo", 42, false}),
                         CaseName());

TEST_F(LoggerTest, APauseOfMoreThanASecondStartsTheCountAgain) {
    Load();
    TheLogger().SetTestMode(true);
    Tap(20);
    Pause(1.1);
    // The pause discarded the first 20 taps, so these reach 20 again and the next one is the 21st.
    // Had the old count survived, the first tap here would have opened the panel.
    Tap(20);
    EXPECT_FALSE(PanelShown());
    Tap();
    EXPECT_TRUE(PanelShown());
}

TEST_F(LoggerTest, APauseWithinASecondKeepsTheCount) {
    Load();
    TheLogger().SetTestMode(true);
    Tap(20);
    // Stays a little under the second, which leaves room for the frames that the taps themselves
    // take.
    Pause(0.9);
    Tap();
    EXPECT_TRUE(PanelShown());
}

TEST_F(LoggerTest, WithTestModeOffNoNumberOfTapsOpensThePanel) {
    Load();
    for (int i = 0; i < 3 * Vantor::Logger::TAPS_TO_TOGGLE; ++i) {
        Tap();
        // Checked after each of the 63 taps, so a panel that opened at 21 and closed again at 42
        // cannot go unnoticed.
        ASSERT_FALSE(PanelShown()) << "after " << i + 1 << " taps";
    }
}

}  // namespace
}  // namespace kolibri::test
