// The menu in a real window under a virtual display, one screenshot per theme with a section open: the
// light theme reads light and the dark one dark, the open panel's header shows its section colour, and
// the backdrop dims the menu around the panel. Checked loosely, never against a golden image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "screen/ScreenPicture.h"

namespace kolibri::test {

namespace {
glm::vec3 Hex(unsigned rgb) {
    return glm::vec3((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff) / 255.0f;
}

// Play, wait out the loading bar, pick the theme, open a section; the shot is taken at 4.3 s.
std::unique_ptr<ScreenPicture> Take(const std::filesystem::path& dir, const std::string& theme,
                                    const std::string& section) {
    const std::string name = theme + "-" + section;
    const auto input = dir / (name + ".txt");
    std::ofstream(input) << "0.10 click Canvas/Starting page/Play\n"
                         << "3.60 click Canvas/Theme select/" << (theme == "light" ? "Light" : "Dark") << "\n"
                         << "3.70 click Canvas/Menu " << theme << "/Sections/" << section << "\n";
    const auto png = dir / (name + ".png");
    const std::string command = std::string(KOLIBRI_EXE) + " --scene Menu --seconds 4.3 --data '" +
                                (dir / "data").string() + "' --input '" + input.string() +
                                "' --screenshot '" + png.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return nullptr;
    auto shot = std::make_unique<ScreenPicture>(ScreenPicture::Load(png));
    return shot->pixels ? std::move(shot) : nullptr;
}

class MenuScreenshot : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("kolibri-menu-shot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        light = Take(dir, "light", "Store");
        dark = Take(dir, "dark", "Settings");
    }
    static void TearDownTestSuite() {
        light.reset();
        dark.reset();
        std::filesystem::remove_all(dir);
    }

    static inline std::filesystem::path dir;
    static inline std::unique_ptr<ScreenPicture> light, dark;
};
}  // namespace

TEST_F(MenuScreenshot, BothThemesAreWrittenAtTheGameResolution) {
    for (const ScreenPicture* shot : {light.get(), dark.get()}) {
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, SCREEN_WIDTH);
        EXPECT_EQ(shot->h, SCREEN_HEIGHT);
    }
}

TEST_F(MenuScreenshot, TheLightPanelIsLightAndTheDarkPanelIsDark) {
    ASSERT_TRUE(light && dark);
    // The middle of the open panel, below its header.
    EXPECT_GT(light->Brightness(60, 300, 480, 800), 0.75f);
    EXPECT_LT(dark->Brightness(60, 300, 480, 800), 0.35f);
}

TEST_F(MenuScreenshot, TheOpenPanelsHeaderShowsItsSectionColour) {
    ASSERT_TRUE(light && dark);
    // Store orange and settings slate, across the header band at the top of the panel.
    EXPECT_GT(light->Share(200, 130, 420, 190, Hex(0xff8a2b), 0.2f), 0.3f);
    EXPECT_GT(dark->Share(200, 130, 420, 190, Hex(0x6b7fa8), 0.2f), 0.3f);
}

TEST_F(MenuScreenshot, TheBackdropDimsTheMenuAroundThePanel) {
    ASSERT_TRUE(light && dark);
    // The strip below the panel shows the menu's footer through the backdrop.
    EXPECT_LT(light->Brightness(0, 915, SCREEN_WIDTH, 950), 0.6f);
    EXPECT_LT(dark->Brightness(0, 915, SCREEN_WIDTH, 950), 0.15f);
}

TEST_F(MenuScreenshot, TheLightStoreShowsItsGemOffersAndTheDarkSettingsTheirSwitches) {
    ASSERT_TRUE(light && dark);
    // Gem icons are cyan circles; switch tracks sit at the right of each settings row, lit for a new
    // player's preferences, which are all on.
    EXPECT_GT(light->Share(60, 300, 480, 780, Hex(0x4fd2ff), 0.25f), 0.02f);
    EXPECT_GT(dark->Share(370, 230, 480, 600, Hex(0x2fd6a0), 0.15f), 0.05f);
}

}  // namespace kolibri::test
