// Runs from the first scene talk to the backend and still repeat: run side by side on one machine, one seed
// gives one trace, and each reply lands on the frame after the one that asked; the device's clock starts at
// one moment. A backend that never answers ends the repeating once, said in the log, and the start-up check
// still ends with its message.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"
#include "support/TraceLog.h"

namespace kolibri::test {
namespace {

using ::testing::HasSubstr;

constexpr int PARALLEL_RUNS = 4;
// Enough for the start-up check and the ad configuration that the next scene asks for.
constexpr int FIRST_SCENE_FRAMES = 40;

std::string FirstSceneTrace(int seed) {
    const TempDir data;
    const auto result = RunProcess(
        KOLIBRI_EXE, {"--headless", "--autoplay", "--data", data.Path().string(), "--seed",
                      std::to_string(seed), "--frames", std::to_string(FIRST_SCENE_FRAMES), "--trace", "-"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}

TEST(FirstSceneRepeat, RunsSideBySideGiveOneTraceWithEachReplyOnTheFrameAfterItsRequest) {
    std::vector<std::future<std::string>> runs;
    for (int i = 0; i < PARALLEL_RUNS; ++i)
        runs.push_back(std::async(std::launch::async, FirstSceneTrace, 7));
    std::vector<std::string> traces;
    for (auto& run : runs) traces.push_back(run.get());

    const TraceLog first(traces[0]);
    const auto requests = first.Of("http");
    const auto replies = first.Of("http_done");
    ASSERT_GE(requests.size(), 2u) << "the start-up check and the ad configuration";
    ASSERT_EQ(replies.size(), requests.size()) << traces[0];
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(replies[i]["api"], requests[i]["api"]);
        EXPECT_EQ(replies[i]["frame"].get<long>(), requests[i]["frame"].get<long>() + 1) << replies[i];
        EXPECT_EQ(replies[i]["ok"], true);
    }
    for (std::size_t i = 1; i < traces.size(); ++i) EXPECT_EQ(traces[i], traces[0]) << "run " << i;
}

TEST(FirstSceneRepeat, TheDevicesClockStartsAtOneMomentAndRunsWithTheRunsFrames) {
    // 2027-01-04 12:00 as the device reads it, in seconds as if it were UTC, whatever the machine's zone.
    constexpr std::int64_t START = 1'799'064'000;
    const TempDir data;
    const auto result = RunProcess(KOLIBRI_EXE, {"--headless", "--autoplay", "--data", data.Path().string(),
                                                 "--seed", "2", "--seconds", "120", "--trace", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The rewarded ads' hourly window opens at the first check, after the first won match.
    const auto opened = TraceLog(result.out).Of("store", {{"key", "ad.dt"}});
    ASSERT_FALSE(opened.empty()) << "no rewarded ad was looked for within the run";
    const std::int64_t at = std::stoll(opened[0]["value"].get<std::string>());
    const std::int64_t runSeconds = opened[0]["frame"].get<std::int64_t>() / 60;
    EXPECT_GE(at, START + runSeconds - 1);
    EXPECT_LE(at, START + runSeconds + 1);
}

// Accepts connections (the kernel does, into its queue) and never says a word: the TLS handshake hangs.
class SilentServer {
  public:
    SilentServer() : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/api/"; }

  private:
    int fd;
    int port = 0;
};

TEST(FirstSceneRepeat, ABackendThatNeverAnswersEndsTheRepeatingOnceAndTheCheckStillTimesOut) {
    const TempDir data;
    const auto settings =
        data.Write("deployment.json", R"({"SERVER_URL": "https://a.example/", )"
                                      R"("SECRET": "abcdefABCDEF12", "KEY": "0123456789abcdef", )"
                                      R"("IV": "fedcba9876543210"})");
    std::filesystem::permissions(settings,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const SilentServer silent;
    constexpr int TIMEOUT_FRAMES = 60;  // the check's time-out below, in frames
    const auto result = RunProcess(
        KOLIBRI_EXE, {"--headless", "--data", data.Path().string(), "--server", silent.Url(), "--set",
                      "@Server.Server.repeatWaitSeconds=0.3", "--set", "@Loader.Loader.waitTimeout=1",
                      "--frames", std::to_string(TIMEOUT_FRAMES + 10), "--trace", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const TraceLog events(result.out);

    std::vector<LogLine> given;
    for (const LogLine& line : events.LogLines())
        if (line.text.find("no longer repeats") != std::string::npos) given.push_back(line);
    ASSERT_EQ(given.size(), 1u) << result.out;
    EXPECT_THAT(given[0].text, HasSubstr("did not answer within 0.3 s"));
    EXPECT_EQ(given[0].frame, 0) << "said before the frame after the request steps";

    EXPECT_TRUE(events.Of("http_done").empty()) << "the handshake never ends within the run";
    EXPECT_THAT(events.LastValue("text", "Canvas/Info").get<std::string>(), HasSubstr("No connection"));
    EXPECT_EQ(events.LastValue("active", "Canvas/Check"), true);
    EXPECT_EQ(events.LastValue("active", "Canvas/Quit"), true);
    const auto shown = events.FirstTime("active", {{"obj", "Canvas/Check"}, {"value", true}});
    ASSERT_TRUE(shown.has_value());
    EXPECT_NEAR(*shown, 1.0, 2.0 / 60) << "the time-out counts the run's frames, which followed the clock";
}

}  // namespace
}  // namespace kolibri::test
