/*
 * Start works out how far the map may move, OnDrag moves the object under the pointer, and
 * LateUpdate pulls the map back within those limits.
 */
#include "frontend/Map.h"

#include <algorithm>
#include <cmath>

#include "frontend/DecimalText.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace kolibri {

void Map::Start() {
    // Without both boxes the limits stay 0, and LateUpdate then holds the map at the origin.
    if (!MapObj || !Viewport_Dimensions) return;
    Map_Background_Dimensions = MapObj->Size();
    MapObj->anchoredPosition = glm::vec2(0.0f);
    Half_Map_Background_Dimensions = Map_Background_Dimensions / 2.0f;
    Half_Viewport_Dimensions = Viewport_Dimensions->Size() / 2.0f;
    // A map 2000 wide in a viewport 800 wide gives 1000 - 400 = 600, so x may run from -600 to
    // 600.
    HorizontalPixel = Half_Map_Background_Dimensions.x - Half_Viewport_Dimensions.x;
    VerticalPixel = Half_Map_Background_Dimensions.y - Half_Viewport_Dimensions.y;
    GetEngine().Log(ShortestDecimal(VerticalPixel) + "  " + ShortestDecimal(HorizontalPixel));
}

void Map::OnDrag(const UiPointerEvent& event) {
    raycastTest = event.hit;
    if (!raycastTest) {
        GetEngine().Log("out of bounds");
        return;
    }
    // A case-sensitive match on part of the name.
    if (raycastTest->Name().find("Map") == std::string::npos) return;
    rectr = raycastTest->GetComponent<RectTransform>();
    if (rectr) rectr->anchoredPosition += event.delta;
}

void Map::LateUpdate() {
    if (!MapObj) return;
    glm::vec2& at = MapObj->anchoredPosition;
    // A map smaller than its viewport may move inside it instead.
    const float h = std::abs(HorizontalPixel);
    // std::clamp needs its low bound not above its high one; a 600 map in an 800 viewport gives
    // 300 - 400 = -100, used as 100.
    const float v = std::abs(VerticalPixel);
    at.x = std::clamp(at.x, -h, h);
    at.y = std::clamp(at.y, -v, v);
}

}  // namespace kolibri
