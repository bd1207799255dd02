// Dressed figures in a real window under a virtual display: the shop showing a character in a sun hat,
// and a final with its stands full of spectators. Checked loosely by pixels; the same moment is replayed
// headless to know where the hat, the mannequin and the spectators are.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "frontend/Autoplay.h"
#include "frontend/GameSetup.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "progression/ModifyOutfit.h"
#include "progression/PlayerShop.h"
#include "progression/Visitor.h"
#include "progression/VisitorSpawner.h"

namespace kolibri::test {

namespace {
constexpr int WIDTH = static_cast<int>(DESIGN_SIZE.x);
constexpr int HEIGHT = static_cast<int>(DESIGN_SIZE.y);
constexpr int SEED = 3;
constexpr int SUN_HAT_CHARACTER = 5;
const glm::vec3 UNLOCK_ORANGE{1.0f, 0.6f, 0.15f};

struct Shot {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, stbi_image_free};
    glm::vec3 At(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * w + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // True when some pixel within `radius` of `at` is within `tolerance` of `colour`.
    bool Near(glm::vec2 at, int radius, glm::vec3 colour, float tolerance) const {
        for (int y = std::max(0, int(at.y) - radius); y < std::min(h, int(at.y) + radius); ++y)
            for (int x = std::max(0, int(at.x) - radius); x < std::min(w, int(at.x) + radius); ++x)
                if (glm::length(At(x, y) - colour) < tolerance) return true;
        return false;
    }
};

void ShopOnTheSunHat(SettingsStore& store) {
    Write(store, KEY_PLAYER, SUN_HAT_CHARACTER);
    Write(store, KEY_DIAMONDS, 75);
}

void TheFinal(SettingsStore& store) {
    Write(store, KEY_TOURNAMENT_MATCH_NUMBER, 2);
    Write(store, KEY_MATCH, 12);
}

// The scene headless at the same moment of the same seed.
struct Replay {
    SettingsStore store{SettingsStore::IN_MEMORY};
    std::unique_ptr<Engine> engine;

    Replay(const std::string& scene, double seconds, void (*prepare)(SettingsStore&), bool autoplay = false) {
        engine = std::make_unique<Engine>(KOLIBRI_ASSETS_DIR, SEED);
        engine->SetQuiet(true);
        engine->SetStore(&store);
        prepare(store);
        ConfigureGame(*engine);
        engine->Scenes().LoadNow(scene);
        Autoplay bot(SEED);
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            if (autoplay) bot.BeforeFrame(*engine);
            engine->Step(STEP_SECONDS);
        }
    }
    glm::vec2 Project(glm::vec3 world) const {
        const Camera& camera = *MainCamera(engine->GetScene());
        const Transform& t = camera.GetTransform();
        const glm::vec3 eye = t.Position();
        const glm::mat4 view =
            glm::lookAt(eye, eye + t.Rotation() * glm::vec3(0, 0, 1), t.Rotation() * glm::vec3(0, 1, 0));
        const glm::mat4 proj = glm::perspective(glm::radians(camera.fov), float(WIDTH) / HEIGHT,
                                                camera.nearPlane, camera.farPlane);
        const glm::vec4 clip = proj * view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * WIDTH, (0.5f - ndc.y * 0.5f) * HEIGHT};
    }
};

class DressScreens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("kolibri-dressshots-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

    Shot Take(const std::string& name, const std::string& args, double seconds,
              void (*prepare)(SettingsStore&)) {
        const auto data = dir / name;
        std::filesystem::create_directories(data);
        {
            SettingsStore store(data / "settings.db");
            prepare(store);
        }
        const std::string png = (dir / (name + ".png")).string();
        const std::string command = std::string(KOLIBRI_EXE) + " " + args + " --seed " +
                                    std::to_string(SEED) + " --seconds " + std::to_string(seconds) +
                                    " --data '" + data.string() + "' --screenshot '" + png + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Shot shot;
        int channels = 0;
        shot.pixels.reset(stbi_load(png.c_str(), &shot.w, &shot.h, &channels, 4));
        EXPECT_TRUE(shot.pixels) << png;
        EXPECT_EQ(shot.w, WIDTH);
        EXPECT_EQ(shot.h, HEIGHT);
        return shot;
    }

    static inline std::filesystem::path dir;
};
}  // namespace

