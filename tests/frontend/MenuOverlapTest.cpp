// Texts and controls of the menu's panels that sit side by side stay apart, in both themes: the map
// legend's texts end before its stars' chip, and the friend notice lands on the panel's header, lined up
// with it, short of the close button.
#include <gtest/gtest.h>

#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"

namespace kolibri::test {
namespace {

bool Apart(const UiRect& a, const UiRect& b) {
    return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}

class MenuOverlap : public EngineFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    MenuOverlap() : EngineFixture(GameAssets()) { Load("Menu"); }
    UiRect RectOf(const UiLayout& layout, const std::string& path) {
        const UiNode* node = layout.Find(Find(path));
        if (!node) throw std::runtime_error("not laid out: " + path);
        return node->ScreenBounds();
    }
};

TEST_P(MenuOverlap, SideBySideElementsStayApart) {
    const UiLayout layout = UiLayout::ComputeAtRest(TheScene(), DESIGN_SIZE);
    const std::string maps = std::string("Canvas/") + GetParam() + " maps/Legend/";
    for (const char* text : {"Where", "Hint"})
        EXPECT_TRUE(Apart(RectOf(layout, maps + text), RectOf(layout, maps + "Stars"))) << text;

    const std::string messages = std::string("Canvas/") + GetParam() + " messages/";
    const UiRect notice = RectOf(layout, messages + "Notice");
    const UiRect header = RectOf(layout, messages + "Header");
    EXPECT_TRUE(Apart(notice, RectOf(layout, messages + "Close"))) << "the close button stays free";
    EXPECT_FLOAT_EQ(notice.min.x, header.min.x);
    EXPECT_FLOAT_EQ(notice.min.y, header.min.y);
    EXPECT_FLOAT_EQ(notice.max.y, header.max.y);
}

INSTANTIATE_TEST_SUITE_P(Themes, MenuOverlap, ::testing::Values("Light", "Dark"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kolibri::test
