// A one-line text input. A press on it gives it the focus; typed text arrives through TypeText (the host
// feeds it from the platform's text events), Backspace removes the last character, and Submit or a press
// elsewhere ends the edit, which sends every listener's method with the text.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/MethodListener.h"

namespace kolibri {

class InputField : public Component {
  public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // characters (not bytes); 0 is no limit
    float fontSize = 32.0f;
    glm::vec4 textColor{0.1f, 0.1f, 0.2f, 1.0f};
    glm::vec4 placeholderColor{0.45f, 0.47f, 0.55f, 1.0f};
    glm::vec4 boxColor{1.0f};
    glm::vec4 borderColor{0.3f, 0.55f, 1.0f, 1.0f};
    bool interactable = true;
    std::vector<MethodListener> onEndEdit;

    template <class F>
    void Fields(F& f) {
        f("text", text);
        f("placeholder", placeholder);
        f("characterLimit", characterLimit);
        f("fontSize", fontSize);
        f("textColor", textColor);
        f("placeholderColor", placeholderColor);
        f("boxColor", boxColor);
        f("borderColor", borderColor);
        f("interactable", interactable);
        f("onEndEdit", onEndEdit);
    }

    bool Focused() const { return focused; }
    void Focus();
    // Appends UTF-8 text while focused, up to the character limit; control characters are dropped.
    void TypeText(std::string_view utf8);
    void Backspace();
    // Ends the edit: the focus goes and the listeners hear the text.
    void Submit();

    void OnDisable() override;

  private:
    bool focused = false;
};

}  // namespace kolibri
