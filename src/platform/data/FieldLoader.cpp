#include "platform/data/FieldLoader.h"

#include "platform/data/Resources.h"

namespace kolibri {

void FieldLoader::CheckUnknown() const {
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && !seen.contains(it.key()))
            Fail(it.key(), "unknown field");
}

void FieldLoader::Read(const std::string& field, const nlohmann::json& j, bool& v) const {
    if (!j.is_boolean()) Fail(field, "expected true or false");
    v = j.get<bool>();
}

void FieldLoader::Read(const std::string& field, const nlohmann::json& j, int& v) const {
    if (!j.is_number_integer()) Fail(field, "expected an integer");
    const auto wide = j.get<std::int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) Fail(field, "integer out of 32-bit range");
    v = static_cast<int>(wide);
}

void FieldLoader::Read(const std::string& field, const nlohmann::json& j, float& v) const {
    if (!j.is_number()) Fail(field, "expected a number");
    v = j.get<float>();
}

void FieldLoader::Read(const std::string& field, const nlohmann::json& j, std::string& v) const {
    if (!j.is_string()) Fail(field, "expected text");
    v = j.get<std::string>();
}

namespace {
template <int N>
void ReadVector(const FieldLoader& l, const std::string& field, const nlohmann::json& j, float* out) {
    if (!j.is_array() || j.size() != N) l.Fail(field, "expected a list of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) l.Fail(field, "expected a list of " + std::to_string(N) + " numbers");
        out[i] = j[i].get<float>();
    }
}
}  // namespace

void FieldLoader::Read(const std::string& field, const nlohmann::json& j, glm::vec2& v) const {
    ReadVector<2>(*this, field, j, &v.x);
}
void FieldLoader::Read(const std::string& field, const nlohmann::json& j, glm::vec3& v) const {
    ReadVector<3>(*this, field, j, &v.x);
}
void FieldLoader::Read(const std::string& field, const nlohmann::json& j, glm::vec4& v) const {
    ReadVector<4>(*this, field, j, &v.x);
}

void FieldLoader::Read(const std::string& field, const nlohmann::json& j, Prefab& v) const {
    if (!j.is_string()) Fail(field, "expected a template path (text)");
    v.path = j.get<std::string>();
}

void FieldLoader::Read(const std::string& field, const nlohmann::json& j, MaterialRef& v) const {
    if (!j.is_string()) Fail(field, "expected a material path (text)");
    v.path = j.get<std::string>();
    v.material = resources ? resources->LoadMaterial(v.path) : nullptr;
}

}  // namespace kolibri
