// The rest of the game loop in a real window under a virtual display: the result scene after a win (dancers,
// the bracket's figure pictures, then the cup and the bonus button), after a loss, and the bonus round.
// Checked loosely by pixels; the same run is replayed headless to know where the UI and figures are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineDefaults.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/PictureSlot.h"
#include "progression/DanceScene.h"
#include "screen/SceneReplay.h"
#include "screen/ScreenPicture.h"

namespace kolibri::test {
// Every type here is this file's own.
namespace {

const glm::vec3 PORTRAIT_BACKGROUND{0.55f, 0.72f, 0.95f};
const glm::vec3 CUP_GOLD{1.0f, 0.8f, 0.2f};
const glm::vec3 BUTTON_GREEN{0.3f, 0.82f, 0.35f};
const glm::vec3 TARGET_RED{0.9f, 0.15f, 0.18f};

// The ladder of a semi-final about to be won, with a bracket already drawn.
void SemiFinalLadder(SettingsStore& store) {
    Write(store, KEY_MATCH, 6);
    Write(store, KEY_TOURNAMENT_MATCH_NUMBER, 1);
    Write(store, KEY_MIDDLE_LAYER_PLAYER_OPPONENT, 3);
    Write(store, KEY_MIDDLE_LAYER_TOP_CHARACTER, 4);
    Write(store, KEY_MIDDLE_LAYER_BOTTOM_CHARACTER, 7);
    Write(store, KEY_MIDDLE_LAYER_WINNER, 1);
    const int outfits[] = {5, 17, 6, 120, 33, 61, 7};
    for (int slot = 1; slot <= 7; ++slot) Write(store, OpponentSlotKey(slot), outfits[slot - 1]);
}

// The windowed runs here pass no seed, so the window's default one.
constexpr int LOOP_SEED = 1;

// The result scene of a replay.
DanceScene& DanceResult(const SceneReplay& replay) {
    return *replay.GetScene().FindComponent<DanceScene>();
}

class LoopScreens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("kolibri-loopshots-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

    // Runs the game in the window for `seconds` and reads back its last frame.
    ScreenPicture Take(const std::string& name, const std::string& args, double seconds,
                       void (*prepare)(SettingsStore&) = nullptr) {
        const auto data = dir / name;
        std::filesystem::create_directories(data);
        if (prepare) {
            SettingsStore store(data / "settings.db");
            prepare(store);
        }
        const std::string png = (dir / (name + ".png")).string();
        const std::string command = std::string(KOLIBRI_EXE) + " " + args + " --seconds " +
                                    std::to_string(seconds) + " --data '" + data.string() +
                                    "' --screenshot '" + png + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        ScreenPicture shot = ScreenPicture::Load(png);
        EXPECT_TRUE(shot.pixels) << png;
        EXPECT_EQ(shot.w, SCREEN_WIDTH);
        return shot;
    }

    static inline std::filesystem::path dir;
};

TEST_F(LoopScreens, WonSemiFinalShowsTheDancersAndEveryBracketPicture) {
    // The bar is full at 3 s and the result's title fades by 3.4 s; the finalists follow at 3.8 s and 4.3 s.
    constexpr double AT = 4.6;
    const ScreenPicture shot = Take("bracket", "--scene 'Dance scene'", AT, SemiFinalLadder);
    ASSERT_TRUE(shot.pixels);
    const SceneReplay replay(
        {.scene = "Dance scene", .seconds = AT, .seed = LOOP_SEED, .prepare = SemiFinalLadder});
    const DanceScene& result = DanceResult(replay);
    for (std::size_t i = 0; i < result.images.size(); ++i) {
        const UiRect r = replay.Rect(result.images[i]->GetObject());
        // A portrait: its camera's background round a figure, not the empty slot's dark panel.
        EXPECT_GT(shot.Share(r.min + 4.0f, r.max - 4.0f, PORTRAIT_BACKGROUND, 0.12f), 0.25f)
            << "picture " << i;
    }
    const Object& dancer = result.player->GetObject();
    const glm::vec3 shirt = dancer.GetComponent<MeshRenderer>()->materials[1]->color;
    const glm::vec2 chest = replay.Project(dancer.GetTransform().Position() + glm::vec3(0.0f, 1.1f, 0.0f));
    EXPECT_GT(shot.Share(chest - 18.0f, chest + 18.0f, shirt, 0.3f), 0.1f) << "the dancing player's shirt";
}

TEST_F(LoopScreens, WonMatchEndsOnTheCupAndTheBonusButton) {
    constexpr double AT = 6.0;
    const ScreenPicture shot = Take("cup", "--scene 'Dance scene'", AT, SemiFinalLadder);
    ASSERT_TRUE(shot.pixels);
    const SceneReplay replay(
        {.scene = "Dance scene", .seconds = AT, .seed = LOOP_SEED, .prepare = SemiFinalLadder});
    Scene& scene = replay.GetScene();
    const UiRect bowl = replay.Rect(*scene.Find("Canvas/Tournament/Cups/Gold/Bowl"));
    EXPECT_GT(shot.Share(bowl.min + 10.0f, bowl.max - 10.0f, CUP_GOLD, 0.15f), 0.5f);
    const UiRect button = replay.Rect(*DanceResult(replay).bonusButton);
    EXPECT_GT(shot.Share(button.min, button.max, BUTTON_GREEN, 0.15f), 0.3f);
}

TEST_F(LoopScreens, LostMatchShowsTheLossColoursAndTitle) {
    const auto input = dir / "lose.txt";
    std::ofstream(input) << "0.5 send @GameManager LosePoint\n";
    const ScreenPicture shot = Take(
        "loss", "--scene Match --set @GameManager.GameManager.pointsToWin=1 --input '" + input.string() + "'",
        4.0);
    ASSERT_TRUE(shot.pixels);
    const SceneReplay replay({.scene = "Dance scene", .seed = LOOP_SEED});
    const glm::vec3 fog = DanceResult(replay).loseFog;
    // Fog-coloured air round the stage at the sides, white title letters at the top.
    EXPECT_GT(shot.Share({0.0f, 500.0f}, {60.0f, 600.0f}, fog, 0.2f), 0.5f);
    EXPECT_GT(shot.Share({20.0f, 50.0f}, {520.0f, 160.0f}, glm::vec3(1.0f), 0.15f), 0.05f);
    EXPECT_LT(shot.Share({0.0f, 0.0f}, DESIGN_SIZE, glm::vec3(DanceResult(replay).winFog), 0.1f), 0.05f)
        << "none of the winner's colour";
}

TEST_F(LoopScreens, BonusRoundShowsTheTargetOverTheOpponent) {
    const ScreenPicture shot = Take("bonus", "--scene Bonus --autoplay --seed 1", 3.0);
    ASSERT_TRUE(shot.pixels);
    EXPECT_GT(shot.Share({0.0f, 0.0f}, {DESIGN_SIZE.x, DESIGN_SIZE.y / 2.0f}, TARGET_RED, 0.15f), 0.0015f)
        << "the bullseye's red rings";
}

}  // namespace
}  // namespace kolibri::test
