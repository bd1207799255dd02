// The painter on a headless ImGui context: what lands in the draw list for images, fills, labels, picture
// slots and animated elements, checked by where the vertices of each colour lie.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "host/ui/UiFontContext.h"
#include "platform/core/EngineDefaults.h"
#include "platform/host/ui/UiIcons.h"
#include "platform/host/ui/UiPainter.h"
#include "platform/host/ui/UiText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureSlot.h"
#include "platform/ui/UiFixture.h"

namespace kolibri::test {

namespace {
// Anti-aliased edges reach about a pixel past the shape.
constexpr float FRINGE = 1.5f;

// One ImGui frame without a renderer: the font atlas is built on the CPU only.
class ImGuiFrame {
  public:
    // The display size has to be set before NewFrame, which takes the background list's clip
    // rectangle from it.
    explicit ImGuiFrame(glm::vec2 display) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {display.x, display.y};
        io.DeltaTime = static_cast<float>(STEP_SECONDS);
        ImGui::NewFrame();
    }
    ~ImGuiFrame() { ImGui::EndFrame(); }
    ImGuiFrame(const ImGuiFrame&) = delete;
    ImGuiFrame& operator=(const ImGuiFrame&) = delete;

    // The list belongs to the context and is gone once this object is destroyed.
    ImDrawList& List() { return *ImGui::GetBackgroundDrawList(); }
    const UiFonts& Fonts() const { return context.Fonts(); }
    bool Loaded() const { return context.Loaded(); }

  private:
    UiFontContext context;  // made before the frame begins, gone after it ends
};

// Goes through ImGui's own rounding to 8 bits, so the result can be compared for equality with
// vertex colours: 0.2, 0.4 and 0.6 become 51, 102 and 153.
ImU32 Color(glm::vec4 c) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a});
}

// Starts inside out, so the first point added sets both corners. A box without points keeps min at
// 1e9 and max at -1e9, which passes checks of the kind \"not beyond this edge\"; the bounds mean
// something only once count is above zero.
struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    int count = 0;
    void Add(ImVec2 p) {
        min = glm::min(min, glm::vec2(p.x, p.y));
        max = glm::max(max, glm::vec2(p.x, p.y));
        ++count;
    }
};

// Where the vertices of one colour (or of any colour) lie, from `first` on.
Box VerticesOf(const ImDrawList& list, std::optional<ImU32> color = std::nullopt, int first = 0) {
    // Colours are compared whole, alpha included. The outer vertices of an anti-aliased edge have
    // alpha 0 and so do not count for an opaque colour, and a faded or dimmed shape does not count
    // for its full one.
    Box b;
    for (int i = first; i < list.VtxBuffer.Size; ++i)
        if (!color || list.VtxBuffer[i].col == *color) b.Add(list.VtxBuffer[i].pos);
    return b;
}

// The same numbers as the colour [0.2, 0.4, 0.6, 1] in the scenes below; the two have to change
// together.
constexpr glm::vec4 FACE{0.2f, 0.4f, 0.6f, 1.0f};

// Builds a scene with one element E, which covers (100, 200) to (300, 300) on a 540 x 960 screen;
// the expected places in the tests follow from that. The components are put in after the
// RectTransform and its comma, so they are JSON objects separated by commas with none in front.
std::string OneElement(const std::string& components, const std::string& extraObjects = "") {
    return R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "E", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [200, 100]}, )" +
           components + "]}" + extraObjects + "]}]";
}
}  // namespace

class Painter : public UiFixture {
  protected:
    // Paints the loaded scene at a screen size and returns the draw list.
    ImDrawList& Paint(glm::vec2 screen = {540, 960}) {
        // Assigning alone would build the new frame first and destroy the old one afterwards, and
        // the old one's EndFrame, which works on the current context, would end the new frame. It
        // also means that a list returned by an earlier Paint is gone after the next call, so
        // tests take what they need from one before painting again.
        frame.reset();  // one context at a time
        frame = std::make_unique<ImGuiFrame>(screen);
        EXPECT_TRUE(frame->Loaded()) << "the DejaVu font is installed with the build dependencies";
        UiPainter(frame->Fonts()).Paint(Layout(screen), frame->List());
        return frame->List();
    }
    // Kept as a member so that the returned list and the fonts its commands refer to outlive
    // Paint.
    std::unique_ptr<ImGuiFrame> frame;
};

