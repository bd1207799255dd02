// The UI canvas: which parts of a painted list count as changed from one frame to the next, and that the
// canvas draws only those again (counted in vertices sent to GL), composes only where it holds anything
// and shows what was painted.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/EngineDefaults.h"
#include "platform/host/render/Screenshot.h"
#include "platform/host/ui/UiCanvas.h"
#include "platform/host/ui/UiDamage.h"
#include "platform/host/ui/UiFonts.h"
#include "platform/host/ui/UiText.h"
#include "render_gl/GlFixture.h"

namespace kolibri::test {

namespace {
constexpr glm::vec2 SCREEN{540.0f, 960.0f};
const UiRect WHOLE{{0.0f, 0.0f}, SCREEN};

// An ImGui context for its draw lists' shared data; the atlas is built on the CPU, its texture id is
// whatever the test gives it.
class ImGuiLists {
  public:
    // Fetching the texture data builds the font atlas, which must be done before NewFrame. The
    // null IniFilename keeps ImGui from writing a settings file. The frame stays open for the life
    // of the object, and the pixels belong to ImGui's atlas, so they go with the context.
    ImGuiLists() : context(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.DisplaySize = {SCREEN.x, SCREEN.y};
        io.DeltaTime = static_cast<float>(STEP_SECONDS);
        ImGui::NewFrame();
    }
    ~ImGuiLists() {
        ImGui::EndFrame();
        ImGui::DestroyContext(context);
    }
    ImGuiLists(const ImGuiLists&) = delete;
    ImGuiLists& operator=(const ImGuiLists&) = delete;

    ImGuiContext* context;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
};

// One frame's painting: rectangles, each its own element.
class Painted {
  public:
    explicit Painted(ImTextureID atlas) : atlas(atlas) {}
    // The span is recorded before anything is drawn, so it holds the offsets at which this
    // element's vertices and indices begin; the next span, or the end of the list, marks where
    // they stop. The key is an address used as identity. Without a texture the rectangle is a
    // rounded fill from the atlas; with one it is an image.
    Painted& Rect(const void* key, UiRect r, ImU32 color, ImTextureID texture = nullptr) {
        spans.push_back({key, list.VtxBuffer.Size, list.IdxBuffer.Size});
        if (texture) {
            list.AddImage(texture, {r.min.x, r.min.y}, {r.max.x, r.max.y}, {0, 0}, {1, 1}, color);
        } else {
            list.AddRectFilled({r.min.x, r.min.y}, {r.max.x, r.max.y}, color, 8.0f);
        }
        return *this;
    }
    // Has to come before the first Rect of a frame. Resetting the list also empties its clip and
    // texture stacks, so both are pushed again, and the spans are cleared with it because their
    // offsets refer to the old buffers.
    Painted& Begin() {
        list._ResetForNewFrame();
        list.PushClipRect({0.0f, 0.0f}, {SCREEN.x, SCREEN.y});
        list.PushTextureID(atlas);
        spans.clear();
        return *this;
    }
    ImTextureID atlas;
    // The shared data comes from the current ImGui context, so the fixtures declare their
    // ImGuiLists before their Painted.
    ImDrawList list{ImGui::GetDrawListSharedData()};
    std::vector<UiSpan> spans;
};

// Exact containment without slack; edges may coincide.
bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// A few distinct element keys.
const int A = 1, B = 2, C = 3;
// TOP and BOTTOM are 680 pixels apart in height, while NEAR_TOP overlaps TOP. A change at one end
// can thus be told from a change at the other, and a move from TOP to NEAR_TOP should give one
// joined rectangle.
const UiRect TOP{{20, 20}, {200, 120}};
const UiRect BOTTOM{{300, 800}, {500, 900}};
const UiRect NEAR_TOP{{40, 60}, {180, 160}};
constexpr ImU32 RED = IM_COL32(255, 0, 0, 255);
constexpr ImU32 BLUE = IM_COL32(0, 0, 255, 255);
}  // namespace

class Damage : public ::testing::Test {
  protected:
    ImGuiLists imgui;
    // An arbitrary id that no GL call sees. It is passed to UiDamage as the one texture whose
    // contents do not change behind the list's back.
    ImTextureID atlas = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(1));
    Painted paint{atlas};
    UiDamage damage{{atlas}};
    void Update() { damage.Update(paint.list, paint.spans, WHOLE); }
};

