// Appending meshes under transforms: positions, normals and winding must survive scale and mirroring.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshTestUtil.h"

namespace kolibri::render {
namespace {

// Each test puts a built primitive through Append or Transformed and then judges the outcome with
// the shared mesh checks. Those checks come first, because the hand-written loops over triangles
// and vertices say little about a mesh whose indices or normals are already broken.
TEST(MeshData, AppendOffsetsIndicesPastTheExistingVertices) {
    const MeshData box = MakeBox();
    MeshData mesh = box;
    mesh.Append(box, glm::translate(glm::mat4(1.0f), {3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(mesh.VertexCount(), 2 * box.VertexCount());
    EXPECT_TRUE(testing::IsWellFormed(mesh));
    EXPECT_TRUE(testing::IsClosed(mesh)) << "each box keeps its own closed surface";
    EXPECT_NEAR(testing::EnclosedVolume(mesh), 2.0 * testing::EnclosedVolume(box), 1e-5);
    // The copy moved by 3 ends at 3 + 0.5 = 3.5, which fails if the transform is ignored.
    EXPECT_NEAR(testing::BoundsOf(mesh).max.x, 3.5f, 1e-5f);
}

TEST(MeshData, MirroringKeepsFacesOutward) {
    // Negating one axis makes the determinant negative and reverses every triangle's winding, so
    // two corners per triangle must swap to keep faces outward.
    const MeshData mirrored =
        Transformed(MakeSphere(1.0f, 8, 6), glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(testing::IsWellFormed(mirrored));
    EXPECT_TRUE(testing::IsClosed(mirrored));
    EXPECT_GT(testing::EnclosedVolume(mirrored), 0.0) << "a mirrored solid still looks outward";
    for (std::size_t t = 0; t < mirrored.indices.size(); t += 3) {
        const glm::vec3 a = mirrored.positions[mirrored.indices[t]];
        const glm::vec3 b = mirrored.positions[mirrored.indices[t + 1]];
        const glm::vec3 c = mirrored.positions[mirrored.indices[t + 2]];
        // a + b + c is three times the centroid, which points outward on a shape centred at the
        // origin.
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f);
    }
}

TEST(MeshData, NonUniformScaleKeepsNormalsPerpendicularToTheSurface) {
    const glm::vec3 radii(2.0f, 1.0f, 0.5f);
    const MeshData ellipsoid = Transformed(MakeSphere(1.0f, 12, 8), glm::scale(glm::mat4(1.0f), radii));
    for (std::size_t i = 0; i < ellipsoid.VertexCount(); ++i) {
        // The normal of an ellipsoid follows p / radii², not the scaled sphere normal.
        const glm::vec3 expected = glm::normalize(ellipsoid.positions[i] / (radii * radii));
        EXPECT_NEAR(glm::dot(ellipsoid.normals[i], expected), 1.0f, 1e-4f) << "vertex " << i;
    }
}

}  // namespace
}  // namespace kolibri::render