TEST_F(Painter, AButtonDrawsItsFaceInsideItsRectAndAShadowJustAroundIt) {
    LoadObjects(OneElement(R"({"type": "Image", "sprite": "round", "color": [0.2, 0.4, 0.6, 1]},
                             {"type": "Button"})"));
    const ImDrawList& list = Paint();
    const Box face = VerticesOf(list, Color(FACE));
    ASSERT_GT(face.count, 0);
    EXPECT_GE(face.min.x, 100 - FRINGE);
    EXPECT_LE(face.max.x, 300 + FRINGE);
    // The rect ends at 300, and the strip of buttonLip pixels above that belongs to the lip, so
    // the face has to stop before it.
    EXPECT_LE(face.max.y, 300 - UiStyle{}.buttonLip + FRINGE) << "the face stands on its lip";
    const UiStyle style;
    const Box all = VerticesOf(list);
    // All colours together take in the shadow, which spreads to the sides by shadowSpread and
    // below by shadowDrop as well. The check above 300 further down makes sure that it is there at
    // all.
    EXPECT_GE(all.min.x, 100 - style.shadowSpread - FRINGE);
    EXPECT_LE(all.max.y, 300 + style.shadowDrop + style.shadowSpread + FRINGE);
    EXPECT_GT(all.max.y, 300.0f) << "the shadow shows below the button";
}

TEST_F(Painter, APressedButtonSinksOntoItsLip) {
    LoadObjects(OneElement(R"({"type": "Image", "color": [0.2, 0.4, 0.6, 1]}, {"type": "Button"})"));
    Get<Button>("Canvas/E").SetPressed(true);
    const Box face = VerticesOf(Paint(), Color(FACE));
    // At rest the face ends buttonLip above the bottom of the rect; pressed, its top starts that
    // much lower and its bottom meets the rect's at 300.
    EXPECT_NEAR(face.min.y, 200 + UiStyle{}.buttonLip, FRINGE);
    EXPECT_NEAR(face.max.y, 300, FRINGE);
}

// One fill method with its amount, and the part of E's rect that it should cover.
struct FillCase {
    const char* name;
    const char* method;
    float amount;
    glm::vec2 min, max;  // where the fill may reach
};

class Fills : public Painter, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, CoverOnlyTheFilledPartOfTheShape) {
    const FillCase& c = GetParam();
    // The method and amount are spliced into the JSON; std::to_string writes 0.25 as 0.250000,
    // which still reads as a number.
    LoadObjects(
        OneElement(R"({"type": "Image", "sprite": "round", "color": [0.2, 0.4, 0.6, 1], "fillMethod": ")" +
                   std::string(c.method) + R"(", "fillAmount": )" + std::to_string(c.amount) + "}"));
    const Box fill = VerticesOf(Paint(), Color(FACE));
    ASSERT_GT(fill.count, 0);
    EXPECT_GE(fill.min.x, c.min.x - FRINGE);
    EXPECT_GE(fill.min.y, c.min.y - FRINGE);
    EXPECT_LE(fill.max.x, c.max.x + FRINGE);
    EXPECT_LE(fill.max.y, c.max.y + FRINGE);
    // The checks above forbid too much fill, this one too little. It compares bounding boxes: for
    // a quarter from the left 50 x 100 = 5000 is expected, so more than 4000 must be reached.
    EXPECT_GT((fill.max.x - fill.min.x) * (fill.max.y - fill.min.y),
              0.8f * (c.max.x - c.min.x) * (c.max.y - c.min.y))
        << "and all of it";
}

