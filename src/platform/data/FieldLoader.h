// Reads a component's (or a record's) fields from JSON through its `Fields(F&)` visitor, with the one checked
// reader: wrong types, values out of range and unknown fields fail naming the file, the object and the field.
// References to scene objects are read as paths here and found later, once the scene is built.
#pragma once

#include <concepts>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/data/JsonReader.h"
#include "platform/data/Material.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class Resources;

template <class T>
concept HasFields = requires(T& t, struct FieldLoader& f) {
    t.Fields(f);
};

// A field that names another thing by its path, resolved after loading (object and component references).
template <class T>
concept PathReference = requires(T& t, std::string path) {
    { t.Path() } -> std::convertible_to<const std::string&>;
    t.SetPath(path);
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

struct FieldLoader {
    // `data` is the component's entry; its site names the file, the object and the component type.
    FieldLoader(JsonReader data, Resources* resources) : data(std::move(data)), resources(resources) {}

    template <class T>
    void operator()(const char* name, T& value) {
        if (const std::optional<JsonReader> found = data.Find(name)) {
            seen.emplace_back(name);
            Read(*found, value);
        }
    }

    // Throws when the data names a field the component does not have ("type" and "enabled" belong to the
    // entry itself).
    void CheckUnknown();
    // The fields the data set, in the order they were read.
    const std::vector<std::string>& Seen() const { return seen; }
    JsonReader& Data() { return data; }

    static void Read(const JsonReader& j, bool& v) { v = j.AsBool(); }
    static void Read(const JsonReader& j, int& v) { v = j.AsInt(); }
    static void Read(const JsonReader& j, float& v) { v = j.AsFloat(); }
    static void Read(const JsonReader& j, std::string& v) { v = j.AsText(); }
    static void Read(const JsonReader& j, glm::vec2& v) { v = j.AsVec2(); }
    static void Read(const JsonReader& j, glm::vec3& v) { v = j.AsVec3(); }
    static void Read(const JsonReader& j, glm::vec4& v) { v = j.AsVec4(); }
    static void Read(const JsonReader& j, Prefab& v);
    void Read(const JsonReader& j, MaterialRef& v) const;

    template <PathReference T>
    static void Read(const JsonReader& j, T& v) {
        if (j.IsNull()) return v.SetPath({});
        if (!j.IsText()) j.Fail("expected an object path (text)");
        v.SetPath(j.AsText());
    }
    template <class T>
    void Read(const JsonReader& j, std::vector<T>& v) const {
        v.clear();
        v.resize(j.Size());
        for (std::size_t i = 0; i < v.size(); ++i) Read(j[i], v[i]);
    }
    template <class T>
    requires HasFields<T>
    void Read(const JsonReader& j, T& record) const {
        if (!j.IsObject()) j.Fail("expected a record");
        FieldLoader inner(j, resources);
        record.Fields(inner);
        inner.data.RejectUnknown();
    }

  private:
    JsonReader data;
    Resources* resources = nullptr;
    std::vector<std::string> seen;
};

}  // namespace kolibri
