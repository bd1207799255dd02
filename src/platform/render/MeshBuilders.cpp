// Primitive builders. Round shapes are revolved profiles; every triangle is wound so that its face
// agrees with its vertex normals, and triangles collapsed at a pole are left out.
#include "platform/render/MeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>
#include <utility>

namespace kolibri::render {
namespace {

// Builders add vertices first and index them afterwards, because the triangle helpers read
// positions and normals back from the mesh to drop empty triangles and choose the winding.
// Spheres, caps, capsules, cylinder sides and revolved surfaces become a list of profile points,
// which one lathe sweeps round the Y axis into rows of vertices for a shared grid routine to join.
// Planes and tube rings lay out their own rows for that routine, discs are fans round a centre
// vertex, and boxes either write their indices directly or reuse a plane. Segment counts are
// checked in the public builders; the helpers rely on that.
constexpr float DEGENERATE_AREA = 1e-12f;

void RequireSegments(int value, int minimum, const char* what) {
    if (value < minimum)
        throw std::invalid_argument(std::string(what) + " must be at least " + std::to_string(minimum));
}

// The three arrays grow together, so the returned index addresses position, normal and uv alike.
// The normal may have any length except zero.
std::uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(glm::normalize(normal));
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Adds a triangle facing the way its vertex normals point; skips it if it has no area.
void AddOrientedTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 face =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // The cross product is twice the triangle's area and is compared squared: legs of 0.01 give
    // 1e-4, squared 1e-8, which is kept. A threshold is needed rather than a test for zero, since
    // the sine of a float pi is not exactly 0 and a bottom pole's vertices do not quite coincide.
    if (glm::dot(face, face) < DEGENERATE_AREA) return;
    const glm::vec3 normals = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(face, normals) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Grid of (rows + 1) x (columns + 1) vertices already in the mesh from `first`, row by row.
void AddGridTriangles(MeshData& mesh, std::uint32_t first, int rows, int columns) {
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::uint32_t a =
                first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            const std::uint32_t b = a + stride;
            AddOrientedTriangle(mesh, a, b, b + 1);
            AddOrientedTriangle(mesh, a, b + 1, a + 1);
        }
    }
}

struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // radial and vertical parts
};

// Revolves a top-to-bottom profile about the Y axis.
void AddLathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    const float last = static_cast<float>(profile.size() - 1);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        // The closing column is a second copy of the first, at the same place but with u = 1
        // instead of 0. Sharing one vertex would squeeze the whole texture backwards into the last
        // segment.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * glm::two_pi<float>();
            const glm::vec3 radial(std::sin(angle), 0.0f, std::cos(angle));
            AddVertex(mesh, radial * p.radius + glm::vec3(0.0f, p.y, 0.0f),
                      radial * p.normal.x + glm::vec3(0.0f, p.normal.y, 0.0f),
                      glm::vec2(u, static_cast<float>(i) / last));
        }
    }
    AddGridTriangles(mesh, first, static_cast<int>(profile.size()) - 1, segments);
}

// Quarter or half circles of a sphere: polar angles from `from` to `to` in `rings` steps, centred at `y`.
void AppendArc(std::vector<ProfilePoint>& profile, float radius, float y, float from, float to, int rings) {
    for (int i = 0; i <= rings; ++i) {
        const float polar = from + (to - from) * static_cast<float>(i) / static_cast<float>(rings);
        const float s = std::sin(polar);
        const float c = std::cos(polar);
        profile.push_back({radius * s, y + radius * c, glm::vec2(s, c)});
    }
}

// Flat disc at height `y`, facing up or down.
void AddHorizontalDisc(MeshData& mesh, float radius, float y, bool facingUp, int segments) {
    const glm::vec3 normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t centre = AddVertex(mesh, glm::vec3(0.0f, y, 0.0f), normal, glm::vec2(0.5f));
    for (int s = 0; s <= segments; ++s) {
        const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec2 dir(std::sin(angle), std::cos(angle));
        AddVertex(mesh, glm::vec3(dir.x * radius, y, dir.y * radius), normal, 0.5f + 0.5f * dir);
    }
    for (int s = 0; s < segments; ++s)
        AddOrientedTriangle(mesh, centre, centre + 1 + static_cast<std::uint32_t>(s),
                            centre + 2 + static_cast<std::uint32_t>(s));
}