// Half of a height of 100 from the bottom leaves 250 to 300, and a quarter of a width of 200 from
// the left ends at 150. The radial fill turns clockwise from the top about the centre (200, 250):
// a quarter takes the upper right part, a half the whole right side.
INSTANTIATE_TEST_SUITE_P(
    Methods, Fills,
    ::testing::Values(FillCase{"Whole", "none", 1.0f, {100, 200}, {300, 300}},
                      FillCase{"VerticalFromTheBottom", "vertical", 0.5f, {100, 250}, {300, 300}},
                      FillCase{"HorizontalFromTheLeft", "horizontal", 0.25f, {100, 200}, {150, 300}},
                      FillCase{"RadialQuarterFromTheTop", "radial", 0.25f, {200, 200}, {300, 250}},
                      FillCase{"RadialHalf", "radial", 0.5f, {200, 200}, {300, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painter, NothingIsFilledAtZero) {
    LoadObjects(OneElement(R"({"type": "Image", "color": [0.2, 0.4, 0.6, 1], "fillMethod": "vertical",
                             "fillAmount": 0})"));
    EXPECT_EQ(VerticesOf(Paint(), Color(FACE)).count, 0);
}

TEST_F(Painter, LabelsAreCentredInTheirRectAndScaleWithTheCanvas) {
    LoadObjects(OneElement(R"({"type": "Label", "text": "42", "fontSize": 40, "color": [0.2, 0.4, 0.6, 1],
                             "outline": false})"));
    // Reduced to a box at once, because the second Paint destroys the list that the first
    // returned.
    const Box small = VerticesOf(Paint({540, 960}), Color(FACE));
    const Box big = VerticesOf(Paint({1080, 1920}), Color(FACE));
    ASSERT_GT(small.count, 0);
    EXPECT_NEAR((small.min.x + small.max.x) * 0.5f, 200.0f, 2.0f);
    EXPECT_NEAR((small.min.y + small.max.y) * 0.5f, 250.0f, 4.0f);
    // 1080 x 1920 is the design size doubled, so the text should be twice as wide.
    EXPECT_NEAR(big.max.x - big.min.x, 2.0f * (small.max.x - small.min.x), 3.0f);
}

// An alignment and the result expected of it. Left and right mirror each other about the middle at
// 200: 112 and 288 are both 12 pixels in from their edge.
struct LinesCase {
    const char* name;
    const char* align;
    float narrowCentre;  // where the short second line's middle lies in the 100..300 rect
};

class Lines : public Painter, public ::testing::WithParamInterface<LinesCase> {};

// A text of two lines, the second far shorter: each line takes the label's alignment on its own.
TEST_P(Lines, EachLineOfATextIsAlignedOnItsOwn) {
    // Fitting is off so that the wide first line is not scaled down to the rect. In the raw string
    // the line break is still a backslash and an n, which the JSON reader turns into one
    // character.
    LoadObjects(OneElement(std::string(R"({"type": "Label", "text": "WWWWWWWW\nii", "fontSize": 30,
                             "color": [0.2, 0.4, 0.6, 1], "outline": false, "fit": false, "align": ")") +
                           GetParam().align + R"("})"));
    const ImDrawList& list = Paint();
    const Box all = VerticesOf(list, Color(FACE));
    ASSERT_GT(all.count, 0);
    // Halfway between the highest and lowest vertex lies between the two lines, so each vertex can
    // be given to its line by its height alone.
    const float middle = (all.min.y + all.max.y) * 0.5f;
    Box wide, narrow;
    for (const ImDrawVert& v : list.VtxBuffer)
        if (v.col == Color(FACE)) (v.pos.y < middle ? wide : narrow).Add(v.pos);
    ASSERT_GT(narrow.count, 0);
    // Shows that the split did separate the long line from the short one, without which the centre
    // checked next would say nothing.
    EXPECT_LT(narrow.max.x - narrow.min.x, 0.5f * (wide.max.x - wide.min.x));
    EXPECT_NEAR((narrow.min.x + narrow.max.x) * 0.5f, GetParam().narrowCentre, 8.0f)
        << "the short line lies " << narrow.min.x << ".." << narrow.max.x;
}

INSTANTIATE_TEST_SUITE_P(Aligns, Lines,
                         ::testing::Values(LinesCase{"Centre", "center", 200.0f},
                                           LinesCase{"Left", "left", 112.0f},
                                           LinesCase{"Right", "right", 288.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painter, OutlinedTextIsOnePassWhoseLookCarriesTheRing) {
    LoadObjects(OneElement(R"({"type": "Label", "text": "77", "fontSize": 64, "color": [0.2, 0.4, 0.6, 1],
                             "outlineColor": [1, 0, 0, 1]})"));
    const ImDrawList& list = Paint();
    // Each glyph is one quad in the fill colour; the drop below is one more run in its own colour.
    EXPECT_EQ(VerticesOf(list, Color(FACE)).count, 2 * 4);
    std::vector<SdfLook> looks;
    for (const ImDrawCmd& cmd : list.CmdBuffer)
        if (cmd.UserCallback == &SdfLookMarker) looks.push_back(frame->Fonts().Look(SdfLookOf(cmd)));
    ASSERT_EQ(looks.size(), 2u) << "the drop, then the text";
    EXPECT_EQ(looks.back().outlineColor, Color({1, 0, 0, 1}));
    EXPECT_GT(looks.back().outline, 0.0f);
    // The field records distances up to spread and no further, so a wider ring could not be told
    // from the space beyond it.
    EXPECT_LT(looks.back().outline, frame->Fonts().Atlas()->spread) << "no wider than the distances reach";
    // The same look is the same number, so an unchanged label paints the same list.
    EXPECT_EQ(frame->Fonts().LookIndex(looks.back()), frame->Fonts().LookIndex(looks.back()));
}

TEST_F(Painter, TextWithoutOutlineHasALookWithoutRing) {
    LoadObjects(OneElement(R"({"type": "Label", "text": "7", "fontSize": 64, "color": [0.2, 0.4, 0.6, 1],
                             "outline": false})"));
    const ImDrawList& list = Paint();
    int markers = 0;
    for (const ImDrawCmd& cmd : list.CmdBuffer)
        if (cmd.UserCallback == &SdfLookMarker) {
            ++markers;
            EXPECT_EQ(frame->Fonts().Look(SdfLookOf(cmd)).outline, 0.0f);
        }
    // One marker means one run of glyphs: with the outline off there is no drop either, unlike in
    // the test before.
    EXPECT_EQ(markers, 1);
}

TEST_F(Painter, ALongLabelShrinksToFitItsWidth) {
    // The 23 characters would have less than 9 pixels each in a width of 200, far too little at
    // size 60, so the text can stay between 100 and 300 only by shrinking.
    LoadObjects(OneElement(R"({"type": "Label", "text": "MATCH POINT MATCH POINT", "fontSize": 60,
                             "color": [0.2, 0.4, 0.6, 1], "outline": false})"));
    const Box text = VerticesOf(Paint(), Color(FACE));
    EXPECT_GE(text.min.x, 100.0f);
    EXPECT_LE(text.max.x, 300.0f);
}

TEST_F(Painter, APictureSlotShowsItsTextureByIdOrAPlaceholder) {
    LoadObjects(OneElement(R"({"type": "PictureSlot", "texture": 0})"));
    const auto usesTexture = [](const ImDrawList& list, ImTextureID id) {
        // A command may name a texture and still draw nothing, so those without elements are
        // passed over.
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            if (cmd.TextureId == id && cmd.ElemCount > 0) return true;
        return false;
    };
    // The number given to SetTexture below, in the form in which ImGui carries it.
    const auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(7));
    const ImDrawList& placeholder = Paint();
    EXPECT_FALSE(usesTexture(placeholder, id));
    EXPECT_GT(VerticesOf(placeholder, Color(PictureSlot{}.placeholderColor)).count, 0);
    // Changes the component in the loaded scene, so the next Paint shows the same element with its
    // texture. The placeholder list must not be used after that Paint.
    Get<PictureSlot>("Canvas/E").SetTexture(7);
    const ImDrawList& shown = Paint();
    EXPECT_TRUE(usesTexture(shown, id));
    const Box image = VerticesOf(shown);
    EXPECT_GE(image.min.x, 100.0f - FRINGE);
    EXPECT_LE(image.max.y, 300.0f + FRINGE);
}

TEST_F(Painter, AnAnimatedScaleMovesTheVerticesAboutThePivotButNotTheBackdrop) {
    // The animation is written before the scene is loaded, because the Animator there names it as
    // its controller.
    WriteTemplate("UI animations/big", R"({"initial": [{"property": "scale", "to": 2}]})");
    LoadObjects(OneElement(R"({"type": "Image", "color": [0.2, 0.4, 0.6, 1], "backdrop": [0, 0, 0, 0.5]},
                             {"type": "Animator", "controller": "big"}, {"type": "UiAnimation"})"));
    const ImDrawList& list = Paint();
    const Box face = VerticesOf(list, Color(FACE));
    EXPECT_NEAR(face.min.x, 100.0f, FRINGE);
    // The pivot is E's corner at (100, 200), which stays put while the scale of 2 takes the width
    // of 200 to x = 100 + 400 and the height of 100 to y = 200 + 200. The edge's fringe is scaled
    // as well, hence the doubled allowance.
    EXPECT_NEAR(face.max.x, 500.0f, FRINGE * 2.0f);
    EXPECT_NEAR(face.max.y, 400.0f, FRINGE * 2.0f);
    const Box backdrop = VerticesOf(list, Color({0, 0, 0, 0.5f}));
    // The backdrop covers the whole 540 x 960 screen and is compared exactly: the element's scale
    // must not reach it.
    EXPECT_EQ(backdrop.min, glm::vec2(0, 0));
    EXPECT_EQ(backdrop.max, glm::vec2(540, 960));
}

TEST_F(Painter, ElementsOfATransparentGroupDrawNothing) {
    LoadObjects(OneElement(R"({"type": "Image"}, {"type": "Label", "text": "hidden"},
                             {"type": "CanvasGroup", "alpha": 0})"));
    // Counts vertices of any colour, so shapes drawn fully transparent would fail too.
    EXPECT_EQ(VerticesOf(Paint()).count, 0);
}

TEST_F(Painter, GroupAlphaFadesTheColours) {
    LoadObjects(OneElement(
        R"({"type": "Image", "color": [0.2, 0.4, 0.6, 1]}, {"type": "CanvasGroup", "alpha": 0.5})"));
    // The group's 0.5 multiplies the colour's alpha of 1 and leaves red, green and blue alone.
    EXPECT_GT(VerticesOf(Paint(), Color({0.2f, 0.4f, 0.6f, 0.5f})).count, 0);
}

TEST_F(Painter, AGradientShadesTheFaceFromItsColourAtTheTopToTheBottomColour) {
    LoadObjects(OneElement(R"({"type": "Image", "color": [1, 0, 0, 0.5], "gradient": [0, 0, 1, 1]})"));
    const ImDrawList& list = Paint();
    float topRed = 0.0f, bottomBlue = 0.0f;
    for (const ImDrawVert& v : list.VtxBuffer) {
        const ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
        if (c.w == 0.0f) continue;  // anti-aliased fringe
        // The gradient's own alpha is 1 and the colour's 0.5; all vertices that show have to keep
        // the latter.
        EXPECT_NEAR(c.w, 0.5f, 0.01f) << "the opacity stays the colour's";
        // Looks at vertices within half a pixel of the rect's top at 200 and bottom at 300. Taking
        // the maximum asks for the full end colour at one of them at least, not at all of them.
        if (v.pos.y <= 200.5f) topRed = std::max(topRed, c.x);
        if (v.pos.y >= 299.5f) bottomBlue = std::max(bottomBlue, c.z);
    }
    EXPECT_GT(topRed, 0.95f);
    EXPECT_GT(bottomBlue, 0.95f);
}

TEST_F(Painter, AButtonWithoutGlossDrawsNoLightBand) {
    const auto glossVertices = [&](const std::string& button) {
        LoadObjects(OneElement(R"({"type": "Image", "color": [0.2, 0.4, 0.6, 1]}, )" + button));
        // The band is found by its colour, white at the style's glossAlpha. The count is taken
        // inside the lambda, while the list still exists.
        return VerticesOf(Paint(), Color({1.0f, 1.0f, 1.0f, UiStyle{}.glossAlpha})).count;
    };
    EXPECT_GT(glossVertices(R"({"type": "Button"})"), 0);
    EXPECT_EQ(glossVertices(R"({"type": "Button", "gloss": false})"), 0);
}

TEST_F(Painter, ADisabledButtonDimsUnlessItKeepsItsLook) {
    const auto fullFace = [&](const std::string& button) {
        LoadObjects(OneElement(R"({"type": "Image", "color": [0.2, 0.4, 0.6, 1]}, )" + button));
        // Dimming changes the colour of the face, so the exact FACE colour is missing from a
        // dimmed button even though the button is drawn.
        return VerticesOf(Paint(), Color(FACE)).count > 0;
    };
    EXPECT_FALSE(fullFace(R"({"type": "Button", "interactable": false})")) << "dimmed";
    EXPECT_TRUE(fullFace(R"({"type": "Button", "interactable": false, "dimWhenDisabled": false})"));
}

struct BarCase {
    const char* name;
    float value;  // of 100
};

class Bars : public Painter, public ::testing::WithParamInterface<BarCase> {};

TEST_P(Bars, ASliderWithoutAKnobIsABarFilledFromItsStartAsFarAsItsValue) {
    // A 400 x 20 bar at (100, 200); its fill runs inside a rim of a quarter of the bar's half height.
    LoadObjects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [400, 20]},
          {"type": "Slider", "showKnob": false, "maxValue": 100, "value": )" +
                std::to_string(GetParam().value) + R"(, "trackColor": [0, 0, 0, 1],
           "fillColor": [1, 0, 0, 1], "knobColor": [0, 1, 0, 1]}]}]}])");
    const ImDrawList& list = Paint();
    // Track, fill and knob have colours of their own, so each part can be looked for by itself.
    EXPECT_EQ(VerticesOf(list, Color({0.0f, 1.0f, 0.0f, 1.0f})).count, 0) << "no knob";
    const Box track = VerticesOf(list, Color({0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_NEAR(track.min.x, 100.0f, FRINGE);
    EXPECT_NEAR(track.max.x, 500.0f, FRINGE);
    const Box fill = VerticesOf(list, Color({1.0f, 0.0f, 0.0f, 1.0f}));
    ASSERT_GT(fill.count, 0);
    const float rim = 10.0f * 0.25f;
    EXPECT_NEAR(fill.min.x, 100.0f + rim, FRINGE);
    // The rim is 2.5, so the fill has 395 pixels to run from x = 102.5. A value of 50 ends at 300,
    // 2.5 at 112.375, 0.5 at 104.475 and 100 at 497.5. The fill is 15 high, so at 0.5 its length
    // of about 2 is far less than its two round ends would take.
    EXPECT_NEAR(fill.max.x, 100.0f + rim + (400.0f - 2.0f * rim) * GetParam().value / 100.0f, FRINGE)
        << "a small value is not drawn as long as the round ends";
}

INSTANTIATE_TEST_SUITE_P(Values, Bars,
                         ::testing::Values(BarCase{"Half", 50.0f}, BarCase{"LessThanItsRoundEnds", 2.5f},
                                           BarCase{"OneStep", 0.5f}, BarCase{"Full", 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painter, AMaskedElementIsDrawnInsideTheMasksClipRectangle) {
    LoadObjects(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Window", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [200, 100]}, {"type": "RectMask"}],
         "children": [{"name": "Sheet", "components": [{"type": "Image", "color": [0.2, 0.4, 0.6, 1]},
           {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "sizeDelta": [600, 600]}]}]}]}])");
    const ImDrawList& list = Paint();
    bool clipped = false;
    for (const ImDrawCmd& cmd : list.CmdBuffer)
        clipped = clipped || (cmd.ElemCount > 0 && cmd.ClipRect.x == 100.0f && cmd.ClipRect.y == 200.0f &&
                              cmd.ClipRect.z == 300.0f && cmd.ClipRect.w == 300.0f);
    EXPECT_TRUE(clipped);
}

