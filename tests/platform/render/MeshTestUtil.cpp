// Mesh property checks; failures name the first triangle, vertex or edge at fault.
#include "platform/render/MeshTestUtil.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>
#include <utility>

namespace kolibri::render::testing {

namespace {
// Walks the index array three entries at a time and tests or sums what each triangle contributes.
// IsWellFormed is the check to run first: the others read positions through the indices without
// testing their range. IsClosed works on edges alone, while the volume and area sums switch to
// double so that many small float terms do not pile up rounding error.
constexpr float UNIT_TOLERANCE = 1e-4f;
// Positions closer than this count as one vertex when edges are matched.
constexpr float WELD_SCALE = 1e4f;

// `t` is the offset of the triangle's first index, a multiple of three, not the triangle's number.
glm::vec3 Corner(const MeshData& mesh, std::size_t t, int corner) {
    return mesh.positions[mesh.indices[t + static_cast<std::size_t>(corner)]];
}
}  // namespace

::testing::AssertionResult IsWellFormed(const MeshData& mesh) {
    const std::size_t n = mesh.positions.size();
    if (mesh.normals.size() != n || mesh.uvs.size() != n)
        return ::testing::AssertionFailure() << "attribute counts differ";
    // An empty mesh fails here, so a builder that produces nothing cannot pass.
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return ::testing::AssertionFailure() << "indices do not form triangles: " << mesh.indices.size();
    // This has to precede the triangle loop, where Corner uses the indices unchecked.
    for (const std::uint32_t i : mesh.indices)
        if (i >= n) return ::testing::AssertionFailure() << "index " << i << " out of " << n;
    for (std::size_t v = 0; v < n; ++v)
        if (std::abs(glm::length(mesh.normals[v]) - 1.0f) > UNIT_TOLERANCE)
            return ::testing::AssertionFailure()
                   << "normal " << v << " has length " << glm::length(mesh.normals[v]);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = Corner(mesh, t, 0);
        // The cross product points to the side from which the corners run counter-clockwise; its
        // length is twice the area.
        const glm::vec3 face = glm::cross(Corner(mesh, t, 1) - a, Corner(mesh, t, 2) - a);
        if (glm::length(face) <= 0.0f)
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " has no area";
        for (int corner = 0; corner < 3; ++corner)
            if (glm::dot(face, mesh.normals[mesh.indices[t + static_cast<std::size_t>(corner)]]) <= 0.0f)
                return ::testing::AssertionFailure()
                       << "triangle " << t / 3 << " faces against the normal of its corner " << corner;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsClosed(const MeshData& mesh) {
    using Key = std::tuple<long, long, long>;
    const auto key = [](glm::vec3 p) {
        // Rounding to a grid lets seam copies match: 0.50001 and 0.5 both become 5000.
        const glm::vec3 q = glm::round(p * WELD_SCALE);
        return Key{static_cast<long>(q.x), static_cast<long>(q.y), static_cast<long>(q.z)};
    };
    std::map<std::pair<Key, Key>, int> directedEdges;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e)
            ++directedEdges[{key(Corner(mesh, t, e)), key(Corner(mesh, t, (e + 1) % 3))}];
    for (const auto& [edge, count] : directedEdges) {
        if (count != 1)
            return ::testing::AssertionFailure() << "an edge is used " << count << " times the same way";
        // With every count at one, finding the reverse edge proves that exactly two triangles meet
        // there.
        if (!directedEdges.contains({edge.second, edge.first}))
            return ::testing::AssertionFailure() << "an edge has no opposite: the surface has a hole";
    }
    return ::testing::AssertionSuccess();
}

double EnclosedVolume(const MeshData& mesh) {
    // Divergence theorem: the signed volumes of the tetrahedra from the origin to each face add up.
    double volume = 0.0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
        volume += glm::dot(glm::dvec3(Corner(mesh, t, 0)),
                           glm::cross(glm::dvec3(Corner(mesh, t, 1)), glm::dvec3(Corner(mesh, t, 2))));
    // Each triple product is six times a tetrahedron's signed volume. The origin may lie outside
    // the solid: faces turned towards it then subtract what the far ones add too much.
    return volume / 6.0;
}

double SurfaceArea(const MeshData& mesh) {
    double area = 0.0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::dvec3 a(Corner(mesh, t, 0));
        area += 0.5 * glm::length(
                          glm::cross(glm::dvec3(Corner(mesh, t, 1)) - a, glm::dvec3(Corner(mesh, t, 2)) - a));
    }
    return area;
}

void Bounds::Add(glm::vec3 p) {
    // The bounds start inverted, so the first point sets both ends; a mesh without vertices leaves
    // them inverted.
    min = glm::min(min, p);
    max = glm::max(max, p);
}

Bounds BoundsOf(const MeshData& mesh, const glm::mat4& transform) {
    Bounds bounds;
    for (const glm::vec3& p : mesh.positions) bounds.Add(glm::vec3(transform * glm::vec4(p, 1.0f)));
    return bounds;
}

}  // namespace kolibri::render::testing
