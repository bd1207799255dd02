// An SDK event that adapters subscribe to with +=, the way the networks' own plugins expose their callbacks.
// Handlers run in the order they were added; one added while the event fires hears the next firing.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kolibri::adsdk {

template <class... Args>
class SdkEvent {
  public:
    using Handler = std::function<void(Args...)>;

    SdkEvent& operator+=(Handler handler) {
        handlers.push_back(std::move(handler));
        return *this;
    }
    void Clear() { handlers.clear(); }
    bool Empty() const { return handlers.empty(); }

    void Invoke(Args... args) const {
        const std::vector<Handler> now = handlers;
        for (const Handler& h : now) h(args...);
    }

  private:
    std::vector<Handler> handlers;
};

}  // namespace kolibri::adsdk
