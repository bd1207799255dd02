// Writes a session as an input file that replays it: each event the host queued and each click or message a
// script delivered, in the order they reached the engine, and after each frame's events that frame's time
// step. Numbers are written so that they read back exactly. Each frame reaches the file as it ends, so the
// recording of a session that crashed holds every frame before the crash.
#pragma once

#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <string>

#include "platform/app/InputScript.h"

namespace kolibri {

class InputRecorder {
  public:
    // Throws std::runtime_error when the file cannot be written. `replay` is the command line that replays
    // the session, written at the top for its reader.
    InputRecorder(const std::filesystem::path& file, const std::string& replay);

    // `time` is the run's clock when the event reached the input queue; positions are in `screen` pixels.
    void Event(const InputEvent& event, glm::vec2 screen, double time);
    void Line(const InputScript::Line& line);
    void Frame(double time, double dt);

  private:
    void Write(const InputScript::Line& line);

    std::filesystem::path path;
    std::ofstream out;
};

}  // namespace kolibri
