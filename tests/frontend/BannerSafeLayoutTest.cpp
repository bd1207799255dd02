// Every scene of the build, every element shown or hidden: with a banner up, no button and no label reaches
// into the banner's band, and none lies under the heads-up ads-left widget or under the test mode's "ADS"
// button, with the banner up, before it arrives, or in a run that shows none (where the canvases take the
// whole screen).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <sstream>

#include "ads/CommonController.h"
#include "platform/core/ScreenInsets.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"
#include "support/ObjectTree.h"

namespace kolibri::test {
namespace {

constexpr float BANNER_POINTS = 50.0f;  // a standard phone banner's height
constexpr float FIGURE_TOP = 1.8f;      // a figure's height over its feet, metres
const char* const AD_MANAGER = "Ad manager";
const char* const ADS_BUTTON = "Ad manager/Ads button/Button";

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

struct Element {
    std::string path;
    UiRect rect;
};

// A moment of a run as the layout sees it: a banner on screen or not, and whether one can show at all.
struct BannerCase {
    const char* name;
    bool banner;
    BannerOutlook outlook;
};
const BannerCase WITH_BANNER{"WithBanner", true, BannerOutlook::Possible};
const BannerCase BEFORE_THE_BANNER{"BeforeTheBanner", false, BannerOutlook::Possible};
const BannerCase NO_BANNER_THIS_RUN{"NoBannerThisRun", false, BannerOutlook::None};

class BannerSafeLayout : public EngineFixture, public ::testing::WithParamInterface<BannerCase> {
  protected:
    BannerSafeLayout() : EngineFixture(GameAssets()) {}

    bool Banner() const { return GetParam().banner; }

    // The scene with the ad manager's canvas as the game carries it over from the first scene.
    void Open(const std::string& scene) { Open(scene, GetParam()); }
    void Open(const std::string& scene, const BannerCase& moment) {
        Restart(GameAssets());
        engine->SetScreenInsets({0.0f, moment.banner ? BANNER_POINTS : 0.0f});
        Load(scene);
        Step(2);
        if (!TheScene().Find(AD_MANAGER)) {
            engine->Scenes().Instantiate(Prefab{"Ads/Ad manager"}, glm::vec3(0.0f));
            Step();
        }
        // What the ad configuration would have said (the manager finds no backend here).
        engine->SetBannerOutlook(moment.outlook);
        layout = UiLayout::ComputeAtRest(TheScene(), DESIGN_SIZE);
    }

    // Buttons and labels where they show, cut to any mask above them.
    std::vector<Element> Elements() const {
        std::vector<Element> out;
        for (const UiNode& n : layout.Nodes()) {
            if (!n.object->GetComponent<Button>() && !n.object->GetComponent<Label>()) continue;
            UiRect r = n.ScreenBounds();
            if (n.clip) {
                r.min = glm::max(r.min, n.clip->min);
                r.max = glm::min(r.max, n.clip->max);
                if (r.min.x >= r.max.x || r.min.y >= r.max.y) continue;
            }
            out.push_back({n.object->Path(), r});
        }
        return out;
    }

    // The elements drawn before the object that its rectangle overlaps, those of `besides` aside.
    std::vector<std::string> Under(const Object& cover, const std::vector<const Object*>& besides) const {
        const UiNode* node = layout.Find(cover);
        if (!node) return {"(not laid out: " + cover.Path() + ")"};
        const UiRect area = node->ScreenBounds();
        std::vector<std::string> out;
        for (const UiNode& n : layout.Nodes()) {
            if (&n == node) break;
            if (!n.object->GetComponent<Button>() && !n.object->GetComponent<Label>()) continue;
            bool skip = false;
            for (const Object* b : besides) skip = skip || Within(*n.object, *b);
            if (!skip && Overlap(area, n.ScreenBounds())) out.push_back(n.object->Path());
        }
        return out;
    }

    static std::string Join(const std::vector<std::string>& paths) {
        std::ostringstream s;
        for (const auto& p : paths) s << "\n  " << p;
        return s.str();
    }

