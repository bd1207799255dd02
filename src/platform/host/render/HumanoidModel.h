// The humanoid and its racket uploaded once and shared by every figure: each figure only brings
// its pose and its four slot materials, so figures that share meshes batch into the same draws.
// The meshes belong to the Renderer and live as long as it does.
#pragma once

#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "platform/anim/HumanoidRig.h"
#include "platform/host/render/Renderer.h"
#include "platform/render/DrawItem.h"
#include "platform/render/HumanoidMesh.h"
#include "platform/render/Material.h"

namespace kolibri::render {

using SlotMaterials = std::span<const Material, anim::HUMANOID_SLOT_COUNT>;

class HumanoidModel {
  public:
    HumanoidModel(Renderer& renderer, const HumanoidMesh& humanoid, const RacketMesh& racket);

    JointMatrices Pose(const anim::Pose& pose, const glm::mat4& root) const {
        return ComputeJointMatrices(restOffsets_, pose, root);
    }

    // Appends the body's items; `out` keeps its capacity between frames, so this does not allocate
    // once it has grown.
    void AppendBody(const JointMatrices& joints, SlotMaterials slots, std::vector<DrawItem>& out) const;
    void AppendRacket(const JointMatrices& joints, const Material& frame, const Material& strings,
                      std::vector<DrawItem>& out) const;

    std::size_t BodyItemCount() const { return parts_.size() + details_.size(); }
    // Where the racket sits in the world for these joints (for hit effects and trails).
    glm::mat4 RacketMatrix(const JointMatrices& joints) const;

  private:
    struct Piece {
        anim::Joint joint;
        MeshHandle mesh;
    };
    struct SlotPiece : Piece {
        anim::HumanoidSlot slot;
    };
    struct DetailPiece : Piece {
        Material material;
    };

    JointOffsets restOffsets_;
    std::vector<SlotPiece> parts_;
    std::vector<DetailPiece> details_;
    MeshHandle racketFrame_;
    MeshHandle racketStrings_;
    glm::mat4 racketGrip_;
};

}  // namespace kolibri::render
