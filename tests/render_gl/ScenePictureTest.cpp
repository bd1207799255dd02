// Cameras that draw into pictures (the bracket's figure portraits): a picture is drawn at its own small
// size, only while a visible picture slot shows it, and no more often than its refresh rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "GlFixture.h"
#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PictureSlot.h"

namespace kolibri::render {
namespace {

using testing::Picture;

const glm::vec4 BOX_RED{0.9f, 0.1f, 0.1f, 1.0f};
const glm::vec4 PICTURE_BACKGROUND{0.1f, 0.2f, 0.9f, 1.0f};

class ScenePictures : public testing::GlFixture {
  protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        engine = std::make_unique<Engine>(std::filesystem::temp_directory_path(), 1);
        engine->SetQuiet(true);
        RegisterPlatformComponents(engine->Registry());
        sceneRenderer = std::make_unique<SceneRenderer>(renderer());
        Scene& scene = engine->GetScene();

        // A red box in front of a camera that draws into a small picture, out of the screen camera's sight.
        Object& screenCamera = scene.CreateObject("Main Camera");
        screenCamera.AddComponent<Camera>();
        Object& box = scene.CreateObject("Box");
        box.GetTransform().SetPosition({50.0f, 0.0f, -5.0f});
        auto& mesh = box.AddComponent<MeshRenderer>();
        mesh.material.material = std::make_shared<kolibri::Material>();
        mesh.material->color = BOX_RED;
        mesh.material->unlit = true;
        Object& holder = scene.CreateObject("Picture");
        picture = &holder.AddComponent<RenderTexture>();
        picture->size = {40.0f, 50.0f};
        picture->refreshRate = 10.0f;
        Object& portraitCamera = scene.CreateObject("Portrait camera");
        portraitCamera.GetTransform().SetPosition({50.0f, 0.0f, -2.0f});
        portraitCamera.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // looking along -z at the box
        auto& camera = portraitCamera.AddComponent<Camera>();
        camera.background = PICTURE_BACKGROUND;
        camera.targetTexture = picture;

        Object& canvas = scene.CreateObject("Canvas");
        group = &canvas.AddComponent<CanvasGroup>();
        Object& slotObject = scene.CreateObject("Slot", &canvas);
        slot = &slotObject.AddComponent<PictureSlot>();
    }
    // Frames of 1/60 s with the window's render in them; the pictures drawn in each.
    std::vector<int> Frames(int count) {
        std::vector<int> drawn;
        for (int i = 0; i < count; ++i) {
            engine->Step(1.0 / 60.0, [&] { sceneRenderer->Render(engine->GetScene(), 540.0f / 960.0f); });
            drawn.push_back(sceneRenderer->PicturesDrawn());
        }
        return drawn;
    }
    static int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<SceneRenderer> sceneRenderer;
    RenderTexture* picture = nullptr;
    PictureSlot* slot = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(ScenePictures, AreDrawnOnlyWhileAVisibleSlotShowsThem) {
    EXPECT_EQ(Sum(Frames(10)), 0) << "no slot shows the picture";
    slot->SetSource(picture);
    group->alpha = 0.0f;
    EXPECT_EQ(Sum(Frames(10)), 0) << "the slot's group is transparent";
    EXPECT_EQ(picture->texture, 0);
    group->alpha = 1.0f;
    EXPECT_EQ(Frames(1).front(), 1) << "drawn as soon as it is seen";
    EXPECT_NE(picture->texture, 0) << "the slot has a texture to paint";
    slot->GetObject().SetActive(false);
    EXPECT_EQ(Sum(Frames(30)), 0);
}

TEST_F(ScenePictures, AreRedrawnAtTheirRefreshRate) {
    slot->SetSource(picture);
    // Ten pictures a second over two seconds of frames, the first at once.
    EXPECT_NEAR(Sum(Frames(120)), 20, 1);
    picture->refreshRate = 0.0f;
    EXPECT_EQ(Sum(Frames(12)), 12) << "a refresh rate of 0 redraws every frame";
}

TEST_F(ScenePictures, ShowTheirCameraViewAtTheirOwnSize) {
    slot->SetSource(picture);
    Frames(1);
    const RenderTargetHandle target = sceneRenderer->PictureTarget(*picture);
    ASSERT_TRUE(target.Valid());
    EXPECT_EQ(renderer().RenderTargetSize(target), glm::ivec2(40, 50));
    const Picture pixels{40, 50, renderer().ReadPixels(target)};
    EXPECT_GT(
        pixels.Share({20, 25}, 3, [](glm::vec3 c) { return glm::distance(c, glm::vec3(BOX_RED)) < 0.1f; }),
        0.9f)
        << "the box in the middle";
    EXPECT_GT(
        pixels.Share({1, 1}, 1,
                     [](glm::vec3 c) { return glm::distance(c, glm::vec3(PICTURE_BACKGROUND)) < 0.1f; }),
        0.9f)
        << "the camera's own background round it";
}

}  // namespace
}  // namespace kolibri::render
