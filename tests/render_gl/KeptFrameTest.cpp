// A frame kept between window frames and drawn again only where it changed (FrameDamage, the renderer's
// window area, AntiAliasPass::Keep) against a real GL context: pixel for pixel the frame drawn whole, bars
// and smoothed edges around the changed part included, with multisampling and with the edge filter alike;
// in a scene, what moves in a still view is drawn at the camera's rate and a moved view at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "GlFixture.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/render/AntiAliasPass.h"
#include "platform/host/render/SceneRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"

namespace kolibri::render::kept_frame_test {
namespace {

using testing::Picture;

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
    const Picture picture{drawable.x, drawable.y, kept};
    const glm::vec4 centre = frame.proj * frame.view * glm::vec4(2.0f, -1.0f, 0.0f, 1.0f);
    const glm::ivec2 at(letterboxed.x + (centre.x * 0.5f + 0.5f) * letterboxed.width,
                        drawable.y - (letterboxed.y + (centre.y * 0.5f + 0.5f) * letterboxed.height));
    EXPECT_NEAR(picture.At(at.x, at.y).r, 0.5f, 0.02f);
    EXPECT_NEAR(picture.At(at.x, at.y).g, 0.0f, 0.02f);
}

class KeptSceneFrames : public testing::GlFixture {
  protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        engine = std::make_unique<Engine>(std::filesystem::temp_directory_path(), 1);
        engine->SetQuiet(true);
        RegisterPlatformComponents(engine->Registry());
        sceneRenderer = std::make_unique<SceneRenderer>(renderer());
        Scene& scene = engine->GetScene();
        Object& eye = scene.CreateObject("Main Camera");
        eye.GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
        eye.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // looking along -z at the box
        camera = &eye.AddComponent<Camera>();
        camera->refreshRate = 10.0f;
        box = &scene.CreateObject("Box");
        auto& mesh = box->AddComponent<MeshRenderer>();
        mesh.material.material = std::make_shared<kolibri::Material>();
        mesh.material->color = {0.9f, 0.1f, 0.1f, 1.0f};
        mesh.material->unlit = true;
    }
    // Frames of 1/60 s, each drawn into the window where it changed; the drawable's pixels each drew.
    std::vector<std::optional<Viewport>> Frames(int count, glm::vec3 boxStep = glm::vec3(0.0f)) {
        std::vector<std::optional<Viewport>> drawn;
        for (int i = 0; i < count; ++i) {
            box->GetTransform().SetPosition(box->GetTransform().Position() + boxStep);
            engine->Step(STEP_SECONDS, [&] {
                drawn.push_back(sceneRenderer->RenderChanges(
                    engine->GetScene(), DESIGN_SIZE.x / DESIGN_SIZE.y, camera->refreshRate));
            });
        }
        return drawn;
    }
    static int Count(const std::vector<std::optional<Viewport>>& frames) {
        return static_cast<int>(
            std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f.has_value(); }));
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<SceneRenderer> sceneRenderer;
    Camera* camera = nullptr;
    Object* box = nullptr;
};

TEST_F(KeptSceneFrames, AStillViewDrawsWhatMovesAtTheCamerasRateAndAMovedViewAtOnce) {
    const glm::ivec2 drawable = window().DrawableSize();
    const Viewport whole{0, 0, drawable.x, drawable.y};
    const std::vector<std::optional<Viewport>> first = Frames(1);
    ASSERT_TRUE(first.front());
    EXPECT_EQ(*first.front(), whole) << "the first frame is drawn whole";
    EXPECT_EQ(Count(Frames(30)), 0) << "nothing changed";

    // A box moving on every frame of a second is drawn ten times, each time only around it.
    const std::vector<std::optional<Viewport>> moving = Frames(60, {0.01f, 0.0f, 0.0f});
    EXPECT_NEAR(Count(moving), 10, 1);
    for (const auto& area : moving)
        if (area) {
            EXPECT_LT(area->width * area->height, whole.width * whole.height / 4);
        }
    const Picture shown{drawable.x, drawable.y, renderer().ReadPixels()};
    const glm::vec2 at = sceneRenderer->Project(box->GetTransform().Position());
    EXPECT_GT(shown.At(int(at.x * drawable.x), int(at.y * drawable.y)).r, 0.8f) << "the box where it stands";

    // The view moves: drawn whole on that very frame, whatever the rate.
    camera->GetTransform().SetPosition({0.1f, 0.0f, 8.0f});
    const std::vector<std::optional<Viewport>> turned = Frames(1);
    ASSERT_TRUE(turned.front());
    EXPECT_EQ(*turned.front(), whole);

    camera->refreshRate = 0.0f;
    EXPECT_EQ(Count(Frames(6, {0.01f, 0.0f, 0.0f})), 6) << "no rate: every change at once";
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptFrameTest, ::testing::Values(0, 4),
                         [](const auto& info) { return info.param > 0 ? "Multisampled" : "EdgeFilter"; });

}  // namespace
}  // namespace kolibri::render::kept_frame_test
