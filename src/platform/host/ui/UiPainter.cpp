/*
 * Turns a laid-out UI into vertices in an ImGui draw list. Both Paint overloads hand the layout's
 * nodes in order to PaintNode, and one also notes where each node's share of the list begins.
 * PaintNode draws the enabled components from back to front in layout coordinates, then moves the
 * vertices it added if the node is transformed. Lengths from the style and the components are
 * scaled by the node's unit, and colours are faded by its alpha.
 */
#include "platform/host/ui/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/host/ui/ImGuiValues.h"
#include "platform/host/ui/UiIcons.h"
#include "platform/host/ui/UiShapes.h"
#include "platform/host/ui/UiText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureSlot.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"

namespace kolibri {

namespace {
// A sprite name with this prefix stands for a drawn icon: "icon:play" is handed to DrawIcon as
// "play".
constexpr std::string_view ICON_SPRITE = "icon:";

// A missing component and a disabled one both give nullptr, so callers need a single test.
template <class T>
const T* Live(const Object& o) {
    const T* c = o.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

float Radius(const UiRect& rect, float cornerRadius, float unit) {
    const glm::vec2 size = rect.Size();
    // Corners of more than half the shorter side would overlap: on a rectangle of 100 by 30, a
    // radius of 20 pixels becomes 15.
    return std::max(0.0f, std::min(cornerRadius * unit, std::min(size.x, size.y) * 0.5f));
}

// Recolours the vertices from `first` on from `top` at the rectangle's top to `bottom` at its bottom, each
// keeping its own opacity (so anti-aliased edges stay soft).
void ShadeDown(ImDrawList& list, int first, const UiRect& rect, glm::vec4 top, glm::vec4 bottom) {
    const float height = rect.Size().y;
    if (height <= 0.0f) return;
    // Runs to the end of the list, so the call must follow the fill directly, before anything else
    // is added.
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImDrawVert& v = list.VtxBuffer[i];
        // For a rectangle from 100 to 140, a vertex at 110 gets 0.25. The clamp covers the
        // vertices of smoothed edges, which lie slightly outside.
        const float t = std::clamp((v.pos.y - rect.min.y) / height, 0.0f, 1.0f);
        const glm::vec3 rgb = glm::mix(glm::vec3(top), glm::vec3(bottom), t);
        const ImU32 alpha = v.col & IM_COL32_A_MASK;
        // Only the colour bits are replaced; the alpha of `top` and `bottom` plays no part.
        v.col = (ImGui::ColorConvertFloat4ToU32({rgb.r, rgb.g, rgb.b, 1.0f}) & ~IM_COL32_A_MASK) | alpha;
    }
}

// A square of `fraction` of the shorter side, centred in the rectangle.
UiRect CentredSquare(const UiRect& rect, float fraction) {
    const glm::vec2 size = rect.Size();
    // Half the square's side: 80 by 40 with a fraction of 0.5 gives 10, so a square of 20.
    const float half = std::min(size.x, size.y) * fraction * 0.5f;
    return {rect.Center() - glm::vec2(half), rect.Center() + glm::vec2(half)};
}
}  // namespace

void UiPainter::Paint(const UiLayout& layout, ImDrawList& list) const {
    for (const UiNode& node : layout.Nodes()) PaintNode(node, list);
}

void UiPainter::Paint(const UiLayout& layout, ImDrawList& list, std::vector<UiSpan>& spans) const {
    for (const UiNode& node : layout.Nodes()) {
        // Noted before painting, so a span ends where the next one begins and the last at the end
        // of the list. A node that draws nothing still gets one, which is then empty. Spans are
        // appended; the vector is not cleared here.
        spans.push_back({node.object, list.VtxBuffer.Size, list.IdxBuffer.Size});
        PaintNode(node, list);
    }
}

void UiPainter::PaintNode(const UiNode& node, ImDrawList& list) const {
    const Object& o = *node.object;
    const Image* image = Live<Image>(o);
    // The backdrop covers the screen whatever the element's animation does, so it stays out of the transform.
    if (image && image->backdrop.a > 0.0f)
        list.AddRectFilled(Im(node.screen.min), Im(node.screen.max), Color(image->backdrop, node.alpha));

    // Clip rectangles are in screen space, so they hold whatever transform moves the vertices below.
    if (node.clip) list.PushClipRect(Im(node.clip->min), Im(node.clip->max), true);
    // Taken after the backdrop, so that the transform below passes over its vertices.
    const int start = list.VtxBuffer.Size;
    if (image) PaintImage(node, *image, list);
    if (const auto* slot = Live<PictureSlot>(o)) PaintSlot(node, *slot, list);
    if (const auto* slider = Live<Slider>(o)) PaintSlider(node, *slider, list);
    if (const auto* field = Live<InputField>(o)) PaintField(node, *field, list);
    if (const auto* label = Live<Label>(o))
        DrawLabel(list, fonts, *label, node.rect, node.unit, node.alpha, style, Live<Shadow>(o));
    // The components draw as if the node were not transformed; moving the finished vertices turns
    // or scales shapes and text alike, and their indices and colours stay as they are.
    if (node.transformed)
        for (int i = start; i < list.VtxBuffer.Size; ++i) {
            ImVec2& p = list.VtxBuffer[i].pos;
            p = Im(node.ToScreen({p.x, p.y}));
        }
    if (node.clip) list.PopClipRect();
}

void UiPainter::PaintImage(const UiNode& node, const Image& image, ImDrawList& list) const {
    const Button* button = Live<Button>(*node.object);
    // A button is dimmed only if it asks for it, and then when either its own flag or the node's
    // bars interaction.
    const bool disabled = button && button->dimWhenDisabled && !(button->interactable && node.interactable);
    const float alpha = node.alpha * (disabled ? style.disabledAlpha : 1.0f);
    UiRect face = node.rect;
    if (image.sprite.starts_with(ICON_SPRITE)) {
        DrawIcon(list, std::string_view(image.sprite).substr(ICON_SPRITE.size()), face,
                 Color(image.color, alpha));
        // Icon sprites end here: they get the dimmed alpha, but no shadow, lip, gradient, gloss or
        // second icon.
        return;
    }
    const UiShape shape = ShapeOf(image.sprite);
    const float radius = Radius(face, image.cornerRadius, node.unit);
    // A button gets its shadow even when the image does not ask for one.
    if (button || image.shadow) SoftShadow(list, shape, face, radius, node.unit, alpha, style);
    if (button) {
        // The face sits on a darker lip of the same shape and sinks onto it while pressed.
        const float lip = std::min(style.buttonLip * node.unit, face.Size().y * 0.5f);
        // The lip is the image's colour with its brightness scaled and its opacity kept.
        const glm::vec4 shade(glm::vec3(image.color) * style.lipShade, image.color.a);
        FillShape(list, shape, {face.min + glm::vec2(0.0f, lip), face.max}, radius, Color(shade, alpha));
        // With a height of 50 and a lip of 4, the lip shape spans 4 to 50. The face spans 0 to 46
        // when released and 4 to 50 when pressed, which covers the lip, so it moves without
        // changing its height.
        if (button->Pressed())
            face.min.y += lip;
        else
            face.max.y -= lip;
    }
    const int faceStart = list.VtxBuffer.Size;
    FillPartly(list, shape, face, radius, Color(image.color, alpha), image.fillMethod, image.fillAmount);
    // The gradient's alpha only switches it on. This has to come before the gloss, which would
    // otherwise be recoloured as well.
    if (image.gradient.a > 0.0f) ShadeDown(list, faceStart, face, image.color, image.gradient);
    if (button && button->gloss) {
        const UiPolygon outline = ShapeOutline(list, shape, face, radius);
        const float cut = face.min.y + face.Size().y * style.glossHeight;
        // Keeps the part of the outline above the cut, so the gloss follows the face's rounded
        // corners. For a face from 0 to 46 and a gloss height of 0.5, the cut is at 23.
        const UiPolygon gloss = ClipHalfPlane(outline, {0.0f, cut}, {0.0f, -1.0f});
        // Fewer than three points enclose no area.
        if (gloss.size() >= 3)
            list.AddConvexPolyFilled(gloss.data(), static_cast<int>(gloss.size()),
                                     Color({1.0f, 1.0f, 1.0f, style.glossAlpha}, alpha));
    }
    // Drawn last, over the gloss, and placed by the moved face, so the icon sinks with a pressed
    // button.
    if (!image.icon.empty())
        DrawIcon(list, image.icon, CentredSquare(face, style.iconSize), Color(image.iconColor, alpha));
}

void UiPainter::PaintSlot(const UiNode& node, const PictureSlot& slot, ImDrawList& list) const {
    const float radius = Radius(node.rect, slot.cornerRadius, node.unit);
    const int texture = slot.ShownTexture();
    // 0 means there is no picture to show; the placeholder then gets a border in its own colour at
    // full strength, faded only by the node.
    if (texture == 0) {
        FillShape(list, UiShape::Round, node.rect, radius, Color(slot.placeholderColor, node.alpha));
        const glm::vec4 edge(glm::vec3(slot.placeholderColor), 1.0f);
        list.AddRect(Im(node.rect.min), Im(node.rect.max), Color(edge, node.alpha), radius, 0,
                     style.fieldBorder * node.unit);
        return;
    }
    // Swapping the v coordinates turns the picture over, for textures whose first row is the
    // bottom one.
    const ImVec2 uv0(0.0f, slot.flipVertical ? 1.0f : 0.0f);
    const ImVec2 uv1(1.0f, slot.flipVertical ? 0.0f : 1.0f);
    // The number is widened to pointer size first, as ImTextureID is a pointer type here; it is
    // not an address to follow.
    const auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture));
    list.AddImageRounded(id, Im(node.rect.min), Im(node.rect.max), uv0, uv1, Color(slot.color, node.alpha),
                         radius);
}

