// Our value types as ImGui's: the painter's files draw with glm vectors and colours scaled by a fade.
#pragma once

#include <imgui.h>

#include <glm/glm.hpp>

namespace kolibri {

inline ImVec2 Im(glm::vec2 v) {
    return {v.x, v.y};
}

inline ImU32 Color(glm::vec4 c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a * alpha});
}

}  // namespace kolibri
