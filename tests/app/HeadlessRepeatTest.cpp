// Headless runs repeat: one seed on fresh data folders gives the same trace byte for byte, the device id the
// backend client creates included; another seed gives another id.
#include <gtest/gtest.h>

#include <string>

#include "support/Process.h"
#include "support/TempDir.h"
#include "support/TraceLog.h"

namespace kolibri::test {
namespace {

class HeadlessRepeat : public ::testing::Test {
  protected:
    HeadlessRepeat() {
        // The backend client makes the device id when it starts; outside the first scene no backend runs.
        assets.Write("build.json", R"({"scenes": ["Boot", "Client"]})");
        assets.Write("scenes/Client.json",
                     R"({"objects": [{"name": "Server", "components": [{"type": "Server"}]}]})");
    }

    // The trace of a run on a data folder of its own.
    std::string Trace(int seed) {
        const TempDir data;
        const auto result =
            RunProcess(KOLIBRI_EXE, {"--headless", "--assets", assets.Path().string(), "--data",
                                     data.Path().string(), "--scene", "Client", "--seed",
                                     std::to_string(seed), "--frames", "3", "--trace", "-"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }

    static std::string DeviceIdIn(const std::string& trace) {
        for (const auto& line : TraceLog(trace).Of("store"))
            if (line["key"] == "device.id") return line["value"].get<std::string>();
        return {};
    }

    TempDir assets;
};

TEST_F(HeadlessRepeat, OneSeedOnFreshDataFoldersGivesTheSameTraceDeviceIdIncluded) {
    const std::string first = Trace(11);
    const std::string id = DeviceIdIn(first);
    ASSERT_EQ(id.size(), 32u) << first;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(Trace(11), first);

    const std::string other = DeviceIdIn(Trace(12));
    EXPECT_EQ(other.size(), 32u);
    EXPECT_NE(other, id);
}

}  // namespace
}  // namespace kolibri::test