void UiPainter::PaintSlider(const UiNode& node, const Slider& slider, ImDrawList& list) const {
    const UiRect& r = node.rect;
    if (!slider.showKnob) return PaintBar(node, slider, list);
    const float knob = Slider::KnobRadius(r);
    // The track's thickness is a share of the knob's diameter: a knob radius of 20 and a share of
    // 0.4 give 16.
    const float track = 2.0f * knob * style.sliderTrack;
    const glm::vec2 knobAt = slider.KnobCenter(r);
    // The track runs between the knob's end positions, its rounded ends reaching just past them.
    const glm::vec2 inset = slider.vertical ? glm::vec2(0.0f, knob) : glm::vec2(knob, 0.0f);
    const glm::vec2 halfTrack(track * 0.5f);
    const glm::vec2 lo =
        (slider.vertical ? glm::vec2(r.Center().x, r.min.y) : glm::vec2(r.min.x, r.Center().y)) + inset;
    const glm::vec2 hi =
        (slider.vertical ? glm::vec2(r.Center().x, r.max.y) : glm::vec2(r.max.x, r.Center().y)) - inset;
    // For a slider 200 wide with a knob radius of 20 and a track of 16, the knob's centre travels
    // from 20 to 180 and the track covers 12 to 188.
    const UiRect full{lo - halfTrack, hi + halfTrack};
    // A vertical slider fills from the bottom up to the knob, a horizontal one from the left. The
    // fill's free end lies at the knob's centre, where the knob drawn later hides it.
    const UiRect filled =
        slider.vertical ? UiRect{{full.min.x, knobAt.y}, full.max} : UiRect{full.min, {knobAt.x, full.max.y}};
    const float trackRadius = track * 0.5f;
    FillShape(list, UiShape::Round, full, trackRadius, Color(slider.trackColor, node.alpha));
    FillShape(list, UiShape::Round, filled, trackRadius, Color(slider.fillColor, node.alpha));
    const UiRect knobRect{knobAt - glm::vec2(knob), knobAt + glm::vec2(knob)};
    SoftShadow(list, UiShape::Circle, knobRect, knob, node.unit, node.alpha, style);
    FillShape(list, UiShape::Circle, knobRect, knob, Color(slider.knobColor, node.alpha));
    // The dot uses the same share of the knob as the track does, so it is as wide as the track is
    // thick.
    FillShape(list, UiShape::Circle, CentredSquare(knobRect, style.sliderTrack), knob,
              Color(slider.fillColor, node.alpha));
}

