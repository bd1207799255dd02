// The trace: JSON lines of observable effects, each stamped with frame and scaled game time.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string_view>

namespace kolibri {

class Time;

class Trace {
  public:
    explicit Trace(const Time& time) : time(time) {}

    void SetSink(std::ostream* out) { sink = out; }
    bool Enabled() const { return sink != nullptr; }

    // Fields are written after "frame", "time" and "ev", in the order given. Callers that build costly
    // fields check Enabled() first.
    void Write(std::string_view ev);
    void Write(std::string_view ev, const nlohmann::ordered_json& fields);

  private:
    const Time& time;
    std::ostream* sink = nullptr;
};

}  // namespace kolibri
