// Checks every mesh must pass, shared by the builder and humanoid tests: well-formed triangles, closed
// surfaces, and the bounds, volume and area a mesh spans.
#pragma once

#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/MeshData.h"

namespace kolibri::render::testing {

// Attribute arrays line up, indices are in range and form triangles with area, normals are unit length,
// and every vertex normal of a triangle points to the side the triangle faces.
::testing::AssertionResult IsWellFormed(const MeshData& mesh);

// A solid's surface: every edge is shared by exactly two triangles running opposite ways. Seams duplicate
// vertices, so edges are matched by position.
::testing::AssertionResult IsClosed(const MeshData& mesh);

// The volume a closed mesh encloses (positive when its faces look outward).
double EnclosedVolume(const MeshData& mesh);
double SurfaceArea(const MeshData& mesh);

struct Bounds {
    glm::vec3 min{1e9f};
    glm::vec3 max{-1e9f};
    void Add(glm::vec3 p);
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Centre() const { return 0.5f * (min + max); }
};

Bounds BoundsOf(const MeshData& mesh, const glm::mat4& transform = glm::mat4(1.0f));

}  // namespace kolibri::render::testing
