/*
 * Drives the real Menu scene for tests: the constructor loads it, and the helpers chain clicks and
 * frame steps from the starting page to a theme's menu. CentreOf lays the scene out afresh, so its
 * positions hold only until something moves.
 */
#include "frontend/MenuFixture.h"

#include "platform/app/InputScript.h"
#include "platform/ui/UiLayout.h"

namespace kolibri::test {

MenuFixture::MenuFixture() : EngineFixture(GameAssets()) {
    Load("Menu");
}

std::vector<std::string> MenuFixture::Click(const std::string& path) {
    const std::size_t mark = Mark();
    // Time 0 applied at 0.0 makes the click due at once, with no frame stepped.
    InputScript::Parse("0 click " + path + "\n", "test input").Apply(*engine, 0.0);
    return LogTexts(mark);
}

void MenuFixture::LoadToThemeSelection() {
    Click("Canvas/Starting page/Play");
    Step(LOADING_FRAMES + 1);
}

void MenuFixture::OpenTheme(const std::string& theme) {
    LoadToThemeSelection();
    Click(theme == "light" ? "Canvas/Theme select/Light" : "Canvas/Theme select/Dark");
    Step();
}

glm::vec2 MenuFixture::CentreOf(const std::string& path) {
    const UiLayout layout = UiLayout::Compute(TheScene(), DESIGN_SIZE);
    const UiNode* node = layout.Find(Find(path));
    // An object without a node in the layout has no centre to give, so this throws.
    if (!node) throw std::runtime_error("not on screen: " + path);
    return node->ScreenBounds().Center();
}

std::vector<long> MenuFixture::ActiveFrames(const std::string& path, bool value) const {
    std::vector<long> out;
    for (const auto& e : Events("active", {{"obj", path}, {"value", value}}))
        out.push_back(e["frame"].get<long>());
    return out;
}

}  // namespace kolibri::test
