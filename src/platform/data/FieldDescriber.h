// Field visitor that writes a component's current values as JSON (inspector panel, tools, debugging).
#pragma once

#include <nlohmann/json.hpp>

#include "platform/data/FieldLoader.h"

namespace kolibri {

struct FieldDescriber {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();

    template <class T>
    void operator()(const char* name, T& value) {
        out[name] = Describe(value);
    }

    template <class T>
    static nlohmann::ordered_json Describe(T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return v;
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
            return {v.x, v.y};
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
            return {v.x, v.y, v.z};
        } else if constexpr (std::is_same_v<T, glm::vec4>) {
            return {v.x, v.y, v.z, v.w};
        } else if constexpr (std::is_same_v<T, Prefab> || std::is_same_v<T, MaterialRef>) {
            return v.path;
        } else if constexpr (IsRef<T>::value) {
            return v.Path();
        } else if constexpr (IsVector<T>::value) {
            auto list = nlohmann::ordered_json::array();
            for (auto& item : v) list.push_back(Describe(item));
            return list;
        } else if constexpr (HasFields<T>) {
            FieldDescriber inner;
            v.Fields(inner);
            return inner.out;
        } else {
            return nullptr;
        }
    }
};

}  // namespace kolibri
