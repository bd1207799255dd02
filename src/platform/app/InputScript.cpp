#include "platform/app/InputScript.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Messages.h"
#include "platform/core/Scene.h"
#include "platform/data/ReadFile.h"
#include "platform/ui/Button.h"

namespace kolibri {

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const auto first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') continue;
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(fileName + ":" + std::to_string(number) + ": " + what + ": " + raw);
        };
        std::istringstream words(raw);
        Line line;
        if (!(words >> line.time) || line.time < 0) fail("expected a time in seconds");
        if (!(words >> line.verb)) fail("expected an event");
        if (line.verb == "pointer") {
            if (!(words >> line.phase >> line.x >> line.y) ||
                (line.phase != "down" && line.phase != "move" && line.phase != "up"))
                fail("expected pointer down|move|up X Y");
        } else if (line.verb == "click") {
            if (!(words >> line.path)) fail("expected click PATH");
        } else if (line.verb == "send") {
            if (!(words >> line.path >> line.method)) fail("expected send PATH METHOD [ARG]");
            words >> line.arg;
        } else if (line.verb != "back") {
            fail("unknown event '" + line.verb + "'");
        }
        // Paths may hold spaces: everything after the verb up to the method is the path for click.
        if (line.verb == "click") {
            std::string rest;
            std::getline(words, rest);
            line.path += rest;
            while (!line.path.empty() && (line.path.back() == ' ' || line.path.back() == '\r'))
                line.path.pop_back();
        }
        script.lines.push_back(line);
    }
    std::stable_sort(script.lines.begin(), script.lines.end(),
                     [](const Line& a, const Line& b) { return a.time < b.time; });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) throw std::runtime_error(file.string() + ": cannot open input file");
    return Parse(*text, file.string());
}

void InputScript::Apply(Engine& engine, double realtime) {
    while (next < lines.size() && lines[next].time <= realtime + 1e-9) {
        const Line& line = lines[next++];
        const glm::vec2 screen = engine.GetInput().ScreenSize();
        if (line.verb == "pointer") {
            const auto kind = line.phase == "down" ? PointerEvent::Kind::Down
                              : line.phase == "up" ? PointerEvent::Kind::Up
                                                   : PointerEvent::Kind::Move;
            engine.GetInput().Queue({kind, {line.x * screen.x, line.y * screen.y}});
        } else if (line.verb == "back") {
            engine.GetInput().Queue({PointerEvent::Kind::Back, {}});
        } else {
            Object* target = engine.GetScene().FindTarget(line.path);
            if (!target) {
                engine.Log("Input: nothing at '" + line.path + "'");
                continue;
            }
            if (line.verb == "click") {
                if (auto* button = target->GetComponent<Button>()) button->Click();
            } else if (line.arg.empty()) {
                Send(*target, line.method);
            } else {
                Send(*target, line.method, MsgArg(line.arg));
            }
        }
    }
}

}  // namespace kolibri
