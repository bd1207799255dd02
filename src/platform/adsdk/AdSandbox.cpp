#include "platform/adsdk/AdSandbox.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace kolibri::adsdk {

// These names go into the trace, where a rewarded ad appears as "Reward".
std::string_view FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Reward";
    }
    return "Banner";
}

namespace detail {

// The usual path is Idle, Loading, Loaded, Showing, Used. A failed load returns to Idle, a loaded
// ad may become Expired, and a failed show goes straight to Used. Load starts over from any state
// but Showing.
enum class Status { Idle, Loading, Loaded, Showing, Used, Expired };

// Load events die with their ad object; show events live until the ad on screen is closed.
enum class Phase { Sdk, Load, Show };

// Shared by the SandboxAd handle, queued events and the open screen, so it can outlive the handle.
// A strong pointer to the core would form a cycle through the queue, which holds ads.
struct AdState {
    AdState(const std::shared_ptr<Core>& core, std::string network, AdFormat format, std::string unitId);
    ~AdState();
    AdState(const AdState&) = delete;
    AdState& operator=(const AdState&) = delete;

    std::weak_ptr<Core> core;  // ad objects may outlive the sandbox in their adapters
    std::string network;
    AdFormat format;
    std::string unitId;
    Status status = Status::Idle;
    bool released = false;
    LoadListener load;
    ShowListener show;
    BannerListener banner;
    BannerPlacement placement;
    bool bannerShown = false;  // asked to show (appears once loaded)
    bool impressed = false;
    std::uint64_t loadSerial = 0;  // a newer load makes the events of an older one stale
};

// What an event hands its listener, run on the main thread or on its network's own thread.
using Delivery = std::function<void()>;

template <class F, class... A>
Delivery Call(const F& listener, A... args) {
    if (!listener) return {};
    return [listener, args...] { listener(args...); };
}

struct Event {
    std::shared_ptr<AdState> ad;  // empty for an SDK start
    Phase phase;
    std::string network;
    std::string_view type;
    std::string_view op;
    // Changes the sandbox's state (main thread, under its lock) and gives what the listener hears.
    std::function<Delivery()> fire;
};

// A network's own callback thread: it runs the deliveries it is handed, in order.
class NetworkThread {
  public:
    explicit NetworkThread(std::function<void()> batchDone)
        : done(std::move(batchDone)), thread([this] { Run(); }) {}
    ~NetworkThread() {
        {
            const std::lock_guard guard(lock);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    void Hand(std::vector<Delivery> batch) {
        {
            const std::lock_guard guard(lock);
            batches.push_back(std::move(batch));
        }
        wake.notify_one();
    }

  private:
    void Run() {
        while (true) {
            std::vector<Delivery> batch;
            {
                std::unique_lock guard(lock);
                wake.wait(guard, [&] { return stop || !batches.empty(); });
                if (batches.empty()) return;
                batch = std::move(batches.front());
                batches.pop_front();
            }
            for (const Delivery& d : batch) d();
            batch.clear();  // the listeners it holds go on this thread, before the batch counts as done
            done();
        }
    }

    std::function<void()> done;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::vector<Delivery>> batches;
    bool stop = false;
    std::thread thread;  // last: it starts once the rest is in place
};

struct Screen {
    std::shared_ptr<AdState> ad;
    bool landingPage = false;
    double startedAt = 0.0;
    double viewSeconds = 0.0;
    // Empty in interactive mode, where only a press, Back or PressClose ends the ad.
    std::optional<double> autoCloseAt;
    bool earned = false;
    bool rewardAfterClose = false;
    bool closePressed = false;  // a press began on the close button
};

struct Core : std::enable_shared_from_this<Core> {
    Core(Engine& engine, AdPolicy policy, std::uint64_t seed)
        : engine(engine), policy(std::move(policy)), random(seed) {}

    Engine& engine;
    AdPolicy policy;
    Random random;  // the sandbox's own: ads never draw from the game's generator
    bool interactive = false;
    std::map<std::pair<double, std::uint64_t>, Event> queue;
    std::uint64_t nextSeq = 0;
    std::optional<Screen> screen;
    std::vector<std::weak_ptr<AdState>> banners;  // shown banners, latest last
    std::atomic<std::size_t> liveAds{0};
    std::map<std::string, std::size_t, std::less<>> endedViews;  // full-screen views that ran to their end
    // A banner was shown, hidden, moved, resized, released or changed its load state since the engine was
    // last told the band it takes: the idle frame then has nothing to work out.
    std::atomic<bool> bannersChanged{true};

    // Everything above is the SDKs' shared state: each call into the sandbox holds this lock, since the
    // listeners of several networks' threads may call back into it at once (Pump fires only while no network
    // thread runs, and takes none).
    std::recursive_mutex lock;

    // With a threaded policy: one thread per network, and the count of batches handed out and not yet run.
    // The frame waits for them, as the stand-ins keep no locks of their own.
    std::mutex batchLock;
    std::condition_variable batchDone;
    std::size_t batchesOut = 0;
    std::map<std::string, std::unique_ptr<NetworkThread>> threads;  // last: joined before the rest goes

    double Now() const { return engine.GetTime().Realtime(); }
    // Rates of 0 and 1 are settled without a draw, so they leave the random sequence untouched.
    bool Chance(double rate) {
        return rate >= 1.0 || (rate > 0.0 && random.Value() < static_cast<float>(rate));
    }
    // A fixed range also uses no draw.
    double Draw(const SecondsRange& r) {
        return r.max <= r.min ? r.min : random.Range(static_cast<float>(r.min), static_cast<float>(r.max));
    }

    void Trace(const std::string& network, std::string_view type, std::string_view op) {
        engine.GetTrace().Write("ad", {{"network", network}, {"type", type}, {"op", op}});
    }

    void Schedule(double at, Event event) {
        if (Chance(policy.reorderRate)) at += random.Range(0.05f, 0.6f);
        if (Chance(policy.duplicateRate)) {
            const double again = at + random.Range(0.0f, 0.5f);
            queue.emplace(std::pair{again, nextSeq++}, event);
        }
        queue.emplace(std::pair{at, nextSeq++}, std::move(event));
    }
    void ScheduleAd(double at, const std::shared_ptr<AdState>& ad, Phase phase, std::string_view op,
                    std::function<Delivery()> fire) {
        Schedule(at, Event{ad, phase, ad->network, FormatName(ad->format), op, std::move(fire)});
    }

    void Pump() {
        // Network threads run only inside HandOut, after the firing below and while this frame waits for
        // them: nothing else touches the sandbox now, so firing takes no lock.
        if (!screen && (queue.empty() || queue.begin()->first.first > Now() + Time::EPSILON)) {
            ReserveBannerBand();
            return;
        }
        std::map<std::string, std::vector<Delivery>> handed;
        {
            const double now = Now();
            Tick(now);
            // Only what was due before this frame began: events that handlers schedule now wait a frame.
            const std::uint64_t limit = nextSeq;
            for (auto it = NextDue(now, limit); it != queue.end(); it = NextDue(now, limit)) {
                Event event = std::move(it->second);
                queue.erase(it);
                Trace(event.network, event.type, event.op);
                // A banner's load events change whether it is on screen.
                if (event.ad && event.ad->format == AdFormat::Banner) BannersChanged();
                // Firing may add or drop events, so the search starts over.
                Delivery delivery = event.fire ? event.fire() : Delivery{};
                if (!delivery) continue;
                if (policy.threaded)
                    handed[event.network].push_back(std::move(delivery));
                else
                    delivery();
            }
        }
        if (!handed.empty()) HandOut(std::move(handed));
        ReserveBannerBand();
    }

    // Each network's deliveries of this frame on its own thread, all networks at once; the frame goes on
    // once every one has run.
    void HandOut(std::map<std::string, std::vector<Delivery>> handed) {
        {
            const std::lock_guard guard(batchLock);
            batchesOut += handed.size();
        }
        for (auto& [network, batch] : handed) {
            std::unique_ptr<NetworkThread>& thread = threads[network];
            if (!thread)
                thread = std::make_unique<NetworkThread>([this] {
                    {
                        const std::lock_guard guard(batchLock);
                        --batchesOut;
                    }
                    batchDone.notify_all();
                });
            thread->Hand(std::move(batch));
        }
        std::unique_lock guard(batchLock);
        batchDone.wait(guard, [&] { return batchesOut == 0; });
    }

    // The banner on screen: the last one asked to show that has loaded; null for none.
    std::shared_ptr<const AdState> ShownBannerState() {
        const std::lock_guard guard(lock);
        std::erase_if(banners, [](const std::weak_ptr<AdState>& w) {
            const auto ad = w.lock();
            return !ad || !ad->bannerShown;
        });
        for (auto it = banners.rbegin(); it != banners.rend(); ++it)
            if (auto ad = it->lock(); ad->status == Status::Loaded) return ad;
        return nullptr;
    }

    std::optional<BannerView> ShownBanner() {
        const auto ad = ShownBannerState();
        if (!ad) return std::nullopt;
        return BannerView{ad->network, ad->unitId, ad->placement};
    }

    void BannersChanged() { bannersChanged.store(true, std::memory_order_relaxed); }

    // The game lays its UI out above (or below) the banner, as a phone's banner view takes its band. Worked
    // out again only after a banner changed: the idle frame pays one atomic load.
    void ReserveBannerBand() {
        if (!bannersChanged.load(std::memory_order_relaxed)) return;
        bannersChanged.store(false, std::memory_order_relaxed);
        ScreenInsets insets;
        if (const auto ad = ShownBannerState())
            (ad->placement.top ? insets.top : insets.bottom) = static_cast<float>(ad->placement.height);
        engine.SetScreenInsets(insets);
    }

    // Finds the earliest due event numbered below the limit. Newer ones are skipped and stay
    // queued for the next frame.
    std::map<std::pair<double, std::uint64_t>, Event>::iterator NextDue(double now, std::uint64_t limit) {
        for (auto it = queue.begin(); it != queue.end() && it->first.first <= now + Time::EPSILON; ++it)
            if (it->first.second < limit) return it;
        return queue.end();
    }

    void Tick(double now) {
        if (!screen) return;
        Screen& s = *screen;
        // The countdown can end only once per screen; earned is set for interstitials too, where
        // it later tells the finished listener that the ad ran to its end.
        if (!s.landingPage && !s.earned && now + Time::EPSILON >= s.startedAt + s.viewSeconds) {
            s.earned = true;
            if (s.ad->format == AdFormat::Rewarded && !s.rewardAfterClose) ScheduleReward(now, s.ad);
        }
        // Must stay the last step: Close empties the screen that s refers to. Coming after the
        // reward check, it also queues the close behind a reward earned in the same frame.
        if (s.autoCloseAt && now + Time::EPSILON >= *s.autoCloseAt) Close();
    }

    void ScheduleReward(double at, const std::shared_ptr<AdState>& ad) {
        ScheduleAd(at, ad, Phase::Show, "reward", [ad] { return Call(ad->show.rewarded, RewardItem{}); });
    }

    void OpenScreen(Screen s) {
        screen = std::move(s);
        engine.SetAudioMuted(true);
        engine.GetInput().SetCapture([self = weak_from_this()](const PointerEvent& e) {
            if (auto core = self.lock()) {
                const std::lock_guard guard(core->lock);
                core->Pointer(e);
            }
        });
    }

    void Close() {
        if (!screen) return;
        Screen s = std::move(*screen);
        screen.reset();
        engine.GetInput().SetCapture({});
        engine.SetAudioMuted(false);
        const double now = Now();
        const std::shared_ptr<AdState>& ad = s.ad;
        if (s.landingPage) {
            ScheduleAd(now, ad, Phase::Show, "closed", [ad] { return Call(ad->banner.closed); });
            return;
        }
        ad->status = Status::Used;
        if (s.earned) ++endedViews[ad->network];
        ScheduleAd(now, ad, Phase::Show, "closed", [ad, completed = s.earned]() -> Delivery {
            return [finished = ad->show.finished, closed = ad->show.closed, completed] {
                if (finished) finished(completed);
                if (closed) closed();
            };
        });
        if (s.earned && s.rewardAfterClose && ad->format == AdFormat::Rewarded)
            ScheduleReward(now + random.Range(0.05f, 0.5f), ad);
    }

    // A screen must be open; callers check first.
    ScreenView View() const {
        const Screen& s = *screen;
        const glm::vec2 size = engine.GetInput().ScreenSize();
        ScreenView v;
        v.network = s.ad->network;
        v.format = s.ad->format;
        v.landingPage = s.landingPage;
        v.countdown = s.landingPage ? 0.0 : std::max(0.0, s.startedAt + s.viewSeconds - Now());
        v.viewSeconds = s.viewSeconds;
        v.rewardEarned = s.earned && s.ad->format == AdFormat::Rewarded;
        // Button size and both margins derive from the width. On a screen 1000 wide the button is
        // 120 across, from x = 840 to 960 and from y = 40 to 160.
        v.closeSize = size.x * CLOSE_FRACTION;
        v.closeX = size.x - v.closeSize - size.x * MARGIN_FRACTION;
        v.closeY = size.x * MARGIN_FRACTION;
        return v;
    }

    void Pointer(const PointerEvent& e) {
        if (!screen) return;
        // Back closes at once, even during the countdown, and then no reward is earned.
        if (e.kind == PointerEvent::Kind::Back) return Close();
        const ScreenView v = View();
        const bool onClose = e.position.x >= v.closeX && e.position.x <= v.closeX + v.closeSize &&
                             e.position.y >= v.closeY && e.position.y <= v.closeY + v.closeSize;
        // The press must both begin and end on the button, so a drag onto it or off it does not
        // close the ad.
        if (e.kind == PointerEvent::Kind::Down) screen->closePressed = onClose;
        if (e.kind == PointerEvent::Kind::Up && screen->closePressed && onClose) Close();
    }

    static constexpr float CLOSE_FRACTION = 0.12f;  // of the screen's width
    static constexpr float MARGIN_FRACTION = 0.04f;
};

AdState::AdState(const std::shared_ptr<Core>& c, std::string n, AdFormat f, std::string u)
    : core(c), network(std::move(n)), format(f), unitId(std::move(u)) {
    c->liveAds.fetch_add(1, std::memory_order_relaxed);
}

AdState::~AdState() {
    if (const auto c = core.lock()) c->liveAds.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace detail

using detail::AdState;
using detail::Call;
using detail::Core;
using detail::Delivery;
using detail::Phase;
using detail::Status;

namespace {
constexpr double LANDING_SECONDS = 2.0;  // a simulated user looks at a banner's page at least this long
}

// [SECTION] SandboxAd

SandboxAd::~SandboxAd() {
    Release();
}

SandboxAd::SandboxAd(SandboxAd&& other) noexcept : state(std::exchange(other.state, {})) {}

// The ad held so far is released first, so its pending load events are dropped before the new one
// takes its place.
SandboxAd& SandboxAd::operator=(SandboxAd&& other) noexcept {
    if (this != &other) {
        Release();
        state = std::exchange(other.state, {});
    }
    return *this;
}

void SandboxAd::Release() {
    if (!state) return;
    const auto core = state->core.lock();
    if (!core) {
        state.reset();
        return;
    }
    const std::lock_guard guard(core->lock);
    state->released = true;
    if (state->bannerShown) core->BannersChanged();
    state->bannerShown = false;
    std::erase_if(core->queue, [&](const auto& entry) {
        return entry.second.ad == state && entry.second.phase == Phase::Load;
    });
    state.reset();
}

// This and the next two getters need a handle that still has its state; IsLoaded also accepts an
// empty one.
const std::string& SandboxAd::Network() const {
    return state->network;
}

const std::string& SandboxAd::UnitId() const {
    return state->unitId;
}

AdFormat SandboxAd::Format() const {
    return state->format;
}

bool SandboxAd::IsLoaded() const {
    const auto core = state ? state->core.lock() : nullptr;
    if (!core) return state && state->status == Status::Loaded;
    const std::lock_guard guard(core->lock);
    return state->status == Status::Loaded;
}

void SandboxAd::Load(LoadListener listener) {
    const auto locked = state ? state->core.lock() : nullptr;
    if (!locked) return;
    Core& core = *locked;
    const std::lock_guard guard(core.lock);
    core.Trace(state->network, FormatName(state->format), "request");
    state->load = std::move(listener);
    if (state->status == Status::Showing) return;   // the ad on screen reports its show first
    if (state->bannerShown) core.BannersChanged();  // a shown banner reloading leaves the screen
    state->status = Status::Loading;
    const std::uint64_t serial = ++state->loadSerial;
    const double at = core.Now() + core.Draw(core.policy.loadSeconds);
    const std::shared_ptr<AdState> ad = state;
    auto failWith = [&](int code, std::string message) {
        core.ScheduleAd(at, ad, Phase::Load, "failed",
                        [ad, serial, error = SdkError{code, std::move(message)}]() -> Delivery {
                            if (ad->loadSerial != serial) return {};
                            if (ad->status == Status::Loading) ad->status = Status::Idle;
                            return Call(ad->load.failed, error);
                        });
    };
    if (state->unitId.empty()) return failWith(ERROR_INVALID_REQUEST, "Invalid ad unit id.");
    if (core.Chance(core.policy.loadFailRate)) return failWith(ERROR_NETWORK, "Network error.");
    if (!core.Chance(core.policy.fillRate)) return failWith(ERROR_NO_FILL, "No fill.");
    const bool expires = core.Chance(core.policy.expireRate);
    const double expireAfter = core.Draw(core.policy.expireSeconds);
    core.ScheduleAd(at, ad, Phase::Load, "loaded", [ad, serial, expires, expireAfter]() -> Delivery {
        if (ad->loadSerial != serial) return {};
        if (ad->status == Status::Loading) {
            ad->status = Status::Loaded;
            if (const auto c = ad->core.lock(); c && expires) {
                c->ScheduleAd(c->Now() + expireAfter, ad, Phase::Load, "expired", [ad, serial]() -> Delivery {
                    if (ad->loadSerial != serial || ad->status != Status::Loaded) return {};
                    ad->status = Status::Expired;
                    return Call(ad->load.expired);
                });
            }
        }
        return Call(ad->load.loaded);
    });
}

void SandboxAd::Show(ShowListener listener) {
    const auto locked = state ? state->core.lock() : nullptr;
    if (!locked) return;
    Core& core = *locked;
    const std::lock_guard guard(core.lock);
    core.Trace(state->network, FormatName(state->format), "show");
    state->show = std::move(listener);
    const std::shared_ptr<AdState> ad = state;
    const double now = core.Now();
    auto failWith = [&](int code, std::string message) {
        core.ScheduleAd(
            now, ad, Phase::Show, "show_failed",
            [ad, error = SdkError{code, std::move(message)}] { return Call(ad->show.failed, error); });
    };
    if (state->format == AdFormat::Banner)
        return failWith(ERROR_INVALID_REQUEST, "A banner is not full-screen.");
    if (core.screen) return failWith(ERROR_INTERNAL, "Another ad is on screen.");
    if (state->status == Status::Expired) return failWith(ERROR_NOT_READY, "The ad has expired.");
    if (state->status != Status::Loaded) return failWith(ERROR_NOT_READY, "The ad is not ready.");
    if (core.Chance(core.policy.showFailRate)) {
        state->status = Status::Used;
        return failWith(ERROR_INTERNAL, "The ad failed to show.");
    }
    if (core.Chance(core.policy.silentShowRate)) {
        state->status = Status::Used;  // spent, and never heard of again
        return;
    }
    state->status = Status::Showing;
    detail::Screen screen;
    screen.ad = state;
    screen.startedAt = now;
    screen.viewSeconds = core.Draw(core.policy.viewSeconds);
    const bool early = core.Chance(core.policy.earlyCloseRate);
    screen.rewardAfterClose = core.Chance(core.policy.rewardAfterCloseRate);
    const double closeAt = early ? now + screen.viewSeconds * core.random.Range(0.1f, 0.9f)
                                 : now + screen.viewSeconds + core.Draw(core.policy.closeSeconds);
    if (!core.interactive) screen.autoCloseAt = closeAt;
    core.OpenScreen(std::move(screen));
    core.ScheduleAd(now, ad, Phase::Show, "shown", [ad] { return Call(ad->show.opened); });
}

void SandboxAd::ShowBanner(BannerPlacement placement, BannerListener listener) {
    const auto locked = state && state->format == AdFormat::Banner ? state->core.lock() : nullptr;
    if (!locked) return;
    Core& core = *locked;
    const std::lock_guard guard(core.lock);
    core.Trace(state->network, "Banner", "show");
    state->placement = placement;
    state->banner = std::move(listener);
    core.BannersChanged();
    if (!state->bannerShown) core.banners.push_back(state);
    state->bannerShown = true;
    if (state->status != Status::Loaded) return;  // appears once loaded
    const std::shared_ptr<AdState> ad = state;
    const double now = core.Now();
    if (!state->impressed) {
        state->impressed = true;
        core.ScheduleAd(now, ad, Phase::Show, "impression", [ad] { return Call(ad->banner.impression); });
    }
    if (!core.Chance(core.policy.bannerClickRate)) return;
    core.ScheduleAd(now + core.random.Range(2.0f, 10.0f), ad, Phase::Load, "clicked", [ad]() -> Delivery {
        const auto c = ad->core.lock();
        if (!c || !ad->bannerShown || c->screen) return {};
        Delivery clicked = Call(ad->banner.clicked);
        detail::Screen page;
        page.ad = ad;
        page.landingPage = true;
        page.startedAt = c->Now();
        if (!c->interactive) page.autoCloseAt = c->Now() + LANDING_SECONDS + c->Draw(c->policy.closeSeconds);
        c->OpenScreen(std::move(page));
        return clicked;
    });
}

void SandboxAd::HideBanner() {
    if (!state) return;
    const auto core = state->core.lock();
    if (!core) {
        state->bannerShown = false;
        return;
    }
    const std::lock_guard guard(core->lock);
    core->Trace(state->network, "Banner", "hide");
    if (state->bannerShown) core->BannersChanged();
    state->bannerShown = false;
}

// [SECTION] AdSandbox

AdSandbox::AdSandbox(Engine& engine, AdPolicy policy, std::uint64_t seed)
    : core(std::make_shared<Core>(engine, std::move(policy), seed)) {
    // The engine keeps this source, so the weak pointer lets it do nothing once the sandbox is
    // destroyed.
    engine.AddEventSource([weak = std::weak_ptr<Core>(core)] {
        if (auto c = weak.lock()) c->Pump();
    });
}

AdSandbox::~AdSandbox() {
    core->threads.clear();  // each ends once it has run what it was handed
    const std::lock_guard guard(core->lock);
    if (core->screen) {
        core->engine.GetInput().SetCapture({});
        core->engine.SetAudioMuted(false);
    }
    core->engine.SetScreenInsets({});
    // Ad objects may outlive the sandbox in their adapters; what they still hold must not reach back.
    core->queue.clear();
    core->screen.reset();
}

const AdPolicy& AdSandbox::Policy() const {
    return core->policy;
}

void AdSandbox::SetInteractive(bool interactive) {
    const std::lock_guard guard(core->lock);
    core->interactive = interactive;
}

void AdSandbox::StartSdk(const std::string& network, std::function<void(bool, const std::string&)> done) {
    const std::lock_guard guard(core->lock);
    core->Trace(network, "", "init");
    const double at = core->Now() + core->Draw(core->policy.initSeconds);
    const bool ok = !core->Chance(core->policy.initFailRate);
    core->Schedule(
        at, detail::Event{
                {}, Phase::Sdk, network, "", ok ? "started" : "init_failed", [done = std::move(done), ok] {
                    return Call(done, ok, std::string(ok ? "" : "The SDK failed to start."));
                }});
}

SandboxAd AdSandbox::CreateAd(const std::string& network, AdFormat format, const std::string& unitId) {
    const std::lock_guard guard(core->lock);
    return SandboxAd(std::make_shared<AdState>(core, network, format, unitId));
}

std::optional<ScreenView> AdSandbox::Screen() const {
    const std::lock_guard guard(core->lock);
    if (!core->screen) return std::nullopt;
    return core->View();
}

std::optional<BannerView> AdSandbox::Banner() const {
    return core->ShownBanner();
}

void AdSandbox::PressClose() {
    const std::lock_guard guard(core->lock);
    core->Close();
}

std::size_t AdSandbox::PendingEvents() const {
    const std::lock_guard guard(core->lock);
    return core->queue.size();
}

std::size_t AdSandbox::ViewsRunToTheEnd(std::string_view network) const {
    const std::lock_guard guard(core->lock);
    const auto it = core->endedViews.find(network);
    return it == core->endedViews.end() ? 0 : it->second;
}

std::size_t AdSandbox::LiveAds() const {
    return core->liveAds.load(std::memory_order_relaxed);
}

}  // namespace kolibri::adsdk
