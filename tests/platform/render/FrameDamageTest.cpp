// What a frame changes against the one kept: nothing, the places of the pieces that changed, or the whole.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/render/FrameDamage.h"

namespace kolibri::render::damage_test {
namespace {

using Change = FrameDamage::Change;

// Keeps one frame in a FrameDamage, changes something, and checks whether the comparison reports
// nothing, a part with its pixel area, or the whole. Scenery holds the frame, its items and the
// FrameDamage under test, and it projects world points to pixels so that the tests can ask whether
// a place lies in the reported area. Keep has to run before Compare, since without a kept frame
// the answer is the whole. An added item also means the whole, so tests that add a piece keep the
// frame again before moving it.
const MeshHandle BOX{0, 1};
const MeshHandle GONE{1, 1};  // a stale handle: the renderer draws nothing for it
const glm::vec4 RED{1, 0, 0, 1};
// The game viewport inside a wider drawable, as a letterboxed window has it.
const Viewport VIEWPORT{10, 20, 100, 200};
// The viewport leaves 10 pixels free at each side and 20 above and below, so a result that forgot
// its offset would be noticed.
const glm::ivec2 DRAWABLE{120, 240};

// A unit cube about the origin for BOX; an empty result marks a mesh that draws nothing.
std::optional<MeshBounds> Bounds(MeshHandle mesh) {
    if (mesh == BOX) return MeshBounds{glm::vec3(-0.5f), glm::vec3(0.5f)};
    return std::nullopt;
}

DrawItem Box(glm::vec3 at, glm::vec4 color = RED, MeshHandle mesh = BOX) {
    return {mesh, glm::translate(glm::mat4(1.0f), at), Material{color}};
}

// The far edges are exclusive: with x = 10 and a width of 100, pixels 10 to 109 are inside.
bool Contains(const Viewport& r, glm::ivec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Three boxes in view of a camera on the z axis, and a shadow.
struct Scenery {
    Scenery() {
        frame.cameraPos = {0, 0, 10};
        frame.view = glm::lookAt(frame.cameraPos, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        // The aspect of 0.5 matches the 100 by 200 viewport. At the origin's depth, 10 from the
        // eye, the view reaches about 2.9 to each side and 5.8 up and down, so the three boxes
        // fit.
        frame.proj = glm::perspective(glm::radians(60.0f), 0.5f, 0.1f, 100.0f);
        frame.shadows = shadows;
        items = {Box({-2, 0, 0}), Box({2, 0, 0}), Box({0, 3, 0})};
    }

    void Keep() { damage.Keep(frame, items, VIEWPORT, DRAWABLE); }
    // Comparing is const and leaves the kept frame alone, so several comparisons can follow one
    // Keep.
    FrameDamage::Result Compare(Viewport viewport = VIEWPORT, glm::ivec2 drawable = DRAWABLE) const {
        return damage.Compare(frame, items, viewport, drawable, Bounds);
    }
    // The drawable's pixel a world point lands on.
    glm::ivec2 Pixel(glm::vec3 world) const {
        // Goes from world to clip space, divides by w, and maps -1..1 onto the viewport. The
        // origin lands on (60, 120), the viewport's centre; the point (2, 0, 0) has x of about
        // 0.69 after the division and lands on pixel column 94.
        const glm::vec4 clip = frame.proj * frame.view * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::ivec2(glm::vec2(VIEWPORT.x, VIEWPORT.y) +
                          (ndc * 0.5f + 0.5f) * glm::vec2(VIEWPORT.width, VIEWPORT.height));
    }

    std::vector<BlobShadow> shadows{{{0, 0, 0}, 0.5f, 0.5f}};
    FrameDesc frame;
    std::vector<DrawItem> items;
    FrameDamage damage;
};

class FrameDamageTest : public ::testing::Test, protected Scenery {};

TEST_F(FrameDamageTest, TheSameFrameAgainChangesNothing) {
    Keep();
    EXPECT_EQ(Compare().change, Change::NONE);
    // Nor does a piece that draws nothing, whatever it does.
    items.push_back(Box({0, 0, 0}, RED, GONE));
    // Kept again with the extra item, so that its movement is the one difference in the next
    // comparison.
    Keep();
    items.back().model = glm::translate(glm::mat4(1.0f), glm::vec3(1, 1, 1));
    EXPECT_EQ(Compare().change, Change::NONE);
}

TEST_F(FrameDamageTest, AMovedPieceDamagesItsOldAndItsNewPlaceAndNoOther) {
    Keep();
    items[0].model = glm::translate(glm::mat4(1.0f), glm::vec3(-1, -1, 0));
    const FrameDamage::Result r = Compare();
    ASSERT_EQ(r.change, Change::PART);
    EXPECT_TRUE(Contains(r.area, Pixel({-2, 0, 0})));
    EXPECT_TRUE(Contains(r.area, Pixel({-1, -1, 0})));
    // Both corners of the box as it stood and as it stands.
    EXPECT_TRUE(Contains(r.area, Pixel({-2.5f, 0.5f, 0.5f})));
    EXPECT_TRUE(Contains(r.area, Pixel({-0.5f, -1.5f, 0.5f})));
    // The area is one rectangle around the old and the new place, so it may take in pixels between
    // them, but it must not stretch to the boxes that stayed put.
    EXPECT_FALSE(Contains(r.area, Pixel({2, 0, 0})));
    EXPECT_FALSE(Contains(r.area, Pixel({0, 3, 0})));
    EXPECT_GE(r.area.x, VIEWPORT.x);
    EXPECT_GE(r.area.y, VIEWPORT.y);
}

TEST_F(FrameDamageTest, APieceThatChangesItsLookDamagesWhereItStands) {
    const auto recolour = [](DrawItem& i) { i.material.color = {0, 1, 0, 1}; };
    const auto unlit = [](DrawItem& i) { i.material.unlit = true; };
    const auto coarse = [](DrawItem& i) { i.material.vertexLit = true; };
    const auto textured = [](DrawItem& i) { i.material.texture = {7, 1}; };
    // Each lambda has a type of its own, so they are wrapped in std::function to share one list.
    for (const auto& change :
         {std::function<void(DrawItem&)>(recolour), std::function<void(DrawItem&)>(unlit),
          std::function<void(DrawItem&)>(coarse), std::function<void(DrawItem&)>(textured)}) {
        // Starts each round from unchanged items and keeps them, so a single property differs in
        // each comparison.
        items = {Box({-2, 0, 0}), Box({2, 0, 0}), Box({0, 3, 0})};
        Keep();
        change(items[1]);
        const FrameDamage::Result r = Compare();
        ASSERT_EQ(r.change, Change::PART);
        EXPECT_TRUE(Contains(r.area, Pixel({2, 0, 0})));
        EXPECT_FALSE(Contains(r.area, Pixel({-2, 0, 0})));
    }
}

TEST_F(FrameDamageTest, APieceBeyondTheScreenChangesNothingAndOneBehindTheEyeChangesAllOfIt) {
    // At x = 40 the box is far outside the 2.9 the view reaches, and it still is after moving to
    // 41.
    items.push_back(Box({40, 0, 0}));
    Keep();
    items.back().model = glm::translate(glm::mat4(1.0f), glm::vec3(41, 0, 0));
    EXPECT_EQ(Compare().change, Change::NONE);

    // This is the camera's own position. The box now spans z from 9.5 to 10.5, partly behind the
    // eye, where dividing by w gives no usable place on the screen, so the area has to be the full
    // viewport. The kept frame still has the box at 40.
    items.back().model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
    const FrameDamage::Result r = Compare();
    ASSERT_EQ(r.change, Change::PART);
    EXPECT_EQ(r.area, VIEWPORT);
}

TEST_F(FrameDamageTest, AnotherSettingOrScreenChangesTheWhole) {
    // Declared outside the cases because their lambdas capture these lists by reference.
    const std::vector<Billboard> spark{{{0, 1, 0}, 0.1f, RED, 0.0f}};
    const std::vector<BlobShadow> moved{{{0.1f, 0, 0}, 0.5f, 0.5f}};
    struct Case {
        std::string what;
        std::function<void(FrameDesc&, std::vector<DrawItem>&)> change;
    };
    const std::vector<Case> cases = {
        {"camera", [](FrameDesc& f, auto&) { f.view = glm::translate(f.view, glm::vec3(0.01f, 0, 0)); }},
        {"lens",
         [](FrameDesc& f, auto&) { f.proj = glm::perspective(glm::radians(50.0f), 0.5f, 0.1f, 100.0f); }},
        {"light", [](FrameDesc& f, auto&) { f.lightDir = glm::normalize(glm::vec3(0, -1, -1)); }},
        {"light colour", [](FrameDesc& f, auto&) { f.lightColor = glm::vec3(0.5f); }},
        {"ambient", [](FrameDesc& f, auto&) { f.ambient = glm::vec3(0.1f); }},
        {"fog", [](FrameDesc& f, auto&) { f.fogEnd = 50.0f; }},
        {"background", [](FrameDesc& f, auto&) { f.background = RED; }},
        {"shadow", [&](FrameDesc& f, auto&) { f.shadows = moved; }},
        {"particle", [&](FrameDesc& f, auto&) { f.billboards = spark; }},
        {"one piece more",
         [](FrameDesc&, auto& i) {
             // The new box is in plain view, yet the answer is the whole and not a part: the lists
             // no longer have the same length.
             i.push_back(Box({0, 0, 0}));
         }},
    };
    for (const Case& c : cases) {
        // A new Scenery for each case keeps one change from leaking into the next.
        Scenery fixture;
        fixture.Keep();
        c.change(fixture.frame, fixture.items);
        const FrameDamage::Result r = fixture.Compare();
        EXPECT_EQ(r.change, Change::WHOLE) << c.what;
    }
    // The cases changed their own fixtures, so this test's frame and items are still as built.
    // From here on they stay the same, and just the viewport, the drawable or the kept state
    // differs.
    Keep();
    EXPECT_EQ(Compare({0, 0, 120, 240}).change, Change::WHOLE) << "viewport";
    EXPECT_EQ(Compare(VIEWPORT, {130, 240}).change, Change::WHOLE) << "drawable";
    damage.Forget();
    EXPECT_EQ(Compare().change, Change::WHOLE) << "forgotten";
    EXPECT_EQ(FrameDamage().Compare(frame, items, VIEWPORT, DRAWABLE, Bounds).change, Change::WHOLE)
        << "nothing kept";
}

}  // namespace
}  // namespace kolibri::render::damage_test
