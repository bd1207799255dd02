// Particle emission and motion: determinism by seed, bursts and rate, lifetime, the pool's limit, physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/anim/ParticleSystem.h"
#include "platform/core/EngineDefaults.h"

namespace kolibri::anim {
namespace {

// Runs ParticleSystem by hand in fixed steps and reads it back through its particle count and its
// billboards. A case starts from Basic, changes the settings it is about, builds a system with a
// seed, calls Play and then moves time forward with Update, directly or through Advance. Basic's
// ten second lifetime outlasts the runs, so the live count equals the number emitted unless a case
// shortens the lifetime, clears the system or fills the pool.
constexpr auto STEP = static_cast<float>(STEP_SECONDS);

ParticleSettings Basic() {
    ParticleSettings s;
    s.name = "test";
    s.capacity = 1000;
    s.duration = 1.0f;
    s.lifetime = {10.0f, 10.0f};
    s.speed = {1.0f, 2.0f};
    s.coneAngle = 30.0f;
    return s;
}

// Rounds to the nearest whole number of steps: the float division can land just under an integer,
// and a plain cast would then lose a step.
void Advance(ParticleSystem& system, float seconds, glm::vec3 at = glm::vec3(0.0f)) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / STEP)); i < n; ++i) system.Update(STEP, at);
}

std::vector<render::Billboard> Billboards(const ParticleSystem& system) {
    std::vector<render::Billboard> out;
    system.AppendBillboards(out);
    return out;
}

// Compares floats exactly, because equal seeds must reproduce equal values, not just close ones.
// The sizes are checked first, since this form of std::equal reads as many elements from b as a
// holds.
bool Same(const std::vector<render::Billboard>& a, const std::vector<render::Billboard>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.position == y.position && x.size == y.size && x.color == y.color &&
                      x.rotation == y.rotation;
           });
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    ParticleSettings s = Basic();
    s.rate = 50.0f;
    s.bursts = {{0.0f, 10}};
    s.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    s.spin = {-90.0f, 90.0f};
    s.randomRotation = true;
    s.spawnRadius = 0.3f;
    ParticleSystem a(s, 7), b(s, 7), c(s, 8);
    for (ParticleSystem* p : {&a, &b, &c}) {
        p->Play();
        Advance(*p, 0.5f, {1.0f, 2.0f, 3.0f});
    }
    // 50 per second for 0.5 s is about 25, plus the burst of 10: about 35. Without this check two
    // empty lists would pass as the same.
    ASSERT_GT(a.ParticleCount(), 30u);
    EXPECT_TRUE(Same(Billboards(a), Billboards(b)));
    EXPECT_FALSE(Same(Billboards(a), Billboards(c)));
}

TEST(ParticleSystemTest, BurstsFireAtTheirTimeWithTheirCount) {
    ParticleSettings s = Basic();
    s.bursts = {{0.0f, 20}, {0.3f, 7}, {1.0f, 5}};
    ParticleSystem system(s, 1);
    system.Play();
    system.Update(STEP, {});
    EXPECT_EQ(system.ParticleCount(), 20u);
    // Time is now a little past 0.25, still short of the burst at 0.3; the next advance goes past
    // 0.35 and adds the 7.
    Advance(system, 0.25f);
    EXPECT_EQ(system.ParticleCount(), 20u);
    Advance(system, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 27u);
    Advance(system, 0.7f);  // the burst at the very end of the cycle fires too
    EXPECT_EQ(system.ParticleCount(), 32u);
    EXPECT_FALSE(system.IsPlaying());
}

TEST(ParticleSystemTest, RateEmitsThatManyParticlesPerSecondEvenInOneLongStep) {
    ParticleSettings s = Basic();
    s.rate = 90.0f;
    s.duration = 2.0f;
    ParticleSystem framed(s, 1), oneStep(s, 1);
    framed.Play();
    oneStep.Play();
    Advance(framed, 1.0f);
    // A single update of a whole second has to emit 90 * 1.0 = 90 too; the tolerance of 1 allows
    // for a fraction of a particle.
    oneStep.Update(1.0f, {});
    EXPECT_NEAR(static_cast<double>(framed.ParticleCount()), 90.0, 1.0);
    EXPECT_NEAR(static_cast<double>(oneStep.ParticleCount()), 90.0, 1.0);
}

