// One network's adapter on its sandbox stand-in in a running ad manager, with every report the adapter makes
// recorded in order ("ReadyReward", "GrandReward", ...), and a table runner that fires SDK events one row at
// a time and checks each row's log line and reports.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdFixture.h"

namespace kolibri::test {

// The adapter as the game has it, noting each report before making it.
template <class Adapter>
class Recording : public Adapter {
  public:
    std::vector<std::string> reports;
    std::vector<std::thread::id> reportThreads;  // the thread each report came on

    template <class F>
    void Fields(F&) {}

    void ReadyBanner() override {
        Note("ReadyBanner", [&] { Adapter::ReadyBanner(); });
    }
    void ReadyInterstitial() override {
        Note("ReadyInterstitial", [&] { Adapter::ReadyInterstitial(); });
    }
    void ReadyReward() override {
        Note("ReadyReward", [&] { Adapter::ReadyReward(); });
    }
    void FailBanner() override {
        Note("FailBanner", [&] { Adapter::FailBanner(); });
    }
    void FailInterstitial() override {
        Note("FailInterstitial", [&] { Adapter::FailInterstitial(); });
    }
    void FailReward() override {
        Note("FailReward", [&] { Adapter::FailReward(); });
    }
    void SucceedBanner() override {
        Note("SucceedBanner", [&] { Adapter::SucceedBanner(); });
    }
    void SucceedInterstitial() override {
        Note("SucceedInterstitial", [&] { Adapter::SucceedInterstitial(); });
    }
    void SucceedReward() override {
        Note("SucceedReward", [&] { Adapter::SucceedReward(); });
    }

  protected:
    void GrandReward() override {
        Note("GrandReward", [&] { Adapter::GrandReward(); });
    }

  private:
    template <class Fn>
    void Note(const char* report, Fn make) {
        reports.emplace_back(report);
        reportThreads.push_back(std::this_thread::get_id());
        make();
    }
};

// One SDK event: what the test fires, the line the adapter logs ("" for none) and the reports it makes.
template <class Sdk>
struct EventRow {
    const char* event;
    std::function<void(Sdk&)> fire;
    std::string log;
    std::vector<std::string> reports;
};

template <class Adapter>
class AdapterFixture : public AdFixture {
  protected:
    // Loads that never report, so that only the events a test fires reach the adapter.
    static constexpr const char* QUIET = "fill all,loadSeconds=100000..100000";

    explicit AdapterFixture(std::string networkKey) : key(std::move(networkKey)) {
        const std::string type = "Recording " + key;
        engine->Registry().template Add<Recording<Adapter>>(type);
        WriteTemplate("Ads/Recording " + key,
                      R"({"name": "Recording )" + key + R"(", "components": [{"type": ")" + type + R"("}]})");
        UseTemplate(key, "Ads/Recording " + key);
    }

    // The network alone in the configuration (ids key + "-b", "-i", "-r"), the receiver named.
    void StartNetwork(const std::string& policy, UnitEntry entry = {}) {
        if (entry.name.empty()) entry.name = key;
        UsePolicy(policy);
        Start({{entry}});
        Own();
    }
    Recording<Adapter>& Net() { return dynamic_cast<Recording<Adapter>&>(*Manager().GetAdUnit(0)); }
    std::vector<std::string>& Reports() { return Net().reports; }
    std::string Id(const char* kind) const { return key + "-" + kind; }

    // Runs the SDK events fired so far, which wait on the main-thread queue like any SDK's.
    void Deliver() { engine->MainThread()->Drain(); }

    bool Logged(const std::string& line, std::size_t mark = 0) const {
        const auto log = LogTexts(mark);
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // The reports made from now until `done` holds.
    std::vector<std::string> ReportsUntil(const std::function<bool()>& done) {
        Reports().clear();
        EXPECT_TRUE(StepUntil(done));
        return Reports();
    }

    // The reports about one kind ("Reward" keeps ReadyReward, GrandReward, SucceedReward, FailReward).
    static std::vector<std::string> Only(const std::string& kind, const std::vector<std::string>& reports) {
        std::vector<std::string> out;
        for (const std::string& r : reports)
            if (r.find(kind) != std::string::npos) out.push_back(r);
        return out;
    }

    // Fires every row on its own, delivered at once, and checks its line and its reports.
    template <class Sdk>
    void CheckRows(Sdk& sdk, const std::vector<EventRow<Sdk>>& rows) {
        for (const EventRow<Sdk>& row : rows) {
            SCOPED_TRACE(row.event);
            const std::size_t mark = Mark();
            Reports().clear();
            row.fire(sdk);
            Step();
            if (!row.log.empty()) {
                EXPECT_TRUE(Logged(row.log, mark)) << "missing line: " << row.log;
            }
            EXPECT_EQ(Reports(), row.reports);
        }
    }

    std::string key;
};

}  // namespace kolibri::test
