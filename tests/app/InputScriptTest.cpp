// Scripted input files: reading each kind of line, errors that name the file and line, and delivering the
// lines that are due to the input queue, buttons and messages.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/app/InputScript.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

using Line = InputScript::Line;

// The braces of an expected Line fill its members in order: time, verb, phase, x, y, path, method,
// arg, text, finger, dt. Trailing members left out take their defaults, so {3.0, "back", "", 0, 0,
// "", "", ""} also expects an empty text, and a new member put in the middle of Line would shift
// the values in the cases below.
struct GoodLineCase {
    const char* name;
    std::string text;
    Line expected;
};

class InputScriptLine : public ::testing::TestWithParam<GoodLineCase> {};

// Compares the parts a verb does not use as well, so "3 back" must leave the position at 0 and the
// path, method and argument empty.
TEST_P(InputScriptLine, IsReadIntoItsParts) {
    const GoodLineCase& c = GetParam();
    const InputScript script = InputScript::Parse(c.text, "input.txt");
    // Fatal on purpose: Lines()[0] must not be read when parsing gave no line.
    ASSERT_EQ(script.Lines().size(), 1u);
    const Line& got = script.Lines()[0];
    EXPECT_DOUBLE_EQ(got.time, c.expected.time);
    EXPECT_EQ(got.verb, c.expected.verb);
    EXPECT_EQ(got.phase, c.expected.phase);
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.path, c.expected.path);
    EXPECT_EQ(got.method, c.expected.method);
    EXPECT_EQ(got.arg, c.expected.arg);
    EXPECT_EQ(got.text, c.expected.text);
    EXPECT_EQ(got.finger, c.expected.finger);
    EXPECT_DOUBLE_EQ(got.dt, c.expected.dt);
    // Written out, it reads back the same.
    const InputScript again = InputScript::Parse(InputScript::Format(got), "again.txt");
    ASSERT_EQ(again.Lines().size(), 1u);
    // Compares written forms, not the source text, because Format need not restore the spelling: "
    // 7 back\r" loses its leading spaces and carriage return. What must hold is that writing,
    // reading and writing again changes nothing.
    EXPECT_EQ(InputScript::Format(again.Lines()[0]), InputScript::Format(got));
}

// The raw string of TextWithEscapes keeps its backslashes, so the parser itself turns \x0a into a
// newline and \x7F into byte 0x7f, and it must accept the space after the closing quote.
// TextKeepsOtherBytes is an ordinary literal: there the compiler makes the two bytes and the
// parser must pass them through unchanged. ClickPathWithSpaces shows that a click path runs to the
// end of the line, while send splits its rest into path, method and argument.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptLine,
    ::testing::Values(
        GoodLineCase{
            "PointerDown", "0.5 pointer down 0.25 0.75", {0.5, "pointer", "down", 0.25f, 0.75f, "", "", ""}},
        GoodLineCase{"PointerMove", "1 pointer move 0 1", {1.0, "pointer", "move", 0.0f, 1.0f, "", "", ""}},
        GoodLineCase{"PointerUp", "2.5 pointer up 1 0", {2.5, "pointer", "up", 1.0f, 0.0f, "", "", ""}},
        GoodLineCase{"Back", "3 back", {3.0, "back", "", 0, 0, "", "", ""}},
        GoodLineCase{"ClickPathWithSpaces",
                     "4 click Canvas/Pause button",
                     {4.0, "click", "", 0, 0, "Canvas/Pause button", "", ""}},
        GoodLineCase{"ClickByType", "4 click @Button", {4.0, "click", "", 0, 0, "@Button", "", ""}},
        GoodLineCase{"SendWithoutArgument",
                     "5 send @GameManager LosePoint",
                     {5.0, "send", "", 0, 0, "@GameManager", "LosePoint", ""}},
        GoodLineCase{"SendWithArgument",
                     "6 send Umpire SetCount 3",
                     {6.0, "send", "", 0, 0, "Umpire", "SetCount", "3"}},
        GoodLineCase{"LeadingSpaceAndCarriageReturn", "  7 back\r", {7.0, "back", "", 0, 0, "", "", ""}},
        GoodLineCase{
            "Finger", "1 finger move 42 0.5 0.25", {1.0, "finger", "move", 0.5, 0.25, "", "", "", "", 42}},
        GoodLineCase{"Text", "2 text \"a b\"", {2.0, "text", "", 0, 0, "", "", "", "a b"}},
        GoodLineCase{"TextWithEscapes",
                     R"(2 text "say \"hi\" \\ \x0a\x7F" )",
                     {2.0, "text", "", 0, 0, "", "", "", "say \"hi\" \\ \n\x7f"}},
        GoodLineCase{
            "TextKeepsOtherBytes", "2 text \"\xc3\xa9\"", {2.0, "text", "", 0, 0, "", "", "", "\xc3\xa9"}},
        GoodLineCase{"EmptyText", "2 text \"\"", {2.0, "text", "", 0, 0, "", "", "", ""}},
        GoodLineCase{"Backspace", "3 backspace", {3.0, "backspace", "", 0, 0, "", "", ""}},
        GoodLineCase{"Submit", "3 submit", {3.0, "submit", "", 0, 0, "", "", ""}},
        GoodLineCase{"Pause", "4 pause", {4.0, "pause", "", 0, 0, "", "", ""}},
        GoodLineCase{"Resume", "4 resume", {4.0, "resume", "", 0, 0, "", "", ""}},
        GoodLineCase{"FocusOff", "5 focus off", {5.0, "focus", "off", 0, 0, "", "", ""}},
        GoodLineCase{"Frame", "5 frame 0.0125", {5.0, "frame", "", 0, 0, "", "", "", "", 0, 0.0125}}),
    CaseName());

