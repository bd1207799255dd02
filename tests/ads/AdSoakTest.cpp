// Ten simulated hours under the chaos policy with a rewarded offer every few seconds, all seven networks on
// their own adapters and sandbox stand-ins, and the development backend: every "OnAdShow" gets exactly one
// "OnAdClose", no reward without the backend's yes, no view rewarded twice, no network verified more often
// than its views ran to their end, the rotation order and the caps hold, and nothing grows. Once with every
// SDK event on the main thread, once with each network calling back from a thread of its own. The figures
// are printed at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <map>
#include <sstream>

#include "BackendStore.h"
#include "DevBackendConfig.h"
#include "ads/AdFixture.h"
#include "ads/adapters/AdColonyUnit.h"
#include "ads/adapters/AdMobUnit.h"
#include "ads/adapters/AppLovUnit.h"
#include "ads/adapters/EngineAdUnit.h"
#include "ads/adapters/FaceBookAdUnit.h"
#include "ads/adapters/IronSourceUnit.h"
#include "ads/adapters/vungleUnit.h"
#include "backend/Server.h"
#include "platform/store/SavedKeys.h"

namespace kolibri::test {
namespace {

using Vantor::AdTypes;

constexpr double SOAK_HOURS = 10.0;
constexpr double OFFER_EVERY = 3.0;  // seconds between the receiver's offers
constexpr int FREQUENCY = 100;       // about fifty verified views an hour
constexpr int PER_DAY = 300;         // the backend's daily limit runs out half-way
constexpr int ELAPSE = 20;

// What every soak adapter shares: the rotation check and the time of the last view the manager counted.
struct SoakRotation {
    static inline int lastPosition = 0;
    static inline int requests = 0;
    static inline int outOfOrder = 0;
    static inline double lastCompleted = -1e9;  // game time of the last counted rewarded view
    static inline std::map<std::string, int> viewsBy;

    static void Reset() {
        lastPosition = requests = outOfOrder = 0;
        lastCompleted = -1e9;
        viewsBy.clear();
    }
};

// A network's own adapter, checking at every rewarded request that the manager picked the first network
// that qualified after the position of its previous request.
template <class Adapter>
class SoakUnit : public Adapter {
  public:
    template <class F>
    void Fields(F&) {}

    void RequestReward() override {
        Vantor::AdManager& manager = *this->Manager();
        const int count = manager.AdUnitCount();
        int expected = -1;
        for (int step = 1; step <= count && expected < 0; ++step) {
            const int slot = (SoakRotation::lastPosition + step) % count;
            const Vantor::AdUnit* unit = manager.GetAdUnit(slot);
            if (unit && !unit->CheckFail(AdTypes::Reward) && unit->Loaded()) expected = slot;
        }
        const int chosen = manager.GetSelectedAd(AdTypes::Reward);
        if (chosen != expected) ++SoakRotation::outOfOrder;
        SoakRotation::lastPosition = chosen;
        ++SoakRotation::requests;
        Adapter::RequestReward();
    }
    void SucceedReward() override {
        Vantor::AdManager& manager = *this->Manager();
        const double coolDown = manager.elapseTime;
        Adapter::SucceedReward();
        // Only a close the manager counted starts the cool-down; repeated closes are ignored by it.
        if (manager.elapseTime != coolDown) {
            SoakRotation::lastCompleted = this->GetEngine().GetTime().Now();
            ++SoakRotation::viewsBy[this->Name()];
        }
    }
};

struct SoakNetwork {
    const char* key;
    const char* type;
    void (*registerType)(ComponentRegistry&, const std::string&);
    const char* sandboxName;  // the network as the sandbox names it
};

template <class Adapter>
void RegisterSoak(ComponentRegistry& registry, const std::string& type) {
    registry.Add<SoakUnit<Adapter>>(type);
}

const SoakNetwork SOAK_NETWORKS[] = {
    {"admob", "SoakAdMob", RegisterSoak<Vantor::AdMobUnit>, "AdMob"},
    {"velox", "SoakVelox", RegisterSoak<Vantor::EngineAdUnit>, "Velox"},
    {"adcol", "SoakAdColony", RegisterSoak<Vantor::AdColonyUnit>, "AdColony"},
    {"adlov", "SoakAppLov", RegisterSoak<Vantor::AppLovUnit>, "AppLovin"},
    {"is", "SoakIronSource", RegisterSoak<Vantor::IronSourceUnit>, "ironSource"},
    {"vu", "SoakVungle", RegisterSoak<Vantor::vungleUnit>, "Vungle"},
    {"fb", "SoakFaceBook", RegisterSoak<Vantor::FaceBookAdUnit>, "Audience Network"}};

// Verifications opened per network, read from the trace's "ssv_req" requests as they go.
std::map<std::string, int> VerificationsBy(const std::string& traced) {
    std::map<std::string, int> by;
    std::istringstream lines(traced);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("ssv_req") == std::string::npos) continue;
        const nlohmann::json entry = nlohmann::json::parse(line);
        if (entry.value("ev", "") != "http" || entry.value("api", "") != "ssv_req") continue;
        ++by[nlohmann::json::parse(entry.at("params").get<std::string>()).value("sp", "")];
    }
    return by;
}

