#include "frontend/Switch_Slide.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/DecimalText.h"
#include "frontend/MusicPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/data/DataError.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kolibri {

namespace {
glm::vec4 WithAlpha(glm::vec4 c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// The preferences a switch can stand for; each is 0 when on.
const IntKey* SettingKey(const std::string& name) {
    if (name == KEY_AUDIO.name) return &KEY_AUDIO;
    if (name == KEY_HAPTIC.name) return &KEY_HAPTIC;
    if (name == KEY_MUSIC.name) return &KEY_MUSIC;
    if (name == KEY_NOTIFICATIONS.name) return &KEY_NOTIFICATIONS;
    return nullptr;
}

template <class V>
V Lerp(V a, V b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void Switch_Slide::Awake() {
    if (!setting.empty() && !SettingKey(setting))
        throw DataError({"", "object '" + GetObject().Path() + "'", "Switch_Slide.setting"},
                        "unknown preference '" + setting + "' (Audio, Haptic, Music, Notifications)");
}

void Switch_Slide::Start() {
    if (Toggle_Pixel_Dimension) {
        Toggle_Height = Toggle_Pixel_Dimension->anchoredPosition.y;
        Toggle_Size = Toggle_Pixel_Dimension->Size().x;
    }
    Toggle_Center = Toggle_Size / 2.0f;
    if (Background_Pixel_Dimension) BG_Size = Background_Pixel_Dimension->Size().x;
    BG_Center = BG_Size / 2.0f;
    BG_StartPosition = BG_Center - (Offset_Pixel + Toggle_Center);
    Start_Point = {-BG_StartPosition, Toggle_Height};
    End_Point = {BG_StartPosition, Toggle_Height};
    if (Handle_Image_Off) {
        currentcolor = WithAlpha(Handle_Image_Off->color, 1.0f);
        newColor = WithAlpha(Handle_Image_Off->color, 0.0f);
    }
    if (Handle_Image_On) {
        currentcolor2 = WithAlpha(Handle_Image_On->color, 1.0f);
        newColor2 = WithAlpha(Handle_Image_On->color, 0.0f);
        Handle_Image_On->SetColor(newColor2);
    }
    isoff = true;
    if (Toggle_Pixel_Dimension) Toggle_Pixel_Dimension->anchoredPosition = Start_Point;
    if (SavedOn().value_or(false)) ShowAt(true);
    started = true;
    GetEngine().Log("Toggle Height " + ShortestDecimal(Toggle_Height) + PointText(End_Point) + "  " +
                    PointText(Start_Point));
}

std::optional<bool> Switch_Slide::SavedOn() const {
    const IntKey* key = SettingKey(setting);
    if (!key || !GetEngine().HasStore()) return std::nullopt;
    return Read(GetEngine().Store(), *key) == 0;
}

void Switch_Slide::ShowAt(bool on) {
    isoff = !on;
    textIsOn = on;
    time = 1.0f;
    Pose(on, 1.0f);
}

void Switch_Slide::OnEnable() {
    // The other theme's switch for the same preference may have changed it while this one was hidden.
    if (!started) return;
    if (const std::optional<bool> on = SavedOn(); on && *on == isoff) ShowAt(*on);
}

void Switch_Slide::Switching() {
    textIsOn = isoff;
    time = 0.0f;
    // A press in the last frame of a slide must not leave two slides fighting over the knob.
    StopRoutine(sliding);
    sliding = StartRoutine(Slide(isoff));
    SetInteractable(false);
    Save(isoff);
    isoff = !isoff;
}

void Switch_Slide::Save(bool on) {
    const IntKey* key = SettingKey(setting);
    if (!key || !GetEngine().HasStore()) return;
    Write(GetEngine().Store(), *key, on ? 0 : 1);
    // The sound is heard through the listener, as the pause panel's sound button sets it.
    if (key == &KEY_AUDIO) GetEngine().SetListenerVolume(on ? 1.0f : 0.0f);
    // The music stops or starts with the press, not with the next scene.
    if (key == &KEY_MUSIC) MusicPlayer::FollowSwitch(GetScene());
}

void Switch_Slide::OnDisable() {
    if (time >= 1.0f || !btn1 || btn1->interactable) return;
    StopRoutine(sliding);
    time = 1.0f;
    // Switching has already flipped isoff, so !isoff is the side the knob was heading for.
    Pose(!isoff, 1.0f);
    SetInteractable(true);
}

void Switch_Slide::Pose(bool on, float t) {
    if (Toggle_Pixel_Dimension)
        Toggle_Pixel_Dimension->anchoredPosition =
            on ? Lerp(Start_Point, End_Point, t) : Lerp(End_Point, Start_Point, t);
    if (Handle_Image_Off)
        Handle_Image_Off->SetColor(on ? Lerp(currentcolor, newColor, t) : Lerp(newColor, currentcolor, t));
    if (Handle_Image_On)
        Handle_Image_On->SetColor(on ? Lerp(newColor2, currentcolor2, t) : Lerp(currentcolor2, newColor2, t));
}

Routine Switch_Slide::Slide(bool on) {
    // The knob has arrived once it rounds (halves to even) to the end of its travel.
    const float arrivedAt = on ? End_Point.x : -End_Point.x;
    while (time < 1.0f) {
        time += STEP;
        // The summed steps can pass 1, and an unclamped Lerp would carry the knob beyond its end.
        Pose(on, std::clamp(time, 0.0f, 1.0f));
        if (Toggle_Pixel_Dimension &&
            std::nearbyint(Toggle_Pixel_Dimension->anchoredPosition.x) == arrivedAt) {
            if (on) GetEngine().Log("From on");
            SetInteractable(true);
        }
        co_await NextFrame();
    }
}

void Switch_Slide::SetInteractable(bool value) {
    if (btn1) btn1->interactable = value;
}

}  // namespace kolibri
