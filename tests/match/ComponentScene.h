// An empty scene on the match fixture's engine, for trying one component on objects built in code.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "match/MatchFixture.h"
#include "platform/core/Scene.h"

namespace kolibri::test {

class ComponentScene : public MatchFixture {
  protected:
    Object& Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        Object& o = engine->GetScene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    // A copy of the engine's generator as it stands: replays the draws a component is about to make.
    Random Replay() const { return engine->GetRandom(); }
};

inline std::string Text(glm::vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Text(actual) << " is not within " << tolerance << " of " << Text(expected);
}

}  // namespace kolibri::test
