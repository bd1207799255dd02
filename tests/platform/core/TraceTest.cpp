// The trace line format: "frame", "time" (scaled seconds, four decimals), "ev", then the fields in the order
// given; and the engine's own lines for activation and time-scale changes.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

// Checks trace lines character for character by pointing a Trace at a string stream and moving its
// clock by hand. The Trace reads the same Time that Frames advances, so a test sets up the clock,
// writes, and compares the whole stream. The last test runs a full engine instead and reads its
// events back by kind.
class TraceLines : public ::testing::Test {
  protected:
    TraceLines() { trace.SetSink(&out); }
    // After n calls the clock stands in frame n - 1: three calls give frame 2 at 3/60 = 0.05
    // seconds.
    void Frames(int n, double dt = STEP_SECONDS) {
        for (int i = 0; i < n; ++i) time.BeginFrame(dt);
    }
    // Declared ahead of trace, whose initializer takes it: members are built in declaration order.
    Time time;
    Trace trace{time};
    std::stringstream out;
};

TEST_F(TraceLines, StartWithFrameTimeAndKindThenTheFieldsInTheGivenOrder) {
    Frames(3);
    trace.Write("probe", {{"zulu", 1}, {"alpha", "x"}, {"list", {1, 2}}});
    EXPECT_EQ(out.str(),
              "{\"frame\":2,\"time\":0.0500,\"ev\":\"probe\",\"zulu\":1,\"alpha\":\"x\",\"list\":[1,2]}\n");
}

TEST_F(TraceLines, StampTheFirstFrameAndTheTimeBeforeItAsFrameZero) {
    // Both lines carry frame 0, so only the time tells them apart.
    trace.Write("before");
    Frames(1);
    trace.Write("first");
    EXPECT_EQ(out.str(),
              "{\"frame\":0,\"time\":0.0000,\"ev\":\"before\"}\n"
              "{\"frame\":0,\"time\":0.0167,\"ev\":\"first\"}\n");
}

TEST_F(TraceLines, PrintScaledGameTimeNotWallTime) {
    time.SetTimeScaleRaw(0.5f);
    // Sixty frames of 1/60 second at half scale add up to 0.5; wall time would print 1.0000.
    Frames(60);
    trace.Write("half");
    EXPECT_EQ(out.str(), "{\"frame\":59,\"time\":0.5000,\"ev\":\"half\"}\n");
}

TEST_F(TraceLines, StayOneValidJsonLineWhateverTheTextHolds) {
    trace.Write("log", {{"text", "a \"quoted\"\nsecond line \xff"}});
    const std::string line = out.str();
    // The one raw newline ends the line, so the newline inside the text was escaped.
    ASSERT_EQ(line.find('\n'), line.size() - 1);
    const auto parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed["text"], "a \"quoted\"\nsecond line \xEF\xBF\xBD")
        << "invalid UTF-8 becomes the replacement sign";
}

TEST_F(TraceLines, WriteTheStandInWhereverItsTextStandsAndNowhereElse) {
    trace.SetStandIn("https://127.0.0.1:41499/", "https://127.0.0.1:PORT/");
    trace.Write("http", {{"url", "https://127.0.0.1:41499/api/a.php"},
                         {"params", "https://127.0.0.1:41499/ and https://127.0.0.1:41499/"}});
    // This port lacks the last digit of the replaced one, so the match breaks at the slash.
    trace.Write("log", {{"text", "https://127.0.0.1:4149/ is another address"}});
    EXPECT_EQ(out.str(),
              "{\"frame\":0,\"time\":0.0000,\"ev\":\"http\",\"url\":\"https://127.0.0.1:PORT/api/a.php\","
              "\"params\":\"https://127.0.0.1:PORT/ and https://127.0.0.1:PORT/\"}\n"
              "{\"frame\":0,\"time\":0.0000,\"ev\":\"log\",\"text\":\"https://127.0.0.1:4149/ is another "
              "address\"}\n");
}

TEST_F(TraceLines, WriteAStandInThatHoldsItsOwnTextOnce) {
    // The replacement contains the text it replaces, so scanning the output again would never
    // finish.
    trace.SetStandIn("q", "qq");
    trace.Write("log", {{"text", "q-q"}});
    EXPECT_EQ(out.str(), "{\"frame\":0,\"time\":0.0000,\"ev\":\"log\",\"text\":\"qq-qq\"}\n");
}

using EngineTrace = EngineFixture;

TEST_F(EngineTrace, ActivationAndTimeScaleAreTracedOnlyWhenTheyChange) {
    Object& panel = TheScene().CreateObject("Canvas");
    Object& child = TheScene().CreateObject("Panel", &panel);
    // Three calls make two events, because the second leaves the state as it was.
    child.SetActive(false);
    child.SetActive(false);
    child.SetActive(true);
    // Already the current scale, so it adds no event.
    engine->SetTimeScale(1.0f);
    engine->SetTimeScale(0.0f);
    engine->SetTimeScale(0.0f);

    const auto active = Events("active");
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]["obj"], "Canvas/Panel");
    EXPECT_EQ(active[0]["value"], false);
    EXPECT_EQ(active[1]["value"], true);
    const auto scale = Events("timescale");
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_EQ(scale[0]["value"], 0.0);
}

}  // namespace kolibri::test
