// The UI animations of one controller, read from "UI animations/<controller>.json":
//   { "unscaledTime": false, "initial": "Hide",
//     "on":    { "Show": [tween, ...], "Hide": { "tweens": [...], "deactivate": true }, "Play": "Show" },
//     "bools": { "Show": { "true": "Show", "false": "Hide" } } }
// A tween is { "property": "alpha"|"scale"|"offset"|"rotation"|"text", "from": v, "to": v, "duration": s,
// "delay": s, "ease": name } with numbers, [x, y] for offset, and "keys": [text, ...] shown in turn for text.
// An entry may name another entry of "on". "initial" is applied at once when the element wakes up.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"

namespace kolibri {

class Resources;

enum class UiProperty { Alpha, Scale, Offset, Rotation, Text };

struct UiTweenDesc {
    UiProperty property = UiProperty::Alpha;
    std::optional<glm::vec2> from;  // absent: from wherever the value is when the tween begins
    glm::vec2 to{0.0f};             // numbers use x
    std::vector<std::string> keys;  // text only
    Tween timing;
};

struct UiAnimationEntry {
    std::vector<UiTweenDesc> tweens;  // ordered by delay
    bool activate = false;            // the object is switched on when the entry starts
    bool deactivate = false;          // and off once every tween has ended
    float Length() const;
};

class UiAnimationSet {
  public:
    static std::string ResourcePath(const std::string& controller) { return "UI animations/" + controller; }

    // Throws DataError naming the file and the offending key.
    static UiAnimationSet Parse(const nlohmann::json& data, const std::string& file);
    // nullptr when the controller has no UI animation file.
    static std::shared_ptr<const UiAnimationSet> Load(Resources& resources, const std::string& controller);

    const UiAnimationEntry* Trigger(const std::string& name) const;
    const UiAnimationEntry* Bool(const std::string& name, bool value) const;
    const UiAnimationEntry* Initial() const { return initial ? &*initial : nullptr; }
    bool UnscaledTime() const { return unscaledTime; }

  private:
    std::map<std::string, UiAnimationEntry> triggers;
    std::map<std::string, std::optional<UiAnimationEntry>> boolsTrue, boolsFalse;
    std::optional<UiAnimationEntry> initial;
    bool unscaledTime = false;
};

}  // namespace kolibri
