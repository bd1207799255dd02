// Field visitors over a component's `Fields(F&)`: one reads fields from JSON, one resolves object references.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Ref.h"

namespace kolibri {

class Resources;

template <class T>
concept HasFields = requires(T& t, struct FieldLoader& f) {
    t.Fields(f);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

struct FieldLoader {
    const nlohmann::json& data;
    DataSite site;
    Resources* resources = nullptr;
    std::set<std::string> seen;

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw DataError({site.file, "object '" + site.object + "'", site.field + "." + field}, what);
    }

    template <class T>
    void operator()(const char* name, T& value) {
        auto it = data.find(name);
        if (it == data.end()) return;
        seen.insert(name);
        Read(name, *it, value);
    }

    // Throws when the data names a field the component does not have.
    void CheckUnknown() const;

    void Read(const std::string& field, const nlohmann::json& j, bool& v) const;
    void Read(const std::string& field, const nlohmann::json& j, int& v) const;
    void Read(const std::string& field, const nlohmann::json& j, float& v) const;
    void Read(const std::string& field, const nlohmann::json& j, std::string& v) const;
    void Read(const std::string& field, const nlohmann::json& j, glm::vec2& v) const;
    void Read(const std::string& field, const nlohmann::json& j, glm::vec3& v) const;
    void Read(const std::string& field, const nlohmann::json& j, glm::vec4& v) const;
    void Read(const std::string& field, const nlohmann::json& j, Prefab& v) const;
    void Read(const std::string& field, const nlohmann::json& j, MaterialRef& v) const;

    template <class T>
    void Read(const std::string& field, const nlohmann::json& j, Ref<T>& v) const {
        if (j.is_null()) return v.SetPath({});
        if (!j.is_string()) Fail(field, "expected an object path (text)");
        v.SetPath(j.get<std::string>());
    }
    template <class T>
    void Read(const std::string& field, const nlohmann::json& j, std::vector<T>& v) const {
        if (!j.is_array()) Fail(field, "expected a list");
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) Read(field + "[" + std::to_string(i) + "]", j[i], v[i]);
    }
    template <class T>
    requires HasFields<T>
    void Read(const std::string& field, const nlohmann::json& j, T& record) const {
        if (!j.is_object()) Fail(field, "expected a record");
        FieldLoader inner{j, {site.file, site.object, site.field + "." + field}, resources, {}};
        record.Fields(inner);
        inner.CheckUnknown();
    }
};

// Resolves object reference paths once the whole scene or template has been built.
struct RefResolver {
    std::function<Object*(const std::string& path)> find;
    std::function<void(const std::string& message)> warn;
    DataSite site;
    std::set<std::string> only;  // the fields to resolve: those this data set

    template <class T>
    void operator()(const char* name, T& value) {
        if (resolveAll || only.contains(name)) Resolve(name, value);
    }

    template <class T>
    void Resolve(const std::string& field, Ref<T>& ref) {
        if (ref.Path().empty()) return;
        Object* obj = find(ref.Path());
        T* target = nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            target = obj;
        } else if (obj) {
            target = obj->GetComponent<T>();
        }
        if (!target)
            warn(site.file + ": object '" + site.object + "', " + site.field + "." + field +
                 ": nothing at '" + ref.Path() + "'");
        ref.Set(target);
    }
    template <class T>
    void Resolve(const std::string& field, std::vector<T>& list) {
        for (auto& item : list) Resolve(field, item);
    }
    template <class T>
    requires HasFields<T>
    void Resolve(const std::string&, T& record) {
        RefResolver inner{find, warn, site, {}};
        inner.resolveAll = true;
        record.Fields(inner);
    }
    bool resolveAll = false;
    template <class T>
    void Resolve(const std::string&, T&) {}
};

}  // namespace kolibri
