// Every icon the real Menu scene names is one the UI painter can draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "platform/host/ui/UiIcons.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

// Loads the shipped Menu scene from the game's own assets before each test body runs.
class MenuIcons : public EngineFixture {
  protected:
    MenuIcons() : EngineFixture(GameAssets()) { Load("Menu"); }
};

TEST_F(MenuIcons, EveryIconTheSceneNamesIsOneThePainterDraws) {
    const auto names = IconNames();
    const auto known = [&](std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    int icons = 0;
    for (const auto& o : engine->GetScene().Objects()) {
        const Image* image = o->GetComponent<Image>();
        if (!image) continue;
        // An image can name an icon in two places, and both are checked. The sprite form carries a
        // five-character prefix, so "icon:star" is looked up as "star".
        if (image->sprite.starts_with("icon:")) {
            ++icons;
            EXPECT_TRUE(known(std::string_view(image->sprite).substr(5)))
                << o->Path() << ": " << image->sprite;
        }
        if (!image->icon.empty()) {
            ++icons;
            EXPECT_TRUE(known(image->icon)) << o->Path() << ": " << image->icon;
        }
    }
    // Keeps the test from passing on an empty scene or after the naming scheme changed, when the
    // loop would find nothing to check.
    EXPECT_GT(icons, 100);
}

}  // namespace kolibri::test
