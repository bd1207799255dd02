// Appending and transforming CPU meshes; the humanoid and racket are assembled this way.
#include "platform/render/MeshData.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace kolibri::render {

// Meshes are merged by copying the other mesh's vertices through a matrix and renumbering its
// indices to follow those already present. The matrix must be invertible, since normals use its
// inverse. Transforming a copy is the same append into an empty mesh, and bounds are computed
// afresh from the positions on each call.
void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    positions.reserve(positions.size() + other.positions.size());
    normals.reserve(normals.size() + other.normals.size());
    for (const glm::vec3& p : other.positions) positions.push_back(glm::vec3(transform * glm::vec4(p, 1.0f)));
    for (const glm::vec3& n : other.normals) normals.push_back(glm::normalize(normalMatrix * n));
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    indices.reserve(indices.size() + other.indices.size());
    for (const std::uint32_t i : other.indices) indices.push_back(base + i);
    // A mirroring transform flips the winding; swap two corners so front faces stay counter-clockwise.
    if (glm::determinant(glm::mat3(transform)) < 0.0f) {
        // Starts at the first appended index, so earlier triangles keep their winding.
        for (std::size_t t = indices.size() - other.indices.size(); t + 2 < indices.size(); t += 3)
            std::swap(indices[t + 1], indices[t + 2]);
    }
}

MeshData Transformed(const MeshData& mesh, const glm::mat4& transform) {
    MeshData result;
    result.Append(mesh, transform);
    return result;
}

MeshBounds MeshData::Bounds() const {
    if (positions.empty()) return {};
    // Starting from a real vertex keeps the origin out: positions spanning 2 to 3 would otherwise
    // report a minimum of 0.
    MeshBounds bounds{positions.front(), positions.front()};
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

}  // namespace kolibri::render
