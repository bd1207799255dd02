// The primitive builders: well-formed triangles, outward faces, closed surfaces, right sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <map>
#include <stdexcept>
#include <tuple>

#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshTestUtil.h"

namespace kolibri::render {
namespace {

using testing::BoundsOf;
using testing::IsWellFormed;

struct BuilderCase {
    const char* name;
    std::function<MeshData()> build;
    glm::vec3 extent;
    glm::vec3 centre;
    bool closed;             // a solid: every edge is shared by two triangles running opposite ways
    bool convexAboutOrigin;  // every face looks away from the origin
    std::size_t vertices;
    std::size_t triangles;
};

std::ostream& operator<<(std::ostream& out, const BuilderCase& c) {
    return out << c.name;
}

const BuilderCase BUILDER_CASES[] = {
    {"Box",
     [] {
         return MakeBox({2.0f, 1.0f, 0.5f});
     },
     {2.0f, 1.0f, 0.5f},
     {},
     true,
     true,
     24,
     12},
    {"Plane",
     [] {
         return MakePlane({4.0f, 2.0f}, 4);
     },
     {4.0f, 0.0f, 2.0f},
     {},
     false,
     false,
     25,
     32},
    {"Sphere", [] { return MakeSphere(1.5f, 8, 4); }, {3.0f, 3.0f, 3.0f}, {}, true, true, 45, 48},
    {"Cylinder", [] { return MakeCylinder(0.5f, 3.0f, 8); }, {1.0f, 3.0f, 1.0f}, {}, true, true, 38, 32},
    {"Capsule", [] { return MakeCapsule(0.5f, 3.0f, 8, 2); }, {1.0f, 3.0f, 1.0f}, {}, true, true, 54, 64},
    {"CapsuleShorterThanItsWidthIsASphere",
     [] { return MakeCapsule(0.5f, 0.4f, 8, 2); },
     {1.0f, 1.0f, 1.0f},
     {},
     true,
     true,
     54,
     48},
    {"Ring",
     [] {
         return MakeRing({1.0f, 2.0f}, 0.1f, 12, 8);
     },
     {2.2f, 4.2f, 0.2f},
     {},
     true,
     false,
     117,
     192},
    {"Disc",
     [] {
         return MakeDisc({1.0f, 0.5f}, 12);
     },
     {2.0f, 1.0f, 0.0f},
     {},
     false,
     false,
     14,
     12},
    {"SphereCap",
     [] { return MakeSphereCap(1.0f, glm::half_pi<float>(), 8, 4); },
     {2.0f, 1.0f, 2.0f},
     {0.0f, 0.5f, 0.0f},
     false,
     false,
     45,
     56},
};

class MeshBuilderTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilderTest, ProducesWellFormedOutwardTriangles) {
    EXPECT_TRUE(IsWellFormed(GetParam().build()));
}

TEST_P(MeshBuilderTest, HasTheExpectedVertexAndTriangleCounts) {
    const MeshData mesh = GetParam().build();
    EXPECT_EQ(mesh.VertexCount(), GetParam().vertices);
    EXPECT_EQ(mesh.TriangleCount(), GetParam().triangles);
}

TEST_P(MeshBuilderTest, SpansTheRequestedSizeAroundItsCentre) {
    const testing::Bounds bounds = BoundsOf(GetParam().build());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.Size()[axis], GetParam().extent[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(bounds.Centre()[axis], GetParam().centre[axis], 1e-4f) << "axis " << axis;
    }
}

TEST_P(MeshBuilderTest, SolidsAreClosedAndFaceOutwards) {
    const MeshData mesh = GetParam().build();
    if (GetParam().convexAboutOrigin) {
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[t]];
            const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
            const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
            ASSERT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f) << "triangle " << t / 3;
        }
    }
    if (!GetParam().closed) return;
    // Seams duplicate vertices, so edges are matched by rounded position.
    using Key = std::tuple<long, long, long>;
    const auto key = [](glm::vec3 p) {
        const glm::vec3 q = glm::round(p * 1e4f);
        return Key{static_cast<long>(q.x), static_cast<long>(q.y), static_cast<long>(q.z)};
    };
    std::map<std::pair<Key, Key>, int> directedEdges;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e)
            ++directedEdges[{key(mesh.positions[mesh.indices[t + e]]),
                             key(mesh.positions[mesh.indices[t + (e + 1) % 3]])}];
    for (const auto& [edge, count] : directedEdges) {
        ASSERT_EQ(count, 1) << "an edge is used twice the same way";
        ASSERT_TRUE(directedEdges.contains({edge.second, edge.first})) << "an edge has no opposite";
    }
}

INSTANTIATE_TEST_SUITE_P(Builders, MeshBuilderTest, ::testing::ValuesIn(BUILDER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilders, PlaneFacesUpAndCoversItsUvsOnce) {
    const MeshData plane = MakePlane({2.0f, 2.0f}, 3);
    for (const glm::vec3& n : plane.normals) EXPECT_EQ(n, glm::vec3(0.0f, 1.0f, 0.0f));
    const auto [minU, maxU] = std::minmax_element(plane.uvs.begin(), plane.uvs.end(),
                                                  [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
    EXPECT_EQ(minU->x, 0.0f);
    EXPECT_EQ(maxU->x, 1.0f);
}

TEST(MeshBuilders, SphereNormalsPointFromTheCentre) {
    const MeshData sphere = MakeSphere(2.0f, 12, 8);
    for (std::size_t i = 0; i < sphere.VertexCount(); ++i)
        EXPECT_NEAR(glm::dot(sphere.normals[i], glm::normalize(sphere.positions[i])), 1.0f, 1e-4f);
}

TEST(MeshBuilders, RejectTooFewSegments) {
    EXPECT_THROW(MakeSphere(1.0f, 2, 4), std::invalid_argument);
    EXPECT_THROW(MakeCylinder(1.0f, 1.0f, 2), std::invalid_argument);
    EXPECT_THROW(MakeCapsule(1.0f, 3.0f, 8, 0), std::invalid_argument);
    EXPECT_THROW(MakePlane({1.0f, 1.0f}, 0), std::invalid_argument);
    EXPECT_THROW(MakeRing({1.0f, 1.0f}, 0.1f, 8, 2), std::invalid_argument);
}

}  // namespace
}  // namespace kolibri::render