// The indices go in without an orientation check, so `u` cross `v` must equal `normal` or the face
// turns inside out. Multiplying by `half` works because each vector lies along one axis and so
// picks out that axis's extent with its sign.
void AddBoxFace(MeshData& mesh, glm::vec3 normal, glm::vec3 u, glm::vec3 v, glm::vec3 half) {
    const glm::vec3 centre = normal * half;
    const glm::vec3 du = u * half;
    const glm::vec3 dv = v * half;
    const std::uint32_t a = AddVertex(mesh, centre - du - dv, normal, {0.0f, 1.0f});
    const std::uint32_t b = AddVertex(mesh, centre + du - dv, normal, {1.0f, 1.0f});
    const std::uint32_t c = AddVertex(mesh, centre + du + dv, normal, {1.0f, 0.0f});
    const std::uint32_t d = AddVertex(mesh, centre - du + dv, normal, {0.0f, 0.0f});
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

}  // namespace

// Faces share no vertices, 24 in all, so each corner keeps a flat normal per face. The side faces
// pass +Y as `v`, which puts the top of the texture at the top of the box.
MeshData MakeBox(glm::vec3 size) {
    MeshData mesh;
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    AddBoxFace(mesh, x, -z, y, half);
    AddBoxFace(mesh, -x, z, y, half);
    AddBoxFace(mesh, y, x, -z, half);
    AddBoxFace(mesh, -y, x, z, half);
    AddBoxFace(mesh, z, x, y, half);
    AddBoxFace(mesh, -z, -x, y, half);
    return mesh;
}

MeshData MakeGridBox(glm::vec3 size, int cells) {
    RequireSegments(cells, 1, "box cells");
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const float quarter = glm::half_pi<float>();
    const glm::mat4 unit(1.0f);
    // A plane faces +Y; each face turns one outward and moves it out to the side, in a unit box scaled after.
    const std::pair<glm::vec3, glm::mat4> faces[] = {{y, unit},
                                                     {-y, glm::rotate(unit, 2.0f * quarter, x)},
                                                     {x, glm::rotate(unit, -quarter, z)},
                                                     {-x, glm::rotate(unit, quarter, z)},
                                                     {z, glm::rotate(unit, quarter, x)},
                                                     {-z, glm::rotate(unit, -quarter, x)}};
    const MeshData face = MakePlane(glm::vec2(1.0f), cells);
    MeshData box;
    // The matrices apply from right to left: turn, move, scale. For size (2, 4, 6) the +X face is
    // centred at (0.5, 0, 0) after the move and at (1, 0, 0) after the scale.
    for (const auto& [normal, turn] : faces)
        box.Append(face, glm::scale(unit, size) * glm::translate(unit, 0.5f * normal) * turn);
    return box;
}

MeshData MakePlane(glm::vec2 size, int subdivisions) {
    RequireSegments(subdivisions, 1, "plane subdivisions");
    MeshData mesh;
    const float cells = static_cast<float>(subdivisions);
    for (int row = 0; row <= subdivisions; ++row) {
        for (int column = 0; column <= subdivisions; ++column) {
            const glm::vec2 uv(static_cast<float>(column) / cells, static_cast<float>(row) / cells);
            // Rows run from far (-Z) to near (+Z) so that v grows towards the viewer.
            AddVertex(mesh, glm::vec3((uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y), {0, 1, 0}, uv);
        }
    }
    AddGridTriangles(mesh, 0, subdivisions, subdivisions);
    return mesh;
}

MeshData MakeSphere(float radius, int segments, int rings) {
    RequireSegments(segments, 3, "sphere segments");
    // Two rings are the least that enclose anything: a single one would run from pole to pole and
    // all its triangles would collapse.
    RequireSegments(rings, 2, "sphere rings");
    return MakeSphereCap(radius, glm::pi<float>(), segments, rings);
}

MeshData MakeRevolved(const std::vector<glm::vec2>& profile, int segments) {
    RequireSegments(segments, 3, "revolved segments");
    if (profile.size() < 2) throw std::invalid_argument("a revolved profile needs two points");
    // Each point's normal is the mean of its neighbouring edges' outward normals.
    auto edgeNormal = [&](std::size_t i) {
        const glm::vec2 along = profile[i + 1] - profile[i];
        return glm::normalize(glm::vec2(-along.y, along.x));
    };
    std::vector<ProfilePoint> points;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        glm::vec2 n(0.0f);
        // The first and last points have only one edge and take its normal as it is. The sum needs
        // no halving because it is normalised below.
        if (i > 0) n += edgeNormal(i - 1);
        if (i + 1 < profile.size()) n += edgeNormal(i);
        points.push_back({profile[i].x, profile[i].y, glm::normalize(n)});
    }
    MeshData mesh;
    AddLathe(mesh, points, segments);
    return mesh;
}

