// The spectator as seen from across the court: the same rig and slots as the full crowd figure in fewer,
// coarser pieces, so far rows keep their colours and their animation's motion at a third of the triangles.
#pragma once

#include <glm/vec4.hpp>

#include "platform/render/HumanoidMesh.h"
#include "platform/render/MeshData.h"

namespace kolibri::render {

// The body and its short hair; the eyes stay the spectator's own object, as on the full figure.
HumanoidMesh MakeCrowdStandIn(glm::vec4 hairColor, const HumanoidShape& shape = {});
// The spectators' cap to go with it, in the head's frame around the centre of the head as the cap is.
MeshData MakeCrowdCapStandIn(const HumanoidShape& shape = {});

}  // namespace kolibri::render
