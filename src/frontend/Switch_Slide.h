// A sliding on/off switch: its button moves the knob across the track in 51 frames while the off and on
// handle images cross-fade, and stays locked until the knob arrives. It starts off, or, tied to a saved
// preference, where that preference stands, and each press saves the new state.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kolibri {

class Switch_Slide : public Component {
  public:
    static constexpr float STEP = 0.02f;  // animation progress per frame

    Ref<Button> btn1;
    Ref<Image> Handle_Image_Off, Handle_Image_On;
    Ref<RectTransform> Background_Pixel_Dimension;  // the track
    Ref<RectTransform> Toggle_Pixel_Dimension;      // the knob
    float Offset_Pixel = 0.0f;                      // gap between the knob and the end of the track
    // The saved preference shown: "Audio", "Haptic", "Music", "Notifications" or none.
    std::string setting;

    // Derived when the switch starts.
    float Toggle_Height = 0.0f, Toggle_Size = 0.0f, Toggle_Center = 0.0f;
    float BG_Size = 0.0f, BG_Center = 0.0f, BG_StartPosition = 0.0f;
    glm::vec2 Start_Point{0.0f}, End_Point{0.0f};
    glm::vec4 currentcolor{1.0f}, newColor{1.0f}, currentcolor2{1.0f}, newColor2{1.0f};

    bool isoff = true;
    bool textIsOn = false;  // read by the caption
    float time = 0.0f;      // animation progress, 0 to 1

    template <class F>
    void Fields(F& f) {
        f("btn1", btn1);
        f("Handle_Image_Off", Handle_Image_Off);
        f("Handle_Image_On", Handle_Image_On);
        f("Background_Pixel_Dimension", Background_Pixel_Dimension);
        f("Toggle_Pixel_Dimension", Toggle_Pixel_Dimension);
        f("Offset_Pixel", Offset_Pixel);
        f("setting", setting);
    }
    static void Methods(MethodTable<Switch_Slide>& m) { m("Switching", &Switch_Slide::Switching); }

    void Awake() override;
    void Start() override;
    // Shown again, a switch tied to a preference stands where that preference now stands.
    void OnEnable() override;
    // A switch hidden mid-slide (its panel closed) would keep its lock for ever: the knob goes to its end.
    void OnDisable() override;
    void Switching();

  private:
    Routine Slide(bool on);
    void Pose(bool on, float t);
    void SetInteractable(bool value);
    void Save(bool on);
    // The saved preference's state; none for a switch tied to none (or with no store).
    std::optional<bool> SavedOn() const;
    void ShowAt(bool on);  // at the end of its travel, no slide
    RoutineId sliding = 0;
    bool started = false;
};

}  // namespace kolibri
