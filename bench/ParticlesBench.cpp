// Cost of one frame of particles: update and billboard output for a full pool of 500.
#include <benchmark/benchmark.h>

#include "platform/anim/ParticleSystem.h"
#include "platform/core/EngineDefaults.h"

namespace {

using kolibri::anim::ParticleSettings;
using kolibri::anim::ParticleSystem;

// The numbers balance at the capacity: lifetimes of 1.5 to 2.5 s average 2 s, and 250 particles
// per second times 2 s gives 500 alive.
ParticleSettings FullPool() {
    ParticleSettings s;
    s.name = "bench";
    s.capacity = 500;
    s.duration = 1.0f;
    s.loop = true;
    s.rate = 250.0f;  // a steady stream replaces the ones that die
    // Fills the whole pool at time 0, instead of leaving the stream about two seconds to do it.
    s.bursts = {{0.0f, 500}};
    s.lifetime = {1.5f, 2.5f};
    s.speed = {2.0f, 5.0f};
    s.coneAngle = 40.0f;
    s.gravity = {0.0f, -3.0f, 0.0f};
    s.drag = 1.5f;
    s.size = {0.05f, 0.1f};
    s.sizeOverLife.keys = {{0.0f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}};
    s.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    s.colorOverLife.keys = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    s.randomRotation = true;
    s.spin = {-360.0f, 360.0f};
    s.flutter = 2.0f;
    s.flipRate = {1.0f, 3.0f};
    return s;
}

// The same pool without swaying and tumbling, which cost trigonometry per particle.
ParticleSettings PlainPool() {
    // Derived from FullPool() so that the two differ in flutter and flip rate alone; random
    // rotation and spin stay on. A change to the full pool carries over here.
    ParticleSettings s = FullPool();
    s.flutter = 0.0f;
    s.flipRate = {0.0f, 0.0f};
    return s;
}

// Shared body of both benchmarks, so their difference comes from the settings passed in.
void Frames(benchmark::State& state, const ParticleSettings& settings) {
    ParticleSystem system(settings, 1);
    system.Play();
    std::vector<kolibri::render::Billboard> billboards;
    // Room for the full pool is reserved up front, and clear() keeps it, so the timed loop does
    // not pay for the vector growing.
    billboards.reserve(500);
    glm::vec3 emitter(0.0f);
    for (int i = 0; i < 120; ++i)
        system.Update(static_cast<float>(kolibri::STEP_SECONDS), emitter);  // reach the steady state
    for (auto _ : state) {
        // Moves the emitter a little each frame, so updates run with a changing position rather
        // than a fixed one.
        emitter.x += 0.01f;
        system.Update(static_cast<float>(kolibri::STEP_SECONDS), emitter);
        billboards.clear();
        system.AppendBillboards(billboards);
        benchmark::DoNotOptimize(billboards.data());
    }
    // Taken after the last frame; a value well below 500 means the timing was not for a full pool.
    state.counters["particles"] = static_cast<double>(system.ParticleCount());
}

void BM_ParticlesUpdateAndAppend500(benchmark::State& state) {
    Frames(state, FullPool());
}
void BM_ParticlesUpdateAndAppend500Plain(benchmark::State& state) {
    Frames(state, PlainPool());
}
BENCHMARK(BM_ParticlesUpdateAndAppend500);
BENCHMARK(BM_ParticlesUpdateAndAppend500Plain);

}  // namespace
