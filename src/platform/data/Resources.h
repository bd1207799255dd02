// Resources by path under the asset folder: object templates, materials, JSON data. Loaded once, shared.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/data/Material.h"

namespace kolibri {

class Resources {
  public:
    explicit Resources(std::filesystem::path assetRoot);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::filesystem::path& Root() const { return root; }
    // "Character prefabs/Player base prefab" -> <root>/resources/Character prefabs/Player base prefab.json
    std::filesystem::path ResourceFile(const std::string& path) const;
    std::filesystem::path SceneFile(const std::string& sceneName) const;

    bool Exists(const std::string& path) const;
    // Parsed JSON of a resource; nullptr when absent. Invalid JSON throws DataError naming the file.
    const nlohmann::json* LoadJson(const std::string& path);
    std::shared_ptr<Material> LoadMaterial(const std::string& path);
    // Materials made by code (generated outfits) become resources like the files.
    void AddMaterial(const std::string& path, std::shared_ptr<Material> material);

    // Any other loaded asset (clip libraries, particle presets), built once per key by `load`.
    template <class T, class Load>
    std::shared_ptr<const T> Cached(const std::string& key, Load&& load) {
        auto it = assets.find(key);
        if (it == assets.end()) it = assets.emplace(key, std::shared_ptr<const void>(load())).first;
        return std::static_pointer_cast<const T>(it->second);
    }

  private:
    std::filesystem::path root;
    std::map<std::string, std::unique_ptr<const nlohmann::json>> json;  // null: no such file
    std::map<std::string, std::shared_ptr<Material>> materials;
    std::map<std::string, std::shared_ptr<const void>> assets;
};

}  // namespace kolibri
