// A frame kept between window frames and drawn again only where it changed (FrameDamage, the renderer's
// window area, AntiAliasPass::Keep) against a real GL context: pixel for pixel the frame drawn whole, bars
// and smoothed edges around the changed part included, with multisampling and with the edge filter alike.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "GlFixture.h"
#include "platform/host/render/AntiAliasPass.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/MeshBuilders.h"

namespace kolibri::render::kept_frame_test {
namespace {

const glm::vec4 BACKGROUND{0.1f, 0.2f, 0.6f, 1.0f};

class KeptFrameTest : public testing::GlFixture, public ::testing::WithParamInterface<int> {
  protected:
    void TearDown() override {
        if (box.Valid()) renderer().DestroyMesh(box);
        renderer().SetBackbuffer(window().DrawableSize());
        GlFixture::TearDown();
    }
    MeshHandle box{};
};

TEST_P(KeptFrameTest, AFrameDrawnAgainOnlyWhereItChangedIsTheFrameDrawnWhole) {
    const glm::ivec2 drawable = window().DrawableSize();
    AntiAliasPass pass(GetParam());
    if (GetParam() > 0 && AntiAliasPass::MaxSamples() < 2) GTEST_SKIP() << "no multisampling here";
    const Viewport letterboxed{0, drawable.y / 8, drawable.x, drawable.y * 3 / 4};
    renderer().SetBackbuffer(drawable, letterboxed);
    FrameDesc frame;
    frame.cameraPos = {0.0f, 0.0f, 5.0f};
    frame.view = glm::lookAt(frame.cameraPos, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f});
    const float aspect = float(letterboxed.width) / float(letterboxed.height);
    frame.proj = glm::ortho(-3.0f * aspect, 3.0f * aspect, -3.0f, 3.0f, 0.1f, 20.0f);
    frame.background = BACKGROUND;
    // Three squares turned on their sides, one lit, the others flat white.
    box = renderer().CreateMesh(MakeBox());
    const glm::mat4 turned =
        glm::scale(glm::rotate(glm::mat4(1.0f), 0.35f, {0.0f, 0.0f, 1.0f}), glm::vec3(0.9f));
    std::vector<DrawItem> items;
    for (const glm::vec3 at : {glm::vec3(0.0f), glm::vec3(-2.0f, 1.0f, 0.0f), glm::vec3(2.0f, -1.0f, 0.0f)})
        items.push_back(
            {box, glm::translate(glm::mat4(1.0f), at) * turned, Material{glm::vec4(1.0f), {}, true}});
    items[1].material.unlit = false;
    const auto draw = [&](std::optional<Viewport> area) {
        renderer().SetWindowFramebuffer(pass.Target(drawable));
        renderer().SetWindowArea(area);
        renderer().Render(frame, items);
        renderer().SetWindowArea(std::nullopt);
        renderer().SetWindowFramebuffer(0);
    };
    draw(std::nullopt);
    pass.Keep({0, 0, drawable.x, drawable.y});
    FrameDamage damage;
    damage.Keep(frame, items, letterboxed, drawable);

    // One square turns further and takes another colour.
    items[2].model = glm::rotate(items[2].model, 0.2f, {0.0f, 0.0f, 1.0f});
    items[2].material.color = {0.5f, 0.0f, 0.0f, 1.0f};
    const FrameDamage::Result change = damage.Compare(
        frame, items, letterboxed, drawable, [&](MeshHandle mesh) { return renderer().Bounds(mesh); });
    ASSERT_EQ(change.change, FrameDamage::Change::PART);
    EXPECT_LT(change.area.width * change.area.height, letterboxed.width * letterboxed.height / 4);
    draw(change.area);
    pass.Keep(change.area);
    pass.ShowKept();
    const std::vector<std::uint8_t> kept = renderer().ReadPixels();

    draw(std::nullopt);
    pass.Resolve();
    const std::vector<std::uint8_t> whole = renderer().ReadPixels();
    ASSERT_EQ(kept.size(), whole.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) differing += kept[i] != whole[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // The change shows: the kept picture is no stale copy of the first frame.
    const testing::Picture picture{drawable.x, drawable.y, kept};
    const glm::vec4 centre = frame.proj * frame.view * glm::vec4(2.0f, -1.0f, 0.0f, 1.0f);
    const glm::ivec2 at(letterboxed.x + (centre.x * 0.5f + 0.5f) * letterboxed.width,
                        drawable.y - (letterboxed.y + (centre.y * 0.5f + 0.5f) * letterboxed.height));
    EXPECT_NEAR(picture.At(at.x, at.y).r, 0.5f, 0.02f);
    EXPECT_NEAR(picture.At(at.x, at.y).g, 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptFrameTest, ::testing::Values(0, 4),
                         [](const auto& info) { return info.param > 0 ? "Multisampled" : "EdgeFilter"; });

}  // namespace
}  // namespace kolibri::render::kept_frame_test
