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

// Spectators are cut coarser: they stand a few pixels tall across the court, and there are hundreds.
inline constexpr int CROWD_SEGMENTS = 4;
inline constexpr int CROWD_EYE_SEGMENTS = 6;

// A spectator: the coarse body, short hair of one colour, and no eyes (theirs are an object that blinks).
HumanoidMesh MakeCrowdHumanoid(glm::vec4 hairColor);

// Every accessory mesh under the name a MeshRenderer's `mesh` gives it.
std::vector<std::pair<std::string, MeshData>> MakeAccessoryMeshes(const HumanoidShape& shape = {});

}  // namespace kolibri::render
