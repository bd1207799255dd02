// Grouping a frame's items into instanced batches and ordering the blended ones.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/render/DrawBatcher.h"

namespace kolibri::render {
namespace {

// Feeds hand-made item lists and a camera position to DrawBatcher::Build, then reads back the
// batches and the instance array they share. A batch points at its run of that array by
// firstInstance and instanceCount. Opaque batches come first, and FirstBlendedBatch is the index
// where the blended ones begin. The handles serve here to tell meshes and textures apart.
const MeshHandle BOX{0, 1};
const MeshHandle BALL{1, 1};
const MeshHandle PLANE{2, 1};
const TextureHandle GRASS{3, 1};

// The position ends up in the matrix's fourth column, which is why the tests read model[3] to find
// out which item an instance came from.
DrawItem Item(MeshHandle mesh, glm::vec3 at, glm::vec4 color, TextureHandle texture = {},
              bool unlit = false) {
    return {mesh, glm::translate(glm::mat4(1.0f), at), Material{color, texture, unlit}};
}

// Item sets no blend flag, so the alpha of 0.5 is what makes a GLASS item blended.
const glm::vec4 RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, GLASS{1, 1, 1, 0.5f};

TEST(DrawBatcher, ItemsSharingMeshAndTextureBecomeOneBatchWhateverTheirColour) {
    // From a camera at the origin the distances are 0, 1, 2 and 3. The ball lies between the
    // boxes, yet it does not split them, because the depth test lets opaque items be drawn in a
    // different order.
    const std::vector<DrawItem> items = {Item(BOX, {0, 0, 0}, RED), Item(BALL, {1, 0, 0}, RED),
                                         Item(BOX, {2, 0, 0}, GREEN), Item(BOX, {3, 0, 0}, BLUE)};
    DrawBatcher batcher;
    batcher.Build(items, glm::vec3(0.0f));
    ASSERT_EQ(batcher.Batches().size(), 2u);
    const Batch& boxes = batcher.Batches()[0];
    EXPECT_EQ(boxes.mesh, BOX);
    EXPECT_EQ(boxes.instanceCount, 3u);
    // The boxes' instances keep their own colours and transforms, near to far from the camera.
    const auto instances = batcher.Instances().subspan(boxes.firstInstance, boxes.instanceCount);
    EXPECT_EQ(instances[0].color, RED);
    EXPECT_EQ(instances[1].color, GREEN);
    EXPECT_EQ(instances[2].color, BLUE);
    EXPECT_EQ(instances[2].model[3], glm::vec4(3, 0, 0, 1));
    EXPECT_EQ(batcher.Batches()[1].mesh, BALL);
    // The ball's run starts right after the three box instances, 0 to 2.
    EXPECT_EQ(batcher.Batches()[1].firstInstance, 3u);
}

TEST(DrawBatcher, TextureAndLightingSplitBatchesOfTheSameMesh) {
    // Mesh, place and colour are equal throughout, which leaves three kinds: plain, textured and
    // unlit. The two textured items are not neighbours in the list but still share a batch.
    const std::vector<DrawItem> items = {Item(BOX, {}, RED), Item(BOX, {}, RED, GRASS),
                                         Item(BOX, {}, RED, {}, true), Item(BOX, {}, RED, GRASS)};
    DrawBatcher batcher;
    batcher.Build(items, glm::vec3(0.0f));
    ASSERT_EQ(batcher.Batches().size(), 3u);
    // The order of these batches is not fixed by the test, so the textured instances are summed
    // over all of them.
    int textured = 0;
    for (const Batch& batch : batcher.Batches())
        if (batch.texture == GRASS) textured += static_cast<int>(batch.instanceCount);
    EXPECT_EQ(textured, 2);
}

TEST(DrawBatcher, BlendedItemsComeAfterOpaqueOnesFromFarToNear) {
    const glm::vec3 camera(0.0f, 0.0f, 10.0f);
    // Seen from z = 10 the glass items are 5, 15 and 30 away, so they must come out as 30, 15, 5.
    // Blending depends on the order of drawing, so a shared batch for both boxes would put one of
    // them on the wrong side of the glass ball.
    const std::vector<DrawItem> items = {Item(BOX, {0, 0, 5}, GLASS), Item(BALL, {0, 0, 0}, RED),
                                         Item(BALL, {0, 0, -5}, GLASS), Item(BOX, {0, 0, -20}, GLASS)};
    DrawBatcher batcher;
    batcher.Build(items, camera);
    ASSERT_EQ(batcher.Batches().size(), 4u);
    EXPECT_EQ(batcher.FirstBlendedBatch(), 1u);
    EXPECT_FALSE(batcher.Batches()[0].blended);
    const auto blended = batcher.Batches().subspan(1);
    // Far box, then ball, then near box: the two boxes are not merged across the ball.
    EXPECT_EQ(blended[0].mesh, BOX);
    EXPECT_EQ(batcher.Instances()[blended[0].firstInstance].model[3].z, -20.0f);
    EXPECT_EQ(blended[1].mesh, BALL);
    EXPECT_EQ(blended[2].mesh, BOX);
    EXPECT_EQ(batcher.Instances()[blended[2].firstInstance].model[3].z, 5.0f);
}

TEST(DrawBatcher, OpaqueItemsAreDrawnNearToFarWithTheWideOnesTheyStandOnLast) {
    const glm::vec3 camera(0.0f, 5.0f, 20.0f);
    const auto scaled = [](MeshHandle mesh, glm::vec3 at, glm::vec3 size) {
        DrawItem item = Item(mesh, at, GREEN);
        // glm::scale multiplies on the right, so the item grows about its own centre and its
        // position stays as given.
        item.model = glm::scale(item.model, size);
        return item;
    };
    // The ground first and the court on it, as a scene lists them.
    const std::vector<DrawItem> items = {scaled(BOX, {0, -0.5f, 0}, {40, 1, 60}), Item(BOX, {0, 0, -15}, RED),
                                         scaled(PLANE, {0, 0, 0}, {9, 1, 20}), Item(BALL, {0, 0, 0}, RED),
                                         Item(BOX, {0, 0, 15}, BLUE)};
    DrawBatcher batcher;
    batcher.Build(items, camera);
    const auto batches = batcher.Batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].mesh, BOX);
    // An assertion, because the second instance of this batch is read below.
    ASSERT_EQ(batches[0].instanceCount, 2u);
    EXPECT_EQ(batcher.Instances()[batches[0].firstInstance].color, BLUE) << "the near box first";
    EXPECT_EQ(batcher.Instances()[batches[0].firstInstance + 1].color, RED);
    EXPECT_EQ(batches[1].mesh, BALL);
    // The court covers much of the ground: drawn first, the ground's hidden part is never shaded.
    EXPECT_EQ(batches[2].mesh, PLANE);
    EXPECT_EQ(batches[3].mesh, BOX);
    // The colour identifies the ground, since its mesh is the same as that of the first batch.
    EXPECT_EQ(batcher.Instances()[batches[3].firstInstance].color, GREEN);
}