TEST(UiIcons, EachKnownIconDrawsInsideItsBoxAndUnknownOnesDrawNothing) {
    ImGuiFrame frame({540, 960});
    ImDrawList& list = frame.List();
    const UiRect box{{100, 100}, {200, 200}};
    const auto names = IconNames();
    EXPECT_GT(names.size(), 30u);
    for (const std::string_view name : names) {
        // All icons go into one list, so the vertex count beforehand marks where this icon's own
        // begin.
        const int first = list.VtxBuffer.Size;
        EXPECT_TRUE(DrawIcon(list, name, box, IM_COL32_WHITE)) << name;
        const Box drawn = VerticesOf(list, std::nullopt, first);
        EXPECT_GT(drawn.count, 0) << name;
        // Allows 4.5 pixels beyond the box, more than for plain shapes.
        EXPECT_GE(drawn.min.x, 100.0f - FRINGE * 3.0f) << name;
        EXPECT_LE(drawn.max.y, 200.0f + FRINGE * 3.0f) << name;
    }
    const int before = list.VtxBuffer.Size;
    EXPECT_FALSE(DrawIcon(list, "rocket", box, IM_COL32_WHITE));
    // An unknown name must leave the list as it was, not just return false.
    EXPECT_EQ(list.VtxBuffer.Size, before);
}

