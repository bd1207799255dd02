// Every label of every page and panel of the menu, in both themes, reads at a contrast of at least 4.5:1
// against what lies under it: the images of its own page drawn before its text that show with it, blended
// as the painter blends them, at the label's centre. An outlined text is set off by its outline.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"

namespace kolibri::test {
namespace {

constexpr double LEAST_CONTRAST = 4.5;

double Linear(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(glm::vec3 c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(glm::vec3 a, glm::vec3 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The page an element belongs to: its ancestor right under the canvas.
const Object* PageOf(const Object& o) {
    const Object* page = &o;
    while (page->Parent() && page->Parent()->Parent()) page = page->Parent();
    return page;
}

bool InsideOf(const Object& o, const Object& ancestor) {
    for (const Object* p = &o; p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

// Whether `o` shows whenever `label` does: everything between it and the page is shown, or holds the label
// too (a hidden alternative, such as a button's pressed look or another item's description, does not).
bool ShowsWith(const Object& o, const Object& label, const Object& page) {
    for (const Object* p = &o; p && p != &page; p = p->Parent())
        if (!p->ActiveSelf() && !InsideOf(label, *p)) return false;
    return true;
}

// An image's colour at a height of its rectangle (a gradient runs from its colour at the top down).
glm::vec4 ColourAt(const Image& image, const UiRect& rect, float y) {
    if (image.gradient.a <= 0.0f) return image.color;
    const float t = std::clamp((y - rect.min.y) / std::max(rect.Size().y, 1.0f), 0.0f, 1.0f);
    return glm::mix(image.color, image.gradient, t);
}

class MenuContrast : public EngineFixture {
  protected:
    MenuContrast() : EngineFixture(GameAssets()) { Load("Menu"); }
};

TEST_F(MenuContrast, EveryLabelOfEveryPanelReadsAgainstItsBackdrop) {
    const UiLayout layout = UiLayout::ComputeAtRest(TheScene(), DESIGN_SIZE);
    const auto& nodes = layout.Nodes();
    std::ostringstream faults;
    int labels = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Label* label = nodes[i].object->GetComponent<Label>();
        if (!label || label->text.empty() || label->color.a <= 0.0f) continue;
        ++labels;
        const Object& page = *PageOf(*nodes[i].object);
        const glm::vec2 centre = nodes[i].ScreenBounds().Center();
        // The canvas shows nothing by itself: a label floating on nothing reads against black.
        glm::vec3 under(0.0f);
        // Its own element's image, if any, is drawn under its text.
        for (std::size_t j = 0; j <= i; ++j) {
            const Object& o = *nodes[j].object;
            const Image* image = o.GetComponent<Image>();
            if (!image || !InsideOf(o, page) || !nodes[j].ScreenBounds().Contains(centre)) continue;
            if (!ShowsWith(o, *nodes[i].object, page)) continue;
            const glm::vec4 c = ColourAt(*image, nodes[j].ScreenBounds(), centre.y);
            under = glm::mix(under, glm::vec3(c), c.a);
        }
        // An outline is what sets a text off from its backdrop, where it has one.
        const double contrast =
            std::max(Contrast(glm::vec3(label->color), under),
                     label->outline ? Contrast(glm::vec3(label->outlineColor), under) : 0.0);
        if (contrast < LEAST_CONTRAST)
            faults << "\n  " << nodes[i].object->Path() << " \"" << label->text << "\": " << contrast << ":1";
    }
    EXPECT_GT(labels, 100);
    EXPECT_TRUE(faults.str().empty()) << "labels below " << LEAST_CONTRAST << ":1" << faults.str();
}

}  // namespace
}  // namespace kolibri::test