// The receiver's side: show and close in strict alternation.
class SoakReceiver : public Component {
  public:
    int shows = 0, closes = 0, rewards = 0, unpaired = 0;
    bool open = false;

    template <class F>
    void Fields(F&) {}
    static void Methods(MethodTable<SoakReceiver>& m) {
        m("OnAdShow", &SoakReceiver::OnAdShow);
        m("OnAdClose", &SoakReceiver::OnAdClose);
        m("OnAdReward", &SoakReceiver::OnAdReward);
    }
    void OnAdShow() {
        ++shows;
        if (open) ++unpaired;
        open = true;
    }
    void OnAdClose() {
        ++closes;
        if (!open) ++unpaired;
        open = false;
    }
    void OnAdReward() { ++rewards; }
};

struct SoakRun {
    const char* name;
    const char* policy;
};

class AdSoak : public AdFixture, public ::testing::WithParamInterface<SoakRun> {
  protected:
    AdSoak() : AdFixture(GetParam().policy) {
        engine->Registry().Add<SoakReceiver>("SoakReceiver");
        for (const SoakNetwork& n : SOAK_NETWORKS) {
            n.registerType(engine->Registry(), n.type);
            const std::string path = std::string("Ads/") + n.type;
            WriteTemplate(path, R"({"name": ")" + std::string(n.type) + R"(", "components": [{"type": ")" +
                                    n.type + "\"}]}");
            UseTemplate(n.key, path);
        }
        SceneObjects(R"({"name": "Soak receiver", "components": [{"type": "SoakReceiver"}]})");
        SoakRotation::Reset();
    }
};

