#include "frontend/ProgressBarScript.h"

#include <algorithm>
#include <cmath>

#include "frontend/DecimalText.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace kolibri {

void ProgressBarScript::Start() {
    if (backGroundImage) backGroundSize = backGroundImage->Size().x;
    if (addBtn) addBtn->onClick.push_back({&GetObject(), "Add", {}});
    if (fillImage) currentPositionX = fillImage->anchoredPosition.x;
    usable = targetValue > 0.0f && std::isfinite(targetValue);
    if (!usable) {
        GetEngine().Log("ProgressBarScript on '" + GetObject().Path() +
                        "': targetValue must be above 0, not " + ShortestDecimal(targetValue));
        return;
    }
    incrementValue = backGroundSize / targetValue;
}

void ProgressBarScript::Add() {
    if (!inputField) return;
    input = inputField->text;
    if (const auto value = ParseDecimal(input)) AddProggress(*value);
}

void ProgressBarScript::AddProggress(float value) {
    if (!usable || !std::isfinite(value)) return;
    // An amount that reaches the target, on its own or with the earlier ones, fills the bar; the sum never
    // leaves 0..target, so the bar can neither stick short of full nor sink below empty.
    totalvalue = std::clamp(totalvalue + value, 0.0f, targetValue);
    currentValue = totalvalue * incrementValue;
    calcValue = currentValue + currentPositionX;
    if (!fillImage || fillImage->anchoredPosition.x == 0.0f) return;
    fillImage->anchoredPosition = {calcValue, 0.0f};
}

}  // namespace kolibri
