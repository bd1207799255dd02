// The one ad mediation manager. At start it restores the rotation positions, asks the backend for the ad
// configuration, creates one adapter per enabled network from the scene's templates, waits for their SDKs
// and preloads. Each ad type then rotates strictly over the networks, after every completed view and past
// every failure; rewarded ads are capped by an hourly frequency window, a cool-down and an ads-left count,
// and every earned reward is verified with the backend before the receiver hears "OnAdReward".
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdRecords.h"
#include "ads/AdTypes.h"
#include "ads/AdWatchdog.h"
#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/data/Prefab.h"

namespace Vantor {

class AdUnit;

class AdManager : public kolibri::Component, public kolibri::Singleton<AdManager> {
  public:
    using AdTypes = Vantor::AdTypes;

    // The rhythm of the mediation.
    static constexpr double RESET_PERIOD = 30.0;  // seconds between checks for a type with nothing left
    static constexpr double POLL_PERIOD = 0.1;    // seconds between preload polls
    static constexpr int MAX_INIT_POLLS = 100;    // polls that may find an SDK still starting
    static constexpr double SHOW_DELAY = 0.5;     // overlay up, then the network shows
    static constexpr double BANNER_PERIOD = 30.0;
    static constexpr double FREQUENCY_WINDOW_HOURS = 1.0;
    static constexpr float REWARD_UI_RISE = 70.0f;  // the reward panel drops in from this far above
    static constexpr double REWARD_UI_SLIDE = 0.5;
    static constexpr double REWARD_UI_HOLD = 1.5;
    // Networks used from one configuration; a reply listing more costs no more than this many adapters.
    static constexpr std::size_t MAX_AD_UNITS = 32;

    bool autoBanner = true;
    bool preloadBanner = true;
    bool preloadInterstitial = false;
    bool preloadReward = true;
    bool testMode = false;
    kolibri::Ref<kolibri::Object> callbackObj;
    kolibri::Ref<kolibri::Object> adUI;
    kolibri::Ref<kolibri::Object> rewardUI;
    kolibri::Prefab adMobTemplate;
    kolibri::Prefab veloxTemplate;
    kolibri::Prefab adColonyTemplate;
    kolibri::Prefab appLovingTemplate;
    kolibri::Prefab ironSourceTemplate;
    kolibri::Prefab vungleTemplate;
    kolibri::Prefab facebookTemplate;
    // The watchdog's limits, in unscaled seconds from the show call: the network must say something of a
    // shown full-screen ad within the first, and the view must end within the second.
    float showReportSeconds = 10.0f;
    float viewLimitSeconds = 180.0f;

    std::optional<AdData> curAdData;  // the configuration as it came, kept for the run
    std::optional<std::vector<kolibri::Ref<AdUnit>>> curAdUnits;  // absent until a configuration succeeds
    int curBannerIndex = 0;
    int curInterIndex = 0;
    int curRewardIndex = 0;
    double bannerTime = 0.0;
    double elapseTime = 0.0;
    float rewardUIY = 0.0f;
    int initWaitTime = 0;
    double resetTimer = 0.0;
    bool allBannerAdFailed = false;
    bool allInstAdFailed = false;
    bool allRewardAdFailed = false;
    int totalAdLeft = 0;

    template <class F>
    void Fields(F& f) {
        f("autoBanner", autoBanner);
        f("preloadBanner", preloadBanner);
        f("preloadInterstitial", preloadInterstitial);
        f("preloadReward", preloadReward);
        f("testMode", testMode);
        f("callbackObj", callbackObj);
        f("adUI", adUI);
        f("rewardUI", rewardUI);
        f("adMobTemplate", adMobTemplate);
        f("veloxTemplate", veloxTemplate);
        f("adColonyTemplate", adColonyTemplate);
        f("appLovingTemplate", appLovingTemplate);
        f("ironSourceTemplate", ironSourceTemplate);
        f("vungleTemplate", vungleTemplate);
        f("facebookTemplate", facebookTemplate);
        f("showReportSeconds", showReportSeconds);
        f("viewLimitSeconds", viewLimitSeconds);
    }

    static void Methods(kolibri::MethodTable<AdManager>& m) {
        m("RequestBannerAd", &AdManager::RequestBannerAd);
        m("RequestInterstitialAd", &AdManager::RequestInterstitialAd);
        m("RequestRewardAd", &AdManager::RequestRewardAd);
        m("ShowBannerAd", &AdManager::ShowBannerAd);
        m("ShowInterstitialAd", &AdManager::ShowInterstitialAd);
        m("ShowRewardAd", &AdManager::ShowRewardAd);
        m("ResetAllAds", &AdManager::ResetAllAds);
    }

