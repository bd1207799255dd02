// Accessories are built from the same rounded primitives as the body. Head pieces sit just outside the
// head's sphere and clear the eyes and the face; a tilt about X pulls a piece back off the forehead.
#include "platform/render/AccessoryMeshes.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/MeshBuilders.h"

namespace kolibri::render {
namespace {

// How finely round pieces are cut: close-up figures, and spectators seen from across the court.
struct Detail {
    int segments;
    int rings;
};
constexpr Detail FINE{20, 10};
constexpr Detail COARSE{6, 3};
const glm::vec3 X_AXIS{1.0f, 0.0f, 0.0f};

glm::mat4 At(glm::vec3 position) {
    return glm::translate(glm::mat4(1.0f), position);
}

// Tilted about X: positive lifts the front and lowers the back.
glm::mat4 TiltedBack(float radians, glm::vec3 position = glm::vec3(0.0f)) {
    return glm::rotate(At(position), -radians, X_AXIS);
}

MeshData Ellipsoid(glm::vec3 radii, const glm::mat4& place, Detail d = FINE) {
    return Transformed(MakeSphere(1.0f, d.segments, d.rings), place * glm::scale(glm::mat4(1.0f), radii));
}

MeshData Cap(float radius, float polarAngle, const glm::mat4& place, Detail d = FINE) {
    return Transformed(MakeSphereCap(radius, polarAngle, d.segments + 4, d.rings), place);
}

// A cylinder from `from` to `to`.
MeshData Rod(glm::vec3 from, glm::vec3 to, float radius) {
    const glm::vec3 axis = to - from;
    const float length = glm::length(axis);
    const glm::quat turn(glm::vec3(0.0f, 1.0f, 0.0f), axis / length);
    return Transformed(MakeCylinder(radius, length, 6), At(0.5f * (from + to)) * glm::mat4_cast(turn));
}

// The crown of every hairstyle: a shell over the head, clear of the forehead, down to the nape.
MeshData HairCrown(const HumanoidShape& s, float thickness, float coverage, float tilt, Detail d = FINE) {
    return Cap(s.headRadius + thickness, coverage, TiltedBack(tilt), d);
}

MeshData ShortHair(const HumanoidShape& s, Detail d = FINE) {
    return HairCrown(s, 0.012f, 1.9f, 0.6f, d);
}

MeshData LongHair(const HumanoidShape& s) {
    MeshData hair = HairCrown(s, 0.014f, 1.95f, 0.55f);
    // Falls down the back to the shoulders.
    hair.Append(Ellipsoid({0.15f, 0.2f, 0.075f}, TiltedBack(-0.12f, {0.0f, -0.13f, -0.105f})));
    return hair;
}

MeshData BobHair(const HumanoidShape& s) {
    // Deep at the back and sides, down to the chin, with a fringe above the eyes.
    return HairCrown(s, 0.024f, 2.25f, 0.95f);
}

MeshData BunHair(const HumanoidShape& s) {
    MeshData hair = HairCrown(s, 0.012f, 1.9f, 0.6f);
    hair.Append(Ellipsoid(glm::vec3(0.072f), At({0.0f, 0.13f, -0.12f})));
    return hair;
}

MeshData PonytailHair(const HumanoidShape& s) {
    MeshData hair = HairCrown(s, 0.012f, 1.9f, 0.6f);
    hair.Append(Ellipsoid(glm::vec3(0.045f), At({0.0f, 0.06f, -0.185f})));
    // The tail hangs from the knot and leans away from the neck.
    hair.Append(Transformed(MakeCapsule(0.042f, 0.3f, 12, 3), TiltedBack(-0.35f, {0.0f, -0.06f, -0.225f})));
    return hair;
}

MeshData BaseballCap(const HumanoidShape& s, Detail d = FINE) {
    MeshData hat = Cap(s.headRadius + 0.016f, 1.45f, TiltedBack(0.22f), d);
    // The peak reaches forward over the eyes, dipping a little.
    hat.Append(Ellipsoid({0.115f, 0.012f, 0.105f}, TiltedBack(-0.12f, {0.0f, 0.055f, 0.17f}), d));
    if (d.segments >= FINE.segments)
        hat.Append(Ellipsoid(glm::vec3(0.018f), At({0.0f, s.headRadius + 0.025f, -0.02f}), d));
    return hat;
}

MeshData SunHat(const HumanoidShape& s) {
    const float r = s.headRadius;
    MeshData hat = MakeRevolved({{0.0f, r + 0.07f},
                                 {0.12f, r + 0.065f},
                                 {0.16f, r + 0.035f},
                                 {r + 0.02f, 0.08f},
                                 {r + 0.025f, 0.04f}},
                                FINE.segments);
    hat = Transformed(hat, TiltedBack(0.12f));
    // The wide brim, and a band where it meets the crown.
    hat.Append(Ellipsoid({0.3f, 0.011f, 0.3f}, TiltedBack(0.12f, {0.0f, 0.045f, 0.0f}), {28, FINE.rings}));
    hat.Append(
        Transformed(MakeRing(glm::vec2(r + 0.027f), 0.012f, FINE.segments, 6),
                    TiltedBack(0.12f) * glm::rotate(At({0.0f, 0.06f, 0.0f}), glm::half_pi<float>(), X_AXIS)));
    return hat;
}

MeshData Beanie(const HumanoidShape& s) {
    const float r = s.headRadius + 0.02f;
    MeshData hat = Cap(r, 1.6f, TiltedBack(0.3f));
    // A folded cuff round the rim and a bobble on top.
    const glm::mat4 rim =
        TiltedBack(0.3f) * glm::rotate(At({0.0f, -0.005f, 0.0f}), glm::half_pi<float>(), X_AXIS);
    hat.Append(Transformed(MakeRing(glm::vec2(r + 0.002f), 0.022f, FINE.segments, 6), rim));
    hat.Append(Ellipsoid(glm::vec3(0.05f), TiltedBack(0.3f) * At({0.0f, r + 0.035f, 0.0f})));
    return hat;
}

MeshData Glasses(const HumanoidShape& s) {
    const float r = s.headRadius;
    const float frontZ = r + 0.012f;
    const float lensX = 0.064f;
    const glm::vec2 lens(0.042f, 0.033f);
    MeshData glasses;
    for (const float side : {1.0f, -1.0f}) {
        glasses.Append(MakeRing(lens, 0.007f, 18, 5), At({side * lensX, 0.0f, frontZ}));
        const glm::vec3 hinge(side * (lensX + lens.x), 0.006f, frontZ - 0.008f);
        glasses.Append(Rod(hinge, {side * (r - 0.01f), 0.01f, -0.02f}, 0.006f));
    }
    glasses.Append(Rod({-lensX + lens.x, 0.006f, frontZ}, {lensX - lens.x, 0.006f, frontZ}, 0.006f));
    return glasses;
}

MeshData Skirt(const HumanoidShape& s) {
    // From the waist, over the pelvis, flaring out below the shorts; a little flatter front to back.
    const float waist = s.pelvisRadii.x - 0.005f;
    MeshData skirt = MakeRevolved({{waist - 0.02f, 0.05f},
                                   {waist, 0.02f},
                                   {waist + 0.035f, -0.1f},
                                   {waist + 0.09f, -0.27f},
                                   {waist + 0.1f, -0.29f}},
                                  FINE.segments + 4);
    return Transformed(skirt, glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, 0.82f}));
}

}  // namespace

