// Dressed figures in a real window under a virtual display: the shop showing a character in a sun hat,
// and a final with its stands full of spectators. Checked loosely by pixels; the same moment is replayed
// headless to know where the hat, the mannequin and the spectators are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "progression/ModifyOutfit.h"
#include "progression/PlayerShop.h"
#include "progression/Visitor.h"
#include "progression/VisitorSpawner.h"
#include "screen/SceneReplay.h"
#include "screen/ScreenPicture.h"

namespace kolibri::test {

namespace {
// Runs the game executable on a prepared settings file, loads the screenshot it writes, and
// replays the same moment in this process to learn where things should be in it. Take does the
// first half; SceneReplay gives access to the scene's objects and projects world points to pixels,
// and the expected colours come mostly from those objects' own materials. Scene, seed, seconds,
// prepare function and autoplay have to be the same on both sides, or the projected points miss
// what the picture shows.
constexpr int DRESS_SEED = 3;
constexpr int SUN_HAT_CHARACTER = 5;
const glm::vec3 UNLOCK_ORANGE{1.0f, 0.6f, 0.15f};

// Passed both to Take and to the replay, so that the game and its headless double start from the
// same saved state.
void ShopOnTheSunHat(SettingsStore& store) {
    Write(store, KEY_PLAYER, SUN_HAT_CHARACTER);
    Write(store, KEY_DIAMONDS, 75);
}

void TheFinal(SettingsStore& store) {
    Write(store, KEY_TOURNAMENT_MATCH_NUMBER, 2);
    Write(store, KEY_MATCH, 12);
}

class DressScreens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs that overlap apart; a leftover directory from an earlier
        // process with the same id is cleared next.
        dir = std::filesystem::temp_directory_path() / ("kolibri-dressshots-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

    ScreenPicture Take(const std::string& name, const std::string& args, double seconds,
                       void (*prepare)(SettingsStore&)) {
        const auto data = dir / name;
        std::filesystem::create_directories(data);
        {
            // The inner scope closes the store before the game starts and opens the same data
            // directory.
            SettingsStore store(data / "settings.db");
            prepare(store);
        }
        const std::string png = (dir / (name + ".png")).string();
        // Quotes hold the paths together in the shell, and args brings its own where a scene name
        // contains a space.
        const std::string command = std::string(KOLIBRI_EXE) + " " + args + " --seed " +
                                    std::to_string(DRESS_SEED) + " --seconds " + std::to_string(seconds) +
                                    " --data '" + data.string() + "' --screenshot '" + png + "' 2>/dev/null";
        // The checks here are EXPECT because gtest's ASSERT macros return without a value and do
        // not compile in a function that returns one. Callers therefore assert shot.pixels
        // themselves before they sample the picture.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        ScreenPicture shot = ScreenPicture::Load(png);
        EXPECT_TRUE(shot.pixels) << png;
        EXPECT_EQ(shot.w, SCREEN_WIDTH);
        EXPECT_EQ(shot.h, SCREEN_HEIGHT);
        return shot;
    }

    static inline std::filesystem::path dir;
};
}  // namespace

TEST_F(DressScreens, TheShopShowsTheCharacterInItsSunHatWithItsPrice) {
    constexpr double AT = 1.5;
    const ScreenPicture shot = Take("shop", "--scene 'Player shop'", AT, ShopOnTheSunHat);
    ASSERT_TRUE(shot.pixels);
    const SceneReplay replay(
        {.scene = "Player shop", .seconds = AT, .seed = DRESS_SEED, .prepare = ShopOnTheSunHat});
    Scene& scene = replay.GetScene();
    Object* mannequin = nullptr;
    // The mannequins are told apart by place: a root object with an outfit whose x is 2 * 5 = 10,
    // give or take 0.01.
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
    // The wall's colour is taken from the screenshot itself, so the test does not depend on how
    // the wall is lit; the brim only has to differ from it clearly.
    const glm::vec3 wall = shot.At(30, 300);
    for (const float side : {-0.24f, 0.24f}) {
        const glm::vec2 brim = replay.Project(hat.GetTransform().Position() + glm::vec3(side, 0.045f, 0.0f));
        EXPECT_GT(glm::length(shot.At(int(brim.x), int(brim.y)) - wall), 0.25f) << "brim at " << side;
    }
    const glm::vec3 chest = mannequin->GetTransform().Position() + glm::vec3(0.0f, 1.1f, 0.0f);
    EXPECT_TRUE(shot.Near(replay.Project(chest), 12, outfit.shirt->color, 0.2f)) << "shirt";
    // The joint sits at the top of the skirt, so the sample moves down onto the cloth and forward
    // to its front. The outfit's pants material colours the skirt too.
    const glm::vec3 skirt =
        mannequin->FindChild("Hips joint/Skirt")->GetTransform().Position() + glm::vec3(0.0f, -0.2f, 0.2f);
    EXPECT_TRUE(shot.Near(replay.Project(skirt), 10, outfit.pants->color, 0.2f)) << "skirt";
    // The button belongs to the screen and not to the scene, so its place is given in pixels and
    // needs no projection.
    EXPECT_TRUE(shot.Near({270.0f, 850.0f}, 20, UNLOCK_ORANGE, 0.15f)) << "the unlock button with its price";
}

TEST_F(DressScreens, TheFinalsStandsAreFullOfSpectatorsInTheirOwnShirts) {
    constexpr double AT = 3.0;
    const ScreenPicture shot = Take("crowd", "--scene Match --autoplay", AT, TheFinal);
    ASSERT_TRUE(shot.pixels);
    const SceneReplay replay(
        {.scene = "Match", .seconds = AT, .seed = DRESS_SEED, .autoplay = true, .prepare = TheFinal});
    Scene& scene = replay.GetScene();
    ASSERT_GE(scene.FindComponent<VisitorSpawner>()->anims.size(), 300u);
    int seen = 0, matched = 0;
    for (const auto& o : scene.Objects()) {
        const Visitor* v = o->GetComponent<Visitor>();
        if (!v || !v->rend) continue;
        const float scale = o->GetTransform().LocalScale().y;
        const glm::vec2 at =
            replay.Project(o->GetTransform().Position() + glm::vec3(0.0f, 0.8f * scale, 0.05f));
        if (at.x < 8 || at.x > SCREEN_WIDTH - 8 || at.y < 8 || at.y > SCREEN_HEIGHT - 8) continue;
        ++seen;
        matched += shot.Near(at, 3, v->rend->materials[1]->color, 0.25f) ? 1 : 0;
    }
    // The rally's view frames the court; the stands fill the top of the screen behind it.
    EXPECT_GE(seen, 60) << "spectators in view";
    // Spectators sit behind one another, so some chests are hidden; most are where they should be.
    EXPECT_GE(matched, seen / 2) << matched << " of " << seen << " shirts found";
}

}  // namespace kolibri::test
