// Reading clips: Euler degrees become quaternions here, and key order and ranges are checked once, at load.
#include "platform/anim/ClipLibrary.h"

#include <nlohmann/json.hpp>

#include "platform/data/JsonReader.h"

namespace kolibri::anim {
namespace {

constexpr float MAX_CLIP_SECONDS = 3600.0f;

// Reads a key list: each key an object with "t" and one vector field; times rising within the clip.
template <class Key, class MakeKey>
std::vector<Key> ReadKeys(const JsonReader& list, float length, const char* field, MakeKey make) {
    // An empty list is refused rather than read as no keys; a joint that should rest is left out
    // of the file instead.
    if (!list.IsList() || list.Size() == 0) list.Fail("expected a non-empty list of keys");
    std::vector<Key> keys;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        JsonReader key = list[i];
        float t = 0.0f;
        // The clip's length bounds the time, so ReadClip has to read the length before any key
        // list.
        key.Require("t", t, 0.0f, length);
        // Equal times are refused too, so a second key at 0.5 fails. The binary search in
        // FindSegment depends on this order.
        if (!keys.empty() && t <= keys.back().time)
            key.Fail("t", "time " + JsonReader::Number(t) + " is not after the previous key's " +
                              JsonReader::Number(keys.back().time));
        glm::vec3 value;
        key.Require(field, value);
        key.RejectUnknown();
        keys.push_back(make(t, value));
    }
    return keys;
}

// Builds one clip from its JSON object and fails on the first bad field, so a Clip is made only
// from keys that meet its constructor's conditions.
std::shared_ptr<const Clip> ReadClip(const std::string& name, JsonReader f) {
    if (!f.IsObject()) f.Fail("expected an object");
    float length = 0.0f;
    // The lower limit keeps the length above zero, which the fmod in Clip::LocalTime needs for
    // looping clips.
    f.Require("length", length, 0.001f, MAX_CLIP_SECONDS);
    bool loop = false;
    f.Read("loop", loop);
    Ease ease = Ease::Smooth;
    std::string easeName = "smooth";
    // A clip without "ease" is smooth; other words than the two known ones are an error instead of
    // falling back quietly.
    if (f.Read("ease", easeName)) {
        if (easeName == "linear")
            ease = Ease::Linear;
        else if (easeName != "smooth")
            f.Fail("ease", "'" + easeName + "' is not smooth or linear");
    }

    JointKeys joints;
    // Joints that the file doesn't name keep an empty key list, which Clip::Sample turns into the
    // rest rotation.
    f.Member("joints").ForEachMember([&](const std::string& jointName, JsonReader keys) {
        const auto joint = JointByName(jointName);
        if (!joint) keys.Fail("unknown joint");
        joints[static_cast<std::size_t>(*joint)] =
            ReadKeys<RotationKey>(keys, length, "rot", [](float t, const glm::vec3& degrees) {
                return RotationKey{t, EulerDegrees(degrees)};
            });
    });
    std::vector<OffsetKey> hips;
    if (const std::optional<JsonReader> list = f.Find("hips"))
        hips = ReadKeys<OffsetKey>(*list, length, "pos", [](float t, const glm::vec3& offset) {
            return OffsetKey{t, offset};
        });
    // Stays empty when the file has no "scale", and Clip::Scales reports just that. A list of keys
    // that are all 1 still marks the clip as scaling its object.
    std::vector<OffsetKey> scale;
    if (const std::optional<JsonReader> list = f.Find("scale"))
        scale = ReadKeys<OffsetKey>(*list, length, "scale", [](float t, const glm::vec3& s) {
            return OffsetKey{t, s};
        });
    f.RejectUnknown();
    return std::make_shared<const Clip>(name, length, loop, ease, std::move(joints), std::move(hips),
                                        std::move(scale));
}

}  // namespace

ClipLibrary ClipLibrary::FromFile(const std::filesystem::path& file) {
    return FromJson(ParseJsonFile(file), file.string());
}

// The source text goes into the reader for its error messages, so data that doesn't come from a
// file can be named as well. An error in one clip abandons the whole library; no partly filled one
// is returned.
ClipLibrary ClipLibrary::FromJson(const nlohmann::json& root, std::string_view source) {
    JsonReader r(root, {std::string(source), "", ""});
    if (!r.IsObject()) r.Fail("expected an object with a \"clips\" object");
    ClipLibrary library;
    r.Get("clips").ForEachMember([&](const std::string& name, JsonReader node) {
        library.clips_.emplace(name, ReadClip(name, node.AsObjectNamed("clip '" + name + "'")));
    });
    // Lets a file carry "notes" at the top level, which are accepted but not read; it has to come
    // before the check for unknown fields.
    r.Allow({"notes"});
    r.RejectUnknown();
    return library;
}

// The map's transparent comparison lets it search by string_view without building a string. The
// result shares ownership, so a clip that is still playing survives its library.
std::shared_ptr<const Clip> ClipLibrary::Find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// The names come out in the map's sorted order, not in the order of the file.
std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace kolibri::anim
