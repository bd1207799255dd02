// A bar that fills from typed amounts: the add button reads the input field, and the fill slides in from
// the left, reaching x = 0 once the amounts reach the target.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace kolibri {

class ProgressBarScript : public Component {
  public:
    float targetValue = 100.0f;  // the amount that fills the bar
    Ref<RectTransform> fillImage;
    Ref<RectTransform> backGroundImage;  // the bar's frame
    Ref<InputField> inputField;
    Ref<Button> addBtn;

    float backGroundSize = 0.0f;    // frame width
    float incrementValue = 0.0f;    // pixels per unit
    float currentPositionX = 0.0f;  // the fill's x when empty
    float totalvalue = 0.0f;        // sum added so far, kept within 0 and the target
    float currentValue = 0.0f;
    float calcValue = 0.0f;  // the fill's next x
    std::string input;       // the text last read

    template <class F>
    void Fields(F& f) {
        f("targetValue", targetValue);
        f("fillImage", fillImage);
        f("backGroundImage", backGroundImage);
        f("inputField", inputField);
        f("addBtn", addBtn);
    }
    static void Methods(MethodTable<ProgressBarScript>& m) {
        m("Add", &ProgressBarScript::Add);
        m("AddProggress", &ProgressBarScript::AddProggress);
    }

    void Start() override;
    // Adds the number typed in the input field; text that is not a finite number changes nothing.
    void Add();
    void AddProggress(float value);

  private:
    bool usable = false;
};

}  // namespace kolibri
