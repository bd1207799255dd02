// Coroutine routines owned by a component: timed sequences written as straight-line code.
//   co_await Wait(0.75);          scaled game time; stands still while the time scale is 0
//   co_await WaitRealtime(1.0);   unscaled time
//   co_await NextFrame();         the routine phase of the next frame
//   co_await EndOfFrame();        after this frame's render, before destroys and scene loads
//   co_await Until([&]{ ... });   checked once per frame
// The first step runs at once when the routine is started; a routine ends with its owner.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace kolibri {

class Time;

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    long frame = 0;
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        const Time* time = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    // Binds the clock, then runs the routine up to its first wait.
    void Begin(const Time& time);
    // True when the wait is over for this phase.
    bool Ready(const Time& time, bool endOfFramePhase) const;
    void Resume();
    const WaitState& Wait() const { return handle.promise().wait; }

  private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(double seconds) {
    return {{WaitKind::GameTime, seconds, 0, {}}};
}
inline detail::WaitAwaiter WaitRealtime(double seconds) {
    return {{WaitKind::RealTime, seconds, 0, {}}};
}
inline detail::WaitAwaiter NextFrame() {
    return {{WaitKind::NextFrame, 0.0, 0, {}}};
}
inline detail::WaitAwaiter EndOfFrame() {
    return {{WaitKind::EndOfFrame, 0.0, 0, {}}};
}
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {{WaitKind::Until, 0.0, 0, std::move(predicate)}};
}

}  // namespace kolibri
