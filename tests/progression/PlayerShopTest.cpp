// The character shop on its real scene: mannequins per outfit, arrows, swipes and the camera glide, buying
// and choosing, and the saved keys it leaves; then a saved choice outside the mannequins, characters the
// scene's list does not describe, and shops without a figure template or outfits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/MatchFixture.h"
#include "platform/store/SavedKeys.h"
#include "platform/ui/Label.h"
#include "progression/ModifyOutfit.h"
#include "progression/PlayerShop.h"
#include "support/Near.h"

namespace kolibri::test {

namespace {
// Drives the character shop as a player would and checks what is shown, what is stored and which
// scene follows. A test writes the saved keys first and then opens the shop, which reads them as
// it starts. From there it calls the shop's methods or queues pointer input and steps frames.
// Results are read from label texts, control visibility, the camera holder's position and the
// recorded store and scene events. Those events include the test's own writes, so expected counts
// allow for them. The last group runs a minimal shop built from inline JSON, where outfits or the
// figure template can be left out.
constexpr int OUTFITS = 12;
// Derived from the shop's own constant, so the purchase tests keep aiming at the first character
// that costs something if the free range changes.
constexpr int FIRST_PAID = PlayerShop::LAST_FREE_CHARACTER + 1;
}  // namespace

class Shop : public MatchFixture {
  protected:
    // Loads the shop; `before` runs after the scene is built and before its first frame.
    void Open(const std::function<void(PlayerShop&)>& before = {}) {
        engine->Scenes().LoadNow("Player shop");
        if (before) before(TheShop());
        Step();
    }
    PlayerShop& TheShop() { return The<PlayerShop>(); }
    // Takes parents into account: a control that is active itself but sits under a hidden object
    // counts as not shown.
    bool Shown(const std::string& path) { return Find(path).ActiveInHierarchy(); }
    std::string Text(const std::string& path) { return Get<Label>(path).text; }
    // Collects live root objects that carry ModifyOutfit, in the scene's object order. The first
    // test relies on that order matching the outfit numbers.
    std::vector<Object*> Mannequins() {
        std::vector<Object*> out;
        for (const auto& o : TheScene().Objects())
            if (!o->IsDestroyed() && !o->Parent() && o->GetComponent<ModifyOutfit>()) out.push_back(o.get());
        return out;
    }
    glm::vec3 Camera() { return Find("Camera holder").GetTransform().Position(); }
    // Steps until the camera stands still, at most two seconds.
    void Settle() {
        for (int i = 0; i < 120; ++i) {
            const glm::vec3 before = Camera();
            Step();
            // Exact equality is intended: it holds once the glide has stopped on its target. Call
            // this while the camera is moving, as a camera at rest ends the loop on the first
            // pass.
            if (Camera() == before) return;
        }
    }
    // Counts writes, not changes of value, so storing the number a key already holds is noticed
    // too.
    std::size_t StoreWrites(const std::string& key) { return Events("store", {{"key", key}}).size(); }
    // A horizontal drag from x0 to x1 over `seconds`, released at the end.
    void Drag(float x0, float x1, double seconds) {
        // Adding 0.5 rounds to the nearest whole frame. The minimum of one keeps the division
        // below from dividing by zero on a very short drag.
        const int frames = std::max(1, static_cast<int>(seconds / STEP_SECONDS + 0.5));
        Pointer(PointerEvent::Kind::Down, {x0, 500.0f});
        Step();
        for (int i = 1; i <= frames; ++i) {
            // Runs from 1/frames up to exactly 1, so the last move already reaches x1 and the
            // release adds no distance.
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Pointer(PointerEvent::Kind::Move, {x0 + (x1 - x0) * t, 500.0f});
            Step();
        }
        Pointer(PointerEvent::Kind::Up, {x1, 500.0f});
        Step();
    }
};

TEST_F(Shop, BuildsOneDressedMannequinPerOutfitAlongXAndOpensOnTheChosenOne) {
    Write(*store, KEY_PLAYER, 5);
    Open();
    const PlayerShop& shop = TheShop();
    ASSERT_EQ(shop.mannequinCount, OUTFITS);
    const std::vector<Object*> figures = Mannequins();
    ASSERT_EQ(figures.size(), static_cast<std::size_t>(OUTFITS));
    for (int i = 0; i < OUTFITS; ++i) {
        const Object& figure = *figures[static_cast<std::size_t>(i)];
        // Mannequin i stands at dist times i on the X axis, so number 5 stands at five times dist,
        // where the camera is expected below.
        EXPECT_TRUE(Near(figure.GetTransform().Position(), {shop.dist * static_cast<float>(i), 0, 0}, 1e-5f));
        const ModifyOutfit& outfit = *figure.GetComponent<ModifyOutfit>();
        ASSERT_TRUE(outfit.outfit.has_value());
        const auto expected = LoadOutfit(engine->GetResources(), PlayerOutfitName(i));
        // Loading the outfit again gives the same shirt material, so a pointer match proves which
        // outfit this mannequin wears.
        EXPECT_EQ(outfit.outfit->shirt.material, expected->shirt.material) << "mannequin " << i;
        EXPECT_FALSE(figure.GetComponent("Player")->Enabled()) << "a mannequin does not play";
    }
    EXPECT_EQ(shop.current, 5);
    EXPECT_TRUE(Near(Camera(), {shop.dist * 5.0f, 0, 0}, 1e-5f)) << "placed at once, no glide";
    EXPECT_EQ(Text("Canvas/Name"), shop.characters[5].name);
    EXPECT_EQ(StoreWrites("Player"), 1u) << "only the test's own write";
}

TEST_F(Shop, ArrowsShowWhileThereIsAMannequinThatWay) {
    Open();
    PlayerShop& shop = TheShop();
    // The loop index doubles as the expected position, since each pass ends with one step forward.
    // The last pass, at 11, tries to go one too far.
    for (int i = 0; i < OUTFITS; ++i) {
        EXPECT_EQ(Shown("Canvas/Previous"), i > 0) << "at " << i;
        EXPECT_EQ(Shown("Canvas/Next"), i < OUTFITS - 1) << "at " << i;
        shop.ChangeCharacter(true);
    }
    EXPECT_EQ(shop.current, OUTFITS - 1) << "no step past the last";
    // Fourteen steps back from 11: eleven reach the first mannequin and three more must have no
    // effect.
    for (int i = 0; i < OUTFITS + 2; ++i) shop.ChangeCharacter(false);
    EXPECT_EQ(shop.current, 0) << "no step before the first";
}

TEST_F(Shop, TheCameraGlidesAtItsSpeedAndStopsOnTheMannequin) {
    Open();
    PlayerShop& shop = TheShop();
    shop.ChangeCharacter(true);
    Step();
    // One frame covers the speed times the frame length, so the glide moves at a constant rate
    // from its first frame.
    EXPECT_NEAR(Camera().x, shop.transitionSpeed * STEP_SECONDS, 1e-4);
    Settle();
    // The exact comparison requires the camera to land on the mannequin, without overshooting or
    // stopping a fraction short.
    EXPECT_EQ(Camera(), glm::vec3(shop.dist, 0, 0));
}

// A drag with x1 below x0 goes left and asks for the next character. The starting character is set
// through the saved choice.
struct SwipeCase {
    const char* name;
    int from;
    float x0, x1;
    double seconds;
    int expected;
};

class ShopSwipe : public Shop, public ::testing::WithParamInterface<SwipeCase> {};

// The distance has to be covered within the time limit. The slow drag travels 100 pixels in 1.2 s,
// about 42 in any half second, which is under 60. The long one covers 480 pixels, eight times the
// threshold, and still counts once.
TEST_P(ShopSwipe, SwitchesOnceOnlyWhenTheFingerTravelsFarEnoughSoonEnough) {
    const SwipeCase& c = GetParam();
    Write(*store, KEY_PLAYER, c.from);
    Open();
    Drag(c.x0, c.x1, c.seconds);
    EXPECT_EQ(TheShop().current, c.expected);
}

// The scene allows 60 pixels within 0.5 s.
INSTANTIATE_TEST_SUITE_P(Drags, ShopSwipe,
                         ::testing::Values(SwipeCase{"LeftBringsTheNext", 3, 400, 200, 0.2, 4},
                                           SwipeCase{"RightBringsThePrevious", 3, 200, 400, 0.2, 2},
                                           SwipeCase{"OneSwipeSwitchesOnce", 3, 500, 20, 0.3, 4},
                                           SwipeCase{"ShortDragSwitchesNothing", 3, 300, 250, 0.3, 3},
                                           SwipeCase{"FarButTooSlowSwitchesNothing", 3, 400, 300, 1.2, 3},
                                           SwipeCase{"LeftAtTheLastStays", OUTFITS - 1, 400, 200, 0.2,
                                                     OUTFITS - 1},
                                           SwipeCase{"RightAtTheFirstStays", 0, 200, 400, 0.2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, FreeCharactersAreChosenWithoutBuyingAndPaidOnesShowTheirPriceUntilBought) {
    Open();
    PlayerShop& shop = TheShop();
    for (int i = 0; i < OUTFITS; ++i) {
        const bool free = i <= PlayerShop::LAST_FREE_CHARACTER;
        // Unlock and Select exclude each other: as nothing has been bought, a free character
        // offers Select and a paid one Unlock.
        EXPECT_EQ(Shown("Canvas/Unlock"), !free) << "at " << i;
        EXPECT_EQ(Shown("Canvas/Select"), free) << "at " << i;
        // The price label is filled in for free characters too, although it sits under the hidden
        // Unlock control.
        EXPECT_EQ(Text("Canvas/Unlock/Price"),
                  std::to_string(shop.characters[static_cast<std::size_t>(i)].price));
        shop.ChangeCharacter(true);
    }
    // Browsing past a paid character must not write its unlock key.
    EXPECT_EQ(StoreWrites("Unlocked3"), 0u);
}

struct PurchaseCase {
    const char* name;
    int balance;
    bool bought;
};

class ShopPurchase : public Shop, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchase, BuysWithEnoughDiamondsChoosesTheCharacterAndStaysInTheShop) {
    const PurchaseCase& c = GetParam();
    Write(*store, KEY_DIAMONDS, c.balance);
    // Opens the shop directly on the first paid character, which is not owned yet, so no arrow
    // steps are needed before buying.
    Write(*store, KEY_PLAYER, FIRST_PAID);
    Open();
    PlayerShop& shop = TheShop();
    const int price = shop.characters[FIRST_PAID].price;
    // The balances 50, 40 and 39 are chosen around this price. If the scene's price changed, the
    // rows would lose their meaning, so the test stops here.
    ASSERT_EQ(price, 40) << "the scene's first price";
    // Taken after opening, so the difference counted below comes from Unlock alone.
    const std::size_t playerWrites = StoreWrites("Player");
    shop.Unlock();
    Step(2);
    // A balance of 50 leaves 10 and exactly 40 leaves 0, while 39 buys nothing and stays 39.
    EXPECT_EQ(Read(*store, KEY_DIAMONDS), c.bought ? c.balance - price : c.balance);
    EXPECT_EQ(Read(*store, UnlockedKey(FIRST_PAID)), c.bought ? 1 : 0);
    // The key already holds this character, so its value could not show that buying also chooses
    // it; the extra write does.
    EXPECT_EQ(StoreWrites("Player"), playerWrites + (c.bought ? 1 : 0));
    EXPECT_EQ(Text("Canvas/Balance/Amount"), std::to_string(Read(*store, KEY_DIAMONDS)));
    EXPECT_EQ(Shown("Canvas/Unlock"), !c.bought);
    EXPECT_EQ(Shown("Canvas/Select"), c.bought);
    // The same shop object is still found by name, so the scene was neither left nor loaded again.
    EXPECT_EQ(TheScene().Find("Shop"), &shop.GetObject()) << "still in the shop";
}

INSTANTIATE_TEST_SUITE_P(Balances, ShopPurchase,
                         ::testing::Values(PurchaseCase{"Fifty", 50, true}, PurchaseCase{"Exact", 40, true},
                                           PurchaseCase{"OneShort", 39, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, ABoughtOrFreeCharacterIsNeverChargedAgain) {
    Write(*store, KEY_DIAMONDS, 500);
    Open();
    PlayerShop& shop = TheShop();
    shop.Unlock();  // character 0 is free
    EXPECT_EQ(Read(*store, KEY_DIAMONDS), 500);
    // From character 0, FIRST_PAID steps lead to the first one with a price.
    for (int i = 0; i < FIRST_PAID; ++i) shop.ChangeCharacter(true);
    shop.Unlock();
    // The second call finds the character owned and charges nothing: 500 less one price of 40 is
    // 460.
    shop.Unlock();
    EXPECT_EQ(Read(*store, KEY_DIAMONDS), 460);
    EXPECT_EQ(StoreWrites("Diamonds"), 2u) << "the test's write and one purchase";
}

// Where the select control sits in the scene's layout (the unlock control takes its place when shown).
const glm::vec2 SELECT_PLACE{270.0f, 850.0f};

TEST_F(Shop, ALockedCharacterCannotBeChosen) {
    // Ten diamonds are too few on purpose. The tap below lands where Unlock is shown, so a larger
    // balance would buy the character and change the choice.
    Write(*store, KEY_DIAMONDS, 10);
    Write(*store, KEY_PLAYER, 2);
    Open();
    PlayerShop& shop = TheShop();
    for (int i = 2; i < FIRST_PAID; ++i) shop.ChangeCharacter(true);
    EXPECT_FALSE(Shown("Canvas/Select"));
    Tap(SELECT_PLACE);
    // Calls the method directly as well, since the hidden control alone would not show that the
    // shop itself refuses a locked character.
    shop.Select();
    Step(2);
    EXPECT_EQ(Read(*store, KEY_PLAYER), 2) << "the choice stands";
    EXPECT_EQ(Read(*store, KEY_DIAMONDS), 10) << "too few diamonds to buy it";
    // The one scene event comes from opening the shop.
    EXPECT_EQ(Events("scene").size(), 1u) << "still in the shop";
}

TEST_F(Shop, TheSelectControlStoresTheCharacterInViewAndLeavesForTheFirstScene) {
    Open();
    // With no saved choice the shop opens on character 0, so two steps bring character 2 into
    // view.
    TheShop().ChangeCharacter(true);
    TheShop().ChangeCharacter(true);
    Tap(SELECT_PLACE);
    Step();
    EXPECT_EQ(Read(*store, KEY_PLAYER), 2);
    const auto scenes = Events("scene");
    // Opening the shop and leaving it make two events. The check has to stop the test, because the
    // next line reads the last of them.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes.back()["index"], 0);
}

TEST_F(Shop, BackLeavesWithoutChoosing) {
    Write(*store, KEY_PLAYER, 1);
    Open();
    TheShop().ChangeCharacter(true);
    // Back is queued as input and takes effect in the frames that follow, so the steps below are
    // needed before checking.
    engine->GetInput().Queue({PointerEvent::Kind::Back, {}});
    Step(2);
    EXPECT_EQ(Read(*store, KEY_PLAYER), 1);
    // The single write is the test's own: leaving this way stores neither the character in view
    // nor the old choice again.
    EXPECT_EQ(StoreWrites("Player"), 1u);
    ASSERT_EQ(Events("scene").size(), 2u);
    EXPECT_EQ(Events("scene").back()["index"], 0);
}

struct SavedChoiceCase {
    const char* name;
    int saved;
    int shown;
};

class ShopSavedChoice : public Shop, public ::testing::WithParamInterface<SavedChoiceCase> {};

// The number is clamped for display while the key keeps its odd value. -1 shows character 0, and
// both 12 and 99 show character 11.
TEST_P(ShopSavedChoice, OutsideTheMannequinsShowsTheNearestAndKeepsTheKeyUntilChosen) {
    const SavedChoiceCase& c = GetParam();
    Write(*store, KEY_PLAYER, c.saved);
    Write(*store, UnlockedKey(OUTFITS - 1), 1);  // bought before, so that it may be chosen
    Open();
    // Half a second of frames gives a late rewrite or a camera drift time to appear before the
    // checks.
    Step(30);
    EXPECT_EQ(TheShop().current, c.shown);
    EXPECT_TRUE(Near(Camera(), {TheShop().dist * static_cast<float>(c.shown), 0, 0}, 1e-5f));
    EXPECT_EQ(Read(*store, KEY_PLAYER), c.saved) << "not rewritten by looking";
    EXPECT_EQ(StoreWrites("Player"), 1u);
    TheShop().Select();
    EXPECT_EQ(Read(*store, KEY_PLAYER), c.shown) << "a choice stores the mannequin in view";
}

INSTANTIATE_TEST_SUITE_P(Saved, ShopSavedChoice,
                         ::testing::Values(SavedChoiceCase{"Negative", -1, 0},
                                           SavedChoiceCase{"OnePastTheLast", OUTFITS, OUTFITS - 1},
                                           SavedChoiceCase{"FarBeyond", 99, OUTFITS - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, ACharacterTheListDoesNotDescribeShowsNoPriceAndCannotBeBought) {
    // Entries 0 to 5 remain, so character 6 is the first with a mannequin but no name or price.
    constexpr int DESCRIBED = 6;
    Write(*store, KEY_DIAMONDS, 1000);
    Write(*store, KEY_PLAYER, DESCRIBED - 1);
    // Shortened before the first frame, so the shop never shows the full list from the scene.
    Open([](PlayerShop& shop) { shop.characters.resize(DESCRIBED); });
    PlayerShop& shop = TheShop();
    // The number of mannequins follows the outfits and not the character list, so the two can
    // differ in length.
    ASSERT_EQ(shop.mannequinCount, OUTFITS);
    shop.ChangeCharacter(true);
    ASSERT_EQ(shop.current, DESCRIBED);
    EXPECT_EQ(Text("Canvas/Name"), "");
    EXPECT_EQ(Text("Canvas/Unlock/Price"), "");
    EXPECT_FALSE(Shown("Canvas/Unlock"));
    EXPECT_FALSE(Shown("Canvas/Select"));
    // Both methods are called although their controls are hidden. They must refuse an index
    // outside the list even with 1000 diamonds at hand.
    shop.Unlock();
    shop.Select();
    Step();
    EXPECT_EQ(Read(*store, KEY_DIAMONDS), 1000);
    EXPECT_EQ(Read(*store, UnlockedKey(DESCRIBED)), 0);
    EXPECT_EQ(Read(*store, KEY_PLAYER), DESCRIBED - 1);
    shop.ChangeCharacter(false);
    EXPECT_EQ(Text("Canvas/Name"), shop.characters[DESCRIBED - 1].name) << "a described one still shows";
}

// Shops on a scratch folder: a figure template but no outfits, or no figure template at all.
class BareShop : public EngineFixture {
  protected:
    // The smallest figure these tests use: its ModifyOutfit is marked as a player's, and it has no
    // renderers to dress.
    static constexpr const char* FIGURE = R"({"name": "Figure", "components": [{"type": "Animator"},
        {"type": "ModifyOutfit", "player": true}]})";
    // The shop refers to its labels, buttons and camera holder by path, so renaming an object here
    // means changing the matching path in the component as well.
    static constexpr const char* SCENE = R"({"objects": [
        {"name": "Shop", "components": [{"type": "PlayerShop", "characters": [{"name": "A", "price": 0}],
          "nameLabel": "Canvas/Name", "priceLabel": "Canvas/Price", "diamonds": "Canvas/Balance",
          "cameraHolder": "Camera holder", "rightButton": "Canvas/Next", "leftButton": "Canvas/Previous",
          "unlockButton": "Canvas/Unlock", "selectButton": "Canvas/Select"}]},
        {"name": "Camera holder"},
        {"name": "Canvas", "children": [
          {"name": "Name", "components": [{"type": "Label"}]}, {"name": "Price", "components": [{"type": "Label"}]},
          {"name": "Balance", "components": [{"type": "Label"}]}, {"name": "Next"}, {"name": "Previous"},
          {"name": "Unlock"}, {"name": "Select"}]}]})";