    std::vector<std::string> Scenes() const {
        std::vector<std::string> names = engine->Scenes().BuildList();
        if (std::find(names.begin(), names.end(), "Menu") == names.end()) names.push_back("Menu");
        return names;
    }

    UiLayout layout;
};

TEST_P(BannerSafeLayout, NoButtonOrLabelReachesIntoTheBannersBand) {
    const float band = DESIGN_SIZE.y - ScreenInsets{0.0f, BANNER_POINTS}.BottomPixels(DESIGN_SIZE.x);
    for (const std::string& scene : Scenes()) {
        Open(scene);
        if (!Banner()) continue;
        std::vector<std::string> inBand;
        for (const Element& e : Elements())
            if (e.rect.max.y > band + 0.5f) inBand.push_back(e.path);
        EXPECT_TRUE(inBand.empty()) << scene << ":" << Join(inBand);
    }
}

TEST_P(BannerSafeLayout, TheHeadsUpWidgetCoversNoButtonOrLabel) {
    int widgets = 0;
    for (const std::string& scene : Scenes()) {
        Open(scene);
        for (const auto& o : TheScene().Objects()) {
            if (o->IsDestroyed() || !o->GetComponent<Vantor::CommonController>()) continue;
            ++widgets;
            EXPECT_EQ(Under(*o, {}), std::vector<std::string>{}) << scene << ": " << Join(Under(*o, {}));
        }
    }
    EXPECT_GT(widgets, 0);
}

TEST_P(BannerSafeLayout, TheTestModesAdsButtonCoversNoButtonOrLabel) {
    for (const std::string& scene : Scenes()) {
        // The front-end menu opens only by its name on the command line; no scene carries the ads into it.
        if (scene == "Menu") continue;
        Open(scene);
        // Its own panel and the on-screen log open over everything on purpose; the dim of a full-screen ad
        // is no control.
        std::vector<const Object*> besides = {&Find("Ad manager/Control"), &Find("Ad manager/Overlay")};
        if (const Object* log = TheScene().Find("Logger")) besides.push_back(log);
        const std::vector<std::string> under = Under(Find(ADS_BUTTON), besides);
        EXPECT_TRUE(under.empty()) << scene << ":" << Join(under);
    }
}

// The notice of an earned reward stays up for a while, over play or the pause panel: it hides no button of
// any scene, nor the round's title.
TEST_P(BannerSafeLayout, TheRewardNoticeCoversNoButtonNorTheTitle) {
    for (const std::string& scene : Scenes()) {
        if (scene == "Menu") continue;
        Open(scene);
        const UiRect notice = layout.Find(Find("Ad manager/Reward panel"))->ScreenBounds();
        std::vector<std::string> under;
        for (const UiNode& n : layout.Nodes()) {
            if (Within(*n.object, Find(AD_MANAGER))) continue;
            const bool title = n.object->Path() == "Canvas/Match label";
            if ((title || n.object->GetComponent<Button>()) && Overlap(notice, n.ScreenBounds()))
                under.push_back(n.object->Path());
        }
        EXPECT_TRUE(under.empty()) << scene << ":" << Join(under);
    }
}

// The match start screen is up when the banner arrives: its controls sit where they stay from the first
// frame.
TEST_P(BannerSafeLayout, TheMatchStartScreenStandsStillWhenTheBannerArrives) {
    if (!Banner()) GTEST_SKIP() << "compares the two layouts once";
    for (const std::string scene : {"Match", "Bonus"}) {
        const std::vector<std::string> paths = {"Canvas/Start panel/Account button", "Canvas/Power bar",
                                                "Canvas/Start panel/Title"};
        Open(scene, BEFORE_THE_BANNER);
        std::vector<UiRect> before;
        for (const auto& path : paths) before.push_back(layout.Find(Find(path))->ScreenBounds());
        Open(scene, WITH_BANNER);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const UiRect after = layout.Find(Find(paths[i]))->ScreenBounds();
            EXPECT_NEAR(after.min.x, before[i].min.x, 0.5f) << scene << ": " << paths[i];
            EXPECT_NEAR(after.min.y, before[i].min.y, 0.5f) << scene << ": " << paths[i];
            EXPECT_NEAR(after.max.y, before[i].max.y, 0.5f) << scene << ": " << paths[i];
        }
    }
}

// The shop's figure in view stands clear of the buttons below it, from its feet to the top of its head,
// with the banner up or not.
TEST_P(BannerSafeLayout, TheShopsFigureStandsClearOfItsButtons) {
    Open("Player shop");
    const Camera* camera = MainCamera(TheScene());
    ASSERT_NE(camera, nullptr);
    const Transform& eye = camera->GetTransform();
    const glm::mat4 view = glm::lookAt(eye.Position(), eye.Position() + eye.Rotation() * glm::vec3(0, 0, 1),
                                       eye.Rotation() * glm::vec3(0, 1, 0));
    const glm::mat4 toClip = glm::perspective(glm::radians(camera->fov), DESIGN_SIZE.x / DESIGN_SIZE.y,
                                              camera->nearPlane, camera->farPlane) *
                             view;
    const auto screenY = [&](glm::vec3 world) {
        const glm::vec4 clip = toClip * glm::vec4(world, 1.0f);
        return (0.5f - 0.5f * clip.y / clip.w) * DESIGN_SIZE.y;
    };
    const glm::vec3 feet = Find("Camera holder").GetTransform().Position();
    const float figureBottom = screenY(feet);
    EXPECT_LT(screenY(feet + glm::vec3(0, FIGURE_TOP, 0)), figureBottom);  // the camera stands upright
    int buttons = 0;
    for (const char* path : {"Canvas/Select", "Canvas/Unlock"}) {
        Object& button = Find(path);
        button.SetActive(true);
        const UiLayout shown = UiLayout::ComputeAtRest(TheScene(), DESIGN_SIZE);
        const UiNode* node = shown.Find(button);
        ASSERT_NE(node, nullptr) << path;
        ++buttons;
        EXPECT_GT(node->ScreenBounds().min.y, figureBottom) << path;
    }
    EXPECT_EQ(buttons, 2);
}

// Before its first count (a few seconds in) the widget has nothing to say, so no empty box shows either.
TEST_F(EngineFixture, TheHeadsUpWidgetShowsNothingBeforeItsFirstCount) {
    Restart(GameAssets());
    Load("Dance scene");
    Step(10);
    const Object& widget = The<Vantor::CommonController>().GetObject();
    const UiLayout shown = UiLayout::Compute(TheScene(), DESIGN_SIZE);
    for (const UiNode& n : shown.Nodes())
        EXPECT_FALSE(Within(*n.object, widget) && n.object->GetComponent<Image>()) << n.object->Path();
}

// In a run that shows no banner the bottom of the screen is the game's: every canvas reaches it. While one
// can show, the canvases that keep its band stop above it even before it arrives.
TEST_P(BannerSafeLayout, TheCanvasesReachTheBottomUnlessABannerCanShow) {
    if (Banner()) GTEST_SKIP() << "the banner takes the bottom";
    const float bandTop = DESIGN_SIZE.y - ScreenInsets{0.0f, BANNER_POINTS}.BottomPixels(DESIGN_SIZE.x);
    int keeping = 0;
    for (const std::string& scene : Scenes()) {
        Open(scene);
        for (const UiNode& n : layout.Nodes()) {
            const Canvas* canvas = n.object->GetComponent<Canvas>();
            if (!canvas || n.object->Parent()) continue;
            const bool keeps = canvas->bannerBand > 0.0f && GetParam().outlook != BannerOutlook::None;
            keeping += keeps ? 1 : 0;
            EXPECT_NEAR(n.ScreenBounds().max.y, keeps ? bandTop : DESIGN_SIZE.y, 0.5f)
                << scene << ": " << n.object->Path();
        }
    }
    if (GetParam().outlook == BannerOutlook::Possible) {
        EXPECT_GE(keeping, 2) << "the match and the bonus round";
    }
}

INSTANTIATE_TEST_SUITE_P(Banner, BannerSafeLayout,
                         ::testing::Values(WITH_BANNER, BEFORE_THE_BANNER, NO_BANNER_THIS_RUN),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolibri::test
