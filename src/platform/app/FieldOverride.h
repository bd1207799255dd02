// "--set Object.Component.field=value": a field override applied to every scene that has the object.
// Object is a path or @Type; value is JSON (3, true, [0,1,2], "text") or plain text.
#pragma once

#include <string>

namespace kolibri {

class Engine;

struct FieldOverride {
    std::string object;
    std::string component;
    std::string field;
    std::string value;

    // Throws std::invalid_argument for a malformed spec.
    static FieldOverride Parse(const std::string& spec);
    // False when the scene has no such object; throws DataError for a wrong component, field or value.
    bool Apply(Engine& engine) const;
};

}  // namespace kolibri