// Seven lines of text hold four events at 2, 1, 2 and 0.5 seconds, which must come out as 0.5, 1,
// 2, 2. The two sends at 2 need a stable order: First stands before Second in the file and has to
// be delivered first.
TEST(InputScript, SkipsCommentsAndBlankLinesAndOrdersLinesByTimeKeepingTies) {
    const InputScript script = InputScript::Parse(
        "# a comment\n\n2 send A First\n   # indented comment\n1 back\n2 send A Second\n0.5 pointer down 0 "
        "0\n",
        "input.txt");
    ASSERT_EQ(script.Lines().size(), 4u);
    EXPECT_EQ(script.Lines()[0].verb, "pointer");
    EXPECT_EQ(script.Lines()[1].verb, "back");
    EXPECT_EQ(script.Lines()[2].method, "First");
    EXPECT_EQ(script.Lines()[3].method, "Second");
}

struct BadLineCase {
    const char* name;
    std::string line;
};

class InputScriptBadLine : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(InputScriptBadLine, IsAnErrorNamingTheFileAndLine) {
    const std::string text = "# header\n0 back\n" + GetParam().line + "\n";
    try {
        InputScript::Parse(text, "taps.txt");
        // By default FAIL records the failure and returns, so a line that was accepted never
        // reaches the handler below.
        FAIL() << "accepted: " << GetParam().line;
    } catch (const std::runtime_error& e) {
        // rfind with position 0 can match only at the start, so it gives 0 when the message begins
        // with the file and line and npos otherwise.
        EXPECT_EQ(std::string(e.what()).rfind("taps.txt:3: ", 0), 0u) << e.what();
    }
}

