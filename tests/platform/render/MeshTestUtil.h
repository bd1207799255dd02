// Checks every mesh must pass, shared by the builder and humanoid tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/render/MeshData.h"

namespace kolibri::render::testing {

// Attribute arrays line up, indices are in range and form triangles with area, normals are unit
// length, and each triangle faces the way its vertex normals point.
inline ::testing::AssertionResult IsWellFormed(const MeshData& mesh) {
    const std::size_t n = mesh.positions.size();
    if (mesh.normals.size() != n || mesh.uvs.size() != n)
        return ::testing::AssertionFailure() << "attribute counts differ";
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return ::testing::AssertionFailure() << "indices do not form triangles: " << mesh.indices.size();
    for (const std::uint32_t i : mesh.indices)
        if (i >= n) return ::testing::AssertionFailure() << "index " << i << " out of " << n;
    for (std::size_t v = 0; v < n; ++v)
        if (std::abs(glm::length(mesh.normals[v]) - 1.0f) > 1e-4f)
            return ::testing::AssertionFailure()
                   << "normal " << v << " has length " << glm::length(mesh.normals[v]);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        if (glm::length(face) <= 0.0f)
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " has no area";
        if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0.0f)
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " faces against its normals";
    }
    return ::testing::AssertionSuccess();
}

struct Bounds {
    glm::vec3 min{1e9f};
    glm::vec3 max{-1e9f};
    void Add(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Centre() const { return 0.5f * (min + max); }
};

inline Bounds BoundsOf(const MeshData& mesh, const glm::mat4& transform = glm::mat4(1.0f)) {
    Bounds bounds;
    for (const glm::vec3& p : mesh.positions) bounds.Add(glm::vec3(transform * glm::vec4(p, 1.0f)));
    return bounds;
}

}  // namespace kolibri::render::testing
