// Field visitor that writes a component's current values as JSON (inspector panel, tools, debugging).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>

#include "platform/data/FieldLoader.h"

namespace kolibri {

// A component's Fields function calls this object once per field with a name and a reference; each
// call adds or refills the member of that name.
class FieldDescriber {
  public:
    // Fills `out` with one member per field.
    explicit FieldDescriber(nlohmann::ordered_json& out);

    template <class T>
    void operator()(const char* name, T& value) {
        Describe(Member(*out, name), value);
    }

  private:
    using Json = nlohmann::ordered_json;

    // Picks the JSON form by type at compile time and recurses for lists and nested structs: a
    // vector of two structs becomes an array of two objects. Branches that do not fit T are
    // discarded, so they need not compile for it.
    template <class T>
    static void Describe(Json& slot, T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                      std::is_same_v<T, glm::vec4>) {
            Set(slot, v);
        } else if constexpr (std::is_same_v<T, Prefab> || std::is_same_v<T, MaterialRef>) {
            // Assets are shown by their path; their contents are not expanded.
            Set(slot, v.path);
        } else if constexpr (PathReference<T>) {
            Set(slot, v.Path());
        } else if constexpr (IsVector<T>::value) {
            MakeList(slot);
            // Each item is fully written before the next Append, which may reallocate the array
            // and invalidate the earlier slot reference.
            for (auto& item : v) Describe(Append(slot), item);
        } else if constexpr (HasFields<T>) {
            // The constructor turns the slot into an object, and the nested fields then land
            // inside it.
            FieldDescriber inner(slot);
            v.Fields(inner);
        } else {
            // A type with no JSON form still leaves its field name in the output, with null as the
            // value.
            SetNull(slot);
        }
    }

    static Json& Member(Json& object, const char* name);
    static Json& Append(Json& list);
    static void MakeList(Json& slot);
    static void SetNull(Json& slot);
    static void Set(Json& slot, bool v);
    static void Set(Json& slot, int v);
    static void Set(Json& slot, float v);
    static void Set(Json& slot, const std::string& v);
    static void Set(Json& slot, glm::vec2 v);
    static void Set(Json& slot, glm::vec3 v);
    static void Set(Json& slot, glm::vec4 v);

    // Not owned: the JSON value must outlive the describer and stay in place while fields are
    // visited.
    Json* out;
};

}  // namespace kolibri
