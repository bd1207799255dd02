// "--set Object.Component.field=value": a field override applied to every scene that has the object.
// Object is a path or @Type; "@Component.field=value" is short for "@Component.Component.field=value".
// The value is JSON (3, true, [0,1,2], "text") or plain text.
#pragma once

#include <string>

namespace kolibri {

class ComponentRegistry;
class Engine;

// The field an override sets: a component's field on an object named by its path or as "@Type".
struct FieldTarget {
    std::string object;
    std::string component;
    std::string field;

    std::string Text() const { return object + "." + component + "." + field; }
};

struct FieldOverride {
    FieldTarget target;
    std::string value;
    std::string text;  // as given, for messages

    // Throws std::invalid_argument for malformed text.
    static FieldOverride Parse(const std::string& text);
    // Throws std::invalid_argument when no object could ever match: the component type, the field or the
    // "@Type" is unknown.
    void Check(const ComponentRegistry& registry) const;
    // False when the scene has no such object; throws DataError for a wrong component, field or value.
    bool Apply(Engine& engine) const;
};

}  // namespace kolibri
