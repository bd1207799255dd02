// The primitive builders: well-formed triangles, outward faces, closed surfaces, right sizes, and the
// volume or area of the shape they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshTestUtil.h"
#include "support/CaseName.h"

namespace kolibri::render {
namespace {

using test::PrintTo;
using testing::BoundsOf;
using testing::EnclosedVolume;
using testing::IsClosed;
using testing::IsWellFormed;
using testing::SurfaceArea;

// What a builder's mesh must span: its bounds, and the volume of a solid or the area of a sheet, which a fine
// enough build comes close to.
struct BuilderCase {
    const char* name;
    std::function<MeshData()> build;
    glm::vec3 extent;
    glm::vec3 centre;
    bool closed;             // a solid: every edge is shared by two triangles running opposite ways
    bool convexAboutOrigin;  // every face looks away from the origin
    double measure;          // the ideal shape's volume (solids) or area (sheets)
    double tolerance;        // share of `measure` the faceted mesh may miss it by
};

constexpr double PI = glm::pi<double>();
// The perimeter of an ellipse with these half-axes (Ramanujan's approximation, far closer than needed here).
double EllipsePerimeter(double a, double b) {
    return PI * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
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
     1.0,
     1e-6},
    {"GridBox",
     [] {
         return MakeGridBox({2.0f, 1.0f, 0.5f}, 4);
     },
     {2.0f, 1.0f, 0.5f},
     {},
     true,
     true,
     1.0,
     1e-6},
    {"Plane",
     [] {
         return MakePlane({4.0f, 2.0f}, 4);
     },
     {4.0f, 0.0f, 2.0f},
     {},
     false,
     false,
     8.0,
     1e-6},
    {"Sphere",
     [] { return MakeSphere(1.5f, 32, 16); },
     {3.0f, 3.0f, 3.0f},
     {},
     true,
     true,
     4.0 / 3.0 * PI * 1.5 * 1.5 * 1.5,
     0.02},
    {"Cylinder",
     [] { return MakeCylinder(0.5f, 3.0f, 32); },
     {1.0f, 3.0f, 1.0f},
     {},
     true,
     true,
     PI * 0.25 * 3.0,
     0.01},
    {"Capsule",
     [] { return MakeCapsule(0.5f, 3.0f, 32, 8); },
     {1.0f, 3.0f, 1.0f},
     {},
     true,
     true,
     PI * 0.25 * 2.0 + 4.0 / 3.0 * PI * 0.125,
     0.02},
    {"CapsuleShorterThanItsWidthIsASphere",
     [] { return MakeCapsule(0.5f, 0.4f, 32, 8); },
     {1.0f, 1.0f, 1.0f},
     {},
     true,
     true,
     4.0 / 3.0 * PI * 0.125,
     0.02},
    {"Ring",
     [] {
         return MakeRing({1.0f, 2.0f}, 0.1f, 64, 16);
     },
     {2.2f, 4.2f, 0.2f},
     {},
     true,
     false,
     PI * 0.01 * EllipsePerimeter(1.0, 2.0),
     0.03},
    {"Disc",
     [] {
         return MakeDisc({1.0f, 0.5f}, 64);
     },
     {2.0f, 1.0f, 0.0f},
     {},
     false,
     false,
     PI * 0.5,
     0.01},
    {"SphereCap",
     [] { return MakeSphereCap(1.0f, glm::half_pi<float>(), 32, 8); },
     {2.0f, 1.0f, 2.0f},
     {0.0f, 0.5f, 0.0f},
     false,
     false,
     2.0 * PI,
     0.02},
};

class MeshBuilderTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilderTest, ProducesWellFormedOutwardTriangles) {
    EXPECT_TRUE(IsWellFormed(GetParam().build()));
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
    EXPECT_EQ(static_cast<bool>(IsClosed(mesh)), GetParam().closed) << IsClosed(mesh).message();
}

// A solid with a missing, doubled or inverted face encloses the wrong volume; a sheet with gaps or overlaps
// covers the wrong area.
TEST_P(MeshBuilderTest, EnclosesTheVolumeOrCoversTheAreaOfTheIdealShape) {
    const MeshData mesh = GetParam().build();
    const double measured = GetParam().closed ? EnclosedVolume(mesh) : SurfaceArea(mesh);
    EXPECT_NEAR(measured, GetParam().measure, GetParam().measure * GetParam().tolerance);
    if (GetParam().closed) {
        EXPECT_LE(measured, GetParam().measure * (1.0 + 1e-6))
            << "a faceted solid lies inside its ideal shape";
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

TEST(MeshBuilders, TheFewestSegmentsStillGiveClosedWellFormedSolids) {
    const MeshData solids[] = {MakeSphere(1.0f, 3, 2), MakeCylinder(1.0f, 1.0f, 3),
                               MakeCapsule(0.5f, 2.0f, 3, 1), MakeRing({1.0f, 1.0f}, 0.1f, 3, 3)};
    for (const MeshData& solid : solids) {
        EXPECT_TRUE(IsWellFormed(solid));
        EXPECT_TRUE(IsClosed(solid));
        EXPECT_GT(EnclosedVolume(solid), 0.0);
    }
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
