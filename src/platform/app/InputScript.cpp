/*
 * Reads input lines from text, writes them back in the same form, and delivers them to the engine.
 * Parse checks every line and fills the list, and a cursor then moves through it once, shared by
 * both ways of playing. Apply delivers what is due by the clock, while ApplyRecordedFrame delivers
 * up to the next "frame" line and returns its step. Lines that stand for input go through ToEvent
 * into the input queue, and "click" and "send" act on an object in the scene. FromEvent and Format
 * go the other way, for recording, and must stay in step with Parse and ToEvent.
 */
#include "platform/app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Messages.h"
#include "platform/core/Scene.h"
#include "platform/data/ReadFile.h"
#include "platform/ui/Button.h"

namespace kolibri {

namespace {

using Kind = InputEvent::Kind;

// Verbs that are a whole line on their own, with their event.
struct BareVerb {
    const char* verb;
    Kind kind;
};
// Read in both directions: by verb when parsing and delivering, by kind when recording. One entry
// here covers all three.
constexpr BareVerb BARE_VERBS[] = {{"back", Kind::Back},
                                   {"backspace", Kind::Backspace},
                                   {"submit", Kind::Submit},
                                   {"pause", Kind::Pause},
                                   {"resume", Kind::Resume}};

std::optional<Kind> BareKind(const std::string& verb) {
    for (const BareVerb& v : BARE_VERBS)
        if (verb == v.verb) return v.kind;
    return std::nullopt;
}

const char* BareName(Kind kind) {
    for (const BareVerb& v : BARE_VERBS)
        if (kind == v.kind) return v.verb;
    // FromEvent assigns the result to a std::string, which must not be given null, so a kind
    // without a case of its own there needs an entry in the table.
    return nullptr;
}

bool IsPhase(const std::string& phase) {
    return phase == "down" || phase == "move" || phase == "up";
}

// The shortest text that reads back as the same double.
std::string Number(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars also
    // ignores the locale, so the decimal sign is always a point.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Quote(const std::string& text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters. As unsigned they are copied as they are, which keeps UTF-8 text readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            // Control bytes are escaped because a script is read line by line: a raw newline would
            // cut the text in two. It is written as \x0a instead.
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text with nothing but blanks after it; empty when it is not one.
std::optional<std::string> Unquote(const std::string& rest) {
    // An empty pair of quotes is valid and gives an empty string, which differs from the nullopt
    // for text that is malformed.
    std::size_t i = rest.find_first_not_of(" \t");
    if (i == std::string::npos || rest[i] != '"') return std::nullopt;
    std::string out;
    for (++i; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            // A '\r' may follow the closing quote, so files with Windows line ends are accepted.
            return rest.find_first_not_of(" \t\r", i + 1) == std::string::npos ? std::optional(out)
                                                                               : std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= rest.size()) return std::nullopt;
        if (rest[i] == '"' || rest[i] == '\\') {
            out += rest[i];
        } else if (rest[i] == 'x' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0 &&
                   HexDigit(rest[i + 2]) >= 0) {
            // Exactly two digits belong to the escape, so \x0ab is a newline (0 * 16 + 10)
            // followed by the letter b.
            out += static_cast<char>(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;  // no closing quote
}

// A whole word that is an integer: "0.5" is no finger id.
bool ReadFinger(std::istringstream& words, std::int64_t& finger) {
    std::string word;
    if (!(words >> word)) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), finger);
    return ec == std::errc() && end == word.data() + word.size();
}

bool ReadPosition(std::istringstream& words, InputScript::Line& line) {
    // Positions are fractions of the screen, but they aren't limited to 0..1: a pointer may lie
    // outside the window. Only infinities and NaN are refused.
    return static_cast<bool>(words >> line.x >> line.y) && std::isfinite(line.x) && std::isfinite(line.y);
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const auto first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') continue;
        // Always throws, so code after a failed check can rely on its fields, as the text branch
        // does when it reads *typed.
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(fileName + ":" + std::to_string(number) + ": " + what + ": " + raw);
        };
        // Reads the raw line word by word. What a branch doesn't read as words, such as a path
        // with spaces, is still in the stream for getline.
        std::istringstream words(raw);
        Line line;
        if (!(words >> line.time) || !std::isfinite(line.time) || line.time < 0)
            fail("expected a time in seconds");
        if (!(words >> line.verb)) fail("expected an event");
        if (line.verb == "pointer") {
            if (!(words >> line.phase) || !IsPhase(line.phase) || !ReadPosition(words, line))
                fail("expected pointer down|move|up X Y");
        } else if (line.verb == "finger") {
            if (!(words >> line.phase) || !IsPhase(line.phase) || !ReadFinger(words, line.finger) ||
                !ReadPosition(words, line))
                fail("expected finger down|move|up ID X Y");
        } else if (line.verb == "focus") {
            if (!(words >> line.phase) || (line.phase != "on" && line.phase != "off"))
                fail("expected focus on|off");
        } else if (line.verb == "text") {
            std::string rest;
            std::getline(words, rest);
            const std::optional<std::string> typed = Unquote(rest);
            if (!typed) fail("expected text \"TEXT\"");
            line.text = *typed;
        } else if (line.verb == "frame") {
            if (!(words >> line.dt) || !std::isfinite(line.dt) || line.dt < 0)
                fail("expected frame DT, a step in seconds");
            ++script.recordedFrames;
        } else if (line.verb == "click") {
            // Paths may hold spaces: everything after the verb is the path.
            std::string rest;
            std::getline(words, rest);
            const auto begin = rest.find_first_not_of(" \t");
            const auto end = rest.find_last_not_of(" \t\r");
            if (begin == std::string::npos) fail("expected click PATH");
            line.path = rest.substr(begin, end - begin + 1);
        } else if (line.verb == "send") {
            if (!(words >> line.path >> line.method)) fail("expected send PATH METHOD [ARG]");
            // Optional: without a further word arg stays empty, and Deliver then sends the message
            // without an argument.
            words >> line.arg;
        } else if (!BareKind(line.verb)) {
            fail("unknown event '" + line.verb + "'");
        }
        // Lines are kept in file order here. The sort below is stable, so a "down" and an "up" at
        // the same time still arrive in the order they were written.
        script.lines.push_back(line);
    }
    // A recording is already in the order it happened, frames included; a hand-written script is sorted.
    if (!script.Recorded())
        std::stable_sort(script.lines.begin(), script.lines.end(),
                         [](const Line& a, const Line& b) { return a.time < b.time; });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
        // The overloads with an error code don't throw, so a failed lookup still ends in the
        // message below.
        std::error_code error;
        const bool exists = std::filesystem::exists(file, error);
        const char* why = !exists                                      ? "no such input file"
                          : std::filesystem::is_directory(file, error) ? "is a folder, not an input file"
                                                                       : "cannot read the input file";
        throw std::runtime_error(file.string() + ": " + why);
    }
    return Parse(*text, file.string());
}

