// The game in a real window under a virtual display: a screenshot of a match in progress shows the court,
// both dressed figures where the camera puts them, and the score. Checked loosely, never against a
// golden image: the same seed is replayed headless to know where things are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "match/Opponent.h"
#include "match/Player.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "screen/SceneReplay.h"
#include "screen/ScreenPicture.h"

namespace kolibri::test {

namespace {
constexpr int MATCH_SEED = 3;
constexpr double MATCH_SECONDS = 8.0;

class GameScreenshot : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("kolibri-shot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string shot = (dir / "shot.png").string();
        const std::string command = std::string(KOLIBRI_EXE) + " --scene Match --autoplay --seed " +
                                    std::to_string(MATCH_SEED) + " --seconds " +
                                    std::to_string(MATCH_SECONDS) + " --data '" + (dir / "data").string() +
                                    "' --screenshot '" + shot + "' 2>/dev/null";
        exitCode = std::system(command.c_str());
        image = std::make_unique<ScreenPicture>(ScreenPicture::Load(shot));
        // Where things are after the same seconds of the same autoplayed match.
        replay = std::make_unique<SceneReplay>(
            ReplayRun{.scene = "Match", .seconds = MATCH_SECONDS, .seed = MATCH_SEED, .autoplay = true});
    }
    static void TearDownTestSuite() {
        replay.reset();
        image.reset();
        std::filesystem::remove_all(dir);
    }

    static inline std::filesystem::path dir;
    static inline int exitCode = -1;
    static inline std::unique_ptr<ScreenPicture> image;
    static inline std::unique_ptr<SceneReplay> replay;
};
}  // namespace

TEST_F(GameScreenshot, IsWrittenAtTheGameResolution) {
    ASSERT_EQ(exitCode, 0);
    ASSERT_TRUE(image->pixels);
    EXPECT_EQ(image->w, SCREEN_WIDTH);
    EXPECT_EQ(image->h, SCREEN_HEIGHT);
}

TEST_F(GameScreenshot, ShowsTheCourtInItsSchemeColour) {
    ASSERT_TRUE(image->pixels);
    const glm::vec3 court = replay->GetEngine().GetResources().LoadMaterial("Materials/Court")->color;
    int hits = 0;
    for (glm::vec3 p :
         {glm::vec3(2.0f, 0.0f, 3.0f), glm::vec3(-2.0f, 0.0f, 7.0f), glm::vec3(2.5f, 0.0f, -7.0f)})
        hits += image->Near(replay->Project(p), 6, court, 0.25f) ? 1 : 0;
    EXPECT_GE(hits, 2) << "court colour " << court.r << "," << court.g << "," << court.b;
}

TEST_F(GameScreenshot, ShowsBothDressedFiguresWhereTheCameraPutsThem) {
    ASSERT_TRUE(image->pixels);
    Scene& scene = replay->GetScene();
    for (Object* figure :
         {&scene.FindComponent<Player>()->GetObject(), &scene.FindComponent<Opponent>()->GetObject()}) {
        const auto* renderer = figure->GetComponent<MeshRenderer>();
        ASSERT_GE(renderer->materials.size(), 2u);
        const glm::vec3 shirt = renderer->materials[1]->color;
        const glm::vec3 chest = figure->GetTransform().Position() + glm::vec3(0.0f, 1.1f, 0.0f);
        EXPECT_TRUE(image->Near(replay->Project(chest), 14, shirt, 0.3f))
            << figure->Name() << " shirt not found near its projected chest";
    }
}

TEST_F(GameScreenshot, ShowsTheScoreAndButtonsOverTheCourt) {
    ASSERT_TRUE(image->pixels);
    // The score numbers and the button icons are drawn in white over the sky and the stands.
    int white = 0;
    for (int y = 0; y < image->h / 4; ++y)
        for (int x = 0; x < image->w; ++x) {
            const glm::vec3 p = image->At(x, y);
            if (p.r > 0.93f && p.g > 0.93f && p.b > 0.93f) ++white;
        }
    EXPECT_GT(white, 800);
}

}  // namespace kolibri::test
