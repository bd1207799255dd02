// The renderer against a real GL context: targets, textures, batching, light, fog, shadows,
// billboards, letterboxing and stale handles. Pictures are read back and checked loosely.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "AllocationCounter.h"
#include "GlFixture.h"
#include "platform/host/render/Renderer.h"
#include "platform/render/MeshBuilders.h"

namespace kolibri::render {
namespace {

using testing::Picture;

// Three steps of an 8-bit channel, about 0.012, to absorb rounding in blending and read-back.
constexpr float TOLERANCE = 3.0f / 255.0f;
const glm::vec4 BACKGROUND{0.2f, 0.4f, 0.6f, 1.0f};

// Each channel must be within the tolerance by itself, bounds included. Alpha is not compared.
bool Near(glm::vec3 a, glm::vec3 b, float tolerance = TOLERANCE) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

// Looks down -Z at the origin; the view spans -1..1 on both axes.
FrameDesc FrontView() {
    // The projection is orthographic, so depth does not change size: in a 64-pixel target x = 0.5
    // lands at (0.5 * 0.5 + 0.5) * 64 = column 48. With the camera at z = 5, depths from z = 4.9
    // down to -15 are visible.
    FrameDesc frame;
    frame.cameraPos = {0.0f, 0.0f, 5.0f};
    frame.view = glm::lookAt(frame.cameraPos, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f});
    frame.proj = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 20.0f);
    frame.background = BACKGROUND;
    return frame;
}

// The scale applies first, about the mesh's own origin, so it does not move the position.
glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

class RendererTest : public testing::GlFixture {
  protected:
    // Draws into a target made for this one call. The pixels are read into the picture before the
    // target is destroyed, since reading a destroyed target gives an empty result.
    Picture RenderToTarget(const FrameDesc& frame, std::span<const DrawItem> items,
                           glm::ivec2 size = {64, 64}) {
        const RenderTargetHandle target = renderer().CreateRenderTarget(size);
        renderer().Render(frame, items, target);
        Picture picture{size.x, size.y, renderer().ReadPixels(target)};
        renderer().DestroyRenderTarget(target);
        return picture;
    }
};

TEST_F(RendererTest, RenderTargetHoldsTheFrameAndOffersItsTextureToTheUi) {
    const MeshHandle box = renderer().CreateMesh(MakeBox());
    const glm::vec4 orange{1.0f, 0.5f, 0.0f, 1.0f};
    const std::vector<DrawItem> items = {{box, At({0, 0, 0}), Material{orange, {}, true}}};
    const RenderTargetHandle target = renderer().CreateRenderTarget({64, 48});
    renderer().Render(FrontView(), items, target);

    const Picture picture{64, 48, renderer().ReadPixels(target)};
    EXPECT_TRUE(Near(picture.At(32, 24), glm::vec3(orange)));
    EXPECT_TRUE(Near(picture.At(1, 1), glm::vec3(BACKGROUND)));
    EXPECT_EQ(renderer().RenderTargetSize(target), glm::ivec2(64, 48));
    const TextureHandle texture = renderer().RenderTargetTexture(target);
    EXPECT_NE(renderer().GlTextureId(texture), 0u);
    // The handle can be used for painting but not for freeing; the texture goes when its target
    // does, as the stale id further down shows.
    EXPECT_FALSE(renderer().DestroyTexture(texture)) << "the target owns its texture";

    // Resizing keeps the same handle valid; the read-back then has four bytes for each of the 32 *
    // 32 pixels.
    EXPECT_TRUE(renderer().ResizeRenderTarget(target, {32, 32}));
    EXPECT_EQ(renderer().ReadPixels(target).size(), 32u * 32u * 4u);
    EXPECT_TRUE(renderer().DestroyRenderTarget(target));
    // Stale handles answer with 0 or an empty result instead of throwing.
    EXPECT_EQ(renderer().GlTextureId(texture), 0u);
    EXPECT_TRUE(renderer().ReadPixels(target).empty());
    renderer().DestroyMesh(box);
}

