// Stand-in for the engine vendor's ad SDK on the ad sandbox. Start-up, loads and shows report to listener
// objects the caller passes (held weakly: a listener that is gone hears nothing), naming the ad unit id; a
// show ends with a completion state (completed, skipped). Banners report through callbacks given with each
// banner call.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/adsdk/AdSandbox.h"

namespace kolibri::adsdk::velox {

inline constexpr const char* NETWORK = "Velox";

enum class InitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT };
enum class LoadError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class ShowError { UNKNOWN, NOT_READY, INVALID_ARGUMENT, ALREADY_SHOWING, INTERNAL_ERROR };
enum class ShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };

// The enumerator's name ("NO_FILL"), as the SDK prints its error kinds.
[[nodiscard]] std::string Name(InitializationError e);
[[nodiscard]] std::string Name(LoadError e);
[[nodiscard]] std::string Name(ShowError e);

class IInitializationListener {
  public:
    virtual ~IInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class ILoadListener {
  public:
    virtual ~ILoadListener() = default;
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdFailedToLoad(const std::string& adUnitId, LoadError error,
                                  const std::string& message) = 0;
};

class IShowListener {
  public:
    virtual ~IShowListener() = default;
    virtual void OnShowFailure(const std::string& adUnitId, ShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& adUnitId) = 0;
    virtual void OnShowClick(const std::string& adUnitId) = 0;
    virtual void OnShowComplete(const std::string& adUnitId, ShowCompletionState state) = 0;
};

enum class BannerPosition { TOP_CENTER, BOTTOM_CENTER };

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct BannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

class Advertisement {
    struct State;
    std::shared_ptr<State> state;

  public:
    explicit Advertisement(AdSandbox& sandbox);
    ~Advertisement();
    Advertisement(const Advertisement&) = delete;
    Advertisement& operator=(const Advertisement&) = delete;

    void Initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<IInitializationListener> listener);
    bool isInitialized() const;
    bool TestMode() const;
    const std::string& GameId() const;

    void Load(const std::string& adUnitId, std::weak_ptr<ILoadListener> listener);
    void Show(const std::string& adUnitId, std::weak_ptr<IShowListener> listener);

    struct BannerApi {
        explicit BannerApi(Advertisement& owner) : owner(owner) {}
        void SetPosition(BannerPosition position);
        BannerPosition Position() const;
        void Load(const std::string& adUnitId, BannerLoadOptions options);
        void Show(const std::string& adUnitId, BannerOptions options);
        void Hide(bool destroy = false);

      private:
        Advertisement& owner;
    };
    BannerApi Banner{*this};
};

}  // namespace kolibri::adsdk::velox
