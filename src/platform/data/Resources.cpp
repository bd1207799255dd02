/*
 * Finds asset files by path and hands out their contents from caches keyed by that path.
 * LoadMaterial asks LoadJson for the parsed file, fills a Material through MaterialFields and
 * keeps it, so later callers share one instance. AddMaterial writes to the same map, and an entry
 * there is returned without looking at the disk.
 */
#include "platform/data/Resources.h"

#include <nlohmann/json.hpp>

#include "platform/data/FieldLoader.h"
#include "platform/data/JsonReader.h"

namespace kolibri {

namespace {
// Material files share the field loader so that a typo in one is as clear an error as in a scene.
struct MaterialFields {
    Material& m;
    template <class F>
    void Fields(F& f) {
        f("color", m.color);
        f("texture", m.texture);
        f("unlit", m.unlit);
    }
};
}  // namespace

Resources::Resources(std::filesystem::path assetRoot) : root(std::move(assetRoot)) {}

// Defined here because the header only forward-declares the JSON type, and destroying the cached
// documents needs the full one.
Resources::~Resources() = default;

std::filesystem::path Resources::ResourceFile(const std::string& path) const {
    return root / "resources" / (path + ".json");
}

std::filesystem::path Resources::SceneFile(const std::string& sceneName) const {
    return root / "scenes" / (sceneName + ".json");
}

bool Resources::Exists(const std::string& path) const {
    return std::filesystem::exists(ResourceFile(path));
}

// A missing file is cached as null too, so a file added later is not noticed. If parsing throws,
// nothing is cached and the next call tries again.
const nlohmann::json* Resources::LoadJson(const std::string& path) {
    auto it = json.find(path);
    if (it == json.end()) {
        const auto file = ResourceFile(path);
        std::unique_ptr<const nlohmann::json> parsed;
        if (std::filesystem::exists(file))
            parsed = std::make_unique<const nlohmann::json>(ParseJsonFile(file));
        it = json.emplace(path, std::move(parsed)).first;
    }
    return it->second.get();
}

std::shared_ptr<Material> Resources::LoadMaterial(const std::string& path) {
    if (auto it = materials.find(path); it != materials.end()) return it->second;
    const nlohmann::json* data = LoadJson(path);
    if (!data) return nullptr;
    auto material = std::make_shared<Material>();
    material->name = path;
    MaterialFields fields{*material};
    FieldLoader loader(JsonReader(*data, {ResourceFile(path).string(), "material '" + path + "'", ""}), this);
    fields.Fields(loader);
    loader.CheckUnknown();
    materials[path] = material;
    return material;
}

// Replaces the entry for later loads; whoever already holds the earlier material keeps it.
void Resources::AddMaterial(const std::string& path, std::shared_ptr<Material> material) {
    materials[path] = std::move(material);
}

}  // namespace kolibri
