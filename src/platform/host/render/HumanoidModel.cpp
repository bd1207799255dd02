// A body part's item is its mesh at its joint's world matrix, in the material of its slot.
#include "platform/host/render/HumanoidModel.h"

namespace kolibri::render {
namespace {

// The enum value is the index, unchecked, and the result refers into the caller's array.
const glm::mat4& JointMatrix(const JointMatrices& joints, anim::Joint joint) {
    return joints[static_cast<std::size_t>(joint)];
}

}  // namespace

// Uploads each mesh once and keeps only handles. Parts remember a slot to be filled per figure,
// while details get a fixed material from their own colour.
HumanoidModel::HumanoidModel(Renderer& renderer, const HumanoidMesh& humanoid, const RacketMesh& racket)
    : restOffsets_(humanoid.restOffsets),
      racketFrame_(renderer.CreateMesh(racket.frame)),
      racketStrings_(renderer.CreateMesh(racket.strings)),
      racketGrip_(racket.grip) {
    for (const HumanoidPart& part : humanoid.parts)
        parts_.push_back({{part.joint, renderer.CreateMesh(part.mesh)}, part.slot});
    for (const HumanoidDetail& detail : humanoid.details)
        details_.push_back({{detail.joint, renderer.CreateMesh(detail.mesh)}, Material{detail.color}});
}

// Adds to `out` without clearing it, so several figures can share one list; each call adds
// BodyItemCount() items. The slot's enum value picks the material from `slots`, which details
// ignore.
void HumanoidModel::AppendBody(const JointMatrices& joints, SlotMaterials slots,
                               std::vector<DrawItem>& out) const {
    for (const SlotPiece& part : parts_)
        out.push_back(
            {part.mesh, JointMatrix(joints, part.joint), slots[static_cast<std::size_t>(part.slot)]});
    for (const DetailPiece& detail : details_)
        out.push_back({detail.mesh, JointMatrix(joints, detail.joint), detail.material});
}

glm::mat4 HumanoidModel::RacketMatrix(const JointMatrices& joints) const {
    // The right-hand matrix applies first: the grip places the racket relative to the right hand,
    // then the joint matrix carries it into the world.
    return JointMatrix(joints, anim::Joint::HandR) * racketGrip_;
}

void HumanoidModel::AppendRacket(const JointMatrices& joints, const Material& frame, const Material& strings,
                                 std::vector<DrawItem>& out) const {
    // Frame and strings share one matrix, so they cannot drift apart.
    const glm::mat4 model = RacketMatrix(joints);
    out.push_back({racketFrame_, model, frame});
    out.push_back({racketStrings_, model, strings});
}

}  // namespace kolibri::render
