// Every text of the menu, on every screen of both themes, against what is painted behind it: at least
// 4.5 : 1 by the relative luminance of sRGB colours. The backdrop is worked out from the scene's own
// colours the way the painter lays them on: translucent layers over each other, gradients down the face,
// a button's face above its darker lip with its light gloss band. An outlined text is read against its
// outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <sstream>

#include "frontend/MenuFixture.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiStyle.h"
#include "support/ObjectTree.h"

namespace kolibri::test {

namespace {
constexpr float LEAST_CONTRAST = 4.5f;

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(glm::vec3 c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec3 Over(glm::vec3 below, glm::vec4 above) {
    return glm::mix(below, glm::vec3(above), above.a);
}

template <class T>
const T* Live(const Object& o) {
    const T* c = o.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

bool Inside(const UiRect& r, glm::vec2 p) {
    return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}

// The colour one element paints at a screen point, with its opacity; none when it paints nothing there.
std::optional<glm::vec4> PaintedAt(const UiNode& node, glm::vec2 p, const UiStyle& style) {
    const Image* image = Live<Image>(*node.object);
    if (!image || image->sprite.starts_with("icon:")) return std::nullopt;
    if (node.clip && !Inside(*node.clip, p)) return std::nullopt;
    UiRect face = node.ScreenBounds();
    if (!Inside(face, p)) return std::nullopt;
    if (image->sprite == "circle") {
        const glm::vec2 half = face.Size() * 0.5f;
        const glm::vec2 d = (p - face.Center()) / glm::max(half, glm::vec2(1e-3f));
        if (d.x * d.x + d.y * d.y > 1.0f) return std::nullopt;
    }
    if (image->fillMethod == "horizontal" && p.x > face.min.x + face.Size().x * image->fillAmount)
        return std::nullopt;
    const Button* button = Live<Button>(*node.object);
    const bool disabled = button && button->dimWhenDisabled && !(button->interactable && node.interactable);
    const float alpha = node.alpha * (disabled ? style.disabledAlpha : 1.0f);
    glm::vec4 color = image->color;
    if (button) {
        const float lip = std::min(style.buttonLip * node.unit, face.Size().y * 0.5f);
        if (p.y > face.max.y - lip)
            return glm::vec4(glm::vec3(image->color) * style.lipShade, image->color.a * alpha);
        face.max.y -= lip;
    }
    if (image->gradient.a > 0.0f) {
        const float t = std::clamp((p.y - face.min.y) / std::max(face.Size().y, 1e-3f), 0.0f, 1.0f);
        color = glm::vec4(glm::mix(glm::vec3(image->color), glm::vec3(image->gradient), t), image->color.a);
    }
    if (button && button->gloss && p.y < face.min.y + face.Size().y * style.glossHeight)
        color = glm::vec4(Over(glm::vec3(color), {1.0f, 1.0f, 1.0f, style.glossAlpha}), color.a);
    return glm::vec4(glm::vec3(color), color.a * alpha);
}

// What the screen shows at a point once every element up to `text`'s own image is painted, on the black
// clear colour.
glm::vec3 BackdropAt(const UiLayout& layout, std::size_t text, glm::vec2 p, const UiStyle& style) {
    glm::vec3 c(0.0f);
    for (std::size_t i = 0; i <= text; ++i) {
        const UiNode& n = layout.Nodes()[i];
        if (const Image* image = Live<Image>(*n.object); image && image->backdrop.a > 0.0f)
            c = Over(c, glm::vec4(glm::vec3(image->backdrop), image->backdrop.a * n.alpha));
        if (const auto painted = PaintedAt(n, p, style)) c = Over(c, *painted);
    }
    return c;
}

struct Text {
    std::string text;
    glm::vec4 color;
    std::optional<glm::vec4> outline;
    float pixels = 0.0f;
    std::string align, valign;
};

// Points where the text's letters stand: its start, middle and end along its line, at the top, middle
// and bottom of a line of its size.
std::vector<glm::vec2> Samples(const UiRect& box, const Text& t, float padding) {
    const float h = std::min(t.pixels, box.Size().y);
    float top = box.Center().y - h * 0.5f;
    if (t.valign == "top") top = box.min.y + padding;
    if (t.valign == "bottom") top = box.max.y - padding - h;
    const float left = box.min.x + padding, right = box.max.x - padding;
    float x0 = left, x1 = right;
    // Without the font's widths, a line of about half an em a letter.
    const float width = std::min(right - left, 0.5f * t.pixels * static_cast<float>(t.text.size()));
    if (t.align == "left") x1 = left + width;
    if (t.align == "right") x0 = right - width;
    if (t.align == "center") x0 = box.Center().x - width * 0.5f, x1 = box.Center().x + width * 0.5f;
    std::vector<glm::vec2> out;
    for (float x : {x0 + 2.0f, (x0 + x1) * 0.5f, x1 - 2.0f})
        for (float y : {top + 2.0f, top + h * 0.5f, top + h - 2.0f}) out.push_back({x, y});
    return out;
}

std::optional<Text> TextOf(const Object& o) {
    if (const Label* label = Live<Label>(o); label && !label->text.empty()) {
        Text t{label->text, label->color, std::nullopt, label->fontSize, label->align, label->valign};
        if (label->outline) t.outline = label->outlineColor;
        return t;
    }
    if (const InputField* field = Live<InputField>(o)) {
        const bool empty = field->text.empty();
        return Text{empty ? field->placeholder : field->text,
                    empty ? field->placeholderColor : field->textColor,
                    std::nullopt,
                    field->fontSize,
                    "left",
                    "middle"};
    }
    return std::nullopt;
}

// A text that a later element dims or hides (the backdrop behind an open panel, a window over its
// panel, a claimed day's shade) is not there to be read.
bool Covered(const UiLayout& layout, std::size_t text, glm::vec2 p, const UiStyle& style) {
    constexpr float COVERING = 0.3f;
    for (std::size_t i = text + 1; i < layout.Nodes().size(); ++i) {
        const UiNode& n = layout.Nodes()[i];
        if (Within(*n.object, *layout.Nodes()[text].object)) continue;
        if (const Image* image = Live<Image>(*n.object); image && image->backdrop.a * n.alpha >= COVERING)
            return true;
        if (const auto painted = PaintedAt(n, p, style); painted && painted->a >= COVERING) return true;
    }
    return false;
}

struct Reading {
    std::string screen, path, text;
    float contrast;
};
}  // namespace

using MenuContrast = MenuFixture;

TEST_F(MenuContrast, EveryTextOfEveryScreenInBothThemesStandsOutFromItsBackdrop) {
    const UiStyle style;
    std::vector<Reading> low;
    int texts = 0;
    VisitScreens([&](const std::string& screen) {
        const UiLayout layout = UiLayout::Compute(TheScene(), DESIGN_SIZE);
        for (std::size_t i = 0; i < layout.Nodes().size(); ++i) {
            const UiNode& node = layout.Nodes()[i];
            const auto text = TextOf(*node.object);
            if (!text || node.alpha < 0.99f) continue;
            ++texts;
            Text t = *text;
            t.pixels *= node.unit;
            const bool field = Live<InputField>(*node.object) != nullptr;
            const float padding = (field ? style.fieldPadding : style.labelPadding) * node.unit;
            // Cut off by a mask (the map's far side) or dimmed under a later element, it is not read.
            if (node.clip && !Inside(*node.clip, node.ScreenBounds().Center())) continue;
            if (Covered(layout, i, node.ScreenBounds().Center(), style)) continue;
            float worst = 1e9f;
            for (glm::vec2 p : Samples(node.ScreenBounds(), t, padding)) {
                glm::vec3 behind = BackdropAt(layout, i, p, style);
                if (field)
                    if (const glm::vec4 box = Live<InputField>(*node.object)->boxColor; box.a > 0.0f)
                        behind = Over(behind, box);
                if (t.outline) behind = Over(behind, *t.outline);
                worst = std::min(worst, Contrast(Over(behind, t.color), behind));
            }
            if (worst < LEAST_CONTRAST) low.push_back({screen, node.object->Path(), t.text, worst});
        }
    });
    std::ostringstream report;
    for (const Reading& r : low)
        report << "\n  " << r.screen << "  " << r.path << " \"" << r.text << "\"  " << r.contrast;
    EXPECT_TRUE(low.empty()) << low.size() << " of " << texts << " texts read below " << LEAST_CONTRAST << ":"
                             << report.str();
    EXPECT_GT(texts, 1500) << "every screen was visited";
}

}  // namespace kolibri::test
