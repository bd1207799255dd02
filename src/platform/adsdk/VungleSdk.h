// Stand-in for the Vungle SDK on the ad sandbox. Vungle keeps the ads itself, addressed by placement id, and
// reports every placement through one set of SDK-wide events; its error events carry a text that names the
// placement. Handlers are added and removed by ticket, as a plugin's `+=` and `-=` would. Whether a
// placement pays is set on the network's dashboard, which is not here: every played ad reports its reward
// event at its end, and the caller keeps only its rewarded placement's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/adsdk/AdSandbox.h"

namespace kolibri::adsdk::vungle {

inline constexpr const char* NETWORK = "Vungle";

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    std::uint64_t Add(Handler handler) {
        handlers.emplace(++lastTicket, std::move(handler));
        return lastTicket;
    }
    void Remove(std::uint64_t ticket) { handlers.erase(ticket); }
    std::size_t Count() const { return handlers.size(); }

    void Invoke(Args... args) const {
        const auto now = handlers;
        for (const auto& [ticket, handler] : now) handler(args...);
    }

  private:
    std::map<std::uint64_t, Handler> handlers;
    std::uint64_t lastTicket = 0;
};

struct Events {
    Event<> onInitializeEvent;
    Event<const std::string&, bool> adPlayableEvent;  // placement, playable now
    Event<const std::string&> onAdStartedEvent;
    Event<const std::string&> onErrorEvent;  // a text naming the placement
    Event<const std::string&> onAdClickEvent;
    Event<const std::string&> onAdRewardedEvent;
    Event<const std::string&> onAdEndEvent;
};

enum class VungleBannerSize { VungleAdSizeBanner, VungleAdSizeBannerLeaderboard };
enum class VungleBannerPosition { TopCenter, BottomCenter };

class Vungle {
    struct State;
    std::shared_ptr<State> state;

  public:
    explicit Vungle(AdSandbox& sandbox);
    ~Vungle();
    Vungle(const Vungle&) = delete;
    Vungle& operator=(const Vungle&) = delete;

    Events& events;

    // onInitializeEvent once the SDK is up; without an app id it never comes up.
    void init(const std::string& appId);
    bool isInitialized() const;

    void loadAd(const std::string& placementId);
    bool isAdvertAvailable(const std::string& placementId) const;
    void playAd(const std::string& placementId);

    void loadBanner(const std::string& placementId, VungleBannerSize size, VungleBannerPosition position);
    void showBanner(const std::string& placementId);
    void closeBanner(const std::string& placementId);
    bool BannerOpen(const std::string& placementId) const;
};

}  // namespace kolibri::adsdk::vungle
