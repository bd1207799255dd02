// Reading clips: Euler degrees become quaternions here, and key order and ranges are checked once, at load.
#include "platform/anim/ClipLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/anim/JsonFields.h"

namespace kolibri::anim {
namespace {

using nlohmann::json;

constexpr float MAX_CLIP_SECONDS = 3600.0f;

// Reads a key list: each key an object with "t" and one vector field; times rising within the clip.
template <class Key, class MakeKey>
std::vector<Key> ReadKeys(const json& list, const std::string& where, float length, const char* field,
                          MakeKey make) {
    if (!list.is_array() || list.empty())
        throw std::runtime_error(where + ": must be a non-empty array of keys");
    std::vector<Key> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonFields key(list[i], where + ": key " + std::to_string(i));
        key.AllowOnly({"t", field});
        const float t = key.Number("t", 0.0f, length);
        if (!keys.empty() && t <= keys.back().time)
            key.Fail("time " + JsonFields::Short(t) + " is not after the previous key's " +
                     JsonFields::Short(keys.back().time));
        glm::vec3 value;
        if (!JsonFields::ReadVec3(key.Child(field), value))
            key.Fail(std::string("'") + field + "' must be three numbers [x, y, z]");
        keys.push_back(make(t, value));
    }
    return keys;
}

std::shared_ptr<const Clip> ReadClip(const std::string& name, const json& node, const std::string& source) {
    const JsonFields f(node, source + ": clip '" + name + "'");
    f.AllowOnly({"length", "loop", "ease", "joints", "hips", "scale"});
    const float length = f.Number("length", 0.001f, MAX_CLIP_SECONDS);
    const bool loop = f.Boolean("loop", false);
    Ease ease = Ease::Smooth;
    if (f.Has("ease")) {
        const std::string e = f.Text("ease");
        if (e == "linear")
            ease = Ease::Linear;
        else if (e != "smooth")
            f.Fail("ease '" + e + "' is not smooth or linear");
    }

    JointKeys joints;
    if (f.Has("joints")) {
        const JsonFields mustBeAnObject(f.Child("joints"), f.Where() + ": joints");
        for (const auto& [jointName, keys] : f.Child("joints").items()) {
            const auto joint = JointByName(jointName);
            if (!joint) f.Fail("unknown joint '" + jointName + "'");
            joints[static_cast<std::size_t>(*joint)] =
                ReadKeys<RotationKey>(keys, f.Where() + ": joint '" + jointName + "'", length, "rot",
                                      [](float t, const glm::vec3& degrees) {
                                          return RotationKey{t, EulerDegrees(degrees)};
                                      });
        }
    }
    std::vector<OffsetKey> hips;
    if (f.Has("hips"))
        hips = ReadKeys<OffsetKey>(f.Child("hips"), f.Where() + ": hips", length, "pos",
                                   [](float t, const glm::vec3& offset) {
                                       return OffsetKey{t, offset};
                                   });
    std::vector<OffsetKey> scale;
    if (f.Has("scale"))
        scale = ReadKeys<OffsetKey>(f.Child("scale"), f.Where() + ": scale", length, "scale",
                                    [](float t, const glm::vec3& s) {
                                        return OffsetKey{t, s};
                                    });
    return std::make_shared<const Clip>(name, length, loop, ease, std::move(joints), std::move(hips),
                                        std::move(scale));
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
        throw std::runtime_error(src + ": expected an object with a \"clips\" object");
    ClipLibrary library;
    for (const auto& [name, node] : root.at("clips").items())
        library.clips_.emplace(name, ReadClip(name, node, src));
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