TEST_F(RendererTest, TexturedMaterialShowsItsTextureTintedByItsColour) {
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};  // red | blue
    const TextureHandle texture = renderer().CreateTexture({2, 1, pixels, false, false});
    // The plane faces +Y; turn it to face the camera.
    const MeshHandle plane = renderer().CreateMesh(MakePlane({2.0f, 2.0f}));
    // A quarter turn about +X takes +Y to +Z, towards the camera at z = 5. The 2 by 2 plane then
    // fills the view, with columns 16 and 48 in the middle of its left and right halves.
    const glm::mat4 facing = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), {1.0f, 0.0f, 0.0f});
    const std::vector<DrawItem> items = {{plane, facing, Material{{1.0f, 1.0f, 0.5f, 1.0f}, texture, true}}};
    const Picture picture = RenderToTarget(FrontView(), items);
    EXPECT_TRUE(Near(picture.At(16, 32), {1.0f, 0.0f, 0.0f}));
    // Blue (0, 0, 1) times the tint (1, 1, 0.5) gives 0.5 in blue. The red half has no blue to
    // lose, so the tint leaves it unchanged.
    EXPECT_TRUE(Near(picture.At(48, 32), {0.0f, 0.0f, 0.5f}));
    EXPECT_TRUE(renderer().DestroyTexture(texture));
    // Two by two pixels need 16 bytes and the array holds 8, so the upload is refused.
    EXPECT_THROW(renderer().CreateTexture({2, 2, pixels}), std::invalid_argument);
    renderer().DestroyMesh(plane);
}

TEST_F(RendererTest, ItemsSharingAMeshCostOneDrawCallAndEachPassOneMore) {
    const MeshHandle box = renderer().CreateMesh(MakeBox({0.05f, 0.05f, 0.05f}));
    const MeshHandle ball = renderer().CreateMesh(MakeSphere(0.1f, 8, 4));
    std::vector<DrawItem> items;
    // The boxes differ in place and in ten shades of red, so sharing one draw call means that
    // neither breaks a batch.
    for (int i = 0; i < 40; ++i)
        items.push_back({box, At({-0.9f + 0.045f * static_cast<float>(i), 0.5f, 0.0f}),
                         Material{{0.1f * static_cast<float>(i % 10), 0.5f, 0.5f, 1.0f}}});
    items.push_back({ball, At({0, 0, 0}), Material{}});
    FrameDesc frame = FrontView();
    renderer().Render(frame, items, {});
    EXPECT_EQ(renderer().Stats().drawCalls, 2);
    // A box has 12 triangles. The ball, 8 around and 4 high, has 8 at each pole and 16 in each of
    // its two middle bands, 48 in all; together that is 528.
    EXPECT_EQ(renderer().Stats().triangles, 40u * 12u + 48u);

    const BlobShadow shadows[] = {{{0, -0.5f, 0}, 0.2f, 0.5f}, {{0.5f, -0.5f, 0}, 0.2f, 0.5f}};
    const Billboard sparks[] = {{{0, 0, 1}, 0.1f, glm::vec4(1.0f), 0.0f},
                                {{0.2f, 0, 1}, 0.1f, glm::vec4(1.0f), 0.5f}};
    frame.shadows = shadows;
    frame.billboards = sparks;
    renderer().Render(frame, items, {});
    // The two shadows share one call and the two billboards another, on top of the two for the
    // meshes. The batch count stays at 2 because it covers mesh items alone.
    EXPECT_EQ(renderer().Stats().drawCalls, 4);
    EXPECT_EQ(renderer().Stats().batches, 2);
    EXPECT_EQ(renderer().Stats().items, 41u);
    EXPECT_GE(renderer().Stats().cpuMilliseconds, 0.0);
    renderer().DestroyMesh(box);
    renderer().DestroyMesh(ball);
}

