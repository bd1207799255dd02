// The trace: JSON lines of observable effects, each stamped with frame and scaled game time.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>
#include <string_view>

namespace kolibri {

class Time;

class Trace {
  public:
    explicit Trace(const Time& time) : time(time) {}

    void SetSink(std::ostream* out) { sink = out; }
    bool Enabled() const { return sink != nullptr; }

    // Applied to every text of every line, and by the engine to console lines (the game masks e-mail
    // addresses with it). Must return its input when there is nothing to change.
    using TextFilter = std::function<std::string(std::string_view)>;
    void SetTextFilter(TextFilter filter) { textFilter = std::move(filter); }
    std::string FilterText(std::string_view text) const {
        return textFilter ? textFilter(text) : std::string(text);
    }

    // Text that changes from run to run although nothing the run does depends on it (the address of a
    // backend given a new port each run) is written as `standIn`, so that traces of one seed compare.
    void SetStandIn(std::string text, std::string standIn) {
        standInFor = std::move(text);
        this->standIn = std::move(standIn);
    }

    // Fields are written after "frame", "time" and "ev", in the order given. Callers that build costly
    // fields check Enabled() first.
    void Write(std::string_view ev);
    void Write(std::string_view ev, const nlohmann::ordered_json& fields);

  private:
    void Filter(nlohmann::ordered_json& value) const;

    const Time& time;
    std::ostream* sink = nullptr;
    TextFilter textFilter;
    std::string standInFor;
    std::string standIn;
};

}  // namespace kolibri
