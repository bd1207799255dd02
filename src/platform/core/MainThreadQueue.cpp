/*
 * Posting fills one vector under the lock; draining swaps it for an empty one and runs the tasks.
 */
#include "platform/core/MainThreadQueue.h"

#include <cassert>
#include <utility>

namespace kolibri {

void MainThreadQueue::Post(Task task) {
    const std::lock_guard guard(lock);
    posted.push_back(std::move(task));
    waiting.store(posted.size(), std::memory_order_release);
}

std::size_t MainThreadQueue::DrainPosted() {
    assert(OnMainThread());
    {
        const std::lock_guard guard(lock);
        std::swap(posted, running);
        waiting.store(0, std::memory_order_relaxed);
    }
    // Runs with the lock released, so a task may call Post without deadlock or changing the vector
    // being walked.
    for (const Task& task : running) task();
    const std::size_t ran = running.size();
    running.clear();
    return ran;
}

std::size_t MainThreadQueue::Pending() const {
    const std::lock_guard guard(lock);
    return posted.size();
}

}  // namespace kolibri
