// A force added to a scene body acts on the next physics step only, as the velocity change it causes there.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace kolibri {
namespace {

// Drives a scene body through whole engine steps and reads back its velocity after forces were
// added. The fixture builds one crate with gravity off and runs a step before each test, so force
// is the only influence the tests add. Each expected value is force times STEP over MASS: 12 on a
// mass of 4 gives 3 * STEP.
constexpr float STEP = static_cast<float>(STEP_SECONDS);
constexpr float MASS = 4.0f;

class BodyForce : public test::EngineFixture {
  protected:
    BodyForce() {
        Object& o = Make("Crate");
        body = &o.AddComponent<Rigidbody>();
        body->mass = MASS;
        body->useGravity = false;
        o.AddComponent<Collider>();
        engine->Step(STEP_SECONDS);
    }
    // Measures the whole vector's distance, so drift on an axis the force never touched fails too.
    bool VelocityIs(glm::vec3 expected) const { return glm::distance(body->Velocity(), expected) < 1e-5f; }

    Rigidbody* body = nullptr;
};

TEST_F(BodyForce, ChangesTheVelocityByForceTimesStepOverMassOnce) {
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    body->AddForce({0.0f, 12.0f, 0.0f});
    body->AddForce({0.0f, 0.0f, -6.0f});  // forces before one step add up
    engine->Step(STEP_SECONDS);
    const glm::vec3 expected = glm::vec3(1.0f, 12.0f * STEP / MASS, -6.0f * STEP / MASS);
    EXPECT_TRUE(VelocityIs(expected));
    engine->Step(STEP_SECONDS);
    EXPECT_TRUE(VelocityIs(expected)) << "the force is spent after one step";
}

TEST_F(BodyForce, WaitsForTheNextStepWhileTimeStandsStill) {
    engine->SetTimeScale(0.0f);
    body->AddForce({8.0f, 0.0f, 0.0f});
    engine->Step(STEP_SECONDS);
    EXPECT_TRUE(VelocityIs(glm::vec3(0.0f)));
    // The pending force acts once when time resumes: 8 / 4 gives 2 * STEP, not zero and not
    // double.
    engine->SetTimeScale(1.0f);
    engine->Step(STEP_SECONDS);
    EXPECT_TRUE(VelocityIs({8.0f * STEP / MASS, 0.0f, 0.0f}));
}

TEST_F(BodyForce, KinematicBodyIgnoresItAndDoesNotKeepItForLater) {
    body->SetKinematic(true);
    body->AddForce({8.0f, 0.0f, 0.0f});
    engine->Step(STEP_SECONDS);
    // Leaving kinematic mode must not release a stored force.
    body->SetKinematic(false);
    engine->Step(STEP_SECONDS);
    EXPECT_TRUE(VelocityIs(glm::vec3(0.0f)));
}

}  // namespace
}  // namespace kolibri
