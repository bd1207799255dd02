// The Menu scene of the real assets on the engine fixture: clicks go through input-file lines as a
// tester's --input file gives them, taps through the engine's pointer at an element's place on screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace kolibri::test {

class MenuFixture : public EngineFixture {
  protected:
    static constexpr int LOADING_FRAMES = 200;

    MenuFixture();

    // One "click PATH" line of an input file, delivered at once; returns the log lines it wrote.
    std::vector<std::string> Click(const std::string& path);
    // From the starting page through the loading bar to the theme selection.
    void LoadToThemeSelection();
    // ... and on into the "light" or "dark" menu.
    void OpenTheme(const std::string& theme);

    // An element's centre on the 540 x 960 screen, as laid out now.
    glm::vec2 CentreOf(const std::string& path);
    using EngineFixture::Tap;
    void Tap(const std::string& path) { Tap(CentreOf(path)); }

    // Every screen a player can bring up, in both themes: the starting, loading and theme pages, each
    // themed menu, each of its panels, and inside them the other tab or view, each item's window, the
    // switches turned on and the friend notice. `look` runs on each once its animations have settled, named
    // "light/Store/Coins".
    void VisitScreens(const std::function<void(const std::string& screen)>& look);

    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
    // Frames at which the object was shown (true) or hidden (false).
    std::vector<long> ActiveFrames(const std::string& path, bool value) const;
};

}  // namespace kolibri::test
