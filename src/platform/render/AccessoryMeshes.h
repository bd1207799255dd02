// What a figure wears besides its body: hats, hairstyles, glasses and a skirt, shaped to the humanoid.
// Head pieces are built around the centre of the head, skirts around the hips joint, +Z forward, so an
// object that follows the joint and sits at the matching place puts them on.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render/HumanoidMesh.h"
#include "platform/render/MeshData.h"

namespace kolibri::render {

// Every accessory mesh under the name a MeshRenderer's `mesh` gives it.
std::vector<std::pair<std::string, MeshData>> MakeAccessoryMeshes(const HumanoidShape& shape = {});

}  // namespace kolibri::render