// The distance-field font lays text out as ImGui's own baking of the same file did, at every size.
TEST(UiFontsPick, OneDistanceFieldFontMeasuresTextAsTheFontFileDoes) {
    ImGuiContext* context = ImGui::CreateContext();
    UiFonts fonts;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ASSERT_TRUE(fonts.Load(atlas, UiFonts::DefaultFile()));
    ImFontConfig config;
    config.OversampleH = 1;
    const std::string file = UiFonts::DefaultFile();
    for (const float pixels : {24.0f, 48.0f, 160.0f}) {
        // Adding a font makes the atlas's built data stale, so Build has to run before the new
        // font can measure anything. The reference is baked afresh at each size, while the
        // distance-field font serves them all.
        const ImFont* baked = atlas.AddFontFromFileTTF(file.c_str(), pixels, &config);
        ASSERT_TRUE(baked != nullptr);
        ASSERT_TRUE(atlas.Build());
        // Checked after the rebuild, which must not have cost the picked font its place as a
        // distance-field font.
        ASSERT_TRUE(fonts.DistanceField(fonts.Pick(pixels)));
        const char* text = "Tap play, 0123!";
        const ImVec2 ours = fonts.Pick(pixels)->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text);
        const ImVec2 theirs = baked->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text);
        // The width may differ by one percent and a pixel, since small differences in the advances
        // add up along the line; the height does not add up and gets one pixel.
        EXPECT_NEAR(ours.x, theirs.x, theirs.x * 0.01f + 1.0f) << pixels;
        EXPECT_NEAR(ours.y, theirs.y, 1.0f) << pixels;
    }
    ImGui::DestroyContext(context);
}

