/*
 * Suspends and resumes coroutines against a Time clock. Begin binds the clock, each co_await
 * stores its wait in the promise, and once Ready reports that the wait is over, Resume runs on to
 * the next one.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace kolibri {

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& promise = h.promise();
    const Time& time = *promise.time;
    promise.wait = std::move(state);
    promise.wait.frame = time.Frame();
    // The wait arrives as a duration and becomes a deadline: Wait(0.75) at time 2.0 ends at 2.75.
    if (promise.wait.kind == WaitKind::GameTime) promise.wait.until += time.Now();
    if (promise.wait.kind == WaitKind::RealTime) promise.wait.until += time.Realtime();
}

void Routine::Begin(const Time& time) {
    handle.promise().time = &time;
    Resume();
}

bool Routine::Ready(const Time& time, bool endOfFramePhase) const {
    if (Done()) return false;
    const WaitState& w = handle.promise().wait;
    // An equal frame is enough here, so a wait begun earlier in a frame ends in that same frame's
    // last phase.
    if (endOfFramePhase) return w.kind == WaitKind::EndOfFrame && time.Frame() >= w.frame;
    // Like a frame-based engine, a routine never resumes in the frame in which it suspended.
    if (time.Frame() <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::GameTime:
            return time.Now() + Time::EPSILON >= w.until;
        case WaitKind::RealTime:
            return time.Realtime() + Time::EPSILON >= w.until;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            return w.predicate && w.predicate();
        default:
            return false;
    }
}

void Routine::Resume() {
    if (Done()) return;
    handle.promise().wait = {};
    handle.resume();
    // The error is taken out of the promise as it is rethrown, so it reaches the caller once.
    if (auto error = std::exchange(handle.promise().error, nullptr)) std::rethrow_exception(error);
}

}  // namespace kolibri
