// Timed input for scripted runs, and recorded sessions. One event per line, TIME in seconds of the run's
// clock since start (unscaled, also counting time in the background):
//   TIME pointer down|move|up X Y       X, Y as fractions of the screen, origin top left
//   TIME finger down|move|up ID X Y     one finger of a touch screen; the first one is the primary pointer
//   TIME back
//   TIME text "TEXT"                    typed text; \" \\ and \xHH escapes, other bytes as they are
//   TIME backspace | submit             keys of the focused text field
//   TIME pause | resume                 the app goes to the background and comes back
//   TIME focus on|off                   the app gains or loses the focus
//   TIME click PATH                     a UI button, by path or @Type
//   TIME send PATH METHOD [ARG]         a message by method name
//   TIME frame DT                       (recordings) one frame of DT seconds, after the events above it
// Lines starting with # are comments. A file with frame lines is a recording: its lines stay in file order
// and each frame delivers the events written before it, then steps its own time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace kolibri {

class Engine;

class InputScript {
  public:
    struct Line {
        double time = 0.0;
        std::string verb;  // pointer, finger, back, text, backspace, submit, pause, resume, focus, click, ...
        std::string phase;  // down, move, up (pointer, finger); on, off (focus)
        // Fractions of the screen; doubles, so that a recorded pixel position comes back exactly.
        double x = 0.0, y = 0.0;
        std::string path, method, arg;
        std::string text{};       // text
        std::int64_t finger = 0;  // finger
        double dt = 0.0;          // frame
    };

    // Throws std::runtime_error naming the file and line for anything it cannot read.
    static InputScript Parse(const std::string& text, const std::string& fileName);
    static InputScript Load(const std::filesystem::path& file);

    // Delivers every line due by `time`: input events go to the queue, clicks and messages run.
    void Apply(Engine& engine, double time);
    // The lines due by `time`, taken from the script in order, for a host that delivers them itself.
    std::vector<Line> TakeDue(double time);
    bool Finished() const { return next >= lines.size(); }
    const std::vector<Line>& Lines() const { return lines; }

    bool Recorded() const { return recordedFrames > 0; }
    std::size_t RecordedFrames() const { return recordedFrames; }
    // A recording's next frame: delivers the events written before it and returns its time step; empty once
    // the recording is over.
    std::optional<double> ApplyRecordedFrame(Engine& engine);

    // One line to the engine: an input event is queued, a click or message runs at once.
    static void Deliver(Engine& engine, const Line& line);
    // The input event of a line (empty for clicks, messages and frames), positions in pixels of `screen`.
    static std::optional<InputEvent> ToEvent(const Line& line, glm::vec2 screen);
    static Line FromEvent(const InputEvent& event, glm::vec2 screen, double time);
    // The line as the parser reads it back, numbers exactly.
    static std::string Format(const Line& line);

  private:
    std::vector<Line> lines;
    std::size_t next = 0;
    std::size_t recordedFrames = 0;
};

}  // namespace kolibri
