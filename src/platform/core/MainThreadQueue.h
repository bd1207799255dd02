// The hand-off from other threads to the main thread: a report posted from any thread (an ad SDK's
// callback thread, say) waits here until the engine drains the queue at the start of the next frame, after
// its event sources, and then runs on the main thread in the order it was posted. Nothing posted runs
// inside a call of the game's, so a report never re-enters the code that caused it.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kolibri {

class MainThreadQueue {
  public:
    using Task = std::function<void()>;

    // The thread that constructs the queue is its main thread.
    MainThreadQueue() : mainThread(std::this_thread::get_id()) {}
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread.
    void Post(Task task);
    // Main thread: runs what was posted before the call; what those tasks post waits for the next drain.
    // Returns how many ran. A frame with nothing posted pays one atomic load.
    std::size_t Drain() { return waiting.load(std::memory_order_acquire) == 0 ? 0 : DrainPosted(); }

    bool OnMainThread() const { return std::this_thread::get_id() == mainThread; }
    std::size_t Pending() const;

  private:
    std::size_t DrainPosted();

    const std::thread::id mainThread;
    mutable std::mutex lock;
    std::vector<Task> posted;
    std::atomic<std::size_t> waiting{0};  // posted.size(), read without the lock on a frame with nothing
    std::vector<Task> running;            // kept between drains so that its storage is reused
};

}  // namespace kolibri