TEST_F(Damage, TheFirstFrameIsAllDamagedAndAnUnchangedOneNotAtAll) {
    paint.Begin().Rect(&A, TOP, RED).Rect(&B, BOTTOM, BLUE);
    Update();
    ASSERT_EQ(damage.Damaged().size(), 1u);
    EXPECT_EQ(damage.Damaged()[0], WHOLE);
    paint.Begin().Rect(&A, TOP, RED).Rect(&B, BOTTOM, BLUE);
    Update();
    EXPECT_TRUE(damage.Damaged().empty());
    EXPECT_EQ(damage.Covered().size(), 2u);
    // The painting is the same as before, so the whole screen can be damaged here only because the
    // earlier frame was forgotten.
    damage.Invalidate();
    Update();
    ASSERT_EQ(damage.Damaged().size(), 1u);
    EXPECT_EQ(damage.Damaged()[0], WHOLE);
}

TEST_F(Damage, AChangedElementDamagesOnlyItsOwnOldAndNewBounds) {
    struct Case {
        const char* what;
        UiRect topAfter;
        ImU32 colorAfter;
    };
    for (const Case& c : {Case{"recoloured", TOP, BLUE}, Case{"moved", NEAR_TOP, RED}}) {
        // Starts each case from a forgotten state, so the frame left by the previous case cannot
        // influence the comparison.
        damage.Invalidate();
        paint.Begin().Rect(&A, TOP, RED).Rect(&B, BOTTOM, BLUE);
        Update();
        paint.Begin().Rect(&A, c.topAfter, c.colorAfter).Rect(&B, BOTTOM, BLUE);
        Update();
        ASSERT_EQ(damage.Damaged().size(), 1u) << c.what;
        const UiRect d = damage.Damaged()[0];
        // The union of old and new bounds with two pixels for anti-aliased edges. For the move
        // from TOP to NEAR_TOP the union is (20, 20) to (200, 160), so the damage may reach from
        // (18, 18) to (202, 162).
        const UiRect both{glm::min(TOP.min, c.topAfter.min) - 2.0f, glm::max(TOP.max, c.topAfter.max) + 2.0f};
        EXPECT_TRUE(Inside(TOP, d) && Inside(c.topAfter, d)) << c.what;
        EXPECT_TRUE(Inside(d, both)) << c.what << ": no more than the element";
    }
}

TEST_F(Damage, ElementsThatComeGoOrChangeOrderDamageWhereTheyAre) {
    paint.Begin().Rect(&A, TOP, RED).Rect(&B, BOTTOM, BLUE);
    Update();
    paint.Begin().Rect(&B, BOTTOM, BLUE);  // A is gone
    Update();
    ASSERT_EQ(damage.Damaged().size(), 1u);
    EXPECT_TRUE(Inside(TOP, damage.Damaged()[0]));
    EXPECT_FALSE(Inside(BOTTOM, damage.Damaged()[0]));
    paint.Begin().Rect(&B, BOTTOM, BLUE).Rect(&C, NEAR_TOP, RED);  // C is new
    Update();
    ASSERT_EQ(damage.Damaged().size(), 1u);
    EXPECT_TRUE(Inside(NEAR_TOP, damage.Damaged()[0]));
    paint.Begin().Rect(&C, NEAR_TOP, RED).Rect(&B, BOTTOM, BLUE);  // the same, drawn in the other order
    Update();
    // The count is left open: a changed order has to damage something, but the test does not fix
    // how the two elements' areas are divided.
    ASSERT_FALSE(damage.Damaged().empty());
    // Two changes far apart stay two rectangles, so the screen between them is not drawn.
    paint.Begin().Rect(&C, NEAR_TOP, BLUE).Rect(&B, BOTTOM, RED);
    Update();
    EXPECT_EQ(damage.Damaged().size(), 2u);
}

TEST_F(Damage, AnElementShowingATextureDrawnElsewhereIsDamagedEveryFrame) {
    // This id is not in the list given to UiDamage, so equal vertices do not prove an equal
    // picture and the element counts as changed even when painted identically.
    const auto picture = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(7));
    for (int frame = 0; frame < 3; ++frame) {
        paint.Begin().Rect(&A, TOP, RED).Rect(&B, BOTTOM, IM_COL32_WHITE, picture);
        Update();
        ASSERT_EQ(damage.Damaged().size(), 1u);
        // The first frame damages the whole screen, TOP included, so the narrower checks start
        // with the second.
        if (frame > 0) {
            EXPECT_TRUE(Inside(BOTTOM, damage.Damaged()[0]));
            EXPECT_FALSE(Inside(TOP, damage.Damaged()[0]));
        }
    }
}

