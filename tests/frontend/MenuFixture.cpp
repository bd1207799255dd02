/*
 * Drives the Menu scene for the tests by turning each navigation step into an input-file click
 * line, applying it to the engine and then running frames until the scene has caught up.
 * LoadToThemeSelection, OpenTheme and VisitScreens start from the starting page, so each expects a
 * freshly loaded scene. CentreOf and ActiveFrames read the outcome back, one from a layout
 * computed on the spot, the other from the recorded events.
 */
#include "frontend/MenuFixture.h"

#include <cctype>

#include "platform/app/InputScript.h"
#include "platform/ui/UiLayout.h"

namespace kolibri::test {

namespace {
// The cast keeps negative char values away from std::tolower, for which they are undefined.
std::string ToLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

MenuFixture::MenuFixture() : EngineFixture(GameAssets()) {
    Load("Menu");
}

std::vector<std::string> MenuFixture::Click(const std::string& path) {
    // Taken before the click, so that LogTexts leaves out lines written earlier.
    const std::size_t mark = Mark();
    InputScript::Parse("0 click " + path + "\n", "test input").Apply(*engine, 0.0);
    return LogTexts(mark);
}

void MenuFixture::LoadToThemeSelection() {
    Click("Canvas/Starting page/Play");
    // The theme page appears in the 200th frame of loading; one more frame lets it run.
    Step(LOADING_FRAMES + 1);
}

void MenuFixture::OpenTheme(const std::string& theme) {
    LoadToThemeSelection();
    Click(theme == "light" ? "Canvas/Theme select/Light" : "Canvas/Theme select/Dark");
    Step();
}

void MenuFixture::VisitScreens(const std::function<void(const std::string& screen)>& look) {
    constexpr int SETTLE_FRAMES = 60;  // longer than any opening or sliding animation of the menu
    look("Starting page");
    Click("Canvas/Starting page/Play");
    // Fifty of the 200 loading frames leave the bar partway for this look; the 200 that follow
    // more than finish it.
    Step(LOADING_FRAMES / 4);
    look("Loading");
    Step(LOADING_FRAMES);
    look("Theme select");
    for (const std::string theme : {"light", "dark"}) {
        if (theme == "dark") {
            // The second theme is reached from the first one's menu, where the theme page is
            // hidden until Back is clicked.
            Click("Canvas/Back");
            Step();
        }
        Click(theme == "light" ? "Canvas/Theme select/Light" : "Canvas/Theme select/Dark");
        Step(SETTLE_FRAMES);
        look(theme);
        const std::string menu = "Canvas/Menu " + theme + "/Sections";
        for (Transform* tile : Find(menu).GetTransform().Children()) {
            const std::string section = tile->GetObject().Name();
            const std::string name = theme + "/" + section;
            // Panels carry a capitalised theme and a lower-case section: "light" and "Level
            // select" give "Canvas/Light level select".
            const std::string panel =
                std::string("Canvas/") + (theme == "light" ? "Light " : "Dark ") + ToLower(section);
            Click(menu + "/" + section);
            Step(SETTLE_FRAMES);
            look(name);
            Object& p = Find(panel);
            const auto has = [&](const std::string& child) { return p.FindChild(child) != nullptr; };
            if (has("Tabs/Coins")) {
                Click(panel + "/Tabs/Coins");
                Step();
                look(name + "/Coins");
                // Back to the first tab, so the later steps meet the panel as it opened.
                Click(panel + "/Tabs/Gems");
            }
            if (has("Tabs/Second")) {
                Click(panel + "/Tabs/Second");
                Step();
                look(name + "/Second view");
                Click(panel + "/Tabs/First");
            }
            if (has("Grid")) {
                for (Transform* item : Find(panel + "/Grid").GetTransform().Children()) {
                    Click(panel + "/Grid/" + item->GetObject().Name());
                    Step(SETTLE_FRAMES);
                    look(name + "/" + item->GetObject().Name());
                    Click(panel + "/Window/Card/Close");
                }
            }
            // Every switch of the panel the other way, then back.
            std::vector<std::string> switches;
            // The paths are gathered once, so the second round presses exactly the switches of the
            // first and undoes it.
            for (Transform* row : p.GetTransform().Children())
                if (row->GetObject().FindChild("Switch"))
                    switches.push_back(panel + "/" + row->GetObject().Name() + "/Switch");
            if (!switches.empty()) {
                for (const auto& s : switches) Click(s);
                Step(SETTLE_FRAMES);
                look(name + "/Switched");
                for (const auto& s : switches) Click(s);
                Step(SETTLE_FRAMES);
            }
            if (has("Friend request")) {
                Click(panel + "/Friend request/Add");
                Step(SETTLE_FRAMES);
                look(name + "/Notice");
                Step(4 * SETTLE_FRAMES);  // it slides out again
            }
            Click(panel + "/Close");
            Step();
        }
    }
}

glm::vec2 MenuFixture::CentreOf(const std::string& path) {
    const UiLayout layout = UiLayout::Compute(TheScene(), DESIGN_SIZE);
    const UiNode* node = layout.Find(Find(path));
    // An element without a node in the layout has no place to tap, so the path is reported instead
    // of a null node being read.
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
