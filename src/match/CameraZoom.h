// The camera's closing zoom: when its animator's trigger fires (the match manager's "zoom" as the match
// ends), the view narrows to a field of view over a short time, eased in, and holds there.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kolibri {

class Camera;

class CameraZoom : public Component {
  public:
    std::string trigger = "zoom";
    float fov = 40.0f;       // degrees at the end of the zoom
    float duration = 0.35f;  // seconds of game time
    std::string ease = "inQuad";

    template <class F>
    void Fields(F& f) {
        f("trigger", trigger);
        f("fov", fov);
        f("duration", duration);
        f("ease", ease);
    }

    void Awake() override;

  private:
    Routine Zoom();

    Camera* camera = nullptr;
};

}  // namespace kolibri