std::vector<InputScript::Line> InputScript::TakeDue(double time) {
    // Stops at the first line that isn't due, which relies on the order set up by Parse. The small
    // slack absorbs rounding in a clock that adds up steps: ten times 0.1 comes to just under 1.0,
    // yet a line at 1.0 is taken.
    std::vector<Line> due;
    while (next < lines.size() && lines[next].time <= time + 1e-9) due.push_back(lines[next++]);
    return due;
}

void InputScript::Apply(Engine& engine, double time) {
    // The lines are copied and the cursor moved on before the first is delivered. Frame steps have
    // no use here, as the caller supplies the time.
    for (const Line& line : TakeDue(time))
        if (line.verb != "frame") Deliver(engine, line);
}

std::optional<double> InputScript::ApplyRecordedFrame(Engine& engine) {
    for (; next < lines.size(); ++next) {
        // The cursor moves past the frame line as its step is returned, so the next call starts
        // with the following frame's events. With "down", "up" and "frame 0.02", both events are
        // delivered and 0.02 is returned.
        if (lines[next].verb == "frame") return lines[next++].dt;
        Deliver(engine, lines[next]);
    }
    // Events after the last frame line have been delivered by now; nullopt tells the caller that
    // no recorded step is left.
    return std::nullopt;
}