TEST_P(AdSoak, TenSimulatedHoursOfChaosKeepEveryPromise) {
    std::string units = "[";
    for (const SoakNetwork& n : SOAK_NETWORKS) {
        const std::string k = n.key;
        units += std::string(units.size() > 1 ? ", " : "") + R"({"app": "soak-)" + k + R"(", "name": ")" + k +
                 R"(", "banner": ")" + k + R"(-b", "interstitial": ")" + k + R"(-i", "reward": ")" + k +
                 R"(-r", "enabled": true})";
    }
    units += "]";
    devbackend::DevBackend& dev = harness.Start(devbackend::ParseDevBackendConfig(
        R"({"game_ads": {"enabled": true, "ipRating": 5, "units": )" + units +
        R"(}, "verification": {"frequency": )" + std::to_string(FREQUENCY) + R"(, "elapse": )" +
        std::to_string(ELAPSE) + R"(, "perDay": )" + std::to_string(PER_DAY) + "}}"));
    const auto start = std::chrono::sys_days{std::chrono::June / 15 / 2024} + std::chrono::hours(8);
    engine->GetTime().SetClock([&] {
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(Now()));
    });
    WriteAssets();
    Load("Ads");
    ASSERT_TRUE(StepUntil(
        [&] { return Vantor::AdManager::instance && Vantor::AdManager::instance->resetTimer > 0; }));
    // Ten hours of lines are not kept: the checks run as it goes, each stretch of the trace read and dropped.
    std::ostringstream traced;
    engine->GetTrace().SetSink(&traced);
    std::map<std::string, int> verifiedBy;
    auto readTrace = [&] {
        for (const auto& [network, count] : VerificationsBy(traced.str())) verifiedBy[network] += count;
        traced.str({});
    };
    Vantor::AdManager& manager = Manager();
    SoakReceiver& receiver = Get<SoakReceiver>("Soak receiver");
    Vantor::Server& server = *Vantor::Server::instance;

    struct Figures {
        long frames = 0;
        int offers = 0, shown = 0, capBreaks = 0, coolDownBreaks = 0;
        std::size_t maxObjects = 0, maxRoutines = 0, maxInFlight = 0, maxPending = 0, maxLiveAds = 0;
        std::size_t objectsAfterHour = 0, routinesAfterHour = 0;
    } f;
    double nextOffer = Now() + OFFER_EVERY;
    const double end = Now() + SOAK_HOURS * 3600.0;
    const double cpuStart = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    while (Now() < end || receiver.open || server.InFlight() > 0) {
        Step();
        ++f.frames;
        // Like the result scene, the receiver offers only while no view of its own is under way.
        if (Now() < end && Now() >= nextOffer && !receiver.open) {
            nextOffer = Now() + OFFER_EVERY;
            ++f.offers;
            if (manager.rewardAvailable()) {
                // The caps as the manager saw them when it allowed this view.
                if (manager.TotalAds() < 1) ++f.capBreaks;
                if (store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name) > FREQUENCY - 1) ++f.capBreaks;
                if (Now() - SoakRotation::lastCompleted < ELAPSE - FRAME_SLACK) ++f.coolDownBreaks;
                manager.Owner(&receiver.GetObject());
                manager.ShowRewardAd();
                ++f.shown;
            }
        }
        if (f.frames % 600 == 0) {
            readTrace();
            f.maxObjects = std::max(f.maxObjects, TheScene().Objects().size());
            f.maxRoutines = std::max(f.maxRoutines, TheScene().RoutineCount());
            f.maxInFlight = std::max(f.maxInFlight, server.InFlight());
            f.maxPending = std::max(f.maxPending, sandbox->PendingEvents());
            f.maxLiveAds = std::max(f.maxLiveAds, sandbox->LiveAds());
            if (f.objectsAfterHour == 0 && Now() > 3600.0) {
                f.objectsAfterHour = TheScene().Objects().size();
                f.routinesAfterHour = TheScene().RoutineCount();
            }
        }
        if (Now() > end + 600.0) break;  // a view that never ends fails below
    }
    readTrace();
    engine->GetTrace().SetSink(nullptr);
    const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC - cpuStart;
    const std::int64_t confirmed = dev.Store().ConfirmedCount();
    const std::int64_t issued = dev.Store().IssuedCallCount();

    std::cout << GetParam().name << " chaos soak: " << Now() / 3600.0 << " simulated hours, " << f.frames
              << " frames, " << cpu << " s CPU (" << cpu * 1e6 / static_cast<double>(f.frames)
              << " us per frame)\n"
              << "  offers " << f.offers << ", shows asked " << f.shown << ", OnAdShow " << receiver.shows
              << ", OnAdClose " << receiver.closes << ", unpaired " << receiver.unpaired << "\n"
              << "  verifications opened " << issued << ", confirmed " << confirmed << ", OnAdReward "
              << receiver.rewards << "\n"
              << "  rewarded requests " << SoakRotation::requests << ", out of rotation order "
              << SoakRotation::outOfOrder << "; cap breaks " << f.capBreaks << ", cool-down breaks "
              << f.coolDownBreaks << "\n"
              << "  objects " << TheScene().Objects().size() << " (after an hour " << f.objectsAfterHour
              << ", most " << f.maxObjects << "), routines " << TheScene().RoutineCount()
              << " (after an hour " << f.routinesAfterHour << ", most " << f.maxRoutines
              << "), transfers in flight most " << f.maxInFlight << ", sandbox events pending most "
              << f.maxPending << ", ad objects alive most " << f.maxLiveAds << "\n"
              << "  counted views by network:";
    for (const auto& [network, views] : SoakRotation::viewsBy) std::cout << " " << network << " " << views;
    std::cout << "\n  verified / ran to the end by network:";
    for (const SoakNetwork& n : SOAK_NETWORKS)
        std::cout << " " << n.key << " " << verifiedBy[n.key] << "/"
                  << sandbox->ViewsRunToTheEnd(n.sandboxName);
    std::cout << "\n";

    EXPECT_GE(Now(), SOAK_HOURS * 3600.0);
    EXPECT_GT(receiver.shows, PER_DAY + 50);  // views went on after the limit
    EXPECT_EQ(confirmed, PER_DAY);            // and then the backend refused
    EXPECT_EQ(receiver.unpaired, 0);
    EXPECT_EQ(receiver.shows, receiver.closes);
    EXPECT_FALSE(receiver.open);
    EXPECT_EQ(receiver.rewards, confirmed);  // a reward only with the backend's yes
    EXPECT_LE(issued, receiver.shows);       // at most one verification per shown view
    EXPECT_EQ(SoakRotation::outOfOrder, 0);
    EXPECT_EQ(f.capBreaks, 0);
    EXPECT_EQ(f.coolDownBreaks, 0);
    EXPECT_EQ(TheScene().Objects().size(), f.objectsAfterHour);
    EXPECT_LE(TheScene().RoutineCount(), f.routinesAfterHour + 2);
    EXPECT_LE(f.maxRoutines, 20u);
    EXPECT_EQ(server.InFlight(), 0u);
    EXPECT_LE(f.maxLiveAds, 4u * std::size(SOAK_NETWORKS));  // a few per network, never piling up
    // Every network served its share of the views.
    EXPECT_EQ(SoakRotation::viewsBy.size(), std::size(SOAK_NETWORKS));
    for (const auto& [network, views] : SoakRotation::viewsBy) EXPECT_GE(views, 10) << network;
    // A network is verified at most once for each of its views that ran to its end.
    int verified = 0;
    for (const SoakNetwork& n : SOAK_NETWORKS) {
        EXPECT_LE(verifiedBy[n.key], static_cast<int>(sandbox->ViewsRunToTheEnd(n.sandboxName))) << n.key;
        verified += verifiedBy[n.key];
    }
    // Every verification the backend opened was seen asked for (one it refused, its daily limit spent, opens
    // none).
    EXPECT_GE(verified, issued);
}

INSTANTIATE_TEST_SUITE_P(Delivery, AdSoak,
                         ::testing::Values(SoakRun{"MainThread", "chaos"},
                                           SoakRun{"Threaded", "chaos,threaded=1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolibri::test