TEST(ParticleSystemTest, ALoopRepeatsItsBurstsEachCycleUntilStopped) {
    ParticleSettings s = Basic();
    s.loop = true;
    s.duration = 0.5f;
    s.bursts = {{0.0f, 4}};
    ParticleSystem system(s, 1);
    system.Play();
    Advance(system, 1.2f);  // cycles starting at 0, 0.5 and 1.0
    EXPECT_EQ(system.ParticleCount(), 12u);
    EXPECT_TRUE(system.IsPlaying());
    // Stop without clearing ends emission only: the 12 particles live out their ten seconds, so
    // the system is alive but not playing.
    system.Stop();
    Advance(system, 1.0f);
    EXPECT_EQ(system.ParticleCount(), 12u);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
}

TEST(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSettings s = Basic();
    s.lifetime = {0.5f, 0.5f};
    s.bursts = {{0.0f, 10}};
    // Emission ends well before the particles die at 0.5 s, so only they keep the system alive.
    // The checks sit on either side, at 0.45 and 0.55 s.
    s.duration = 0.1f;
    ParticleSystem system(s, 1);
    system.Play();
    Advance(system, 0.45f);
    EXPECT_EQ(system.ParticleCount(), 10u);
    Advance(system, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystemTest, ThePoolNeverHoldsMoreThanItsCapacity) {
    ParticleSettings s = Basic();
    s.capacity = 100;
    s.bursts = {{0.0f, 500}};
    s.rate = 1000.0f;
    ParticleSystem system(s, 1);
    system.Play();
    std::vector<render::Billboard> out;
    // Room for twice the pool's 100, so the pointer taken below changes only if appending
    // reallocates without need; clear() keeps the storage.
    out.reserve(200);
    const auto* storage = out.data();
    for (int i = 0; i < 30; ++i) {
        system.Update(STEP, {});
        EXPECT_LE(system.ParticleCount(), 100u);
        out.clear();
        system.AppendBillboards(out);
    }
    EXPECT_EQ(system.ParticleCount(), 100u);
    EXPECT_EQ(out.size(), 100u);
    EXPECT_EQ(out.data(), storage) << "appending must not reallocate a vector with room";
}

TEST(ParticleSystemTest, StopWithClearRemovesEveryParticleAtOnce) {
    ParticleSettings s = Basic();
    s.bursts = {{0.0f, 10}};
    ParticleSystem system(s, 1);
    system.Play();
    system.Update(STEP, {});
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystemTest, GravityAndDragShapeTheFlight) {
    ParticleSettings falling = Basic();
    falling.speed = {0.0f, 0.0f};
    falling.gravity = {0.0f, -10.0f, 0.0f};
    falling.bursts = {{0.0f, 1}};
    ParticleSystem drop(falling, 1);
    drop.Play();
    Advance(drop, 1.0f);
    // Fall from rest: -10 * 1 * 1 / 2 = -5. The tolerance leaves room for the error of moving in
    // steps.
    EXPECT_NEAR(Billboards(drop)[0].position.y, -5.0f, 0.15f);

    ParticleSettings sliding = Basic();
    sliding.speed = {10.0f, 10.0f};
    sliding.direction = {1.0f, 0.0f, 0.0f};
    sliding.coneAngle = 0.0f;
    sliding.drag = 1.0f;
    sliding.bursts = {{0.0f, 1}};
    ParticleSystem slide(sliding, 1);
    slide.Play();
    Advance(slide, 1.0f);
    const glm::vec3 p = Billboards(slide)[0].position;
    // With drag 1 the speed decays as e^-t, and its integral over one second is 10 * (1 - 0.368) =
    // 6.32.
    EXPECT_NEAR(p.x, 10.0f * (1.0f - std::exp(-1.0f)), 0.15f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
}

TEST(ParticleSystemTest, EveryParticleLeavesWithinTheCone) {
    ParticleSettings s = Basic();
    s.direction = {0.0f, 0.0f, -1.0f};
    s.coneAngle = 20.0f;
    s.bursts = {{0.0f, 200}};
    ParticleSystem system(s, 3);
    system.Play();
    system.Update(STEP, {});
    // The cosine falls as the angle grows, so within 20 degrees means a dot product of at least
    // 0.9397, less a little for rounding. The emitter is at the origin, so a position points the
    // way its particle flew.
    const float cosLimit = std::cos(glm::radians(20.0f)) - 1e-4f;
    for (const auto& b : Billboards(system))
        EXPECT_GE(glm::dot(glm::normalize(b.position), s.direction), cosLimit);
}

TEST(ParticleSystemTest, AMovingEmitterSpreadsItsParticlesAlongItsPath) {
    ParticleSettings s = Basic();
    s.speed = {0.0f, 0.0f};
    s.rate = 6000.0f;
    ParticleSystem system(s, 1);
    system.Play();
    system.Update(STEP, {0.0f, 0.0f, 0.0f});
    // The first update only sets where the emitter was. Clearing drops its particles, so those
    // measured below come from the move from 0 to 10; the old position has to survive Stop and
    // Play.
    system.Stop(true);
    system.Play();
    system.Update(STEP, {10.0f, 0.0f, 0.0f});
    float lo = 1e9f, hi = -1e9f;
    for (const auto& b : Billboards(system)) {
        lo = std::min(lo, b.position.x);
        hi = std::max(hi, b.position.x);
    }
    EXPECT_LT(lo, 1.0f);
    EXPECT_GT(hi, 9.0f);
}

TEST(ParticleSystemTest, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleSettings s = Basic();
    s.lifetime = {1.0f, 1.0f};
    s.size = {0.4f, 0.4f};
    s.sizeOverLife.keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    s.palette = {{1.0f, 0.5f, 0.0f, 1.0f}};
    s.colorOverLife.keys = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    s.bursts = {{0.0f, 1}};
    ParticleSystem system(s, 1);
    system.Play();
    // Half of the one second life: size is 0.4 * 0.5 = 0.2 and alpha 1 * 0.5 = 0.5, while green is
    // the palette's 0.5 times 1.
    system.Update(0.5f, {});
    const render::Billboard b = Billboards(system).at(0);
    EXPECT_NEAR(b.size, 0.2f, 1e-4f);
    EXPECT_NEAR(b.color.r, 1.0f, 1e-5f);
    EXPECT_NEAR(b.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(b.color.a, 0.5f, 1e-4f);
}

TEST(ParticleSystemTest, AppendingKeepsWhatTheCallerAlreadyHas) {
    ParticleSettings s = Basic();
    s.bursts = {{0.0f, 3}};
    ParticleSystem system(s, 1);
    system.Play();
    system.Update(STEP, {});
    std::vector<render::Billboard> out(2);
    system.AppendBillboards(out);
    EXPECT_EQ(out.size(), 5u);
}

TEST(ParticleSystemTest, SetDirectionAimsLaterParticles) {
    ParticleSettings s = Basic();
    s.coneAngle = 0.0f;
    s.bursts = {{0.0f, 5}};
    ParticleSystem system(s, 1);
    // The vector has length 2, but only the aim is checked, not the speed. With a zero cone the
    // particles fly along x alone.
    system.SetDirection({2.0f, 0.0f, 0.0f});
    system.Play();
    system.Update(STEP, {});
    for (const auto& b : Billboards(system)) {
        EXPECT_GT(b.position.x, 0.0f);
        EXPECT_NEAR(b.position.y, 0.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace kolibri::anim