void UiPainter::PaintBar(const UiNode& node, const Slider& slider, ImDrawList& list) const {
    // A bar without a knob is all track: the fill grows from the min end and ends where its value says.
    const UiRect& r = node.rect;
    const float radius = Slider::KnobRadius(r);
    const float f = slider.Fraction();
    FillShape(list, UiShape::Round, r, radius, Color(slider.trackColor, node.alpha));
    // Checked after the track is drawn, so an empty bar still shows its track.
    if (f <= 0.0f) return;
    const float inset = radius * 0.25f;
    const UiRect inner{r.min + glm::vec2(inset), r.max - glm::vec2(inset)};
    const float innerRadius = std::max(0.0f, radius - inset);
    const glm::vec2 innerSize = inner.Size();
    const float span = slider.vertical ? innerSize.y : innerSize.x;
    // The true length of the fill. With a span of 195, an inner radius of 7.5 and a fraction of
    // 0.05, it is 9.75, while the pill is drawn at least 15 long and then cut at 9.75.
    const float length = span * f;
    // Shorter than its round ends, the fill is the start of a pill cut off at its value, so a small value
    // looks small rather than as long as the caps.
    const float drawn = std::min(span, std::max(length, 2.0f * innerRadius));
    const UiRect pill = slider.vertical ? UiRect{{inner.min.x, inner.max.y - drawn}, inner.max}
                                        : UiRect{inner.min, {inner.min.x + drawn, inner.max.y}};
    // The cut keeps the end where the fill starts: the bottom of a vertical bar, the left of a
    // horizontal one. At full length it takes nothing away.
    const UiPolygon filled = slider.vertical
                                 ? ClipHalfPlane(ShapeOutline(list, UiShape::Round, pill, innerRadius),
                                                 {0.0f, inner.max.y - length}, {0.0f, 1.0f})
                                 : ClipHalfPlane(ShapeOutline(list, UiShape::Round, pill, innerRadius),
                                                 {inner.min.x + length, 0.0f}, {-1.0f, 0.0f});
    if (filled.size() < 3) return;
    list.AddConvexPolyFilled(filled.data(), static_cast<int>(filled.size()),
                             Color(slider.fillColor, node.alpha));
    // Cut from the fill that is left, so the gloss never reaches past the value; its height is
    // measured on the whole pill.
    const UiPolygon gloss =
        ClipHalfPlane(filled, {0.0f, pill.min.y + pill.Size().y * style.glossHeight}, {0.0f, -1.0f});
    if (gloss.size() >= 3)
        list.AddConvexPolyFilled(gloss.data(), static_cast<int>(gloss.size()),
                                 Color({1.0f, 1.0f, 1.0f, style.glossAlpha}, node.alpha));
}