    // The layout of the run's first frames goes by whether the last configuration had a banner unit.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Start-up and restarts.
    void LoadBannerOnStart();
    void CheckResetAds();
    void ResetAndRestart(AdTypes type);
    void ResetAllAds();

    // Requests and shows.
    void RequestBannerAd();
    void RequestInterstitialAd();
    void RequestRewardAd();
    void ShowBannerAd();
    void ShowInterstitialAd();
    void ShowRewardAd();

    // The adapters' hooks.
    void OnAdRequestSuccess(AdUnit* unit, AdTypes type);
    void OnAdRequestFail(AdUnit* unit, AdTypes type);
    void GrandAdReward(const std::string& serviceProvider);
    // The network put a full-screen ad on screen: the watchdog's first limit is met.
    void OnAdOpened(AdUnit* unit, AdTypes type);
    // Whether a view of the type from this network is under way (for a banner: shown, success not yet
    // counted), so that a close or success for it counts.
    bool HoldsView(const AdUnit& unit, AdTypes type) const;

    // The handler of the "game_ads" reply (public for the benchmark that feeds it a reply of its own).
    void ServerInitialize(const std::string& result);

    // What the game and the panels read.
    bool rewardAvailable();
    int TotalAds() const { return totalAdLeft; }
    int IPRating() const { return curAdData ? curAdData->ipRating : 0; }
    void Owner(kolibri::Object* receiver) { callbackObj.Set(receiver); }
    AdUnit* GetCurUnit(AdTypes type) const;
    AdUnit* GetAdUnit(int index) const;
    int AdUnitCount() const;
    void SelectAd(AdTypes type, int index) { Position(type) = index; }
    int GetSelectedAd(AdTypes type) const;

    bool CheckFrequency();
    bool CheckTimelapse() const;

    // A network's rewarded state as the control panel shows it.
    enum class NetworkState { Ready, Loading, Failed, NotStarted, Idle };
    NetworkState RewardState(const AdUnit& unit) const;
    // Why rewardAvailable reads false, in the order it tests, without writing anything; empty when it
    // would read true.
    std::string WhyNoReward() const;

  private:
    // What the manager knows of each network's views, per ad type, so that one view ends once and earns at
    // most one verification, whatever the network repeats.
    struct ViewState {
        bool open[3] = {};       // shown and not ended (a banner: shown, its success not yet counted)
        bool requested[3] = {};  // asked for an ad that has neither been shown nor failed since
        bool abandoned[3] = {};  // the watchdog ended its view: its reports until the next request are late
        bool rewardPending = false;  // shown, and its earned-reward report not yet taken
    };
    static std::size_t Slot(AdTypes type) { return static_cast<std::size_t>(type); }

    kolibri::Routine Initialize();
    kolibri::Routine TakeConfiguration(std::string result);
    AdUnit* InitAdObject(const AdUnitData& d);
    const kolibri::Prefab* TemplateFor(const std::string& name) const;
    kolibri::Routine DoPreload();
    void StartDelayBanner();
    kolibri::Routine DelayBanner();
    kolibri::Routine DelayShow(AdTypes type);
    kolibri::Routine ShowRewardUI();
    void EndFullScreenView(const std::string& why);
    bool FullScreenBusy() const;
    void Abandon(const AdWatchdog::Expired& expired);
    void EnsureNext(AdTypes type);
    void SayIfRefused(const std::optional<AdData>& data);
    // Tells the engine whether a banner can show in this run, and keeps it for the next run's start.
    void SetBannerOutlook(bool possible, bool keep);
    // A full-screen ad is raised, on screen, or its overlay still fading out.
    bool FullScreenOnScreen() const;
    void SSVRequest(const std::string& result);
    void RewardDeliver(const std::string& result);
    void NotifyAdRequestInfo(const std::string& ad, bool success);

    int nextIndex(AdTypes type) const;
    void Request(AdTypes type);
    int& Position(AdTypes type);
    bool& AllFailed(AdTypes type);
    bool IsSlot(int index) const;
    bool OverlayUp() const;
    void SendToReceiver(const char* method);
    void CountRewardEvent();
    void SavePosition(AdTypes type);
    // The device's local date and time, in seconds on its wall clock (the engine's clock, injectable).
    std::int64_t LocalNow() const;
    double Now() const;
    double RealNow() const;

    std::map<std::string, ViewState, std::less<>> views;
    AdWatchdog watchdog;
    bool fullScreenUp = false;  // a full-screen view holds the overlay, from its raise to its end
    bool bannerPollRunning = false;
};

}  // namespace Vantor
