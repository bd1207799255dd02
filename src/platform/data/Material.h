// Colour and optional texture of a surface, shared by every renderer that names it by resource path.
#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace kolibri {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::string texture;
    bool unlit = false;
};

// A shared material by resource path; the scene's renderers and recolouring code see the same instance.
struct MaterialRef {
    std::string path;
    std::shared_ptr<Material> material;
    Material* operator->() const { return material.get(); }
    explicit operator bool() const { return static_cast<bool>(material); }
};

}  // namespace kolibri
