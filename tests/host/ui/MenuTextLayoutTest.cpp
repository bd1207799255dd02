// The menu's texts measured with the UI's own font, on every screen of both themes: each fits its box at
// its own size (a text that has to shrink comes out smaller than the others of its kind), texts of one
// kind in a row or grid share one size, and no text runs under or over another element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "frontend/MenuFixture.h"
#include "host/ui/UiFontContext.h"
#include "platform/host/ui/UiFonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiStyle.h"

namespace kolibri::test {

namespace {
template <class T>
const T* Live(const Object& o) {
    const T* c = o.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

bool Within(const Object& o, const Object& ancestor) {
    for (const Object* p = &o; p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Contains(const UiRect& outer, const UiRect& inner) {
    constexpr float SLACK = 0.5f;
    return inner.min.x >= outer.min.x - SLACK && inner.min.y >= outer.min.y - SLACK &&
           inner.max.x <= outer.max.x + SLACK && inner.max.y <= outer.max.y + SLACK;
}

std::optional<UiRect> Clipped(UiRect r, const UiNode& n) {
    if (n.clip) {
        r.min = glm::max(r.min, n.clip->min);
        r.max = glm::min(r.max, n.clip->max);
    }
    if (r.min.x >= r.max.x || r.min.y >= r.max.y) return std::nullopt;
    return r;
}

UiRect OnScreen(const UiNode& n) {
    UiRect r = n.ScreenBounds();
    r.min = glm::max(r.min, n.screen.min);
    r.max = glm::max(glm::min(r.max, n.screen.max), r.min);
    return r;
}

// A label as the painter sets it: its size, whether it had to shrink, and the rectangle of its letters.
struct SetText {
    float pixels = 0.0f;
    bool shrunk = false;
    UiRect letters;
};

class MenuTextLayout : public MenuFixture {
  protected:
    std::optional<SetText> Set(const UiNode& node) const {
        const Label* label = Live<Label>(*node.object);
        if (!label || label->text.empty()) return std::nullopt;
        const UiRect box = node.ScreenBounds();
        const float unit = node.unit;
        float pixels = label->fontSize * unit;
        const auto outline = [&](float px) {
            return label->outline ? std::max(style.outlineMin * unit, px * style.outlineFraction) : 0.0f;
        };
        const auto measure = [&](float px) {
            const ImVec2 s = fonts.Pick(px)->CalcTextSizeA(px, FLT_MAX, 0.0f, label->text.data(),
                                                           label->text.data() + label->text.size());
            return glm::vec2(s.x, s.y);
        };
        glm::vec2 size = measure(pixels);
        const float room = box.Size().x - 2.0f * (style.labelPadding * unit + outline(pixels));
        SetText t;
        if (label->fit && size.x > room + 0.5f) {
            t.shrunk = true;
            pixels *= room / size.x;
            size = measure(pixels);
        }
        t.pixels = pixels;
        const float inset = style.labelPadding * unit + outline(pixels);
        glm::vec2 at(box.Center().x - size.x * 0.5f, box.Center().y - size.y * 0.5f);
        if (label->align == "left") at.x = box.min.x + inset;
        if (label->align == "right") at.x = box.max.x - inset - size.x;
        if (label->valign == "top") at.y = box.min.y + inset;
        if (label->valign == "bottom") at.y = box.max.y - inset - size.y;
        // The font's line box has room above and below the letters; the outline reaches past them.
        const float spare = size.y * 0.15f;
        t.letters = {at + glm::vec2(-outline(pixels), spare), at + size - glm::vec2(-outline(pixels), spare)};
        return t;
    }

    // What an element paints, where: an image's shape, a label's letters, a field's or a bar's box. Faint
    // tints and glows are decoration that texts may cross.
    std::optional<UiRect> Painted(const UiNode& n) const {
        const Object& o = *n.object;
        if (auto t = Set(n)) return Clipped(t->letters, n);
        const Image* image = Live<Image>(o);
        if ((image && image->color.a * n.alpha >= SOLID) || Live<InputField>(o) || Live<Slider>(o))
            return Clipped(n.ScreenBounds(), n);
        return std::nullopt;
    }

    // Elements under a later shade or window that spans them (the menu behind an open panel, a panel's
    // contents behind its item window) are out of play.
    static std::vector<bool> Shaded(const UiLayout& layout) {
        const auto& nodes = layout.Nodes();
        std::vector<bool> out(nodes.size(), false);
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const Image* image = Live<Image>(*nodes[k].object);
            if (!image || image->color.a * nodes[k].alpha < SOLID) continue;
            const UiRect cover = OnScreen(nodes[k]);
            for (std::size_t i = 0; i < k; ++i) {
                const UiRect under = OnScreen(nodes[i]);
                if (!Within(*nodes[k].object, *nodes[i].object) && Contains(cover, under) &&
                    cover.Size().x * cover.Size().y >= 4.0f * under.Size().x * under.Size().y)
                    out[i] = true;
            }
        }
        return out;
    }

    static constexpr float SOLID = 0.3f;
    static constexpr float OPAQUE = 0.9f;

    UiStyle style;
    UiFontContext fontContext;
    const UiFonts& fonts = fontContext.Fonts();
    const bool loaded = fontContext.Loaded();
};

// "Canvas/Light items/Grid/*/Caption": one kind of text in the items of a row or grid, which are
// the children of one element with boxes of one size.
std::string Kind(const UiLayout& layout, const Object& o) {
    const Object* item = o.Parent();
    // The pages of a canvas are no list.
    if (!item || !item->Parent() || !item->Parent()->Parent()) return o.Path();
    const UiNode* node = layout.Find(*item);
    const glm::vec2 size = node ? glm::round(node->rect.Size()) : glm::vec2(0.0f);
    std::ostringstream s;
    s << item->Parent()->Path() << "/* (" << size.x << " x " << size.y << ")/" << o.Name();
    return s.str();
}
}  // namespace

TEST_F(MenuTextLayout, EveryTextFitsItsBoxAtItsOwnSize) {
    ASSERT_TRUE(loaded) << "the DejaVu font is installed with the build dependencies";
    std::set<std::string> shrunk;
    int texts = 0;
    VisitScreens([&](const std::string&) {
        const UiLayout layout = UiLayout::Compute(TheScene(), DESIGN_SIZE);
        for (const UiNode& n : layout.Nodes())
            if (const auto t = Set(n)) {
                ++texts;
                if (t->shrunk) shrunk.insert(n.object->Path() + " \"" + Live<Label>(*n.object)->text + "\"");
            }
    });
    std::ostringstream list;
    for (const auto& s : shrunk) list << "\n  " << s;
    EXPECT_TRUE(shrunk.empty()) << shrunk.size() << " texts shrink to fit:" << list.str();
    EXPECT_GT(texts, 1000);
}

TEST_F(MenuTextLayout, TextsOfOneKindInARowOrGridShareOneSize) {
    std::map<std::string, std::set<float>> sizes;
    VisitScreens([&](const std::string&) {
        const UiLayout layout = UiLayout::Compute(TheScene(), DESIGN_SIZE);
        for (const UiNode& n : layout.Nodes())
            if (const auto t = Set(n))
                sizes[Kind(layout, *n.object)].insert(std::round(t->pixels * 10.0f) / 10.0f);
    });
    std::ostringstream mixed;
    for (const auto& [kind, set] : sizes)
        if (set.size() > 1) {
            mixed << "\n  " << kind << ":";
            for (float px : set) mixed << " " << px;
        }
    EXPECT_TRUE(mixed.str().empty()) << "texts of one kind at different sizes:" << mixed.str();
}

TEST_F(MenuTextLayout, NoTextRunsUnderOrOverAnotherElement) {
    std::set<std::string> overlaps;
    VisitScreens([&](const std::string& screen) {
        const UiLayout layout = UiLayout::Compute(TheScene(), DESIGN_SIZE);
        const auto& nodes = layout.Nodes();
        const std::vector<bool> shaded = Shaded(layout);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const auto text = Set(nodes[i]);
            if (!text || shaded[i]) continue;
            const auto letters = Clipped(text->letters, nodes[i]);
            if (!letters) continue;
            const Object& owner = *nodes[i].object;
            for (std::size_t j = 0; j < nodes.size(); ++j) {
                const Object& other = *nodes[j].object;
                if (j == i || shaded[j] || Within(owner, other)) continue;
                const auto area = Painted(nodes[j]);
                if (!area || !Overlap(*area, *letters)) continue;
                // Drawn before: a background when wholly behind the letters, decoration when faint, and out
                // of sight when an opaque element between them (the text's own badge) covers the letters.
                if (j < i) {
                    if (Contains(*area, *letters)) continue;
                    const Image* image = Live<Image>(other);
                    if (image && image->color.a * nodes[j].alpha < OPAQUE) continue;
                    bool hidden = false;
                    for (std::size_t k = j + 1; k <= i && !hidden; ++k) {
                        const Image* between = Live<Image>(*nodes[k].object);
                        hidden = between && between->color.a * nodes[k].alpha >= OPAQUE &&
                                 Contains(nodes[k].ScreenBounds(), *letters);
                    }
                    if (hidden) continue;
                }
                // Drawn after, by an element that is, or lies on, a shade or window over the whole element
                // the text belongs to: laid over it on purpose.
                if (j > i) {
                    const Object* element = owner.Parent();
                    const UiNode* elementNode = element ? layout.Find(*element) : nullptr;
                    bool over = false;
                    for (const Object* a = &other; a && elementNode && !over; a = a->Parent()) {
                        const UiNode* n = layout.Find(*a);
                        if (!n || n <= &nodes[i]) break;
                        const Image* image = Live<Image>(*a);
                        over = image && image->color.a * n->alpha >= SOLID &&
                               Contains(n->ScreenBounds(), elementNode->ScreenBounds());
                    }
                    if (over) continue;
                }
                overlaps.insert(screen + ": " + owner.Path() + " and " + other.Path());
            }
        }
    });
    std::ostringstream list;
    for (const auto& s : overlaps) list << "\n  " << s;
    EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " overlaps:" << list.str();
}

}  // namespace kolibri::test
