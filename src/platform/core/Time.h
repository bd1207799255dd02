// Engine clock: frame time, scaled game time, time scale, and the device's local date (injectable in tests).
#pragma once

#include <chrono>
#include <functional>

namespace kolibri {

class Time {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Waits compare against this tolerance so that 45 steps of 1/60 s count as 0.75 s.
    static constexpr double EPSILON = 1e-6;

    void BeginFrame(double unscaledDt) {
        unscaledDeltaTime = unscaledDt;
        deltaTime = unscaledDt * timeScale;
        time += deltaTime;
        realtime += unscaledDt;
        ++frame;
    }

    double DeltaTime() const { return deltaTime; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime; }
    double Now() const { return time; }
    double Realtime() const { return realtime; }
    long Frame() const { return frame; }
    float TimeScale() const { return timeScale; }
    void SetTimeScaleRaw(float scale) { timeScale = scale; }

    std::chrono::system_clock::time_point LocalNow() const {
        return clock ? clock() : std::chrono::system_clock::now();
    }
    void SetClock(Clock c) { clock = std::move(c); }

  private:
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double time = 0.0;
    double realtime = 0.0;
    long frame = -1;
    float timeScale = 1.0f;
    Clock clock;
};

}  // namespace kolibri