TEST_F(RendererTest, SteadyFramesAllocateNothing) {
    const MeshHandle box = renderer().CreateMesh(MakeBox());
    std::vector<DrawItem> items;
    // Every third item is half transparent, so the blended path is measured along with the opaque
    // one, the shadows and the billboards.
    for (int i = 0; i < 30; ++i)
        items.push_back({box, At({0.05f * static_cast<float>(i), 0, 0}, glm::vec3(0.1f)),
                         Material{{1, 1, 1, i % 3 == 0 ? 0.5f : 1.0f}}});
    const std::vector<BlobShadow> shadows(5, BlobShadow{});
    const std::vector<Billboard> billboards(20, Billboard{});
    FrameDesc frame = FrontView();
    frame.shadows = shadows;
    frame.billboards = billboards;
    // The driver compiles shader variants lazily (and allocates doing so) during the first frames;
    // once a few frames in a row went by without allocating, every following frame must as well.
    const auto allocationsPerFrame = [&] {
        const long before = testing::AllocationCount();
        renderer().Render(frame, items, {});
        return testing::AllocationCount() - before;
    };
    int frames = 0;
    // `quiet` counts frames in a row without an allocation, and one that allocates sets it back to
    // 0. If the first two frames allocate and the next three do not, the loop ends after five. The
    // assertion stops the test on reaching a twentieth frame.
    for (int quiet = 0; quiet < 3; quiet = allocationsPerFrame() == 0 ? quiet + 1 : 0)
        ASSERT_LT(++frames, 20) << "frames keep allocating";
    // The measured frames run directly after the quiet ones with the same input, so a single
    // allocation among the five fails the test.
    const long before = testing::AllocationCount();
    for (int i = 0; i < 5; ++i) renderer().Render(frame, items, {});
    EXPECT_EQ(testing::AllocationCount() - before, 0);
    renderer().DestroyMesh(box);
}

// A handle that outlives its object must be harmless: destroying it again returns false, drawing
// with it counts a skipped item, and resizing a dead target is refused.
TEST_F(RendererTest, DestroyedMeshesAndTargetsAreSkippedNotDrawn) {
    const MeshHandle box = renderer().CreateMesh(MakeBox());
    EXPECT_TRUE(renderer().DestroyMesh(box));
    EXPECT_FALSE(renderer().DestroyMesh(box));
    const std::vector<DrawItem> items = {{box, At({0, 0, 0}), Material{}}};
    renderer().Render(FrontView(), items, {});
    EXPECT_EQ(renderer().Stats().drawCalls, 0);
    EXPECT_EQ(renderer().Stats().skippedItems, 1u);

    const RenderTargetHandle target = renderer().CreateRenderTarget({8, 8});
    renderer().DestroyRenderTarget(target);
    renderer().Render(FrontView(), items, target);
    EXPECT_EQ(renderer().Stats().drawCalls, 0);
    EXPECT_FALSE(renderer().ResizeRenderTarget(target, {4, 4}));
}

TEST_F(RendererTest, UploadingABrokenMeshIsRefused) {
    MeshData broken = MakeBox();
    // Three indices are added so that the list still divides into whole triangles; what is wrong
    // is index 1000, which lies past the box's last vertex.
    broken.indices.push_back(1000);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_THROW(renderer().CreateMesh(broken), std::invalid_argument);
    MeshData noNormals = MakeBox();
    noNormals.normals.clear();
    EXPECT_THROW(renderer().CreateMesh(noNormals), std::invalid_argument);
}

TEST_F(RendererTest, LetterboxedWindowKeepsBarsOutsideTheGameViewport) {
    const glm::ivec2 drawable = window().DrawableSize();
    // The square takes the drawable's full width and leaves bars above and below: centred in 540
    // by 960, it would have 210 rows on either side. The assertion guards the bar checks, which
    // mean nothing without bars.
    const Viewport square = FitAspect(drawable, 1.0f);
    ASSERT_GT(square.y, 0) << "a portrait window letterboxes a square game";
    renderer().SetBackbuffer(drawable, square);
    renderer().Render(FrontView(), {}, {});
    const Picture picture{drawable.x, drawable.y, renderer().ReadPixels()};
    // Rows 2 and height - 3 lie in the two bars, which must be black and not the frame's
    // background colour.
    EXPECT_TRUE(Near(picture.At(drawable.x / 2, 2), glm::vec3(0.0f)));
    EXPECT_TRUE(Near(picture.At(drawable.x / 2, drawable.y - 3), glm::vec3(0.0f)));
    EXPECT_TRUE(Near(picture.At(drawable.x / 2, drawable.y / 2), glm::vec3(BACKGROUND)));
}

