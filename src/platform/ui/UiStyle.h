// The look of the painted UI that is not per element: shadows, the button lip and gloss, text outlines and
// the proportions of sliders and text fields. Lengths are reference pixels unless they say otherwise.
#pragma once

namespace kolibri {

struct UiStyle {
    // Soft drop shadow under buttons and panels: layered, each wider and fainter.
    float shadowDrop = 8.0f;
    float shadowSpread = 8.0f;
    int shadowLayers = 4;
    float shadowAlpha = 0.28f;
    // Buttons sit on a darker lip that the face sinks into while pressed, with a light band on top.
    float buttonLip = 6.0f;
    float lipShade = 0.68f;  // lip colour as a fraction of the face colour
    float glossAlpha = 0.18f;
    float glossHeight = 0.45f;  // fraction of the face
    float iconSize = 0.56f;     // fraction of the shorter side
    float disabledAlpha = 0.45f;
    // Text: outline thickness as a fraction of the font size (never below outlineMin), and a drop below it.
    float outlineFraction = 0.08f;
    float outlineMin = 2.0f;
    float textDrop = 0.07f;  // fraction of the font size
    float textDropAlpha = 0.5f;
    float textDropShade = 0.6f;  // drop colour as a fraction of the outline colour
    float labelPadding = 8.0f;
    // Sliders: track thickness as a fraction of the element's short side; the knob fills the short side.
    float sliderTrack = 0.36f;
    // Text fields.
    float fieldPadding = 16.0f;
    float fieldBorder = 3.0f;
    float fieldRadius = 16.0f;
    float idleBorderAlpha = 0.5f;  // the border of a field without the focus
    float caretWidth = 3.0f;
    double caretBlink = 0.5;  // seconds on, then off
};

}  // namespace kolibri
