// Vector comparisons with a tolerance, and gtest printing of glm vectors, so failures show both values.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <ostream>
#include <string>

namespace kolibri::test {

std::string Text(glm::vec3 v);
::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance);

}  // namespace kolibri::test

// Found by argument-dependent lookup when gtest prints a glm vector.
namespace glm {
void PrintTo(const vec2& v, std::ostream* out);
void PrintTo(const vec3& v, std::ostream* out);
void PrintTo(const vec4& v, std::ostream* out);
}  // namespace glm
