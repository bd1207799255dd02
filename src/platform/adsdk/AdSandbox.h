// The sandbox that stands in for the ad networks' SDKs: one per run, shared by every network's stand-in.
// It decides from its policy and its own seeded generator when an SDK has started, whether a load fills and
// how long it takes, which shows fail, how long a full-screen ad counts down, when the simulated user closes
// it, and in which order (and how often) the events arrive. Events are delivered at the start of a frame, on
// the main thread, like input, or with a threaded policy from one thread per network while the frame waits
// for them (real SDKs call back on threads of their own; the adapters must hand the events over to the main
// thread). Every call into the sandbox may come from any thread. A full-screen ad owns the screen while it is
// up: it takes every pointer event, mutes the game's sound, and is drawn by the host from Screen(); Banner()
// is the banner at the bottom. Times are unscaled seconds, so ads go on while the game is paused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/adsdk/AdPolicy.h"

namespace kolibri {
class Engine;
}

namespace kolibri::adsdk {

enum class AdFormat { Banner, Interstitial, Rewarded };

// "Banner", "Interstitial", "Reward": the names the trace and the ad layer's log lines use.
[[nodiscard]] std::string_view FormatName(AdFormat format);

// What a network reports with a failure. The stand-ins turn it into their own error type.
struct SdkError {
    int code = 0;
    std::string message;
};
inline constexpr int ERROR_INTERNAL = 0;
inline constexpr int ERROR_INVALID_REQUEST = 1;
inline constexpr int ERROR_NETWORK = 2;
inline constexpr int ERROR_NO_FILL = 3;
inline constexpr int ERROR_NOT_READY = 4;

struct RewardItem {
    double amount = 1.0;
    std::string type = "Reward";
};

// Callbacks of one ad object; any may be empty.
struct LoadListener {
    std::function<void()> loaded;
    std::function<void(const SdkError&)> failed;
    std::function<void()> expired;  // a loaded ad that was never shown can no longer be shown
};
struct ShowListener {
    std::function<void()> opened;
    std::function<void(const SdkError&)> failed;  // the show failed; the ad did not appear
    std::function<void(const RewardItem&)> rewarded;
    std::function<void()> closed;
    // Heard with the close, just before `closed`: whether the ad ran to its end (for SDKs that report a
    // completion state with the close rather than a reward event of its own).
    std::function<void(bool completed)> finished;
};
struct BannerListener {
    std::function<void()> impression;  // the banner appeared on screen
    std::function<void()> clicked;     // tapped: its landing page opens over the game
    std::function<void()> closed;      // the landing page was closed
};

// Where a banner sits, in density-independent points (a phone screen is 360 points wide).
struct BannerPlacement {
    int width = 320;
    int height = 50;
    bool top = false;
    bool whiteBackground = false;
};

namespace detail {
struct AdState;
struct Core;
}  // namespace detail

// One ad object of a network: it loads once and shows once. Move-only. Dropping it ("replacing" it with a
// new one) releases it: its pending load events are dropped and a banner leaves the screen, but an ad that is
// on screen stays up and reports its show events until it is closed.
class SandboxAd {
  public:
    SandboxAd() = default;
    ~SandboxAd();
    SandboxAd(SandboxAd&&) noexcept;
    SandboxAd& operator=(SandboxAd&&) noexcept;
    SandboxAd(const SandboxAd&) = delete;
    SandboxAd& operator=(const SandboxAd&) = delete;

    explicit operator bool() const { return static_cast<bool>(state); }
    const std::string& Network() const;
    const std::string& UnitId() const;
    AdFormat Format() const;

    void Load(LoadListener listener);
    bool IsLoaded() const;
    // Full-screen formats only.
    void Show(ShowListener listener);
    // Banners only: shown once loaded, until hidden or released.
    void ShowBanner(BannerPlacement placement, BannerListener listener);
    void HideBanner();

  private:
    friend class AdSandbox;
    explicit SandboxAd(std::shared_ptr<detail::AdState> s) : state(std::move(s)) {}
    void Release();
    std::shared_ptr<detail::AdState> state;
};

// A full-screen ad (or a banner's landing page) as the host draws it, in game pixels.
struct ScreenView {
    std::string network;  // the network's display name
    AdFormat format = AdFormat::Interstitial;
    bool landingPage = false;  // a tapped banner's page, not an ad
    double countdown = 0.0;    // seconds left until the ad has run (and a rewarded one pays)
    double viewSeconds = 0.0;  // the whole countdown
    bool rewardEarned = false;
    float closeX = 0, closeY = 0, closeSize = 0;  // the close button's square
};

struct BannerView {
    std::string network;
    std::string unitId;
    BannerPlacement placement;
};

class AdSandbox {
  public:
    // Delivers its events at the start of each of the engine's frames from now on. It must end before the
    // engine: ending, it gives the pointer and the sound back.
    AdSandbox(Engine& engine, AdPolicy policy, std::uint64_t seed);
    ~AdSandbox();
    AdSandbox(const AdSandbox&) = delete;
    AdSandbox& operator=(const AdSandbox&) = delete;

    const AdPolicy& Policy() const;
    // A person closes full-screen ads (a windowed game); otherwise the policy closes them at its times.
    void SetInteractive(bool interactive);

    // An SDK's start-up: `done` hears whether it started, after the policy's start-up time.
    void StartSdk(const std::string& network, std::function<void(bool ok, const std::string& message)> done);
    SandboxAd CreateAd(const std::string& network, AdFormat format, const std::string& unitId);

    // The presentation hook: what is on screen now.
    std::optional<ScreenView> Screen() const;
    std::optional<BannerView> Banner() const;
    // Closes the full-screen ad as its close button would (the host's back key, tests).
    void PressClose();

    // For soak figures: events waiting for delivery, ad objects alive, and the full-screen views of a
    // network (by its display name) that ran to their end, which alone may earn a reward.
    std::size_t PendingEvents() const;
    std::size_t LiveAds() const;
    std::size_t ViewsRunToTheEnd(std::string_view network) const;

  private:
    std::shared_ptr<detail::Core> core;
};

}  // namespace kolibri::adsdk
