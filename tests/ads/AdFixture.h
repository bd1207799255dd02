// The ad layer in a running engine: the game's component types on a scratch folder, an ad sandbox with the
// test's policy, a scripted backend, a scene holding the backend client, an ad loader and a receiver, and an
// ad manager template whose seven network keys make test adapters (FakeUnit) unless a test names others.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdBackend.h"
#include "ads/AdManager.h"
#include "ads/AdUnit.h"
#include "backend/BackendSceneFixture.h"
#include "platform/adsdk/AdSandbox.h"

namespace kolibri::test {

// A network that does what the test says: it reports only when the test calls its hooks, and logs every call
// the manager makes ("Fake admob request Reward").
class FakeUnit : public Vantor::AdUnit {
  public:
    bool startsLoaded = true;  // its SDK starts at once
    bool initThrows = false;   // Initialize raises an error
    bool requestThrows = false;
    bool showThrows = false;

    template <class F>
    void Fields(F& f) {
        f("startsLoaded", startsLoaded);
        f("initThrows", initThrows);
        f("requestThrows", requestThrows);
        f("showThrows", showThrows);
    }

    void Initialize(Vantor::AdUnitData d) override;
    void RequestBanner() override { Call("request", Vantor::AdTypes::Banner, requestThrows); }
    void RequestInterstitial() override { Call("request", Vantor::AdTypes::Interstitial, requestThrows); }
    void RequestReward() override { Call("request", Vantor::AdTypes::Reward, requestThrows); }
    void ShowBanner() override { Call("show", Vantor::AdTypes::Banner, showThrows); }
    void ShowInterstitial() override { Call("show", Vantor::AdTypes::Interstitial, showThrows); }
    void ShowReward() override { Call("show", Vantor::AdTypes::Reward, showThrows); }

    // The network says the user earned the reward.
    void Earn() { GrandReward(); }
    // The network says its full-screen ad of this type is on screen.
    void Open(Vantor::AdTypes type) { Opened(type); }
    // Every fail flag, as the rotation sees it.
    bool Failed(Vantor::AdTypes type) const { return CheckFail(type); }

  private:
    void Call(const char* what, Vantor::AdTypes type, bool fails);
};

// Counts the three messages the manager sends its receiver.
class AdReceiver : public Component {
  public:
    int shows = 0;
    int closes = 0;
    int rewards = 0;

    template <class F>
    void Fields(F&) {}
    static void Methods(MethodTable<AdReceiver>& m) {
        m("OnAdShow", &AdReceiver::OnAdShow);
        m("OnAdClose", &AdReceiver::OnAdClose);
        m("OnAdReward", &AdReceiver::OnAdReward);
    }
    void OnAdShow() { ++shows; }
    void OnAdClose() { ++closes; }
    void OnAdReward() { ++rewards; }
};

// One entry of the ad configuration.
struct UnitEntry {
    std::string name;
    bool enabled = true;
    std::string ids = "";  // banner, interstitial and reward ids are this + "-b", "-i", "-r"
    bool testOnly = false;
    std::string reward = "";  // the reward id, when not the one above
    bool banner = true;       // false: the entry has no banner unit (an empty id)
};

struct AdConfig {
    std::vector<UnitEntry> units;
    bool enabled = true;
    int frequency = 0;
    int elapse = 0;
    int perDay = 10;
    int ipRating = 5;
    bool testMode = false;
    std::string success = "yes";
};

std::string AdConfigJson(const AdConfig& config);

class AdFixture : public BackendSceneFixture {
  protected:
    explicit AdFixture(const std::string& policy = "fill all");
    ~AdFixture() override;

    // A fresh sandbox with this policy, before Start.
    void UsePolicy(const std::string& policy);
    // Template of a network key, instead of its FakeUnit ("admob" -> "Ads/AdMob"); every network's own
    // template is there under the game's name ("Ads/AppLovin", "Ads/IronSource", "Ads/Vungle",
    // "Ads/AdColony", "Ads/AudienceNetwork", "Ads/Velox").
    void UseTemplate(const std::string& key, const std::string& path) { templates[key] = path; }
    // Manager fields set in its template ("\"preloadInterstitial\": true").
    void ManagerFields(const std::string& json) { managerFields = json; }
    // Fake adapter fields of a network key ("\"startsLoaded\": false").
    void FakeFields(const std::string& key, const std::string& json) { fakeFields[key] = json; }
    // More objects for the scene, as JSON objects separated by commas.
    void SceneObjects(const std::string& json) { extraObjects = json; }
    // Without the dimming overlay in the manager's template.
    void WithoutOverlay() { overlay = false; }

    // Writes the templates and the scene, answers "game_ads" with `config` and runs until the preload has
    // issued its requests (or, for a configuration that gives no adapters, until the reply has arrived).
    void Start(const AdConfig& config);
    // The same scene again, as a later scene with an ad loader.
    void LoadAgain();

    Vantor::AdManager& Manager();
    FakeUnit& Unit(int slot);
    AdReceiver& Receiver() { return Get<AdReceiver>("Receiver"); }
    // Names the receiver as the manager's message target.
    void Own() { Manager().Owner(&Find("Receiver")); }
    bool OverlayUp();

    // Steps until a log line with this text appears after `mark`.
    bool StepUntilLogged(const std::string& text, std::size_t mark = 0);
    // Runs `seconds` of game time, letting transfers proceed.
    void Wait(double seconds);
    // The plain JSON parameters of every request of `api` after `mark`.
    std::vector<nlohmann::json> Params(const std::string& api, std::size_t mark = 0) const;
    // Log lines after `mark` that start with `prefix`.
    std::vector<std::string> LogsStartingWith(const std::string& prefix, std::size_t mark = 0) const;

    std::optional<adsdk::AdSandbox> sandbox;
    std::optional<AdBackend> backend;

    // Writes the templates and the scene (Start does it too).
    void WriteAssets();

  private:
    std::map<std::string, std::string> templates;
    std::map<std::string, std::string> fakeFields;
    std::string managerFields;
    std::string extraObjects;
    bool overlay = true;
};

}  // namespace kolibri::test
