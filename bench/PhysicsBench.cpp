// Steps per second of a small court: ground, net, six trigger zones and one continuous ball kept in play.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/EngineDefaults.h"
#include "platform/physics/PhysicsWorld.h"

namespace kolibri::physics {
namespace {

constexpr auto DT = static_cast<float>(STEP_SECONDS);
constexpr int STEPS_PER_RALLY = 150;  // a shot, its bounces and a new serve every 2.5 s

BodyDesc Box(glm::vec3 position, glm::vec3 halfExtents, bool trigger) {
    BodyDesc desc;
    desc.shape.halfExtents = halfExtents;
    desc.position = position;
    desc.trigger = trigger;
    desc.restitution = 1.0f;
    return desc;
}

void BM_CourtStep(benchmark::State& state) {
    PhysicsWorld world;
    world.Add(Box({0.0f, -0.5f, 0.0f}, {20.0f, 0.5f, 12.0f}, false));
    world.Add(Box({0.0f, 0.5f, 0.0f}, {0.025f, 0.5f, 6.0f}, false));
    // Three triggers on each side of the net, centred at x = 2, 6 and 10 and reaching 2 either
    // way, so they cover 0 to 12 without gaps or overlap.
    for (int side = -1; side <= 1; side += 2)
        for (int zone = 0; zone < 3; ++zone)
            world.Add(Box({side * (2.0f + 4.0f * zone), 1.0f, 0.0f}, {2.0f, 1.0f, 5.0f}, true));

    BodyDesc ballDesc;
    ballDesc.shape = {.type = Shape::Type::Sphere, .radius = 0.033f};
    ballDesc.kind = BodyKind::Dynamic;
    ballDesc.mass = 0.057f;
    ballDesc.restitution = 0.75f;
    // At 25 units per second and 1/60 s a step the ball moves about 0.42 per step, far more than
    // the net's thickness of 0.05, so tests at the end of each step alone could miss the net.
    ballDesc.continuous = true;
    const BodyId ball = world.Add(ballDesc);

    int step = 0;
    for (auto _ : state) {
        // True on the very first step too, so the ball, added without a position, is served before
        // anything is simulated.
        if (step++ % STEPS_PER_RALLY == 0) {
            world.SetTransform(ball, {-11.0f, 2.5f, 1.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            world.SetVelocity(ball, {25.0f, 2.0f, -0.5f});
        }
        world.Step(DT);
        benchmark::DoNotOptimize(world.Entered().data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CourtStep);

}  // namespace
}  // namespace kolibri::physics