TEST_F(RendererTest, LightBrightensTheLitSideAndAmbientKeepsTheOtherSideVisible) {
    const MeshHandle ball = renderer().CreateMesh(MakeSphere(0.8f, 32, 24));
    FrameDesc frame = FrontView();
    frame.lightDir = {-1.0f, 0.0f, 0.0f};  // shining from +X towards -X
    frame.lightColor = glm::vec3(0.8f);
    frame.ambient = glm::vec3(0.25f);
    const std::vector<DrawItem> items = {{ball, At({0, 0, 0}), Material{{0.8f, 0.8f, 0.8f, 1.0f}}}};
    const Picture picture = RenderToTarget(frame, items);
    // Columns 52 and 12 lie at about x = 0.64 and x = -0.61, both inside the ball's radius of 0.8,
    // on the side facing the light and the side turned away.
    const glm::vec3 lit = picture.At(52, 32);
    const glm::vec3 shaded = picture.At(12, 32);
    EXPECT_GT(lit.r, shaded.r + 0.2f);
    EXPECT_GT(shaded.r, 0.08f) << "the dark side is not black";
    renderer().DestroyMesh(ball);
}

// Lit per vertex, a finely cut ball shades as it does per pixel, and fog still covers it.
TEST_F(RendererTest, VertexLitSurfacesLookLikePixelLitOnesAndTakeTheFog) {
    // The fine cut matters: light worked out at the vertices and interpolated stays within 0.05 of
    // the per-pixel result only while the triangles are small.
    const MeshHandle ball = renderer().CreateMesh(MakeSphere(0.8f, 32, 24));
    FrameDesc frame = FrontView();
    frame.lightDir = {-1.0f, -0.5f, -0.3f};
    frame.lightColor = glm::vec3(0.8f);
    frame.ambient = glm::vec3(0.25f);
    Material material{{0.8f, 0.5f, 0.3f, 1.0f}};
    // Both pictures use the same mesh, light and colour, so `vertexLit` is the one difference
    // between them.
    const Picture perPixel = RenderToTarget(frame, std::vector<DrawItem>{{ball, At({0, 0, 0}), material}});
    material.vertexLit = true;
    const std::vector<DrawItem> items = {{ball, At({0, 0, 0}), material}};
    const Picture perVertex = RenderToTarget(frame, items);
    for (const glm::ivec2 at :
         {glm::ivec2(52, 32), glm::ivec2(12, 32), glm::ivec2(32, 32), glm::ivec2(32, 50)})
        EXPECT_TRUE(Near(perPixel.At(at.x, at.y), perVertex.At(at.x, at.y), 0.05f)) << at.x << "," << at.y;
    EXPECT_GT(perVertex.At(52, 32).r, perVertex.At(12, 32).r + 0.2f) << "the light still has a side";
    // The ball's nearest point is 4.2 from the camera, well past `fogEnd`, so the fog hides the
    // lit colour completely.
    frame.fogColor = {0.9f, 0.8f, 0.7f, 1.0f};
    frame.fogStart = 1.0f;
    frame.fogEnd = 2.0f;
    EXPECT_TRUE(Near(RenderToTarget(frame, items).At(32, 32), {0.9f, 0.8f, 0.7f}));
    renderer().DestroyMesh(ball);
}

TEST_F(RendererTest, FogCoversFarSurfacesInItsColour) {
    const MeshHandle box = renderer().CreateMesh(MakeBox());
    // The box stands beyond the fog's end at 2, so even an unlit material takes the fog colour in
    // full.
    FrameDesc frame = FrontView();
    frame.fogColor = {0.9f, 0.8f, 0.7f, 1.0f};
    frame.fogStart = 1.0f;
    frame.fogEnd = 2.0f;
    const std::vector<DrawItem> items = {{box, At({0, 0, 0}), Material{{0, 0, 1, 1}, {}, true}}};
    EXPECT_TRUE(Near(RenderToTarget(frame, items).At(32, 32), {0.9f, 0.8f, 0.7f}));
    // Zero alpha in the fog colour turns the fog off although its distances still cover the box.
    frame.fogColor.a = 0.0f;
    EXPECT_TRUE(Near(RenderToTarget(frame, items).At(32, 32), {0.0f, 0.0f, 1.0f}));
    renderer().DestroyMesh(box);
}

