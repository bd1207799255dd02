// The application going to the background and coming back (a minimised window, a phone's home key), for
// the parts that must hear it: some ad SDKs hold their timers while the game is away.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace kolibri {

class AppPause {
  public:
    using Listener = std::function<void(bool paused)>;

    // Returns a ticket for Unsubscribe.
    std::uint64_t Subscribe(Listener listener) {
        listeners.emplace(++lastTicket, std::move(listener));
        return lastTicket;
    }
    void Unsubscribe(std::uint64_t ticket) { listeners.erase(ticket); }

    // Tells every listener when the state changes; repeating the same state tells no one.
    void Set(bool paused) {
        if (paused == isPaused) return;
        isPaused = paused;
        const auto now = listeners;
        for (const auto& [ticket, listener] : now) listener(paused);
    }
    bool Paused() const { return isPaused; }

  private:
    std::map<std::uint64_t, Listener> listeners;
    std::uint64_t lastTicket = 0;
    bool isPaused = false;
};

}  // namespace kolibri
