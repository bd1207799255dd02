// Distance-based vector comparison for EXPECT_TRUE.
#include "support/Near.h"

#include <glm/geometric.hpp>

namespace kolibri::test {

// Vectors are compared by straight-line distance, so the tolerance bounds the combined error of
// the three axes, not each one. Text formats them for failure messages and for the vec3 printer.
std::string Text(glm::vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    // The bound is inclusive. With tolerance 0.1, errors of 0.08 on two axes give about 0.113 and
    // fail.
    if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Text(actual) << " is not within " << tolerance << " of " << Text(expected);
}

}  // namespace kolibri::test

namespace glm {

void PrintTo(const vec2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}
void PrintTo(const vec3& v, std::ostream* out) {
    *out << kolibri::test::Text(v);
}
void PrintTo(const vec4& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

}  // namespace glm