TEST_F(DressScreens, TheShopShowsTheCharacterInItsSunHatWithItsPrice) {
    constexpr double AT = 1.5;
    const Shot shot = Take("shop", "--scene 'Player shop'", AT, ShopOnTheSunHat);
    ASSERT_TRUE(shot.pixels);
    const Replay replay("Player shop", AT, ShopOnTheSunHat);
    Scene& scene = replay.engine->GetScene();
    Object* mannequin = nullptr;
    for (const auto& o : scene.Objects())
        if (!o->Parent() && o->GetComponent<ModifyOutfit>() &&
            std::abs(o->GetTransform().Position().x - 2.0f * SUN_HAT_CHARACTER) < 0.01f)
            mannequin = o.get();
    ASSERT_NE(mannequin, nullptr);
    const Outfit& outfit = *mannequin->GetComponent<ModifyOutfit>()->outfit;
    Object& hat = *mannequin->FindChild("Head joint/Sun hat");
    ASSERT_TRUE(hat.ActiveInHierarchy());
    // The crown is lit in the hat's colour; the brim reaches out past the head on both sides, its
    // shaded underside against the wall behind.
    const glm::vec3 crown = hat.GetTransform().Position() + glm::vec3(0.0f, 0.12f, 0.12f);
    EXPECT_TRUE(shot.Near(replay.Project(crown), 6, outfit.hatMat->color, 0.2f)) << "crown";
    const glm::vec3 wall = shot.At(30, 300);
    for (const float side : {-0.24f, 0.24f}) {
        const glm::vec2 brim = replay.Project(hat.GetTransform().Position() + glm::vec3(side, 0.045f, 0.0f));
        EXPECT_GT(glm::length(shot.At(int(brim.x), int(brim.y)) - wall), 0.25f) << "brim at " << side;
    }
    const glm::vec3 chest = mannequin->GetTransform().Position() + glm::vec3(0.0f, 1.1f, 0.0f);
    EXPECT_TRUE(shot.Near(replay.Project(chest), 12, outfit.shirt->color, 0.2f)) << "shirt";
    const glm::vec3 skirt =
        mannequin->FindChild("Hips joint/Skirt")->GetTransform().Position() + glm::vec3(0.0f, -0.2f, 0.2f);
    EXPECT_TRUE(shot.Near(replay.Project(skirt), 10, outfit.pants->color, 0.2f)) << "skirt";
    EXPECT_TRUE(shot.Near({270.0f, 850.0f}, 20, UNLOCK_ORANGE, 0.15f)) << "the unlock button with its price";
}

TEST_F(DressScreens, TheFinalsStandsAreFullOfSpectatorsInTheirOwnShirts) {
    constexpr double AT = 3.0;
    const Shot shot = Take("crowd", "--scene Match --autoplay", AT, TheFinal);
    ASSERT_TRUE(shot.pixels);
    const Replay replay("Match", AT, TheFinal, true);
    Scene& scene = replay.engine->GetScene();
    ASSERT_GE(scene.FindComponent<VisitorSpawner>()->anims.size(), 300u);
    int seen = 0, matched = 0;
    for (const auto& o : scene.Objects()) {
        const Visitor* v = o->GetComponent<Visitor>();
        if (!v || !v->rend) continue;
        const float scale = o->GetTransform().LocalScale().y;
        const glm::vec2 at =
            replay.Project(o->GetTransform().Position() + glm::vec3(0.0f, 0.8f * scale, 0.05f));
        if (at.x < 8 || at.x > WIDTH - 8 || at.y < 8 || at.y > HEIGHT - 8) continue;
        ++seen;
        matched += shot.Near(at, 3, v->rend->materials[1]->color, 0.25f) ? 1 : 0;
    }
    EXPECT_GE(seen, 150) << "spectators in view";
    // Spectators sit behind one another, so some chests are hidden; most are where they should be.
    EXPECT_GE(matched, seen / 2) << matched << " of " << seen << " shirts found";
}

}  // namespace kolibri::test
