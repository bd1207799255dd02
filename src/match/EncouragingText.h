// The praise text shown after a serve; its wording and colour depend on the serve's power band.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kolibri {

class Animator;
class Label;

struct TextState {
    std::vector<std::string> texts;
    glm::vec4 color{1.0f};
    float min = 0.0f;

    template <class F>
    void Fields(F& f) {
        f("texts", texts);
        f("color", color);
        f("min", min);
    }
};

class EncouragingText : public Component {
  public:
    std::vector<TextState> states;
    Ref<Animator> anim;
    Ref<Label> label;
    float duration = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("states", states);
        f("anim", anim);
        f("label", label);
        f("duration", duration);
    }

    void ShowText(float fillAmount);
    Routine Show(TextState state);
};

}  // namespace kolibri