TEST_F(RendererTest, BlendedItemsLetWhatIsBehindShowThrough) {
    const MeshHandle box = renderer().CreateMesh(MakeBox());
    const std::vector<DrawItem> items = {
        {box, At({0, 0, 0.8f}), Material{{0, 0, 1, 0.5f}, {}, true}},  // in front, submitted first
        {box, At({0, 0, -1}, glm::vec3(3.0f, 3.0f, 0.1f)), Material{{1, 0, 0, 1}, {}, true}},
    };
    // Half blue over red gives (0.5, 0, 0.5). The blue box is submitted first, so this holds only
    // if opaque items are drawn before blended ones; in submission order blue would mix with the
    // background instead of the red.
    const glm::vec3 mixed = RenderToTarget(FrontView(), items).At(32, 32);
    EXPECT_TRUE(Near(mixed, {0.5f, 0.0f, 0.5f}, 0.02f)) << mixed.r << " " << mixed.g << " " << mixed.b;
    renderer().DestroyMesh(box);
}

TEST_F(RendererTest, BlobShadowIsDarkestAtItsCentreAndFadesOut) {
    const MeshHandle ground = renderer().CreateMesh(MakePlane({4.0f, 4.0f}));
    FrameDesc frame;
    frame.cameraPos = {0.0f, 5.0f, 0.0f};
    // The camera looks straight down, so the up vector is -Z; +Y would be parallel to the view and
    // leave `lookAt` without a sideways axis.
    frame.view = glm::lookAt(frame.cameraPos, glm::vec3(0.0f), {0.0f, 0.0f, -1.0f});
    frame.proj = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 20.0f);
    const BlobShadow shadow[] = {{{0, 0, 0}, 0.8f, 0.6f}};
    frame.shadows = shadow;
    const std::vector<DrawItem> items = {
        {ground, glm::mat4(1.0f), Material{{0.4f, 0.8f, 0.4f, 1}, {}, true}}};
    const Picture picture = RenderToTarget(frame, items);
    // Column 52 is about 0.64 from the centre, still within the shadow's 0.8, while pixel (2, 2)
    // is about 1.3 away and shows the bare ground. The three samples must therefore rise in
    // brightness from the centre outwards.
    const float centre = picture.At(32, 32).g, edge = picture.At(32 + 20, 32).g, outside = picture.At(2, 2).g;
    EXPECT_LT(centre, 0.5f * outside);
    EXPECT_GT(edge, centre);
    EXPECT_LT(edge, outside);
    EXPECT_NEAR(outside, 0.8f, TOLERANCE);
    renderer().DestroyMesh(ground);
}

TEST_F(RendererTest, BillboardsFaceTheCameraAndTurnAboutTheViewAxis) {
    const Billboard square[] = {{{0, 0, 0}, 1.0f, {1, 1, 0, 1}, 0.0f}};
    const Billboard diamond[] = {{{0, 0, 0}, 1.0f, {1, 1, 0, 1}, glm::quarter_pi<float>()}};
    FrameDesc frame = FrontView();
    frame.billboards = square;
    // The item list is empty, so the billboards must be drawn without any mesh in the frame.
    const Picture upright = RenderToTarget(frame, {});
    frame.billboards = diamond;
    const Picture turned = RenderToTarget(frame, {});
    // The square spans the middle half of the view; turned by 45 degrees its corners leave the
    // square's corners empty and reach past its sides.
    const glm::vec3 yellow(1, 1, 0);
    EXPECT_TRUE(Near(upright.At(32, 32), yellow));
    EXPECT_TRUE(Near(upright.At(18, 18), yellow));
    EXPECT_TRUE(Near(upright.At(10, 32), glm::vec3(BACKGROUND)));
    // Upright, the square covers columns 16 to 48. Turned, its corners reach about 22.6 pixels
    // from the centre along the axes, so column 12 is now covered. Pixel (18, 18) is 13.5 off on
    // both axes, 27 in sum, and falls outside the diamond.
    EXPECT_TRUE(Near(turned.At(18, 18), glm::vec3(BACKGROUND)));
    EXPECT_TRUE(Near(turned.At(12, 32), yellow));
}

}  // namespace
}  // namespace kolibri::render