// The backslashes are doubled for C++: TextBadEscape reaches the parser as "a\qb" and
// TextShortHexEscape as "\x4", with one hex digit where two are needed.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBadLine,
    ::testing::Values(
        BadLineCase{"NoTime", "back"}, BadLineCase{"NegativeTime", "-1 back"}, BadLineCase{"TimeOnly", "3"},
        BadLineCase{"UnknownEvent", "1 tap 0 0"}, BadLineCase{"UnknownPointerPhase", "1 pointer hover 0 0"},
        BadLineCase{"PointerWithoutPosition", "1 pointer down 0.5"},
        BadLineCase{"PointerPositionNotANumber", "1 pointer down left top"},
        BadLineCase{"ClickWithoutPath", "1 click"}, BadLineCase{"SendWithoutMethod", "1 send Umpire"},
        BadLineCase{"FingerWithoutId", "1 finger down 0.5 0.5"},
        BadLineCase{"FingerIdNotANumber", "1 finger down one 0.5 0.5"},
        BadLineCase{"TextUnquoted", "1 text abc"}, BadLineCase{"TextUnterminated", "1 text \"abc"},
        BadLineCase{"TextWithJunkAfter", "1 text \"abc\" def"},
        BadLineCase{"TextBadEscape", "1 text \"a\\qb\""},
        BadLineCase{"TextShortHexEscape", "1 text \"\\x4\""}, BadLineCase{"FocusWithoutState", "1 focus"},
        BadLineCase{"FocusUnknownState", "1 focus maybe"}, BadLineCase{"FrameWithoutStep", "1 frame"},
        BadLineCase{"FrameNegativeStep", "1 frame -0.1"}),
    CaseName());

TEST(InputScript, AWrittenEventReadsBackAsExactlyTheSameEvent) {
    using Kind = InputEvent::Kind;
    // Script positions are fractions of the screen, so both directions of the conversion need the
    // same size. The Up event lies left of the screen and gives a negative fraction, which must
    // survive without being clamped to 0.
    const glm::vec2 screen(540, 960);
    // Pixel positions a window's letterbox gives, which no short fraction of the screen holds.
    const std::vector<InputEvent> events{
        {Kind::Down, {123.456789f, 0.1f}},
        {Kind::Move, {539.999939f, 959.99994f}},
        {Kind::Up, {-291.31579f, 1.0e-7f}},
        {Kind::FingerDown, {1.0f / 3.0f, 2.0f / 3.0f}, -9223372036854775807LL},
        {Kind::FingerMove, {270.5f, 480.25f}, 7},
        {Kind::FingerUp, {0, 0}, 7},
        {Kind::Text, {}, 0, "quote \" backslash \\ newline \n tab \t \xc3\xa9 \xff"},
        {Kind::Backspace},
        {Kind::Submit},
        {Kind::Back},
        {Kind::Pause},
        {Kind::Resume},
        {Kind::FocusGained},
        {Kind::FocusLost}};
    // The events share the time 0.1, so comparing by index below relies on ties keeping their file
    // order. The Text event holds a newline that Format must write as an escape; a raw one would
    // split the line and spoil the file.
    std::string file;
    for (const InputEvent& e : events)
        file += InputScript::Format(InputScript::FromEvent(e, screen, 0.1)) + "\n";
    const InputScript script = InputScript::Parse(file, "record.txt");
    ASSERT_EQ(script.Lines().size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::optional<InputEvent> back = InputScript::ToEvent(script.Lines()[i], screen);
        ASSERT_TRUE(back) << file;
        EXPECT_EQ(*back, events[i]) << "line " << i + 1 << ": " << InputScript::Format(script.Lines()[i]);
    }
}

