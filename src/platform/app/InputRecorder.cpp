/*
 * Turns events, script lines and frame ends into InputScript lines, which all pass through Write,
 * so the format is defined in InputScript alone.
 */
#include "platform/app/InputRecorder.h"

#include <stdexcept>

namespace kolibri {

InputRecorder::InputRecorder(const std::filesystem::path& file, const std::string& replay)
    : path(file), out(file) {
    if (!out) throw std::runtime_error(file.string() + ": cannot write the recording");
    // InputScript::Parse skips lines that start with '#', so this heading doesn't disturb a
    // replay.
    out << "# A recorded session; it replays with: " << replay << "\n";
}

void InputRecorder::Event(const InputEvent& event, glm::vec2 screen, double time) {
    Write(InputScript::FromEvent(event, screen, time));
}

void InputRecorder::Line(const InputScript::Line& line) {
    Write(line);
}

void InputRecorder::Frame(double time, double dt) {
    // Marks where ApplyRecordedFrame stops delivering and takes its step.
    InputScript::Line line;
    line.time = time;
    line.verb = "frame";
    line.dt = dt;
    Write(line);
    out.flush();
}

void InputRecorder::Write(const InputScript::Line& line) {
    out << InputScript::Format(line) << '\n';
    if (!out) throw std::runtime_error(path.string() + ": cannot write the recording");
}

}  // namespace kolibri