    // Restarts the engine on the scratch files, then writes the balance before loading the scene,
    // so the shop finds 7 diamonds when it starts. The ten frames give a repeated warning time to
    // appear.
    void Open(bool withFigure, bool withOutfit) {
        EngineSetup setup = GameOnScratch();
        setup.files = {{"build.json", R"({"scenes": ["Shop"]})"}, {"scenes/Shop.json", SCENE}};
        if (withFigure)
            setup.files.push_back({"resources/Character prefabs/Player base prefab.json", FIGURE});
        // One outfit with no materials is enough, since absent fields load as empty; here its
        // existence matters and not its look.
        if (withOutfit) setup.files.push_back({"resources/Outfits/Player_0.json", R"({"hairType": 0})"});
        Restart(setup);
        Write(*store, KEY_DIAMONDS, 7);
        Load("Shop");
        Step(10);
    }
};

TEST_F(BareShop, NoOutfitsLogsOneWarningAndTheShopGoesOnEmpty) {
    Open(true, false);
    // Comparing the whole list checks the text, that it is logged once in ten frames, and that
    // nothing else is logged.
    EXPECT_EQ(LogTexts(), std::vector<std::string>{PlayerShop::NO_OUTFITS_WARNING});
    PlayerShop& shop = The<PlayerShop>();
    EXPECT_EQ(shop.mannequinCount, 0);
    for (const char* button : {"Canvas/Next", "Canvas/Previous", "Canvas/Unlock", "Canvas/Select"})
        EXPECT_FALSE(Find(button).ActiveSelf()) << button;
    EXPECT_EQ(Get<Label>("Canvas/Balance").text, "7");
    // With zero mannequins there is no current character to act on, so these calls must leave the
    // balance and the saved choice untouched.
    shop.ChangeCharacter(true);
    shop.Unlock();
    shop.Select();
    Step();
    EXPECT_EQ(Read(*store, KEY_DIAMONDS), 7);
    EXPECT_FALSE(Has(*store, KEY_PLAYER));
}

TEST_F(BareShop, NoFigureTemplateLogsItsWarningOnce) {
    // An outfit is supplied so that the missing template is the sole reason for an empty shop, and
    // the other warning must not appear.
    Open(false, true);
    EXPECT_EQ(LogTexts(), std::vector<std::string>{PlayerShop::MISSING_PREFAB_WARNING});
    EXPECT_EQ(The<PlayerShop>().mannequinCount, 0);
}

// A single mannequin is both first and last, so neither arrow has anywhere to go. Character 0 is
// free, which is why Select is offered.
TEST_F(BareShop, OneOutfitGivesOneMannequinWithNoArrows) {
    Open(true, true);
    EXPECT_TRUE(LogTexts().empty());
    EXPECT_EQ(The<PlayerShop>().mannequinCount, 1);
    EXPECT_FALSE(Find("Canvas/Next").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Previous").ActiveSelf());
    EXPECT_TRUE(Find("Canvas/Select").ActiveSelf());
}

}  // namespace kolibri::test
