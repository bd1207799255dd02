// Procedural primitive meshes, centred on the origin, Y up, counter-clockwise outward faces.
// Sizes are full extents in world units; segment counts trade smoothness for vertices.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/MeshData.h"

namespace kolibri::render {

MeshData MakeBox(glm::vec3 size = glm::vec3(1.0f));
// The same box with each face a grid of `cells` by `cells`, for surfaces lit per vertex.
MeshData MakeGridBox(glm::vec3 size, int cells);

// Lies in the XZ plane facing +Y; `subdivisions` cells along each side.
MeshData MakePlane(glm::vec2 size = glm::vec2(1.0f), int subdivisions = 1);

MeshData MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);

// Along Y with flat caps.
MeshData MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);

// Along Y; `height` is tip to tip, so a height below 2 * radius yields a sphere.
MeshData MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);

// Elliptical tube ring in the XY plane (facing +Z): `radii` of the centre line, `tubeRadius` of the tube.
MeshData MakeRing(glm::vec2 radii, float tubeRadius, int segments = 32, int sides = 8);

// Elliptical flat disc in the XY plane, facing +Z.
MeshData MakeDisc(glm::vec2 radii, int segments = 32);

// Revolves a profile of (radius, y) points, listed from top to bottom, about the Y axis: an open surface
// facing outward (skirts, hat crowns).
MeshData MakeRevolved(const std::vector<glm::vec2>& profile, int segments = 24);

// Part of a sphere from its top pole down to `polarAngle` radians (pi gives the whole sphere).
MeshData MakeSphereCap(float radius, float polarAngle, int segments = 24, int rings = 10);

}  // namespace kolibri::render