class Canvas : public render::testing::GlFixture {
  protected:
    void SetUp() override {
        GlFixture::SetUp();
        // A skip in the base SetUp returns here and does not end this function, so without the
        // check the GL calls below would still run.
        if (IsSkipped()) return;
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // One level is uploaded and GL's default minifying filter wants mipmaps; without a plain
        // filter the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, imgui.width, imgui.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     imgui.pixels);
        canvas = std::make_unique<UiCanvas>();
    }
    void TearDown() override {
        // The canvas goes before the base fixture takes down what it set up. After a skipped SetUp
        // the pointer is empty and the reset does nothing.
        canvas.reset();
        GlFixture::TearDown();
    }
    // One frame: the canvas brought up to date and composed over a black window.
    const UiCanvas::Stats& Frame() {
        const glm::ivec2 size = window().DrawableSize();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        // The window is wiped each frame, so whatever a test finds in it was put there by this
        // frame's Compose. An element that was not repainted can show only if the canvas kept it.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const render::Viewport viewport = window().GameViewport(SCREEN.x / SCREEN.y);
        canvas->Update(paint.list, paint.spans, SCREEN, {viewport.width, viewport.height}, {atlas});
        canvas->Compose(viewport);
        // The reference is to the canvas's own record of its last frame; tests that compare after
        // another frame take a copy.
        return canvas->LastFrame();
    }
    // The window's colour at a game pixel.
    glm::vec3 At(glm::vec2 game) {
        // Game coordinates run down from the top while the viewport's y counts up from the
        // window's bottom, hence topRow. In a window 1000 high with a viewport at y 20 and 960
        // high, topRow is 1000 - 980 = 20, and game y 70 at scale 1 is row 90. Each call reads the
        // whole window back.
        const render::Viewport v = window().GameViewport(SCREEN.x / SCREEN.y);
        const glm::ivec2 size = window().DrawableSize();
        const render::testing::Picture picture{size.x, size.y, render::ReadFramebufferPixels(0, size)};
        const glm::vec2 scale = glm::vec2(v.width, v.height) / SCREEN;
        const int x = v.x + static_cast<int>(game.x * scale.x);
        const int topRow = size.y - (v.y + v.height);
        return picture.At(x, topRow + static_cast<int>(game.y * scale.y));
    }

    ImGuiLists imgui;
    // Members are initialised in the order they stand: the texture gives its id, the id becomes
    // the atlas handle, and the handle goes to the painting. Moving one would use another before
    // it is set.
    render::GlTexture texture = render::GlTexture::Generate();
    GLuint atlasTexture = texture.Id();
    ImTextureID atlas = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(atlasTexture));
    Painted paint{atlas};
    std::unique_ptr<UiCanvas> canvas;
};

TEST_F(Canvas, AnUnchangedFrameRepaintsNothingAndAChangeRepaintsIt) {
    paint.Begin().Rect(&A, TOP, RED).Rect(&B, BOTTOM, BLUE);
    EXPECT_GT(Frame().repaintedVertices, 0);
    EXPECT_GT(At(TOP.Center()).r, 0.9f);
    paint.Begin().Rect(&A, TOP, RED).Rect(&B, BOTTOM, BLUE);
    const UiCanvas::Stats still = Frame();
    EXPECT_EQ(still.repaintedVertices, 0);
    EXPECT_EQ(still.repaintedRects, 0);
    EXPECT_GT(At(TOP.Center()).r, 0.9f) << "the kept texture is still shown";
    EXPECT_GT(At(BOTTOM.Center()).b, 0.9f);

    paint.Begin().Rect(&A, TOP, BLUE).Rect(&B, BOTTOM, BLUE);
    const UiCanvas::Stats changed = Frame();
    EXPECT_EQ(changed.repaintedRects, 1);
    EXPECT_GT(changed.repaintedVertices, 0);
    EXPECT_GT(At(TOP.Center()).b, 0.9f);
    EXPECT_LT(At(TOP.Center()).r, 0.1f);
    EXPECT_GT(At(BOTTOM.Center()).b, 0.9f) << "what was not repainted stays";
}

