// CPU-side triangle mesh: what the procedural builders produce and the renderer uploads.
// Counter-clockwise front faces, right-handed, Y up.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace kolibri::render {

// A box in a mesh's own space.
struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    // The box around the positions; both corners 0 for a mesh without any.
    MeshBounds Bounds() const;

    // Appends another mesh, moved by `transform` (normals follow its inverse transpose).
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
};

// Copy of `mesh` moved by `transform`.
MeshData Transformed(const MeshData& mesh, const glm::mat4& transform);

}  // namespace kolibri::render