void UiPainter::PaintField(const UiNode& node, const InputField& field, ImDrawList& list) const {
    const UiRect& r = node.rect;
    const float radius = Radius(r, style.fieldRadius, node.unit);
    // The border is always drawn, but fainter while the field lacks focus.
    const float focusAlpha = field.Focused() ? 1.0f : style.idleBorderAlpha;
    FillShape(list, UiShape::Round, r, radius, Color(field.boxColor, node.alpha));
    list.AddRect(Im(r.min), Im(r.max), Color(field.borderColor, node.alpha * focusAlpha), radius, 0,
                 style.fieldBorder * node.unit);

    const float pixels = field.fontSize * node.unit;
    const ImFont* font = fonts.Pick(pixels);
    // Without a font the box and its border remain, and text and caret are left out.
    if (!font) return;
    const bool empty = field.text.empty();
    const std::string& shown = empty ? field.placeholder : field.text;
    // FLT_MAX and a wrap width of 0 measure the text as one unbroken line.
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, shown.data(), shown.data() + shown.size());
    const float padding = style.fieldPadding * node.unit;
    const float room = r.Size().x - 2.0f * padding;
    // A long text scrolls so its end, where typing happens, stays in view.
    const float x = r.min.x + padding - std::max(0.0f, size.x - room);
    // Whole pixels keep the text from landing between them as the field's position or the scroll
    // changes.
    const ImVec2 at(std::round(x), std::round(r.Center().y - pixels * 0.5f));
    // Scissor clipping is in screen space, so only an element that is not turned or scaled is clipped.
    const bool clip = !node.transformed;
    // The clip starts half the padding in from each side, so scrolled text disappears before it
    // reaches the border.
    if (clip)
        list.PushClipRect(Im(r.min + glm::vec2(padding * 0.5f, 0.0f)),
                          Im(r.max - glm::vec2(padding * 0.5f, 0.0f)), true);
    UiTextLook look;
    look.pixels = pixels;
    look.color = Color(empty ? field.placeholderColor : field.textColor, node.alpha);
    DrawTextAt(list, fonts, *font, at, shown, look);
    if (clip) list.PopClipRect();

    // The caret shows in the first half of each period: with a blink of 0.5 it is on from 0 to 0.5
    // seconds and off until 1.
    const bool caretOn = std::fmod(ImGui::GetTime(), 2.0 * style.caretBlink) < style.caretBlink;
    if (field.Focused() && caretOn) {
        // In an empty field the measured size is the placeholder's, so the caret goes to the start
        // instead of after it.
        const float caretX = empty ? at.x : at.x + size.x;
        const float w = style.caretWidth * node.unit;
        list.AddRectFilled({caretX + w * 0.5f, at.y}, {caretX + w * 1.5f, at.y + pixels},
                           Color(field.textColor, node.alpha));
    }
}

}  // namespace kolibri
