// Vector comparisons with a tolerance that print both vectors when they fail.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>

namespace kolibri::test {

std::string Text(glm::vec3 v);
::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance);

}  // namespace kolibri::test
