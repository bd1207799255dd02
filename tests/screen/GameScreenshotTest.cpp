// The game in a real window under a virtual display: a screenshot of a match in progress shows the court,
// both dressed figures where the camera puts them, and the score. Checked loosely, never against a
// golden image: the same seed is replayed headless to know where things are.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "frontend/Autoplay.h"
#include "frontend/GameSetup.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SettingsStore.h"

namespace kolibri::test {

namespace {
constexpr int SEED = 3;
constexpr double SECONDS = 8.0;
constexpr int WIDTH = static_cast<int>(DESIGN_SIZE.x);
constexpr int HEIGHT = static_cast<int>(DESIGN_SIZE.y);

struct Image {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, stbi_image_free};
    glm::vec3 At(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * w + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
};

// Where things are after SECONDS of the same autoplayed match, replayed headless.
struct Replay {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SettingsStore> store;

    Replay() {
        engine = std::make_unique<Engine>(KOLIBRI_ASSETS_DIR, SEED);
        engine->SetQuiet(true);
        store = std::make_unique<SettingsStore>(SettingsStore::IN_MEMORY);
        engine->SetStore(store.get());
        ConfigureGame(*engine);
        Autoplay bot(SEED);
        engine->Scenes().LoadNow("Match");
        for (int i = 0; i < static_cast<int>(SECONDS / STEP_SECONDS + 0.5); ++i) {
            bot.BeforeFrame(*engine);
            engine->Step(STEP_SECONDS);
        }
    }
    glm::ivec2 Project(glm::vec3 world) const {
        const Camera* camera = MainCamera(engine->GetScene());
        const Transform& t = camera->GetTransform();
        const glm::vec3 eye = t.Position();
        const glm::mat4 view =
            glm::lookAt(eye, eye + t.Rotation() * glm::vec3(0, 0, 1), t.Rotation() * glm::vec3(0, 1, 0));
        const glm::mat4 proj = glm::perspective(glm::radians(camera->fov), float(WIDTH) / HEIGHT,
                                                camera->nearPlane, camera->farPlane);
        const glm::vec4 clip = proj * view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * WIDTH),
                static_cast<int>((0.5f - ndc.y * 0.5f) * HEIGHT)};
    }
    glm::vec3 Colour(const std::string& path) const {
        return engine->GetResources().LoadMaterial(path)->color;
    }
};

float Distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b);
}

// True when some pixel within `radius` of `at` is within `tolerance` of `colour`.
bool ColourNear(const Image& img, glm::ivec2 at, int radius, glm::vec3 colour, float tolerance) {
    for (int y = std::max(0, at.y - radius); y < std::min(img.h, at.y + radius); ++y)
        for (int x = std::max(0, at.x - radius); x < std::min(img.w, at.x + radius); ++x)
            if (Distance(img.At(x, y), colour) < tolerance) return true;
    return false;
}

class GameScreenshot : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("kolibri-shot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string shot = (dir / "shot.png").string();
        const std::string command = std::string(KOLIBRI_EXE) + " --scene Match --autoplay --seed " +
                                    std::to_string(SEED) + " --seconds " + std::to_string(SECONDS) +
                                    " --data '" + (dir / "data").string() + "' --screenshot '" + shot +
                                    "' 2>/dev/null";
        exitCode = std::system(command.c_str());
        image = std::make_unique<Image>();
        int channels = 0;
        image->pixels.reset(stbi_load(shot.c_str(), &image->w, &image->h, &channels, 4));
        replay = std::make_unique<Replay>();
    }
    static void TearDownTestSuite() {
        replay.reset();
        image.reset();
        std::filesystem::remove_all(dir);
    }

    static inline std::filesystem::path dir;
    static inline int exitCode = -1;
    static inline std::unique_ptr<Image> image;
    static inline std::unique_ptr<Replay> replay;
};
}  // namespace

TEST_F(GameScreenshot, IsWrittenAtTheGameResolution) {
    ASSERT_EQ(exitCode, 0);
    ASSERT_TRUE(image->pixels);
    EXPECT_EQ(image->w, WIDTH);
    EXPECT_EQ(image->h, HEIGHT);
}

TEST_F(GameScreenshot, ShowsTheCourtInItsSchemeColour) {
    ASSERT_TRUE(image->pixels);
    const glm::vec3 court = replay->Colour("Materials/Court");
    int hits = 0;
    for (glm::vec3 p :
         {glm::vec3(2.0f, 0.0f, 3.0f), glm::vec3(-2.0f, 0.0f, 7.0f), glm::vec3(2.5f, 0.0f, -7.0f)})
        hits += ColourNear(*image, replay->Project(p), 6, court, 0.25f) ? 1 : 0;
    EXPECT_GE(hits, 2) << "court colour " << court.r << "," << court.g << "," << court.b;
}

TEST_F(GameScreenshot, ShowsBothDressedFiguresWhereTheCameraPutsThem) {
    ASSERT_TRUE(image->pixels);
    Scene& scene = replay->engine->GetScene();
    for (Object* figure :
         {&scene.FindComponent<Player>()->GetObject(), &scene.FindComponent<Opponent>()->GetObject()}) {
        const auto* renderer = figure->GetComponent<MeshRenderer>();
        ASSERT_GE(renderer->materials.size(), 2u);
        const glm::vec3 shirt = renderer->materials[1]->color;
        const glm::vec3 chest = figure->GetTransform().Position() + glm::vec3(0.0f, 1.1f, 0.0f);
        EXPECT_TRUE(ColourNear(*image, replay->Project(chest), 14, shirt, 0.3f))
            << figure->Name() << " shirt not found near its projected chest";
    }
}

}  // namespace kolibri::test

namespace kolibri::test {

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
