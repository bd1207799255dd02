// The item window on a small canvas: two item buttons named after their items, the window with one
// description per item and its close button.
#include <gtest/gtest.h>

#include "frontend/ItemDescription.h"
#include "frontend/WidgetFixture.h"
#include "platform/ui/Button.h"

namespace kolibri::test {

namespace {
// The button is a 100 x 100 square with its corner at (x, 100), so the Racket at x 50 has its
// centre at (100, 150), the point that the tap below aims at. The name also goes into the onClick
// target, so the button calls PressButton on its own object.
std::string ItemButton(const std::string& name, int x) {
    return R"({"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [)" +
           std::to_string(x) + R"(, 100], "sizeDelta": [100, 100]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Canvas/Items/)" +
           name + R"(", "method": "PressButton"}]},
      {"type": "ItemDescriptionShow", "itemDescription": "Canvas/Items"}]})";
}

// The item buttons and the description objects share the names Racket and Cap, which pairs them
// up. The window and both descriptions start inactive, so one that is shown was opened by the
// test.
const std::string ITEMS = R"([{"name": "Items", "components": [{"type": "ItemDescription",
    "objectList": ["Canvas/Window/Racket", "Canvas/Window/Cap"], "itemDescriptionWindow": "Canvas/Window"}],
   "children": [)" + ItemButton("Racket", 50) +
                          "," + ItemButton("Cap", 200) + R"(]},
  {"name": "Window", "active": false, "children": [
    {"name": "Racket", "active": false}, {"name": "Cap", "active": false},
    {"name": "Close", "components": [{"type": "Button", "onClick": [{"target": "Canvas/Window/Close",
       "method": "Close"}]}, {"type": "ItemDescriptionCloseButton", "itemDescription": "Canvas/Items"}]}]}])";
}  // namespace

class ItemWindow : public WidgetFixture {
  protected:
    void SetUp() override { LoadCanvas(ITEMS); }
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
};

TEST_F(ItemWindow, AnItemButtonOpensTheWindowOnItsDescription) {
    EXPECT_FALSE(Get<ItemDescription>("Canvas/Items").windowIsActive);
    Tap({100.0f, 150.0f});
    EXPECT_TRUE(Shown("Canvas/Window"));
    EXPECT_TRUE(Shown("Canvas/Window/Racket"));
    EXPECT_FALSE(Shown("Canvas/Window/Cap"));
    EXPECT_TRUE(Get<ItemDescription>("Canvas/Items").windowIsActive);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Racket "});
}

TEST_F(ItemWindow, ASecondItemWhileTheWindowIsOpenShowsNothingNewUntilItIsClosed) {
    Get<Button>("Canvas/Items/Racket").Click();
    // Empties the log of the first press, so the check below sees only what the second one writes.
    TakeLog();
    Get<Button>("Canvas/Items/Cap").Click();
    EXPECT_FALSE(Shown("Canvas/Window/Cap"));
    EXPECT_TRUE(Shown("Canvas/Window/Racket"));
    EXPECT_TRUE(TakeLog().empty());

    // Closing hides the description together with the window and clears windowIsActive, after
    // which the Cap press goes through.
    Get<Button>("Canvas/Window/Close").Click();
    EXPECT_FALSE(Shown("Canvas/Window"));
    EXPECT_FALSE(Shown("Canvas/Window/Racket"));
    EXPECT_FALSE(Get<ItemDescription>("Canvas/Items").windowIsActive);

    Get<Button>("Canvas/Items/Cap").Click();
    EXPECT_TRUE(Shown("Canvas/Window/Cap"));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Cap "});
}

TEST_F(ItemWindow, ShowingByNameWhileOpenStillNamesTheItemButShowsNothing) {
    auto& items = Get<ItemDescription>("Canvas/Items");
    // These calls skip the buttons. An open window keeps a button press from logging the name, but
    // not a direct call; there only the showing is held back.
    items.ShowItemDescription("Racket");
    items.ShowItemDescription("Cap");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Racket ", "Cap "}));
    EXPECT_FALSE(Shown("Canvas/Window/Cap"));
    // Ball is not in objectList, so not even the name is logged.
    items.ShowItemDescription("Ball");
    EXPECT_TRUE(TakeLog().empty()) << "no item of that name";
}

}  // namespace kolibri::test
