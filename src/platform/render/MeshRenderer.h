// Draws a mesh with one material (or one per slot, for the humanoid figure).
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Material.h"
#include "platform/render/Handle.h"

namespace kolibri {

class MeshRenderer : public Component {
  public:
    // box, plane, sphere, cylinder, capsule (unit sized); humanoid, crowd humanoid, racket; the accessories
    // (hair short|long|bob|bun|ponytail, cap, sun hat, beanie, glasses, skirt, eyes; crowd cap and crowd
    // eyes, cut coarser for spectators) fitted to the humanoid
    std::string mesh = "box";
    glm::vec3 size{1.0f};  // scales the mesh only, not the object's children
    MaterialRef material;
    std::vector<MaterialRef> materials;  // material slots, when the mesh has several
    bool castShadow = false;
    float shadowRadius = 0.5f;

    template <class F>
    void Fields(F& f) {
        f("mesh", mesh);
        f("size", size);
        f("material", material);
        f("materials", materials);
        f("castShadow", castShadow);
        f("shadowRadius", shadowRadius);
    }

    void SetMaterial(const MaterialRef& m) { material = m; }

    // A scene renderer's note of what `mesh` named when it last looked: each frame then compares one name
    // instead of searching the mesh list. Another renderer's note is not trusted.
    struct Resolved {
        const void* by = nullptr;
        std::string name;
        int kind = -1;
        render::MeshHandle handle;
    };
    mutable Resolved resolved;
};

}  // namespace kolibri