std::optional<InputEvent> InputScript::ToEvent(const Line& line, glm::vec2 screen) {
    // In doubles: a fraction written from a pixel position gives back exactly that float.
    const glm::vec2 at(static_cast<float>(line.x * screen.x), static_cast<float>(line.y * screen.y));
    auto phase = [&](Kind down, Kind move, Kind up) {
        // Parse admits only three phases, so whatever is neither "down" nor "up" is "move".
        return line.phase == "down" ? down : line.phase == "up" ? up : move;
    };
    if (line.verb == "pointer") return InputEvent{phase(Kind::Down, Kind::Move, Kind::Up), at};
    if (line.verb == "finger")
        return InputEvent{phase(Kind::FingerDown, Kind::FingerMove, Kind::FingerUp), at, line.finger};
    if (line.verb == "text") return InputEvent{Kind::Text, {}, 0, line.text};
    if (line.verb == "focus") return InputEvent{line.phase == "on" ? Kind::FocusGained : Kind::FocusLost};
    if (const std::optional<Kind> kind = BareKind(line.verb)) return InputEvent{*kind};
    // "click", "send" and "frame" are no input events; Deliver handles them itself.
    return std::nullopt;
}

InputScript::Line InputScript::FromEvent(const InputEvent& e, glm::vec2 screen, double time) {
    Line line;
    line.time = time;
    // Fractions let a session replay at another screen size: x 480 of 1920 is stored as 0.25 and
    // becomes 320 on a screen 1280 wide. They are computed for every kind, but Format writes them
    // only for pointer and finger.
    line.x = static_cast<double>(e.position.x) / screen.x;
    line.y = static_cast<double>(e.position.y) / screen.y;
    auto phaseOf = [](Kind kind) {
        switch (kind) {
            case Kind::Down:
            case Kind::FingerDown:
                return "down";
            case Kind::Up:
            case Kind::FingerUp:
                return "up";
            // Reached for Move and FingerMove only, since the switch below calls this for pointer
            // and finger kinds alone.
            default:
                return "move";
        }
    };
    switch (e.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            line.verb = "pointer";
            line.phase = phaseOf(e.kind);
            break;
        case Kind::FingerDown:
        case Kind::FingerMove:
        case Kind::FingerUp:
            line.verb = "finger";
            line.phase = phaseOf(e.kind);
            line.finger = e.finger;
            break;
        case Kind::Text:
            line.verb = "text";
            line.text = e.text;
            break;
        case Kind::FocusGained:
        case Kind::FocusLost:
            line.verb = "focus";
            line.phase = e.kind == Kind::FocusGained ? "on" : "off";
            break;
        default:
            line.verb = BareName(e.kind);
            break;
    }
    return line;
}

// Each verb's words must come in the order Parse reads them. A verb without a branch here is
// written as just the time and the verb.
std::string InputScript::Format(const Line& line) {
    std::string out = Number(line.time) + " " + line.verb;
    if (line.verb == "pointer") return out + " " + line.phase + " " + Number(line.x) + " " + Number(line.y);
    if (line.verb == "finger")
        return out + " " + line.phase + " " + std::to_string(line.finger) + " " + Number(line.x) + " " +
               Number(line.y);
    if (line.verb == "focus") return out + " " + line.phase;
    if (line.verb == "text") return out + " " + Quote(line.text);
    if (line.verb == "frame") return out + " " + Number(line.dt);
    if (line.verb == "click") return out + " " + line.path;
    if (line.verb == "send")
        return out + " " + line.path + " " + line.method + (line.arg.empty() ? "" : " " + line.arg);
    return out;
}

void InputScript::Deliver(Engine& engine, const Line& line) {
    // The screen size is read at delivery, so a resize during the run applies to the events that
    // follow. These events only join the queue, whereas a click or message below acts on its
    // target right away.
    if (const std::optional<InputEvent> event = ToEvent(line, engine.GetInput().ScreenSize())) {
        engine.GetInput().Queue(*event);
        return;
    }
    if (line.verb == "frame") return;
    Object* target = engine.GetScene().FindTarget(line.path);
    if (!target) {
        // A missing target is logged and skipped, so the rest of the script still runs.
        engine.Log("Input: nothing at '" + line.path + "'");
        return;
    }
    if (line.verb == "click") {
        // A target without a Button component is passed over silently.
        if (auto* button = target->GetComponent<Button>()) button->Click();
    } else if (line.arg.empty()) {
        Send(*target, line.method);
    } else {
        Send(*target, line.method, MsgArg(line.arg));
    }
}

}  // namespace kolibri