TEST(UiFontsPick, TheLooksStartAgainOnlyOnceTheyGrowPastTheirLimit) {
    UiFonts fonts;
    EXPECT_FALSE(fonts.BeginFrame());
    // The loop runs up to and including MAX_LOOKS, which makes one look more than the limit, each
    // distinct by its outline.
    for (std::size_t i = 0; i <= UiFonts::MAX_LOOKS; ++i)
        fonts.LookIndex({IM_COL32_BLACK, static_cast<float>(i)});
    // Numbers are given in the order of first use, so outline 3 still has number 3: passing the
    // limit in the middle of a frame does not disturb numbers that may already be in a draw list.
    EXPECT_EQ(fonts.LookIndex({IM_COL32_BLACK, 3.0f}), 3);
    EXPECT_TRUE(fonts.BeginFrame());
    // BeginFrame returned true to say that the looks were dropped. Outline 5, which was number 5
    // before, is now the first one again, so whatever was painted with the old numbers has to be
    // painted anew.
    EXPECT_EQ(fonts.LookIndex({IM_COL32_BLACK, 5.0f}), 0);
}

TEST(UiFontsPick, FallsBackToTheBuiltInFontWhenTheFileIsMissing) {
    ImGuiContext* context = ImGui::CreateContext();
    UiFonts fonts;
    EXPECT_FALSE(fonts.Load(*ImGui::GetIO().Fonts, "/nonexistent/font.ttf"));
    // A false result from Load reports the missing file, yet Pick still has a font to give, so
    // text can be drawn without a check at each use.
    EXPECT_NE(fonts.Pick(32), nullptr);
    ImGui::DestroyContext(context);
}

}  // namespace kolibri::test
