// The ad layer in a real window under a virtual display: a full-screen ad over the game (its network, the
// countdown and the close button), the banner at the bottom, the control panel and the account panel. Each
// screenshot is kept beside the test binary and checked loosely by the colours where things must be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <string>

#include "screen/ScreenPicture.h"

namespace kolibri::test {
namespace {

struct Shot {
    const char* name;
    const char* input;  // one line of an input script, or none
    double seconds;
    const char* policy;
};

class AdScreenshots : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("kolibri-adshot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

    // Runs the game from its first scene with the embedded development backend and keeps the last frame.
    static ScreenPicture Take(const Shot& shot) {
        const std::filesystem::path data = dir / shot.name;
        const std::filesystem::path png =
            std::filesystem::path(KOLIBRI_SCREEN_OUTPUT_DIR) / (std::string("ad_") + shot.name + ".png");
        std::string command = std::string(KOLIBRI_EXE) + " --seconds " + std::to_string(shot.seconds) +
                              " --data '" + data.string() + "' --ads '" + shot.policy + "' --screenshot '" +
                              png.string() + "'";
        if (*shot.input) {
            const std::filesystem::path script = dir / (std::string(shot.name) + ".input");
            std::ofstream(script) << shot.input << "\n";
            command += " --input '" + script.string() + "'";
        }
        EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
        return ScreenPicture::Load(png);
    }

    static inline std::filesystem::path dir;
};

const glm::vec3 NAVY{14 / 255.0f, 20 / 255.0f, 48 / 255.0f};
const glm::vec3 CARD{38 / 255.0f, 92 / 255.0f, 196 / 255.0f};
const glm::vec3 WHITE{1.0f};
const glm::vec3 PANEL{0.05f, 0.07f, 0.16f};
const glm::vec3 BOX{0.97f, 0.97f, 1.0f};

TEST_F(AdScreenshots, AFullScreenAdCoversTheGameWithItsCardCountdownAndCloseButton) {
    const ScreenPicture p =
        Take({"fullscreen", "4.0 send @AdManager ShowRewardAd", 6.5, "fill all,viewSeconds=10"});
    ASSERT_TRUE(p.pixels);
    ASSERT_EQ(p.w, SCREEN_WIDTH);
    ASSERT_EQ(p.h, SCREEN_HEIGHT);
    EXPECT_GT(p.Share(0, 100, SCREEN_WIDTH, 180, NAVY, 0.08f), 0.9f);  // nothing of the game above the card
    EXPECT_GT(p.Share(60, 620, 480, 680, CARD, 0.08f), 0.8f);          // the card
    EXPECT_GT(p.Share(470, 36, 500, 70, WHITE, 0.25f), 0.05f);         // the close button's cross
    EXPECT_GT(p.Share(40, 900, 80, 908, {1.0f, 0.81f, 0.25f}, 0.2f), 0.5f);  // the countdown bar has begun
}

TEST_F(AdScreenshots, TheBannerSitsAtTheBottomOverTheGame) {
    const ScreenPicture p = Take({"banner", "", 4.0, "fill all"});
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.Share(60, 920, 480, 950, {0.98f, 0.98f, 0.99f}, 0.1f), 0.6f);
    EXPECT_LT(p.Share(60, 600, 480, 700, {0.98f, 0.98f, 0.99f}, 0.1f), 0.2f);  // the game above it
}

TEST_F(AdScreenshots, TheControlPanelOpensOverTheGame) {
    const ScreenPicture p = Take({"panel", "3.0 send @AdCtrlUI ToggleUI", 4.5, "fill all"});
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.Share(40, 480, 500, 520, PANEL, 0.12f), 0.5f);
}

TEST_F(AdScreenshots, TheAccountPanelOpensFromTheStartScreen) {
    const ScreenPicture p = Take({"account", "3.0 send Canvas/Account Show", 4.5, "fill all"});
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.Share(70, 420, 160, 520, BOX, 0.1f), 0.8f);  // the box beside its OK button
    EXPECT_GT(p.Share(200, 480, 340, 530, {0.3f, 0.82f, 0.35f}, 0.25f), 0.3f);  // the OK button
}

}  // namespace
}  // namespace kolibri::test
