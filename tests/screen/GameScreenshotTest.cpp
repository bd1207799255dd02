// The game in a real window under a virtual display: a screenshot of a match in progress shows the court,
// both dressed figures where the camera puts them, the score, and smooth edges on the court's lines. Checked
// loosely, never against a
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

namespace {
float Luma(glm::vec3 c) {
    return glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f));
}
}  // namespace

// Across a sideline's inner edge, from the court to the line: without anti-aliasing every pixel is the
// court's or the line's colour; smoothed, the pixels that the edge cuts take colours in between.
TEST_F(GameScreenshot, TheCourtLinesEdgesHaveColoursInBetween) {
    ASSERT_TRUE(image->pixels);
    constexpr float SIDELINE_X = 4.5f;
    constexpr int REACH = 10;  // pixels either side of the line's projection
    int rows = 0, smooth = 0;
    for (float side : {1.0f, -1.0f})
        for (float z = -4.0f; z <= 8.0f; z += 1.0f) {
            const glm::vec2 at = replay->Project({side * SIDELINE_X, 0.012f, z});
            const int y = static_cast<int>(at.y);
            const int inward = replay->Project({0.0f, 0.0f, z}).x > at.x ? 1 : -1;  // toward the middle
            int line = static_cast<int>(at.x);
            for (int dx = -REACH; dx <= REACH; ++dx)
                if (Luma(image->At(static_cast<int>(at.x) + dx, y)) > Luma(image->At(line, y)))
                    line = static_cast<int>(at.x) + dx;
            const float court = Luma(image->At(line + inward * REACH, y));
            const float peak = Luma(image->At(line, y));
            if (peak - court < 0.2f) continue;  // the line is hidden here (a figure, the net)
            ++rows;
            bool between = false;
            for (int x = line; x != line + inward * REACH; x += inward) {
                const float t = (Luma(image->At(x, y)) - court) / (peak - court);
                between = between || (t > 0.1f && t < 0.9f);
            }
            smooth += between ? 1 : 0;
        }
    ASSERT_GT(rows, 10) << "the sidelines are in sight";
    EXPECT_GE(smooth, rows / 3) << smooth << " of " << rows << " rows";
}

}  // namespace kolibri::test
