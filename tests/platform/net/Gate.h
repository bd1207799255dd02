// Holds server handlers back until the test opens it (or a safety bound passes), so a
// "slow server" needs no long sleep and never outlives the test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kolibri::net::testing {

class Gate {
  public:
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

    // True when opened, false when the bound passed first.
    bool Wait(std::chrono::seconds bound = std::chrono::seconds(60)) {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, bound, [this] { return open_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace kolibri::net::testing
