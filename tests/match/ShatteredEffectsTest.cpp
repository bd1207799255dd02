// The shattered effect templates on the real assets: every piece flies off on its own push, the pieces
// spread apart, and the whole effect is gone once its pieces have expired.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/Lifetime.h"
#include "match/MatchFixture.h"
#include "match/RandomForce.h"
#include "platform/physics/Rigidbody.h"

namespace kolibri::test {

namespace {
const glm::vec3 SPAWN{0.0f, 2.0f, -8.0f};

struct ShatteredCase {
    const char* name;
    const char* path;
};

glm::vec3 Centre(const std::vector<Object*>& pieces) {
    glm::vec3 sum(0.0f);
    for (const Object* p : pieces) sum += p->GetTransform().Position();
    return sum / static_cast<float>(pieces.size());
}

// Measures the distance from the pieces' common centre, so a group that only falls together keeps
// its value. Two pieces 2 apart give 1. The list must not be empty, because both helpers divide by
// its size.
float MeanSpread(const std::vector<Object*>& pieces) {
    const glm::vec3 centre = Centre(pieces);
    float sum = 0.0f;
    for (const Object* p : pieces) sum += glm::distance(p->GetTransform().Position(), centre);
    return sum / static_cast<float>(pieces.size());
}
}  // namespace

// Each test gets a fresh copy of one template. The pieces are the direct children of its root, and
// the pointers to them hold only until the pieces expire.
class Shattered : public MatchFixture, public ::testing::WithParamInterface<ShatteredCase> {
  protected:
    void SetUp() override {
        Make("Floor");  // an empty scene: the pieces fall freely
        root = engine->Scenes().Instantiate({GetParam().path}, SPAWN);
        ASSERT_NE(root, nullptr);
        // The path is copied while the root still exists, because the expiry test looks it up
        // after the root is gone.
        rootPath = root->Path();
        for (Transform* child : root->GetTransform().Children()) pieces.push_back(&child->GetObject());
    }
    Object* root = nullptr;
    std::string rootPath;
    std::vector<Object*> pieces;
};

TEST_P(Shattered, EveryPieceIsPushedOnItsOwnAndThePiecesSpreadApart) {
    // Also protects the averages and front() below from an empty list.
    ASSERT_GE(pieces.size(), 5u);
    std::vector<glm::vec3> start;
    for (Object* p : pieces) {
        ASSERT_NE(p->GetComponent<Rigidbody>(), nullptr) << p->Name();
        ASSERT_NE(p->GetComponent<RandomForce>(), nullptr) << p->Name();
        ASSERT_NE(p->GetComponent<Lifetime>(), nullptr) << p->Name();
        start.push_back(p->GetTransform().Position());
    }
    const float spreadBefore = MeanSpread(pieces);
    // The pushes show in the velocities only once the pieces have been stepped.
    Step(2);
    std::vector<glm::vec3> velocities;
    for (Object* p : pieces) velocities.push_back(p->GetComponent<Rigidbody>()->Velocity());
    // Gravity alone would give every piece the same velocity; the pushes make them differ sideways.
    float sideways = 0.0f;
    // Sums each piece's sideways difference from the first one, whose own term is 0 but still
    // counts in the divisor. With five pieces and the other four each differing by 1, the mean is
    // 0.8 and passes.
    for (const glm::vec3& v : velocities) sideways += std::abs(v.x - velocities.front().x);
    EXPECT_GT(sideways / static_cast<float>(pieces.size()), 0.5f);
    RunFor(0.4);
    EXPECT_GT(MeanSpread(pieces), spreadBefore + 0.5f) << "the pieces fly apart";
}

TEST_P(Shattered, IsGoneOnceItsPiecesHaveExpired) {
    float longest = 0.0f;
    // The effect as a whole can go only after its last piece, so the longest lifetime sets the
    // wait.
    for (Object* p : pieces) longest = std::max(longest, p->GetComponent<Lifetime>()->lifetime);
    RunFor(0.5);
    EXPECT_NE(engine->GetScene().Find(rootPath), nullptr);
    // Together with the half second above, this ends 0.8 s after the start plus the longest
    // lifetime, leaving room for the root to follow its last piece.
    RunFor(longest + 0.3);
    EXPECT_EQ(engine->GetScene().Find(rootPath), nullptr);
    // The root must be destroyed once, not once for each piece that expires.
    EXPECT_EQ(Events("destroy", {{"obj", rootPath}}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Templates, Shattered,
                         ::testing::Values(ShatteredCase{"Target", "Effects/Broken target"},
                                           ShatteredCase{"Racket", "Effects/Broken racket"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace kolibri::test
