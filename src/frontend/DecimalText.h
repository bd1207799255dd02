// Numbers as the menu shows and logs them: the shortest decimal that reads back as the same float ("0.5",
// "1", "100"), points as "(x, y)", and typed amounts read strictly.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kolibri {

std::string ShortestDecimal(float value);
std::string PointText(glm::vec2 point);
// A finite decimal number filling the whole text (spaces around it and a leading '+' allowed), or nothing.
std::optional<float> ParseDecimal(std::string_view text);

}  // namespace kolibri
