// The stadium round the court, in the match and in the bonus round alike: an umpire on a chair beside the
// net who follows the ball, signs that keep their faces to the camera, and the crowd in the stands.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "match/Ball.h"
#include "match/FaceCamera.h"
#include "match/GameManager.h"
#include "match/MatchFixture.h"
#include "match/RotateReferee.h"
#include "platform/render/Camera.h"
#include "progression/VisitorSpawner.h"

namespace kolibri::test {
namespace {

// How far, in degrees, a direction on the ground is from another.
float AngleOnTheGround(glm::vec3 a, glm::vec3 b) {
    a.y = b.y = 0.0f;
    return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class Stadium : public MatchFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(Stadium, TheUmpireWatchesTheBallAndTheSignsFaceTheCamera) {
    Load(GetParam());
    const auto& net = Find("Net").GetTransform();
    RotateReferee* umpire = TheScene().FindComponent<RotateReferee>();
    ASSERT_NE(umpire, nullptr);
    const glm::vec3 seat = umpire->GetTransform().Position();
    EXPECT_LT(std::abs(seat.z - net.Position().z), 2.0f) << "beside the net";
    EXPECT_GT(std::abs(seat.x), net.LocalScale().x * 0.5f) << "off the court, past the post";
    EXPECT_GT(seat.y, 1.0f) << "up on the chair";

    Manager().Serve();
    RunFor(0.5);
    const Ball* ball = Manager().ballScript.Get();
    ASSERT_NE(ball, nullptr);
    EXPECT_LT(AngleOnTheGround(umpire->GetTransform().Forward(), ball->GetTransform().Position() - seat),
              1.0f);

    const Camera* camera = MainCamera(TheScene());
    ASSERT_NE(camera, nullptr);
    int signs = 0;
    for (const auto& o : TheScene().Objects()) {
        if (o->IsDestroyed() || !o->GetComponent<FaceCamera>()) continue;
        ++signs;
        const glm::vec3 toCamera =
            glm::normalize(camera->GetTransform().Position() - o->GetTransform().Position());
        EXPECT_GT(glm::dot(o->GetTransform().Forward(), toCamera), 0.999f) << o->Path();
    }
    EXPECT_GE(signs, 2);
    ASSERT_NE(TheScene().FindComponent<VisitorSpawner>(), nullptr);
    EXPECT_FALSE(TheScene().FindComponent<VisitorSpawner>()->anims.empty()) << "the stands are filled";
}

INSTANTIATE_TEST_SUITE_P(Scenes, Stadium, ::testing::Values("Match", "Bonus"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kolibri::test
