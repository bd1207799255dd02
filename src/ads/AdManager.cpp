/*
 * Runs ad mediation for banners, interstitials and rewarded ads: the backend's "game_ads" reply
 * becomes a list of network adapters, and each ad type rotates through that list with its own
 * position. Start leads through Initialize and TakeConfiguration to DoPreload, which makes the
 * first requests. Shows go through ShowBannerAd or DelayShow, and outcomes come back through
 * OnAdRequestSuccess, OnAdRequestFail and GrandAdReward. The per-network flags in `views` decide
 * which of those reports count, so they are set before the adapter is called. A watchdog ends
 * full-screen views that stall, and a reward reaches the receiver after two further backend calls.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "ads/AdUI.h"
#include "ads/AdUnit.h"
#include "backend/Logger.h"
#include "backend/Server.h"
#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"
#include "platform/data/JsonListCap.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/Easing.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFade.h"

namespace Vantor {

using kolibri::Read;
using kolibri::Ref;
using kolibri::Routine;
using kolibri::Write;

namespace {

// Rethrows the stored exception to recover its type, since an exception_ptr can't be inspected
// directly. Whatever does not derive from std::exception has no text to read and gets the fixed
// wording.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Runs an adapter operation; an error it raises is logged with `prefix` and absorbed.
template <class Fn>
bool Guard(const std::string& prefix, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        // The handler is still active here, so current_exception() is the error fn raised. The
        // false result matters to DelayShow, which must undo a view whose show call threw.
        Logger::Log(prefix + Describe(std::current_exception()));
        return false;
    }
}

// The log texts and the saved-position key that differ by ad type, so Request, DelayShow and
// SavePosition can share one body for all three.
struct TypeTexts {
    const char* request;
    const char* requestError;
    const char* nothingLeft;
    const char* show;
    const char* showError;
    const kolibri::IntKey& key;
};

// The tables are function statics, so the returned reference stays valid after the call and across
// the waits of DelayShow. Reward leaves the switch by break, which gives the function a return on
// each path.
const TypeTexts& Texts(AdTypes type) {
    static const TypeTexts banner{"Requesting Banner Ad-> ",      "Requesting banner ad failed -> ",
                                  "No Banner ad to show",         "Showing Banner Ad-> ",
                                  "Showing banner ad failed -> ", kolibri::KEY_AD_BANNER_INDEX};
    static const TypeTexts inter{
        "Requesting Interstitial Ad-> ",      "Requesting interstitial ad failed -> ",
        "No Interstitial ad to show",         "Showing Interstitial Ad-> ",
        "Showing interstitial ad failed -> ", kolibri::KEY_AD_INTERSTITIAL_INDEX};
    static const TypeTexts reward{"Requesting Reward Ad-> ",      "Requesting reward ad failed -> ",
                                  "No Reward ad to show",         "Showing Reward Ad-> ",
                                  "Showing reward ad failed -> ", kolibri::KEY_AD_REWARD_INDEX};
    switch (type) {
        case AdTypes::Banner:
            return banner;
        case AdTypes::Interstitial:
            return inter;
        case AdTypes::Reward:
            break;
    }
    return reward;
}

}  // namespace

// [SECTION] Start-up

void AdManager::OnDestroy() {
    // When Release() returns false this object leaves the log's test mode as it is; otherwise the
    // tap gesture that Update kept switched on would outlive the manager.
    if (!Release()) return;
    if (Logger::instance) Logger::instance->SetTestMode(false);
}

// Gives a first guess about banners before the configuration arrives, taken from what the previous
// run stored: 1 means possible, another value means none. With nothing stored the outlook stays
// Unknown.
void AdManager::Awake() {
    kolibri::Engine& engine = GetEngine();
    // This run's own configuration, once known, outranks what the last run saw.
    if (engine.GetBannerOutlook() != kolibri::BannerOutlook::Unknown || !engine.HasStore()) return;
    if (Has(engine.Store(), kolibri::KEY_AD_BANNER_EXPECTED))
        engine.SetBannerOutlook(Read(engine.Store(), kolibri::KEY_AD_BANNER_EXPECTED) == 1
                                    ? kolibri::BannerOutlook::Possible
                                    : kolibri::BannerOutlook::None);
}

// Sets the outlook for this run and, with `keep`, stores it as 1 or 0 for Awake to read in the
// next run. Pass false when the answer comes from something other than a configuration reply.
void AdManager::SetBannerOutlook(bool possible, bool keep) {
    GetEngine().SetBannerOutlook(possible ? kolibri::BannerOutlook::Possible : kolibri::BannerOutlook::None);
    if (keep && GetEngine().HasStore())
        Write(GetEngine().Store(), kolibri::KEY_AD_BANNER_EXPECTED, possible ? 1 : 0);
}

void AdManager::Start() {
    Take();
    // The cool-down lives in memory, in game time, so setting it to now means a new run starts
    // with none pending.
    elapseTime = Now();
    if (adUI) adUI->SetActive(false);
    if (rewardUI) {
        const auto* rect = rewardUI->GetComponent<kolibri::RectTransform>();
        // Remembers the notice's resting height before hiding it. ShowRewardUI slides to and from
        // this value, in anchored coordinates for a UI panel and in world coordinates for other
        // objects.
        rewardUIY = rect ? rect->anchoredPosition.y : rewardUI->GetTransform().Position().y;
        rewardUI->SetActive(false);
    }
    kolibri::SettingsStore& store = GetEngine().Store();
    if (Has(store, kolibri::KEY_AD_BANNER_INDEX)) {
        // Saved positions may be -1 or lie past the end of a list that has since become shorter.
        // IsSlot rejects both for direct access, and nextIndex still searches properly from
        // either.
        curBannerIndex = Read(store, kolibri::KEY_AD_BANNER_INDEX);
        curInterIndex = Read(store, kolibri::KEY_AD_INTERSTITIAL_INDEX);
        curRewardIndex = Read(store, kolibri::KEY_AD_REWARD_INDEX);
        Logger::Log("Starting indices: " + std::to_string(curBannerIndex) + ", " +
                    std::to_string(curInterIndex) + ", " + std::to_string(curRewardIndex));
    }
    StartRoutine(Initialize());
}

// Asks the backend for the configuration once the first frame has ended. The reply may come after
// this object is destroyed, so the callback holds a life token and checks it before touching
// `this`.
Routine AdManager::Initialize() {
    co_await kolibri::EndOfFrame();
    if (!Server::instance) {
        Logger::Log("No backend client; no ads this run");
        // Not kept: it says nothing of the configuration a run with the backend would get.
        SetBannerOutlook(false, false);
        co_return;
    }
    Server::instance->Get("game_ads", std::string(),
                          [this, life = GetObject().Life()](const std::string& reply) {
                              if (!life.expired()) ServerInitialize(reply);
                          });
}

void AdManager::ServerInitialize(const std::string& result) {
    // Read at the start of the next frame: the frame the reply arrives in has decrypted it already, and a
    // long reply must not cost one frame both.
    StartRoutine(TakeConfiguration(result));
}

// Takes the reply by value: the routine resumes a frame later, when the string that
// ServerInitialize received by reference may be gone.
Routine AdManager::TakeConfiguration(std::string result) {
    co_await kolibri::NextFrame();
    // The units past the cap are cut from the text before it is decoded: a reply listing thousands of
    // networks costs little more than one listing the cap.
    const std::optional<kolibri::CappedJson> capped = kolibri::CapJsonList(result, "units", MAX_AD_UNITS);
    // A reply that can't be capped is treated like one that can't be decoded: both give an empty
    // optional, which SayIfRefused logs as not being an ad configuration.
    std::optional<AdData> decoded = capped ? DecodeAdData(capped->text) : std::nullopt;
    SayIfRefused(decoded);
    // curAdData is set even for a refused reply, while curAdUnits is left unset. WhyNoReward uses
    // that difference to tell "no configuration yet" from "refused".
    curAdData = std::move(decoded).value_or(AdData{});
    if (!curAdData->Succeeded()) {
        SetBannerOutlook(false, true);
        co_return;
    }
    testMode = curAdData->testMode;
    totalAdLeft = curAdData->perDay;
    if (capped->listed > MAX_AD_UNITS)
        Logger::Log("Ad configuration lists " + std::to_string(capped->listed) + " units; only the first " +
                    std::to_string(MAX_AD_UNITS) + " are used");
    // Started before the adapters exist, which works because DoPreload waits one poll period first
    // and keeps polling while curAdUnits is unset.
    StartRoutine(DoPreload());
    // Has one slot per listed unit, but the enabled ones are packed to the front. With units on,
    // off, on there are three slots: 0 and 1 are filled and 2 stays empty. An enabled unit of an
    // unknown network also uses up a slot and leaves it null, so users of the list must test the
    // slot and not just the index.
    curAdUnits.emplace(curAdData->units.size());
    std::size_t p = 0;
    for (const AdUnitData& entry : curAdData->units) {
        if (!entry.enabled) continue;
        (*curAdUnits)[p++].Set(InitAdObject(entry));
    }
    SetBannerOutlook(
        std::any_of(curAdUnits->begin(), curAdUnits->end(),
                    [](const kolibri::Ref<AdUnit>& unit) { return unit && unit->HasBannerUnit(); }),
        true);
}

// Changes nothing and only logs why a configuration yields no ads. The order matters: the later
// tests assume a decoded, successful reply with at least one enabled unit, and the first match
// ends the function.
void AdManager::SayIfRefused(const std::optional<AdData>& data) {
    if (!data) return Logger::Log("Ad configuration refused-> the reply is not an ad configuration");
    if (!data->Succeeded())
        return Logger::Log("Ad configuration refused-> success is \"" + data->success + "\"");
    // A backend that serves no ads answers with no units, or with every unit switched off: nothing is wrong.
    if (data->units.empty()) return Logger::Log("Ad configuration without ads-> no ad units");
    const auto enabled = [](const AdUnitData& u) { return u.enabled; };
    if (std::none_of(data->units.begin(), data->units.end(), enabled))
        return Logger::Log("Ad configuration without ads-> every unit disabled");
    // One enabled unit with a known name is enough. An unknown name among known ones is not
    // reported here; InitAdObject returns null for it.
    const bool usable = std::any_of(data->units.begin(), data->units.end(),
                                    [&](const AdUnitData& u) { return u.enabled && TemplateFor(u.name); });
    if (!usable) Logger::Log("Ad configuration refused-> no enabled unit of a known network");
}

// Maps the network name in the configuration to its adapter template, by exact match. The result
// points at a member of this manager, or is null for an unknown name. A new network needs a row
// here, or its units are ignored.
const kolibri::Prefab* AdManager::TemplateFor(const std::string& name) const {
    const std::pair<const char*, const kolibri::Prefab*> table[] = {
        {"admob", &adMobTemplate},     {"velox", &veloxTemplate},   {"adcol", &adColonyTemplate},
        {"adlov", &appLovingTemplate}, {"is", &ironSourceTemplate}, {"vu", &vungleTemplate},
        {"fb", &facebookTemplate},
    };
    for (const auto& [key, prefab] : table)
        if (name == key) return prefab;
    return nullptr;
}

// Builds the adapter object for one configured unit. Returns null if the network is unknown, the
// object can't be made or it carries no AdUnit; an adapter that throws during set-up is still
// returned, marked as not loaded.
AdUnit* AdManager::InitAdObject(const AdUnitData& d) {
    const kolibri::Prefab* prefab = TemplateFor(d.name);
    if (!prefab) return nullptr;
    AdUnit* unit = nullptr;
    try {
        kolibri::Object* object =
            GetEngine().Scenes().Instantiate(*prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (!object) throw std::runtime_error("no adapter template for " + d.name);
        unit = object->GetComponent<AdUnit>();
        if (!unit) return nullptr;
        // The manager is handed over before Initialize so that the adapter already has it during
        // set-up.
        unit->SetManager(this);
        unit->Initialize(d);
        // The adapters must outlive scene changes, because curAdUnits and the rotation refer to
        // them for the whole run.
        GetScene().DontDestroyOnLoad(*object);
        return unit;
    } catch (...) {
        Logger::Log("AdObj initialization failed... ");
        if (!unit) return nullptr;
        // Keeps the failed adapter in its slot but out of the rotation: nextIndex skips units
        // whose Loaded() is false, and RewardState reports it as not started.
        unit->SetLoaded(false);
        GetScene().DontDestroyOnLoad(unit->GetObject());
        return unit;
    }
}

// Waits until the adapters have initialized, or for a limited number of polls, then makes the
// first requests for the types set to preload and starts the periodic reset check.
Routine AdManager::DoPreload() {
    Logger::Log("Preloading ads...");
    co_await kolibri::Wait(POLL_PERIOD);
    while (true) {
        if (!curAdUnits) {
            co_await kolibri::Wait(POLL_PERIOD);
            continue;
        }
        bool allStarted = true;
        for (const Ref<AdUnit>& unit : *curAdUnits)
            if (unit && !unit->initialized) allStarted = false;
        if (allStarted) {
            Logger::Log("Ad objects initialized");
            break;
        }
        // Polls count towards the limit only once the adapters exist. With a limit of 5, the sixth
        // unsuccessful check ends the wait, so one network that never initializes can't hold back
        // the others.
        if (++initWaitTime > MAX_INIT_POLLS) break;
        co_await kolibri::Wait(POLL_PERIOD);
    }
    if (preloadBanner) {
        RequestBannerAd();
        if (autoBanner) StartDelayBanner();
    }
    if (preloadInterstitial) RequestInterstitialAd();
    if (preloadReward) RequestRewardAd();
    // Set after the first requests, so the check in CheckResetAds comes one full period later.
    // Update ignores the timer while it is not above zero.
    resetTimer = Now() + RESET_PERIOD;
}

void AdManager::StartDelayBanner() {
    // One poll at a time: a second would show the same ready banner again.
    if (bannerPollRunning) return;
    // DelayBanner clears this flag on each of its ways out. A new exit added there must clear it
    // too, or no further banner poll could start.
    bannerPollRunning = true;
    StartRoutine(DelayBanner());
}

// Checks once per frame until the current banner network is ready, then shows it. The position is
// read again on each pass, so when a failed request moves the rotation on, the poll follows to the
// new network. It gives up if the position no longer names an adapter.
Routine AdManager::DelayBanner() {
    co_await kolibri::EndOfFrame();
    while (true) {
        if (!curAdUnits || !IsSlot(curBannerIndex)) break;
        AdUnit* unit = (*curAdUnits)[static_cast<std::size_t>(curBannerIndex)].Get();
        if (!unit) break;
        if (unit->CheckReady(AdTypes::Banner)) {
            // Cleared before the show, so that a report coming back during ShowBannerAd can
            // already start another poll.
            bannerPollRunning = false;
            ShowBannerAd();
            co_return;
        }
        co_await kolibri::NextFrame();
        co_await kolibri::EndOfFrame();
    }
    bannerPollRunning = false;
}

void AdManager::LoadBannerOnStart() {
    RequestBannerAd();
    StartDelayBanner();
}

void AdManager::Update() {
    // The on-screen log's tap gesture follows the configuration's test mode, whoever changed it.
    if (Logger::instance) Logger::instance->SetTestMode(testMode);
    const double now = Now();
    if (autoBanner && bannerTime < now) bannerTime = now + BANNER_PERIOD;
    // ResetAndRestart acts for a type only if its last Request found no network left, so this
    // timer leaves healthy rotations alone.
    if (resetTimer > 0.0 && resetTimer < now) CheckResetAds();
    // Runs on real time, so a view that stalls while game time stands still is ended too.
    if (const auto expired = watchdog.Check(RealNow(), {showReportSeconds, viewLimitSeconds}))
        if (curAdUnits) Abandon(*expired);
}

// Gives the preloaded types another chance after every network has failed, then sets the timer for
// the next period. Without a configuration it returns and leaves the timer as it is.
void AdManager::CheckResetAds() {
    if (!curAdUnits) return;
    Logger::Log("Checking ad failed...");
    if (preloadBanner) ResetAndRestart(AdTypes::Banner);
    if (preloadInterstitial) ResetAndRestart(AdTypes::Interstitial);
    if (preloadReward) ResetAndRestart(AdTypes::Reward);
    resetTimer = Now() + RESET_PERIOD;
}

// The fail marks must be cleared before Request, since nextIndex skips marked units and would
// again find nothing. The banner also needs a new poll, because a loaded banner is not shown by
// the request itself.
void AdManager::ResetAndRestart(AdTypes type) {
    if (!AllFailed(type)) return;
    Logger::Log("Resetting ads -> " + std::string(ToString(type)));
    if (curAdUnits)
        for (const Ref<AdUnit>& unit : *curAdUnits)
            if (unit) unit->ResetFail(type);
    Request(type);
    if (type == AdTypes::Banner && autoBanner) StartDelayBanner();
}

// Clears the fail marks for all ad types but requests nothing. The networks become eligible again,
// and loading starts with the next Request.
void AdManager::ResetAllAds() {
    if (curAdUnits)
        for (const Ref<AdUnit>& unit : *curAdUnits)
            if (unit) unit->ResetFail();
    Logger::Log("Reset all Ads");
}

// [SECTION] Rotation and requests

int AdManager::nextIndex(AdTypes type) const {
    // Finds the next usable network after the current position, wrapping round, or returns -1 if
    // there is none. Usable means the slot is filled, the adapter is loaded and this ad type is
    // not marked as failed on it.
    if (!curAdUnits) return -1;
    const int count = AdUnitCount();
    const int c = GetSelectedAd(type);
    auto qualifies = [&](int i) {
        const AdUnit* unit = (*curAdUnits)[static_cast<std::size_t>(i)].Get();
        return unit && !unit->CheckFail(type) && unit->Loaded();
    };
    // With three slots and position 1 the order is 2, 0, 1. The current network comes last, so a
    // sole working network can be chosen again. From position -1 this loop starts at slot 0 and
    // already covers the whole list.
    for (int i = std::max(c + 1, 0); i < count; ++i)
        if (qualifies(i)) return i;
    if (c < 0) return -1;
    // The second bound matters when a saved position exceeds the list: with position 4 and three
    // slots, the first loop runs zero times and this one checks 0 to 2 and stops.
    for (int i = 0; i <= c && i < count; ++i)
        if (qualifies(i)) return i;
    return -1;
}

// Moves the type's rotation to the next usable network and asks it to load an ad. When none is
// left it sets the type's all-failed flag, which is what lets ResetAndRestart revive the rotation
// later.
void AdManager::Request(AdTypes type) {
    const TypeTexts& texts = Texts(type);
    const int i = nextIndex(type);
    if (i < 0) {
        AllFailed(type) = true;
        Logger::Log(texts.nothingLeft);
        return;
    }
    // The position moves before the adapter is called. An adapter may report failure from inside
    // its request, and OnAdRequestFail passes to the next network only if the reporting one is
    // current.
    Position(type) = i;
    AllFailed(type) = false;
    AdUnit* unit = (*curAdUnits)[static_cast<std::size_t>(i)].Get();
    ViewState& view = views[unit->Name()];
    view.requested[Slot(type)] = true;
    // A new request makes this network's reports count again after the watchdog had abandoned an
    // earlier view.
    view.abandoned[Slot(type)] = false;
    Logger::Log(texts.request + unit->Name());
    Guard(texts.requestError, [&] {
        switch (type) {
            case AdTypes::Banner:
                return unit->RequestBanner();
            case AdTypes::Interstitial:
                return unit->RequestInterstitial();
            case AdTypes::Reward:
                return unit->RequestReward();
        }
    });
}

void AdManager::RequestBannerAd() {
    Request(AdTypes::Banner);
}

void AdManager::RequestInterstitialAd() {
    Request(AdTypes::Interstitial);
}

void AdManager::RequestRewardAd() {
    Request(AdTypes::Reward);
}

// [SECTION] Shows

void AdManager::ShowBannerAd() {
    AdUnit* unit = GetCurUnit(AdTypes::Banner);
    // Readiness is tested again here because callers other than DelayBanner come without having
    // checked it; an unready banner is silently skipped.
    if (!unit || !unit->CheckReady(AdTypes::Banner)) return;
    Logger::Log(Texts(AdTypes::Banner).show + unit->Name());
    // One success counts per banner shown, however often the network reports its impression or revenue.
    views[unit->Name()].open[Slot(AdTypes::Banner)] = true;
    Guard(Texts(AdTypes::Banner).showError, [&] { unit->ShowBanner(); });
    SavePosition(AdTypes::Banner);
}

void AdManager::ShowInterstitialAd() {
    AdUnit* unit = GetCurUnit(AdTypes::Interstitial);
    // Readiness is tested before the overlay goes up, so a request that can't be met leaves the
    // game undisturbed. DelayShow tests it once more after its wait.
    if (!unit || !unit->CheckReady(AdTypes::Interstitial)) return;
    if (FullScreenBusy()) return;
    Logger::Log(Texts(AdTypes::Interstitial).show + unit->Name());
    StartRoutine(DelayShow(AdTypes::Interstitial));
}

void AdManager::ShowRewardAd() {
    // The caps are not checked here; rewardAvailable does that, and a caller that skips it shows
    // an ad regardless of them.
    AdUnit* unit = GetCurUnit(AdTypes::Reward);
    if (!unit || !unit->CheckReady(AdTypes::Reward)) return;
    if (FullScreenBusy()) return;
    Logger::Log(Texts(AdTypes::Reward).show + unit->Name());
    StartRoutine(DelayShow(AdTypes::Reward));
}

// Raises the overlay, waits, then shows the ad if it is still ready. Both failure paths undo what
// was announced, through EndFullScreenView, and then see to it that another ad is on its way.
Routine AdManager::DelayShow(AdTypes type) {
    const TypeTexts& texts = Texts(type);
    if (adUI) {
        if (AdUI* overlay = adUI->GetComponent<AdUI>()) overlay->Show();
        // Set before the wait so that FullScreenBusy turns away a second show during it. Without
        // an overlay object there is no wait, this flag stays false and "OnAdShow" is not sent.
        fullScreenUp = true;
        SendToReceiver("OnAdShow");
        co_await kolibri::Wait(SHOW_DELAY);
    }
    // Looked up after the wait, not before it, since a failure reported meanwhile may have moved
    // the rotation to another network.
    AdUnit* unit = GetCurUnit(type);
    if (!unit || !unit->CheckReady(type)) {
        // The ad went away during the wait: nothing will ever close this view.
        SavePosition(type);
        EndFullScreenView("Ad no longer ready-> " + std::string(ToString(type)));
        EnsureNext(type);
        co_return;
    }
    ViewState& view = views[unit->Name()];
    // The view's flags and the watchdog are set before the adapter is called, because a close or
    // reward reported from inside the show would otherwise be ignored as belonging to no view.
    view.open[Slot(type)] = true;
    view.requested[Slot(type)] = false;  // the loaded ad is spent by this view
    if (type == AdTypes::Reward) view.rewardPending = true;
    watchdog.Arm(unit->Name(), type, RealNow());
    const bool shown = Guard(
        texts.showError, [&] { type == AdTypes::Reward ? unit->ShowReward() : unit->ShowInterstitial(); });
    SavePosition(type);
    if (!shown) {
        ViewState& after = views[unit->Name()];
        // The adapter threw, so no close is expected. Left open, this view would keep
        // FullScreenOnScreen true and hold back the reward notice, and a stray close would count
        // as a success.
        after.open[Slot(type)] = false;
        if (type == AdTypes::Reward) after.rewardPending = false;
        EndFullScreenView("Ad show failed-> " + unit->Name());
        EnsureNext(type);
    }
}

bool AdManager::FullScreenBusy() const {
    // A second show while one is on its way would show over it or fail it.
    if (!fullScreenUp) return false;
    Logger::Log("A full-screen ad is already showing");
    return true;
}

// Closes a full-screen view that ended without a normal close: stops the watchdog, lowers the
// overlay and sends "OnAdClose" if a show had been announced. With neither a show nor an overlay
// up it sends and logs nothing.
void AdManager::EndFullScreenView(const std::string& why) {
    watchdog.Disarm();
    const bool wasUp = fullScreenUp;
    // Cleared before the message goes out, so a receiver that starts another show on "OnAdClose"
    // is not refused as busy.
    fullScreenUp = false;
    if (!wasUp && !OverlayUp()) return;
    Logger::Log(why);
    if (OverlayUp())
        if (AdUI* overlay = adUI->GetComponent<AdUI>()) overlay->Hide();
    if (wasUp) SendToReceiver("OnAdClose");
}

// [SECTION] Outcomes

bool AdManager::HoldsView(const AdUnit& unit, AdTypes type) const {
    // Uses find rather than operator[], which would add an entry and is not available in a const
    // method.
    const auto it = views.find(unit.Name());
    return it != views.end() && it->second.open[Slot(type)];
}

void AdManager::OnAdOpened(AdUnit* unit, AdTypes type) {
    if (unit) watchdog.Heard(unit->Name(), type);
}

// Handles a finished view. The open flag is cleared on the first report, so repeats change neither
// counts nor cool-down. For a full-screen ad it then lowers the overlay, tells the receiver and
// requests the next ad.
void AdManager::OnAdRequestSuccess(AdUnit* unit, AdTypes type) {
    if (!unit) return;
    bool& open = views[unit->Name()].open[Slot(type)];
    if (!open) {
        // A repeated close or success, or one for an ad this manager never showed: the view is counted.
        Logger::Log(std::string(type == AdTypes::Banner ? "Banner success without a shown banner-> "
                                                        : "Ad closed without a shown view-> ") +
                    unit->Name() + ", Type-> " + std::string(ToString(type)));
        EnsureNext(type);
        return;
    }
    open = false;
    // Disarms only for the view being watched; a banner's success must not stop the watch on a
    // full-screen ad.
    if (watchdog.Watching(unit->Name(), type)) watchdog.Disarm();
    Logger::Log("Ad has been shown successfully!");
    if (type == AdTypes::Reward) {
        // The cool-down runs from the close of the view. Closed at 100 s with an elapse of 30, the
        // next rewarded ad is available from 130 s. RewardDeliver later replaces this with the
        // backend's value.
        elapseTime = Now() + (curAdData ? curAdData->elapse : 0);
        CountRewardEvent();
        GetEngine().Store().Flush();
    }
    // A view whose show raised the overlay ends with "OnAdClose" even when the overlay is already down (a
    // show begun while it was still fading out): the receiver heard "OnAdShow" and waits for it.
    const bool heldOverlay = type != AdTypes::Banner && fullScreenUp;
    if (type != AdTypes::Banner) fullScreenUp = false;
    if (type != AdTypes::Banner && (OverlayUp() || heldOverlay)) {
        if (OverlayUp())
            if (AdUI* overlay = adUI->GetComponent<AdUI>()) overlay->Hide();
        SendToReceiver("OnAdClose");
    }
    NotifyAdRequestInfo(unit->Name(), true);
    if (type == AdTypes::Interstitial) RequestInterstitialAd();
    if (type == AdTypes::Reward) RequestRewardAd();
}

// Marks the network as failed for this type, ends its view if one was open, and moves the rotation
// on if that network was the current one.
void AdManager::OnAdRequestFail(AdUnit* unit, AdTypes type) {
    if (!unit) return;
    ViewState& view = views[unit->Name()];
    if (view.abandoned[Slot(type)]) {
        // The watchdog already ended this network's view as failed; what the network says now is too late.
        Logger::Log("Late report ignored-> " + unit->Name() + ", Type-> " + std::string(ToString(type)));
        return;
    }
    Logger::Log("Ad Request failed-> " + unit->Name() + ", Type-> " + std::string(ToString(type)));
    unit->SetFail(type);
    view.requested[Slot(type)] = false;
    bool endedView = false;
    if (type != AdTypes::Banner && view.open[Slot(type)]) {
        // The network failed to show the ad it was asked to show: lower the overlay so the game goes on.
        view.open[Slot(type)] = false;
        if (type == AdTypes::Reward) view.rewardPending = false;
        endedView = true;
        EndFullScreenView("Ad failed while shown-> " + unit->Name());
    }
    // A failure from a network that is not current must not move the rotation, or a late report
    // would skip the network now loading. If it ended a view, though, the current network is
    // checked for an ad.
    if (GetCurUnit(type) != unit) {
        if (endedView) EnsureNext(type);
        return;
    }
    NotifyAdRequestInfo(unit->Name(), false);
    // The network may fail inside this call and lead back here. That ends by itself: each failure
    // marks one more network, until nextIndex returns -1.
    Request(type);
}

void AdManager::EnsureNext(AdTypes type) {
    // Rewarded ads keep coming for the whole run: after a view that ended without its close, or a close that
    // was ignored, the current network must hold a loaded ad or be loading one.
    // A network showing its ad still holds it ready, so a view under way is never asked over.
    if (type == AdTypes::Banner || !curAdUnits) return;
    if (const AdUnit* unit = GetCurUnit(type)) {
        const auto it = views.find(unit->Name());
        const bool loading = it != views.end() && it->second.requested[Slot(type)];
        // Stays with the current network if it holds an ad or is loading one. Otherwise Request
        // moves on, starting with the slot after it.
        if (!unit->CheckFail(type) && unit->Loaded() && (unit->CheckReady(type) || loading)) return;
    }
    Request(type);
}

// Ends a view on which the watchdog ran out, either because the network stayed silent or because
// the view lasted too long. The caller must have checked that curAdUnits is set.
void AdManager::Abandon(const AdWatchdog::Expired& expired) {
    // Disarmed first, so the same view can't expire again in the next frame.
    watchdog.Disarm();
    const auto it = std::find_if(curAdUnits->begin(), curAdUnits->end(),
                                 [&](const Ref<AdUnit>& u) { return u && u->Name() == expired.network; });
    Logger::Log(std::string(expired.silent ? "No word from the network on the shown ad-> "
                                           : "The ad view did not end in time-> ") +
                expired.network + ", Type-> " + std::string(ToString(expired.type)));
    AdUnit* unit = it == curAdUnits->end() ? nullptr : it->Get();
    // With no adapter to report the failure, the overlay is lowered directly; otherwise the game
    // would stay behind it.
    if (!unit) {
        EndFullScreenView("Ad gone while shown-> " + expired.network);
        return;
    }
    // Ended as a failed show, through the type's own fail hook.
    if (expired.type == AdTypes::Reward)
        unit->FailReward();
    else
        unit->FailInterstitial();
    // Set after the fail hook: OnAdRequestFail returns early for an abandoned view, so with the
    // flag set sooner a failure passed on by the hook would be dropped as late.
    views[expired.network].abandoned[Slot(expired.type)] = true;
}

// Reports the outcome to the backend without a reply handler, so nothing here waits for it or
// depends on it.
void AdManager::NotifyAdRequestInfo(const std::string& ad, bool success) {
    if (!Server::instance) return;
    Server::instance->Get("ad_req_info", RequestParams{{"sus", success ? "1" : "0"}, {"ad", ad}});
}

// [SECTION] Caps

bool AdManager::CheckFrequency() {
    kolibri::SettingsStore& store = GetEngine().Store();
    // Local clock time rather than game time, because the window is stored and must go on running
    // between sessions.
    const std::int64_t now = LocalNow();
    if (!Has(store, kolibri::KEY_AD_WINDOW_COUNT) || !Has(store, kolibri::KEY_AD_WINDOW_START)) {
        Write(store, kolibri::KEY_AD_WINDOW_COUNT, 1);
        Write(store, kolibri::KEY_AD_WINDOW_START, std::to_string(now));
        return true;
    }
    // Counts the ad about to be offered on top of those stored. With a frequency of 3, a stored
    // count of 2 gives 3 and is allowed, while a stored count of 3 gives 4 and is refused. The sum
    // is not written back; CountRewardEvent does the storing.
    int n = Read(store, kolibri::KEY_AD_WINDOW_COUNT) + 1;
    std::int64_t opened = now;
    const std::string stored = Read(store, kolibri::KEY_AD_WINDOW_START);
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), opened);
    // An unreadable window start opens a new window rather than locking rewarded ads out.
    const bool readable = error == std::errc() && end == stored.data() + stored.size();
    // Whole hours, rounded down: 3599 seconds give 0 and 7200 give 2.
    const std::int64_t hours = readable ? (now - opened) / 3600 : 1;
    if (hours >= static_cast<std::int64_t>(FREQUENCY_WINDOW_HOURS)) {
        Write(store, kolibri::KEY_AD_WINDOW_COUNT, 1);
        Write(store, kolibri::KEY_AD_WINDOW_START, std::to_string(now));
        store.Flush();
        n = 1;
    }
    const int frequency = curAdData ? curAdData->frequency : 0;
    // A frequency below 1 means no limit, which is also the result while there is no
    // configuration.
    return frequency < 1 || n <= frequency;
}

bool AdManager::CheckTimelapse() const {
    const int elapse = curAdData ? curAdData->elapse : 0;
    // The small tolerance keeps rounding from refusing an ad at the very moment the cool-down
    // ends. An elapse below 1 switches the cool-down off.
    return elapse < 1 || Now() + kolibri::Time::EPSILON >= elapseTime;
}

// Tells whether a rewarded ad may be offered now. The call is not free of effects, as
// CheckFrequency may open a new window in the store; WhyNoReward gives the reason without writing.
bool AdManager::rewardAvailable() {
    if (!curAdData || !curAdData->enabled) return false;
    if (!curAdUnits) return false;
    if (!CheckFrequency()) return false;
    if (!CheckTimelapse()) return false;
    if (totalAdLeft < 1) return false;
    AdUnit* unit = GetCurUnit(AdTypes::Reward);
    return unit && unit->CheckReady(AdTypes::Reward);
}

// The first match wins, so a network holding an ad counts as ready even if it also carries a fail
// mark. Idle is what remains: started, not failed and with no request under way.
AdManager::NetworkState AdManager::RewardState(const AdUnit& unit) const {
    if (unit.CheckReady(AdTypes::Reward)) return NetworkState::Ready;
    if (unit.CheckFail(AdTypes::Reward)) return NetworkState::Failed;
    if (!unit.Loaded()) return NetworkState::NotStarted;
    const auto it = views.find(unit.Name());
    return it != views.end() && it->second.requested[Slot(AdTypes::Reward)] ? NetworkState::Loading
                                                                            : NetworkState::Idle;
}

// Explains in words why no rewarded ad is offered, or returns an empty string when one is ready.
// It follows the order of rewardAvailable, so a change to the conditions there needs the same
// change here.
std::string AdManager::WhyNoReward() const {
    if (!curAdData) return "Disabled: no ad configuration yet";
    if (!curAdData->enabled) return "Disabled by the ad configuration";
    if (!curAdUnits) return "Disabled: the ad configuration was refused";
    const kolibri::SettingsStore& store = GetEngine().Store();
    const int frequency = curAdData->frequency;
    if (frequency >= 1 && Has(store, kolibri::KEY_AD_WINDOW_COUNT) &&
        Has(store, kolibri::KEY_AD_WINDOW_START)) {
        const int count = Read(store, kolibri::KEY_AD_WINDOW_COUNT);
        const std::string stored = Read(store, kolibri::KEY_AD_WINDOW_START);
        std::int64_t opened = 0;
        const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), opened);
        const bool readable = error == std::errc() && end == stored.data() + stored.size();
        const std::int64_t window = static_cast<std::int64_t>(FREQUENCY_WINDOW_HOURS * 3600.0);
        // The same limit as in CheckFrequency, written from the stored count: with 3 of 3 used, 3
        // + 1 exceeds 3. A window that has run out, or whose start is unreadable, is passed over
        // because CheckFrequency would open a new one.
        if (readable && LocalNow() - opened < window && count + 1 > frequency)
            return "Frequency window: " + std::to_string(count) + " of " + std::to_string(frequency) +
                   ", reopens at " + kolibri::LocalClockText(opened + window);
    }
    if (!CheckTimelapse())
        return "Cool-down: " + std::to_string(static_cast<int>(std::ceil(elapseTime - Now()))) + " s left";
    if (totalAdLeft < 1) return "No ads left";
    const AdUnit* current = GetCurUnit(AdTypes::Reward);
    if (current && current->CheckReady(AdTypes::Reward)) return {};
    // Indexed by the NetworkState value, so the words must stay in the order of that enum.
    static constexpr const char* WORDS[] = {"ready", "loading", "failed", "not started", "idle"};
    std::string line = "No network ready:";
    bool first = true;
    for (const Ref<AdUnit>& unit : *curAdUnits) {
        if (!unit) continue;
        line += std::string(first ? " " : ", ") + unit->Name() + " " +
                WORDS[static_cast<std::size_t>(RewardState(*unit))];
        first = false;
    }
    // Gives, for example, "No network ready: admob loading, fb failed". If every slot is empty,
    // nothing was added and the line ends in "none configured".
    return first ? line + " none configured" : line;
}

// Adds one to the window's count, or starts it at 1, and leaves the window's start alone. The
// caller must flush the store.
void AdManager::CountRewardEvent() {
    kolibri::SettingsStore& store = GetEngine().Store();
    const bool counted = Has(store, kolibri::KEY_AD_WINDOW_COUNT);
    Write(store, kolibri::KEY_AD_WINDOW_COUNT, counted ? Read(store, kolibri::KEY_AD_WINDOW_COUNT) + 1 : 1);
}

// [SECTION] Verification

void AdManager::GrandAdReward(const std::string& serviceProvider) {
    // Entry point for an adapter's report that the reward was earned. The pending flag set by
    // DelayShow admits one report per view, so a network that repeats itself doesn't trigger a
    // second verification.
    ViewState& view = views[serviceProvider];
    watchdog.Heard(serviceProvider, AdTypes::Reward);
    if (!view.rewardPending) {
        Logger::Log("Reward report ignored, no shown view awaits it-> " + serviceProvider);
        return;
    }
    view.rewardPending = false;
    if (!Server::instance) return;
    // The first of two backend calls: this reply carries a call id, which SSVRequest sends back
    // with the player's e-mail, and RewardDeliver acts on the second reply.
    Server::instance->Get("ssv_req", RequestParams{{"sp", serviceProvider}},
                          [this, life = GetObject().Life()](const std::string& reply) {
                              if (!life.expired()) SSVRequest(reply);
                          });
}

// A failed or unreadable reply ends the verification here without a message to the receiver and
// without touching the caps.
void AdManager::SSVRequest(const std::string& result) {
    const std::optional<AdMgrCallResult> call = DecodeAdMgrCallResult(result);
    if (!call || !call->Succeeded()) return;
    const std::string email = Read(GetEngine().Store(), kolibri::KEY_EMAIL);
    // Pairs, not a joined string: an e-mail holding '&', '=' or '"' stays one value.
    Server::instance->Get("ssv_add", RequestParams{{"call", call->callid}, {"email", email}},
                          [this, life = GetObject().Life()](const std::string& reply) {
                              if (!life.expired()) RewardDeliver(reply);
                          });
}

// Gives the reward once the backend has confirmed it, then takes over the caps in its reply: the
// cool-down starts again from now and totalAdLeft becomes the new perDay value.
void AdManager::RewardDeliver(const std::string& result) {
    const std::optional<AdMgrSSVResult> ssv = DecodeAdMgrSSVResult(result);
    if (!ssv || !ssv->Succeeded()) {
        // A refused or unreadable reply says nothing about the caps; keeping them keeps rewarded ads on.
        Logger::Log("Reward not verified");
        return;
    }
    SendToReceiver("OnAdReward");
    kolibri::SettingsStore& store = GetEngine().Store();
    Write(store, kolibri::KEY_AD_VERIFIED_FREQUENCY, ssv->frequency);
    Write(store, kolibri::KEY_AD_VERIFIED_ELAPSE, static_cast<float>(ssv->elapse));
    store.Flush();
    elapseTime = Now() + ssv->elapse;
    CountRewardEvent();
    totalAdLeft = ssv->perDay;
    store.Flush();
    if (rewardUI) StartRoutine(ShowRewardUI());
}

// Slides the reward notice in, holds it and slides it out. The notice may be destroyed during a
// wait, so it is tested again before each use that follows one.
Routine AdManager::ShowRewardUI() {
    co_await kolibri::EndOfFrame();
    // A notice under a full-screen ad is never seen: it waits for the ad to close and the overlay to lower,
    // and for any scene change the close set off to finish fading.
    co_await kolibri::Until(
        [this] { return !FullScreenOnScreen() && !kolibri::ScreenFade::Showing(GetScene()); });
    if (!rewardUI) co_return;
    auto* rect = rewardUI->GetComponent<kolibri::RectTransform>();
    // A UI panel's y grows downwards, so "above" is smaller there.
    const float high = rewardUIY + (rect ? -REWARD_UI_RISE : REWARD_UI_RISE);
    auto place = [&](float y) {
        if (rect) {
            rect->anchoredPosition.y = y;
            return;
        }
        const glm::vec3 p = rewardUI->GetTransform().Position();
        rewardUI->GetTransform().SetPosition({p.x, y, 0.0f});
    };
    struct Slide {
        float from;
        float to;
        kolibri::Ease ease;
        double hold;
    };
    rewardUI->SetActive(true);
    place(high);
    // On the clock, not game time: a notice that came up as the player paused would otherwise stand over
    // the pause panel until play went on.
    for (const Slide& slide : {Slide{high, rewardUIY, kolibri::Ease::OutBack, REWARD_UI_HOLD},
                               Slide{rewardUIY, high, kolibri::Ease::InBack, REWARD_UI_SLIDE}}) {
        const double start = RealNow();
        for (double t = 0.0; t < 1.0; co_await kolibri::NextFrame()) {
            if (!rewardUI) co_return;
            // Progress comes from the time passed, not from a frame count, and is capped at 1, so
            // the last step lands exactly on the target however long the frame was.
            t = std::min(1.0, (RealNow() - start) / REWARD_UI_SLIDE);
            place(slide.from +
                  (slide.to - slide.from) * kolibri::Evaluate(slide.ease, static_cast<float>(t)));
        }
        co_await kolibri::WaitRealtime(slide.hold);
    }
    if (rewardUI) rewardUI->SetActive(false);
}

// [SECTION] Accessors

AdUnit* AdManager::GetCurUnit(AdTypes type) const {
    return GetAdUnit(GetSelectedAd(type));
}

// Returns null for an index outside the list and also for an empty slot, so callers need one test
// for both.
AdUnit* AdManager::GetAdUnit(int index) const {
    if (!IsSlot(index)) return nullptr;
    return (*curAdUnits)[static_cast<std::size_t>(index)].Get();
}

int AdManager::AdUnitCount() const {
    return curAdUnits ? static_cast<int>(curAdUnits->size()) : 0;
}

int AdManager::GetSelectedAd(AdTypes type) const {
    switch (type) {
        case AdTypes::Banner:
            return curBannerIndex;
        case AdTypes::Interstitial:
            return curInterIndex;
        case AdTypes::Reward:
            break;
    }
    return curRewardIndex;
}

// The writable counterpart of GetSelectedAd. Both must map a type to the same member, or Request
// would search from one position and move another.
int& AdManager::Position(AdTypes type) {
    switch (type) {
        case AdTypes::Banner:
            return curBannerIndex;
        case AdTypes::Interstitial:
            return curInterIndex;
        case AdTypes::Reward:
            break;
    }
    return curRewardIndex;
}

bool& AdManager::AllFailed(AdTypes type) {
    switch (type) {
        case AdTypes::Banner:
            return allBannerAdFailed;
        case AdTypes::Interstitial:
            return allInstAdFailed;
        case AdTypes::Reward:
            break;
    }
    return allRewardAdFailed;
}

// False while no configuration has been accepted, so a true result also means curAdUnits may be
// dereferenced.
bool AdManager::IsSlot(int index) const {
    return curAdUnits && index >= 0 && index < static_cast<int>(curAdUnits->size());
}

// Looks at the open views as well as the overlay, because without an overlay object a full-screen
// ad leaves fullScreenUp false.
bool AdManager::FullScreenOnScreen() const {
    if (fullScreenUp || OverlayUp()) return true;
    for (const auto& [name, view] : views)
        if (view.open[Slot(AdTypes::Reward)] || view.open[Slot(AdTypes::Interstitial)]) return true;
    return false;
}

bool AdManager::OverlayUp() const {
    return adUI && adUI->ActiveSelf();
}

void AdManager::SendToReceiver(const char* method) {
    if (callbackObj) kolibri::Broadcast(*callbackObj, method);
}

// Saves the position after the current one as nextIndex finds it now, or -1 when no network is
// usable, and flushes at once so that it survives if the app is closed during the ad.
void AdManager::SavePosition(AdTypes type) {
    kolibri::SettingsStore& store = GetEngine().Store();
    Write(store, Texts(type).key, nextIndex(type));
    store.Flush();
}

std::int64_t AdManager::LocalNow() const {
    return kolibri::LocalClockSeconds(GetEngine().GetTime().LocalNow());
}

double AdManager::Now() const {
    return GetEngine().GetTime().Now();
}

// For what must go on while the game is paused: the watchdog and the notice's slide. The cool-down
// and the reset timer use Now() instead, and times from the two clocks must not be mixed.
double AdManager::RealNow() const {
    return GetEngine().GetTime().Realtime();
}

}  // namespace Vantor