TEST(InputScript, LoadingAMissingFileOrAFolderNamesItAndSaysWhich) {
    const TempDir dir;
    // The whole message is compared, so a missing file and a folder must be told apart by their
    // wording and not just by the path.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {"/nonexistent/taps.txt", "/nonexistent/taps.txt: no such input file"},
        {dir.Path(), dir.Path().string() + ": is a folder, not an input file"},
    };
    for (const auto& [file, message] : cases) {
        try {
            InputScript::Load(file);
            ADD_FAILURE() << "loaded " << file;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

class InputScriptDelivery : public EngineFixture {
  protected:
    // The registry must know the type before LoadNow builds a scene that names it.
    InputScriptDelivery() { engine->Registry().Add<Button>("Button"); }
};

TEST_F(InputScriptDelivery, DeliversOnlyTheLinesThatAreDueToTheirTargets) {
    WriteScene("Court", R"({"objects": [
        {"name": "Umpire", "components": [{"type": "Listener"}]},
        {"name": "Canvas", "children": [{"name": "Pause button", "components": [
            {"type": "Button", "onClick": [{"target": "Umpire", "method": "SetFlag", "arg": "true"}]}]}]}]})");
    engine->Scenes().LoadNow("Court");
    // With this size the pointer line at 0.25 0.5 lands on pixel (0.25 * 200, 0.5 * 100) = (50,
    // 50).
    engine->GetInput().SetScreenSize({200, 100});
    InputScript script = InputScript::Parse(
        "0 pointer down 0.25 0.5\n"
        "0.5 send Umpire SetCount 3\n"
        "1 click Canvas/Pause button\n"
        "1 send Nobody Ping\n"
        "2 back\n",
        "taps.txt");
    const Listener& umpire = Get<Listener>("Umpire");

    // Apply only queues the pointer event; the input shows it as pressed after the following Step.
    script.Apply(*engine, 0.0);
    Step();
    EXPECT_TRUE(engine->GetInput().PointerPressed());
    EXPECT_EQ(engine->GetInput().PointerPosition(), glm::vec2(50, 50)) << "fractions of the screen";
    EXPECT_EQ(umpire.got, MsgArg{}) << "a line is not delivered before its time";

    script.Apply(*engine, 0.5);
    // No Step lies between Apply and this check: a send reaches its target during Apply itself.
    // The text 3 arrives as a number.
    EXPECT_EQ(umpire.got, MsgArg(3));
    // Two lines are due at 1.0. The click makes the button send SetFlag, which replaces the 3 held
    // by the listener; the send to Nobody finds no target and must leave a log entry instead of
    // ending the run.
    script.Apply(*engine, 1.0);
    EXPECT_EQ(umpire.got, MsgArg(true)) << "the button sent its message";
    const auto log = LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().text.find("Nobody"), std::string::npos) << log.back().text;
    EXPECT_FALSE(script.Finished());

    script.Apply(*engine, 2.0);
    Step();
    EXPECT_TRUE(engine->GetInput().BackPressed());
    EXPECT_TRUE(script.Finished());
}

// ApplyRecordedFrame delivers the lines up to the next frame line and returns that line's step,
// which the caller passes to Step. The frames here are a pointer down with step 0.02, nothing with
// step 0, then the message and the pointer up with step 0.0333.
TEST_F(InputScriptDelivery, ARecordingKeepsItsOrderAndDeliversEachFramesEventsBeforeItsStep) {
    WriteScene("Court", R"({"objects": [{"name": "Umpire", "components": [{"type": "Listener"}]}]})");
    engine->Scenes().LoadNow("Court");
    engine->GetInput().SetScreenSize({200, 100});
    // Out of time order on purpose: a recording is never sorted, and its times are only for readers.
    InputScript script = InputScript::Parse(
        "# recorded\n"
        "0 pointer down 0.5 0.5\n"
        "0 frame 0.02\n"
        "0.02 frame 0\n"
        "0 send Umpire SetCount 4\n"
        "0.02 pointer up 0.25 0.5\n"
        "0.02 frame 0.0333\n"
        "0.05 pointer down 0 0\n",
        "session.txt");
    ASSERT_TRUE(script.Recorded());
    EXPECT_EQ(script.RecordedFrames(), 3u);

    EXPECT_EQ(script.ApplyRecordedFrame(*engine), 0.02);
    engine->Step(0.02);
    EXPECT_TRUE(engine->GetInput().PointerPressed());
    EXPECT_EQ(script.ApplyRecordedFrame(*engine), 0.0);
    // The send carries time 0 but stands after the second frame line, so its place in the file
    // decides and not its time.
    EXPECT_EQ(Get<Listener>("Umpire").got, MsgArg{}) << "the message belongs to the third frame";
    engine->Step(0.0);
    EXPECT_EQ(script.ApplyRecordedFrame(*engine), 0.0333);
    EXPECT_EQ(Get<Listener>("Umpire").got, MsgArg(4));
    engine->Step(0.0333);
    EXPECT_TRUE(engine->GetInput().PointerReleased());
    EXPECT_EQ(engine->GetInput().PointerPosition(), glm::vec2(50, 50));
    // An empty result differs from the 0.0 of the second frame, which is a real frame with no time
    // passing. A caller must test for a value, not for zero.
    EXPECT_EQ(script.ApplyRecordedFrame(*engine), std::nullopt) << "the recording is over";
}

}  // namespace kolibri::test
