// The anti-aliasing pass against a real GL context: a square turned on its side, drawn through the pass
// into the window, has pixels of colours between its own and the background's along its edges, and its
// own and the background's colours away from them, with multisampling and with the edge filter alike;
// drawn straight into a plain target it has none. The filter gives the same picture into a framebuffer
// with a depth buffer, where it runs only on the pixels it marked, as into one without.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "GlFixture.h"
#include "platform/host/render/AntiAliasPass.h"
#include "platform/host/render/GlObject.h"
#include "platform/host/render/Screenshot.h"
#include "platform/render/MeshBuilders.h"

namespace kolibri::render {
namespace {

using testing::Picture;

const glm::vec4 EDGE_BACKGROUND{0.1f, 0.2f, 0.6f, 1.0f};
const glm::vec4 EDGE_WHITE{1.0f};

FrameDesc SquareView(float aspect) {
    FrameDesc frame;
    frame.cameraPos = {0.0f, 0.0f, 5.0f};
    frame.view = glm::lookAt(frame.cameraPos, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f});
    frame.proj = glm::ortho(-aspect, aspect, -1.0f, 1.0f, 0.1f, 20.0f);
    frame.background = EDGE_BACKGROUND;
    return frame;
}

// Pixels whose colour lies part way from the background to white: an edge that coverage or the filter
// blended.
int BlendedPixels(const Picture& p) {
    int count = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float t = (p.At(x, y).r - EDGE_BACKGROUND.r) / (EDGE_WHITE.r - EDGE_BACKGROUND.r);
            count += t > 0.15f && t < 0.85f ? 1 : 0;
        }
    return count;
}

class AntiAliasPassTest : public testing::GlFixture, public ::testing::WithParamInterface<int> {
  protected:
    std::vector<DrawItem> TurnedSquare() {
        if (!box.Valid()) box = renderer().CreateMesh(MakeBox());
        const glm::mat4 model =
            glm::scale(glm::rotate(glm::mat4(1.0f), 0.35f, {0.0f, 0.0f, 1.0f}), glm::vec3(0.9f));
        return {{box, model, Material{EDGE_WHITE, {}, true}}};
    }
    void TearDown() override {
        if (box.Valid()) renderer().DestroyMesh(box);
        GlFixture::TearDown();
    }
    MeshHandle box{};
};

TEST_P(AntiAliasPassTest, EdgesDrawnThroughThePassHaveColoursInBetween) {
    const glm::ivec2 drawable = window().DrawableSize();
    AntiAliasPass pass(GetParam());
    if (GetParam() > 0 && AntiAliasPass::MaxSamples() < 2) GTEST_SKIP() << "no multisampling here";
    renderer().SetWindowFramebuffer(pass.Target(drawable));
    renderer().Render(SquareView(float(drawable.x) / float(drawable.y)), TurnedSquare());
    pass.Resolve();
    renderer().SetWindowFramebuffer(0);
    EXPECT_EQ(pass.Samples() > 0, GetParam() > 0);
    const Picture picture{drawable.x, drawable.y, renderer().ReadPixels()};
    // The square's four edges run about 1.5 drawable heights; most of their pixels are cut.
    EXPECT_GT(BlendedPixels(picture), drawable.y / 2);
    // Away from the edges every pixel comes through as drawn.
    const float tolerance = 1.5f / 255.0f;
    EXPECT_TRUE(glm::all(glm::lessThanEqual(
        glm::abs(picture.At(drawable.x / 2, drawable.y / 2) - glm::vec3(1.0f)), glm::vec3(tolerance))));
    EXPECT_TRUE(glm::all(
        glm::lessThanEqual(glm::abs(picture.At(1, 1) - glm::vec3(EDGE_BACKGROUND)), glm::vec3(tolerance))));
}

INSTANTIATE_TEST_SUITE_P(Modes, AntiAliasPassTest, ::testing::Values(0, 4),
                         [](const auto& info) { return info.param > 0 ? "Multisampled" : "EdgeFilter"; });

// A colour texture, and a depth buffer when asked, to resolve into instead of the window.
struct Canvas {
    Canvas(glm::ivec2 size, bool withDepth) {
        AllocateFrameTexture(color.Id(), size.x, size.y, TexelFilter::Nearest);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.Id(), 0);
        if (withDepth) {
            glBindRenderbuffer(GL_RENDERBUFFER, depth.Id());
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.Id());
        }
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    GlFramebuffer framebuffer = GlFramebuffer::Generate();
    GlTexture color = GlTexture::Generate();
    GlRenderbuffer depth = GlRenderbuffer::Generate();
    bool complete = false;
};

// The filter restricted by depth to the pixels on edges gives the picture of the filter run on every pixel,
// on edges of high contrast and on those barely above its threshold.
TEST_F(AntiAliasPassTest, FilteringOnlyTheMarkedEdgesGivesThePictureOfFilteringEveryPixel) {
    const glm::ivec2 drawable = window().DrawableSize();
    AntiAliasPass pass(0);
    std::vector<DrawItem> items = TurnedSquare();
    const glm::mat4 faint = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, -0.8f, 0.0f}), 0.3f, {0.0f, 0.0f, 1.0f}),
        glm::vec3(0.2f));
    items.push_back({items.front().mesh, faint,
                     Material{EDGE_BACKGROUND + glm::vec4(0.08f, 0.08f, 0.08f, 0.0f), {}, true}});
    renderer().SetWindowFramebuffer(pass.Target(drawable));
    renderer().Render(SquareView(float(drawable.x) / float(drawable.y)), items);
    renderer().SetWindowFramebuffer(0);
    const Canvas everyPixel(drawable, false);
    const Canvas edgesOnly(drawable, true);
    ASSERT_TRUE(everyPixel.complete && edgesOnly.complete);
    pass.Resolve(everyPixel.framebuffer.Id());
    pass.Resolve(edgesOnly.framebuffer.Id());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Picture filtered{drawable.x, drawable.y,
                           ReadFramebufferPixels(everyPixel.framebuffer.Id(), drawable)};
    const Picture marked{drawable.x, drawable.y, ReadFramebufferPixels(edgesOnly.framebuffer.Id(), drawable)};
    EXPECT_GT(BlendedPixels(filtered), drawable.y / 2);
    EXPECT_TRUE(filtered.rgba == marked.rgba);  // not printed: two whole frames
}

TEST_F(AntiAliasPassTest, EdgesDrawnStraightIntoAPlainTargetHaveNone) {
    const glm::ivec2 size{256, 256};
    const RenderTargetHandle target = renderer().CreateRenderTarget(size);
    renderer().Render(SquareView(1.0f), TurnedSquare(), target);
    const Picture picture{size.x, size.y, renderer().ReadPixels(target)};
    renderer().DestroyRenderTarget(target);
    EXPECT_LT(BlendedPixels(picture), 8);
}

}  // namespace
}  // namespace kolibri::render