MeshData MakeSphereCap(float radius, float polarAngle, int segments, int rings) {
    RequireSegments(segments, 3, "sphere segments");
    RequireSegments(rings, 1, "sphere rings");
    std::vector<ProfilePoint> profile;
    // With a polar angle of half pi and 2 rings, the points lie at 0, 45 and 90 degrees, so y
    // falls from the radius through 0.707 of it to 0. Below pi the bottom stays open.
    AppendArc(profile, radius, 0.0f, 0.0f, polarAngle, rings);
    MeshData mesh;
    AddLathe(mesh, profile, segments);
    return mesh;
}

MeshData MakeCylinder(float radius, float height, int segments) {
    RequireSegments(segments, 3, "cylinder segments");
    const float half = height * 0.5f;
    MeshData mesh;
    AddLathe(mesh, {{radius, half, {1.0f, 0.0f}}, {radius, -half, {1.0f, 0.0f}}}, segments);
    // The caps bring their own rim vertices instead of sharing the side's, whose normals are
    // radial; this keeps the edge sharp.
    AddHorizontalDisc(mesh, radius, half, true, segments);
    AddHorizontalDisc(mesh, radius, -half, false, segments);
    return mesh;
}

MeshData MakeCapsule(float radius, float height, int segments, int capRings) {
    RequireSegments(segments, 3, "capsule segments");
    RequireSegments(capRings, 1, "capsule cap rings");
    // Radius 0.5 and height 2 leave 0.5, so the arcs are centred at y = 0.5 and -0.5 and the tips
    // reach 1 and -1. Height 0.8 would give -0.1 and is clamped to 0, making a sphere 1 tall.
    const float halfStraight = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    AppendArc(profile, radius, halfStraight, 0.0f, glm::half_pi<float>(), capRings);
    // Both arcs include the equator, and the lathe spans the gap between those two rows to form
    // the straight side. With no straight part the rows coincide and their triangles are skipped.
    AppendArc(profile, radius, -halfStraight, glm::half_pi<float>(), glm::pi<float>(), capRings);
    MeshData mesh;
    AddLathe(mesh, profile, segments);
    return mesh;
}

MeshData MakeRing(glm::vec2 radii, float tubeRadius, int segments, int sides) {
    RequireSegments(segments, 3, "ring segments");
    RequireSegments(sides, 3, "ring sides");
    MeshData mesh;
    const glm::vec3 axis(0.0f, 0.0f, 1.0f);
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float t = u * glm::two_pi<float>();
        const glm::vec3 centre(radii.x * std::cos(t), radii.y * std::sin(t), 0.0f);
        // An ellipse's normal is not the direction from its centre, hence the swapped radii. For
        // radii (0.13, 0.17) at 45 degrees, the centre line lies towards (0.61, 0.79) but the
        // normal is (0.79, 0.61).
        const glm::vec3 outward =
            glm::normalize(glm::vec3(radii.y * std::cos(t), radii.x * std::sin(t), 0.0f));
        for (int j = 0; j <= sides; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(sides);
            const float s = v * glm::two_pi<float>();
            const glm::vec3 normal = outward * std::cos(s) + axis * std::sin(s);
            AddVertex(mesh, centre + normal * tubeRadius, normal, {u, v});
        }
    }
    AddGridTriangles(mesh, 0, segments, sides);
    return mesh;
}

MeshData MakeDisc(glm::vec2 radii, int segments) {
    RequireSegments(segments, 3, "disc segments");
    MeshData mesh;
    const glm::vec3 normal(0.0f, 0.0f, 1.0f);
    const std::uint32_t centre = AddVertex(mesh, glm::vec3(0.0f), normal, glm::vec2(0.5f));
    for (int i = 0; i <= segments; ++i) {
        const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 dir(std::cos(t), std::sin(t));
        // The uv uses the unit direction, not the radii, so an ellipse still shows the texture's
        // full inscribed circle, stretched to fit.
        AddVertex(mesh, glm::vec3(dir * radii, 0.0f), normal, 0.5f + 0.5f * dir);
    }
    for (int i = 0; i < segments; ++i)
        AddOrientedTriangle(mesh, centre, centre + 1 + static_cast<std::uint32_t>(i),
                            centre + 2 + static_cast<std::uint32_t>(i));
    return mesh;
}

}  // namespace kolibri::render
