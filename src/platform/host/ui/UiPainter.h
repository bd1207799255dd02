// Paints a laid-out UI into an ImGui draw list: images (flat, rounded, circle, icons; partly filled; buttons
// with a lip, gloss and soft shadow), labels, picture slots, sliders and text fields. Each element is drawn
// in its own layout space and its vertices are then moved by its animation transform, so scaled or turned
// elements keep their outlines, text and fills. Needs a current ImGui context (fonts built, frame begun).
#pragma once

#include <vector>

#include "platform/host/ui/UiDamage.h"
#include "platform/host/ui/UiFonts.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiStyle.h"

struct ImDrawList;

namespace kolibri {

class Image;
class InputField;
class PictureSlot;
class Slider;

class UiPainter {
  public:
    explicit UiPainter(const UiFonts& fonts, UiStyle style = {}) : fonts(fonts), style(style) {}

    void Paint(const UiLayout& layout, ImDrawList& list) const;
    // The same, noting where each element's share of the list begins, keyed by its object.
    void Paint(const UiLayout& layout, ImDrawList& list, std::vector<UiSpan>& spans) const;

  private:
    void PaintNode(const UiNode& node, ImDrawList& list) const;
    void PaintImage(const UiNode& node, const Image& image, ImDrawList& list) const;
    void PaintSlot(const UiNode& node, const PictureSlot& slot, ImDrawList& list) const;
    void PaintSlider(const UiNode& node, const Slider& slider, ImDrawList& list) const;
    void PaintBar(const UiNode& node, const Slider& slider, ImDrawList& list) const;
    void PaintField(const UiNode& node, const InputField& field, ImDrawList& list) const;

    const UiFonts& fonts;
    UiStyle style;
};

}  // namespace kolibri