HumanoidMesh MakeCrowdHumanoid(glm::vec4 hairColor) {
    HumanoidShape shape;
    shape.segments = CROWD_SEGMENTS;
    shape.limbCapRings = 1;
    HumanoidMesh mesh = MakePlainHumanoid(shape);
    mesh.details.push_back({anim::Joint::Head, hairColor,
                            Transformed(ShortHair(shape, COARSE), At({0.0f, shape.headCentre, 0.0f}))});
    return mesh;
}

std::vector<std::pair<std::string, MeshData>> MakeAccessoryMeshes(const HumanoidShape& s) {
    std::vector<std::pair<std::string, MeshData>> meshes;
    meshes.emplace_back("hair short", ShortHair(s));
    meshes.emplace_back("hair long", LongHair(s));
    meshes.emplace_back("hair bob", BobHair(s));
    meshes.emplace_back("hair bun", BunHair(s));
    meshes.emplace_back("hair ponytail", PonytailHair(s));
    meshes.emplace_back("cap", BaseballCap(s));
    meshes.emplace_back("sun hat", SunHat(s));
    meshes.emplace_back("beanie", Beanie(s));
    meshes.emplace_back("glasses", Glasses(s));
    meshes.emplace_back("skirt", Skirt(s));
    meshes.emplace_back("eyes", Transformed(MakeEyes(s), At({0.0f, -s.headCentre, 0.0f})));
    // The spectators' own, cut coarser: they are a few pixels tall from the court.
    HumanoidShape crowd = s;
    crowd.segments = CROWD_EYE_SEGMENTS;
    meshes.emplace_back("crowd eyes", Transformed(MakeEyes(crowd), At({0.0f, -s.headCentre, 0.0f})));
    meshes.emplace_back("crowd cap", BaseballCap(s, COARSE));
    return meshes;
}

}  // namespace kolibri::render