TEST_F(Canvas, AMinimisedWindowKeepsNothingAndIsDrawnWholeWhenItComesBack) {
    paint.Begin().Rect(&A, TOP, RED).Rect(&B, BOTTOM, BLUE);
    Frame();
    // A size of zero is what a minimised window gives. The list is the one already drawn, so a
    // repaint in the next frame can only come from the canvas having let go of its contents.
    canvas->Update(paint.list, paint.spans, SCREEN, {0, 0}, {atlas});
    canvas->Compose({0, 0, 0, 0});
    EXPECT_EQ(canvas->LastFrame().repaintedVertices, 0);
    const UiCanvas::Stats back = Frame();
    EXPECT_EQ(back.repaintedRects, 1);
    // Vertices are counted as indices sent, so the full index count means that both elements were
    // drawn once.
    EXPECT_EQ(back.repaintedVertices, static_cast<int>(paint.list.IdxBuffer.Size)) << "all of it";
    EXPECT_GT(At(TOP.Center()).r, 0.9f);
}

TEST_F(Canvas, OnlyTheTilesThatHoldSomethingAreComposed) {
    paint.Begin().Rect(&A, TOP, RED);
    // TOP covers 180 x 100 of the 540 x 960 screen, a share of about 1 in 29. Tiles only partly
    // covered at its edges raise its count, so the full screen is asked for more than ten times as
    // many, not 29.
    const int few = Frame().composedTiles;
    EXPECT_GT(few, 0);
    // This point lies outside TOP, so the black of the window must show through unchanged.
    EXPECT_LT(At({400.0f, 500.0f}).r + At({400.0f, 500.0f}).g + At({400.0f, 500.0f}).b, 0.01f);
    paint.Begin().Rect(&A, WHOLE, RED);
    EXPECT_GT(Frame().composedTiles, few * 10);
    paint.Begin();
    EXPECT_EQ(Frame().composedTiles, 0);
}

// One pass of distance-field glyphs draws the fill inside the stroke and the ring around it, each in its
// colour, and nothing beyond the ring.
TEST_F(Canvas, DistanceFieldTextShowsItsFillAndItsOutlineRing) {
    UiFonts fonts;
    // The rest reads glyphs from the distance-field atlas, so the test stops here if the font
    // could not be loaded.
    ASSERT_TRUE(fonts.Load(*ImGui::GetIO().Fonts));
    // The canvas must have the same fonts object that DrawTextAt uses below, since the list
    // carries a text's look as a number that only that object can resolve.
    canvas->UseFonts(fonts);
    const ImFont& font = *fonts.Pick(200.0f);
    const SdfGlyph* glyph = nullptr;
    for (const SdfGlyph& g : fonts.Atlas()->glyphs)
        if (g.codepoint == 'I') glyph = &g;
    ASSERT_NE(glyph, nullptr);
    const float pixels = 200.0f;
    // Glyph places are given at the font's own size; this brings them to the 200 pixels drawn.
    const float scale = pixels / font.FontSize;
    const ImVec2 pen(200.0f, 300.0f);
    UiTextLook look;
    look.pixels = pixels;
    look.color = IM_COL32(255, 255, 255, 255);
    look.outline = 12.0f;
    look.outlineColor = IM_COL32(255, 0, 0, 255);
    paint.Begin();
    // DrawTextAt records no span, so the element is entered by hand, at offsets 0 and 0 because
    // the list has just been reset.
    paint.spans.push_back({&A, 0, 0});
    DrawTextAt(paint.list, fonts, font, pen, "I", look);
    Frame();
    // The stroke's ink lies inside the quad's padding of `spread` atlas pixels on either side.
    const float inkRight = pen.x + (glyph->x1 - fonts.Atlas()->spread) * scale;
    const float middleY = pen.y + (glyph->y0 + glyph->y1) * 0.5f * scale;
    const float middleX = pen.x + (glyph->x0 + glyph->x1) * 0.5f * scale;
    const glm::vec3 fill = At({middleX, middleY});
    // With an outline of 12 the ring is sampled 6 pixels outside the ink, in its middle, and the
    // background 24 pixels outside, well past its edge.
    const glm::vec3 ring = At({inkRight + look.outline * 0.5f, middleY});
    const glm::vec3 beyond = At({inkRight + look.outline * 2.0f, middleY});
    EXPECT_GT(fill.g, 0.9f) << "white inside";
    EXPECT_GT(ring.r, 0.9f);
    EXPECT_LT(ring.g, 0.1f) << "red on the ring";
    EXPECT_LT(beyond.r, 0.1f) << "black beyond it";
}

}  // namespace kolibri::test
