// The ad layer in a real window under a virtual display: a full-screen ad over the game (its network, the
// countdown and the close button), the banner at the bottom, the control panel and the account panel. Each
// screenshot is kept beside the test binary and checked loosely by the colours where things must be.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace kolibri::test {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

struct Shot {
    const char* name;
    const char* input;  // one line of an input script, or none
    double seconds;
    const char* policy;
};

struct Picture {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, stbi_image_free};
    glm::vec3 At(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * w + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Share of the pixels of a box within `tolerance` of `colour`.
    float Share(int x0, int y0, int x1, int y1, glm::vec3 colour, float tolerance) const {
        int near = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) near += glm::length(At(x, y) - colour) < tolerance;
        return all ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
    }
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
    static Picture Take(const Shot& shot) {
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
        Picture picture;
        int channels = 0;
        picture.pixels.reset(stbi_load(png.string().c_str(), &picture.w, &picture.h, &channels, 4));
        return picture;
    }

    static inline std::filesystem::path dir;
};

const glm::vec3 NAVY{14 / 255.0f, 20 / 255.0f, 48 / 255.0f};
const glm::vec3 CARD{38 / 255.0f, 92 / 255.0f, 196 / 255.0f};
const glm::vec3 WHITE{1.0f};
const glm::vec3 PANEL{0.05f, 0.07f, 0.16f};
const glm::vec3 BOX{0.97f, 0.97f, 1.0f};

TEST_F(AdScreenshots, AFullScreenAdCoversTheGameWithItsCardCountdownAndCloseButton) {
    const Picture p =
        Take({"fullscreen", "4.0 send @AdManager ShowRewardAd", 6.5, "fill all,viewSeconds=10"});
    ASSERT_TRUE(p.pixels);
    ASSERT_EQ(p.w, WIDTH);
    ASSERT_EQ(p.h, HEIGHT);
    EXPECT_GT(p.Share(0, 100, WIDTH, 180, NAVY, 0.08f), 0.9f);  // nothing of the game above the card
    EXPECT_GT(p.Share(60, 620, 480, 680, CARD, 0.08f), 0.8f);   // the card
    EXPECT_GT(p.Share(470, 36, 500, 70, WHITE, 0.25f), 0.05f);  // the close button's cross
    EXPECT_GT(p.Share(40, 900, 80, 908, {1.0f, 0.81f, 0.25f}, 0.2f), 0.5f);  // the countdown bar has begun
}

TEST_F(AdScreenshots, TheBannerSitsAtTheBottomOverTheGame) {
    const Picture p = Take({"banner", "", 4.0, "fill all"});
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.Share(60, 920, 480, 950, {0.98f, 0.98f, 0.99f}, 0.1f), 0.6f);
    EXPECT_LT(p.Share(60, 600, 480, 700, {0.98f, 0.98f, 0.99f}, 0.1f), 0.2f);  // the game above it
}

TEST_F(AdScreenshots, TheControlPanelOpensOverTheGame) {
    const Picture p = Take({"panel", "3.0 send @AdCtrlUI ToggleUI", 4.5, "fill all"});
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.Share(40, 480, 500, 520, PANEL, 0.12f), 0.5f);
}

TEST_F(AdScreenshots, TheAccountPanelOpensFromTheStartScreen) {
    const Picture p = Take({"account", "3.0 send Canvas/Account Show", 4.5, "fill all"});
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.Share(60, 240, 480, 260, BOX, 0.1f), 0.8f);
    EXPECT_GT(p.Share(200, 480, 340, 530, {0.3f, 0.82f, 0.35f}, 0.25f), 0.3f);  // the OK button
}

}  // namespace
}  // namespace kolibri::test