TEST(DrawBatcher, ItemsWithoutAMeshAreLeftOut) {
    // A default handle stands for no mesh; such an item yields neither a batch nor an instance.
    const std::vector<DrawItem> items = {Item({}, {}, RED), Item(BALL, {}, RED)};
    DrawBatcher batcher;
    batcher.Build(items, glm::vec3(0.0f));
    ASSERT_EQ(batcher.Batches().size(), 1u);
    EXPECT_EQ(batcher.Instances().size(), 1u);
}

TEST(DrawBatcher, EachBuildReplacesTheLastFrame) {
    DrawBatcher batcher;
    const std::vector<DrawItem> first = {Item(BOX, {}, RED), Item(BALL, {}, GLASS)};
    batcher.Build(first, glm::vec3(0.0f));
    // The item list is a temporary and is gone by the time the results are read.
    batcher.Build(std::vector<DrawItem>{Item(BALL, {}, BLUE)}, glm::vec3(0.0f));
    ASSERT_EQ(batcher.Batches().size(), 1u);
    EXPECT_EQ(batcher.Instances().size(), 1u);
    // With nothing blended the index equals the number of batches, so the blended range is empty.
    // The same rule gives 0 after the empty build below.
    EXPECT_EQ(batcher.FirstBlendedBatch(), 1u);
    batcher.Build({}, glm::vec3(0.0f));
    EXPECT_TRUE(batcher.Batches().empty());
    EXPECT_EQ(batcher.FirstBlendedBatch(), 0u);
}

}  // namespace
}  // namespace kolibri::render
