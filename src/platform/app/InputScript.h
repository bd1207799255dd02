// Timed input for scripted runs. One event per line, TIME in seconds of unscaled time since start:
//   TIME pointer down|move|up X Y     X, Y as fractions of the screen, origin top left
//   TIME back
//   TIME click PATH                   a UI button, by path or @Type
//   TIME send PATH METHOD [ARG]       a message by method name
// Lines starting with # are comments.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kolibri {

class Engine;

class InputScript {
  public:
    struct Line {
        double time = 0.0;
        std::string verb;   // pointer, back, click, send
        std::string phase;  // down, move, up (pointer only)
        float x = 0.0f, y = 0.0f;
        std::string path, method, arg;
    };

    // Throws std::runtime_error naming the file and line for anything it cannot read.
    static InputScript Parse(const std::string& text, const std::string& fileName);
    static InputScript Load(const std::filesystem::path& file);

    // Delivers every line due by `realtime`: pointer events go to the input queue, clicks and messages run.
    void Apply(Engine& engine, double realtime);
    bool Finished() const { return next >= lines.size(); }
    const std::vector<Line>& Lines() const { return lines; }

  private:
    std::vector<Line> lines;
    std::size_t next = 0;
};

}  // namespace kolibri
