// Reading clips: Euler degrees become quaternions here, and key order and ranges are checked once, at load.
#include "platform/anim/ClipLibrary.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace kolibri::anim {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

std::string Short(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

void AllowOnly(const json& object, const std::string& where, std::initializer_list<std::string_view> names) {
    for (const auto& [key, value] : object.items())
        if (std::find(names.begin(), names.end(), key) == names.end()) Fail(where, "unknown field '" + key + "'");
}

glm::vec3 Vec3(const json& key, const char* field, const std::string& where) {
    const auto it = key.find(field);
    if (it == key.end()) Fail(where, std::string("missing '") + field + "'");
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
        Fail(where, std::string("'") + field + "' must be three numbers [x, y, z]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Reads a key list: each key an object with "t" and one vector field; times rising within the clip.
template <class Key, class MakeKey>
std::vector<Key> ReadKeys(const json& list, const std::string& where, float length, const char* field, MakeKey make) {
    if (!list.is_array() || list.empty()) Fail(where, "must be a non-empty array of keys");
    std::vector<Key> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + ": key " + std::to_string(i);
        const json& key = list[i];
        if (!key.is_object()) Fail(at, "must be an object like {\"t\": 0, \"" + std::string(field) + "\": [x, y, z]}");
        AllowOnly(key, at, {"t", field});
        if (!key.contains("t") || !key.at("t").is_number()) Fail(at, "'t' must be a number");
        const float t = key.at("t").get<float>();
        if (t < 0.0f || t > length) Fail(at, "time " + Short(t) + " is outside the clip (0 to " + Short(length) + ")");
        if (!keys.empty() && t <= keys.back().time)
            Fail(at, "time " + Short(t) + " is not after the previous key's " + Short(keys.back().time));
        keys.push_back(make(t, Vec3(key, field, at)));
    }
    return keys;
}

std::shared_ptr<const Clip> ReadClip(const std::string& name, const json& node, const std::string& source) {
    const std::string where = source + ": clip '" + name + "'";
    if (!node.is_object()) Fail(where, "must be an object");
    AllowOnly(node, where, {"length", "loop", "ease", "joints", "hips"});
    if (!node.contains("length") || !node.at("length").is_number() || node.at("length").get<float>() <= 0.0f)
        Fail(where, "'length' must be a number of seconds above 0");
    const float length = node.at("length").get<float>();
    if (node.contains("loop") && !node.at("loop").is_boolean()) Fail(where, "'loop' must be true or false");
    const bool loop = node.value("loop", false);

    Ease ease = Ease::Smooth;
    if (node.contains("ease")) {
        const json& e = node.at("ease");
        if (e == "linear") ease = Ease::Linear;
        else if (e != "smooth") Fail(where, "'ease' must be \"linear\" or \"smooth\"");
    }

    JointKeys joints;
    if (node.contains("joints")) {
        const json& list = node.at("joints");
        if (!list.is_object()) Fail(where, "'joints' must be an object of joint names");
        for (const auto& [jointName, keys] : list.items()) {
            const auto joint = JointByName(jointName);
            if (!joint) Fail(where, "unknown joint '" + jointName + "'");
            joints[static_cast<std::size_t>(*joint)] = ReadKeys<RotationKey>(
                keys, where + ": joint '" + jointName + "'", length, "rot",
                [](float t, const glm::vec3& degrees) { return RotationKey{t, EulerDegrees(degrees)}; });
        }
    }
    std::vector<OffsetKey> hips;
    if (node.contains("hips"))
        hips = ReadKeys<OffsetKey>(node.at("hips"), where + ": hips", length, "pos",
                                   [](float t, const glm::vec3& offset) { return OffsetKey{t, offset}; });
    return std::make_shared<const Clip>(name, length, loop, ease, std::move(joints), std::move(hips));
}

}  // namespace

ClipLibrary ClipLibrary::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot open");
    json root;
    try {
        root = json::parse(in);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return FromJson(root, file.string());
}

ClipLibrary ClipLibrary::FromJson(const json& root, std::string_view source) {
    const std::string src(source);
    if (!root.is_object() || !root.contains("clips") || !root.at("clips").is_object())
        Fail(src, "expected an object with a \"clips\" object");
    ClipLibrary library;
    for (const auto& [name, node] : root.at("clips").items()) library.clips_.emplace(name, ReadClip(name, node, src));
    return library;
}

std::shared_ptr<const Clip> ClipLibrary::Find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace kolibri::anim
