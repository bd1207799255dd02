// A UI slider: a value between min and max, set by dragging along the element. A change sends every
// listener's method with the new value (or the listener's fixed argument).
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/MethodListener.h"
#include "platform/ui/UiRect.h"

namespace kolibri {

class Slider : public Component {
  public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool vertical = false;  // bottom is min when vertical, left otherwise
    bool interactable = true;
    bool showKnob = true;  // false: a plain bar (a loading bar) whose fill runs from end to end
    glm::vec4 trackColor{0.1f, 0.12f, 0.25f, 0.6f};
    glm::vec4 fillColor{1.0f, 0.75f, 0.15f, 1.0f};
    glm::vec4 knobColor{1.0f};
    std::vector<MethodListener> onValueChanged;

    template <class F>
    void Fields(F& f) {
        f("value", value);
        f("minValue", minValue);
        f("maxValue", maxValue);
        f("wholeNumbers", wholeNumbers);
        f("vertical", vertical);
        f("interactable", interactable);
        f("showKnob", showKnob);
        f("trackColor", trackColor);
        f("fillColor", fillColor);
        f("knobColor", knobColor);
        f("onValueChanged", onValueChanged);
    }

    void Awake() override { value = Clamped(value); }
    // Clamps (and rounds for whole numbers); listeners hear of real changes only.
    void SetValue(float v);
    // Where the value sits between min and max, 0..1.
    float Fraction() const;
    void SetFraction(float fraction);

    // Geometry shared by drawing and dragging: the knob is as thick as the element and travels between
    // the ends so that it never overhangs them; without a knob the whole length counts.
    static float KnobRadius(const UiRect& rect);
    glm::vec2 KnobCenter(const UiRect& rect) const;
    float FractionAt(const UiRect& rect, glm::vec2 point) const;

  private:
    float Clamped(float v) const;
};

}  // namespace kolibri
