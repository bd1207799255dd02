// The humanoid's clips by name, read from a JSON file (assets/animations/humanoid.json).
// Bad data is refused with an error naming the file, clip, joint and key, so a typo never plays as a glitch.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Clip.h"

namespace kolibri::anim {

class ClipLibrary {
  public:
    // Both throw DataError for unreadable or invalid data.
    static ClipLibrary FromFile(const std::filesystem::path& file);
    static ClipLibrary FromJson(const nlohmann::json& root, std::string_view source);

    // nullptr when there is no clip of that name.
    std::shared_ptr<const Clip> Find(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
};

}  // namespace kolibri::anim
