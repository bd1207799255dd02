// Renderer cost: sorting a frame's items into batches, and drawing a match-sized scene (court,
// two figures with rackets, a crowd) with its CPU time and draw calls. Needs a display (Xvfb).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "GlContext.h"
#include "platform/host/render/HumanoidModel.h"
#include "platform/host/render/Renderer.h"
#include "platform/host/window/Window.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/MeshBuilders.h"

namespace {

using namespace kolibri;

constexpr int CROWD_ROWS = 6;
constexpr int CROWD_SEATS = 22;

glm::mat4 Place(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    // The scale is applied to the mesh first and the move after it, so the position is in world
    // units whatever the scale.
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

std::vector<render::DrawItem> ManyItems(int count) {
    std::vector<render::DrawItem> items;
    for (int i = 0; i < count; ++i) {
        // The handles are made up, since the batcher is measured without a renderer. Sixteen
        // meshes take turns and every eighth item is translucent, so the translucent ones use
        // meshes 0 and 8 only; 64 items give 8 of them.
        const auto mesh = render::MeshHandle{static_cast<std::uint32_t>(i % 16), 1};
        const float alpha = i % 8 == 0 ? 0.5f : 1.0f;
        items.push_back({mesh, Place({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)}),
                         render::Material{{1.0f, 1.0f, 1.0f, alpha}}});
    }
    return items;
}

void BM_DrawBatcherBuild(benchmark::State& state) {
    const std::vector<render::DrawItem> items = ManyItems(static_cast<int>(state.range(0)));
    render::DrawBatcher batcher;
    for (auto _ : state) {
        batcher.Build(items, glm::vec3(0.0f, 5.0f, 20.0f));
        benchmark::DoNotOptimize(batcher.Batches().data());
    }
    // Counts items, not builds, so the rates for 64, 512 and 4096 items can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawBatcherBuild)->Arg(64)->Arg(512)->Arg(4096);

using bench::GlContext;

struct MatchScene {
    std::vector<render::DrawItem> items;
    std::vector<render::BlobShadow> shadows;
    render::FrameDesc frame;

    explicit MatchScene(render::Renderer& renderer, glm::ivec2 size) {
        const render::MeshHandle plane = renderer.CreateMesh(render::MakePlane());
        const render::MeshHandle box = renderer.CreateMesh(render::MakeBox());
        const render::MeshHandle ball = renderer.CreateMesh(render::MakeSphere(1.0f, 24, 16));
        // Used by all 132 spectators, so its segment counts weigh far more in the triangle total
        // than those of the ball, which is drawn once.
        const render::MeshHandle head = renderer.CreateMesh(render::MakeSphere(1.0f, 10, 6));
        const render::HumanoidModel humanoid(renderer, render::MakeHumanoid(), render::MakeRacket());

        items.push_back({plane, Place({0, 0, 0}, {60, 1, 80}), render::Material{{0.2f, 0.52f, 0.55f, 1}}});
        items.push_back(
            {plane, Place({0, 0.01f, 0}, {11, 1, 24}), render::Material{{0.35f, 0.7f, 0.38f, 1}}});
        // Ten strips across the court from z = -11.9 to 11.5, 2.6 apart.
        for (int line = 0; line < 10; ++line)
            items.push_back({plane,
                             Place({0, 0.02f, -11.9f + 2.6f * static_cast<float>(line)}, {11, 1, 0.08f}),
                             render::Material{glm::vec4(1.0f)}});
        items.push_back(
            {box, Place({0, 0.47f, 0}, {12.8f, 0.95f, 0.02f}), render::Material{{0.1f, 0.1f, 0.1f, 0.6f}}});
        for (int row = 0; row < CROWD_ROWS; ++row)
            for (int seat = 0; seat < CROWD_SEATS; ++seat) {
                // Each row sits 0.8 higher and 1.2 further back than the one before; the 22 seats
                // run from x = -13 to 13.04. With a box and a head per seat the crowd adds 264
                // items.
                const glm::vec3 at(-13.0f + 1.24f * static_cast<float>(seat),
                                   1.0f + 0.8f * static_cast<float>(row),
                                   -20.5f - 1.2f * static_cast<float>(row));
                items.push_back(
                    {box, Place(at, {0.5f, 0.7f, 0.35f}), render::Material{{0.9f, 0.3f, 0.3f, 1}}});
                items.push_back({head, Place(at + glm::vec3(0, 0.55f, 0), glm::vec3(0.21f)),
                                 render::Material{{0.9f, 0.7f, 0.6f, 1}}});
            }
        const render::Material outfit[] = {
            render::Material{{0.96f, 0.76f, 0.6f, 1}}, render::Material{{0.14f, 0.42f, 0.95f, 1}},
            render::Material{glm::vec4(0.95f)}, render::Material{{1, 0.4f, 0.2f, 1}}};
        for (const float z : {10.6f, -10.2f}) {
            // One set of joints serves both calls below, so the racket follows the same pose as
            // the body.
            const auto joints = humanoid.Pose(anim::Pose{}, Place({0, 0, z}));
            humanoid.AppendBody(joints, outfit, items);
            humanoid.AppendRacket(joints, render::Material{}, render::Material{{1, 1, 1, 0.45f}}, items);
            shadows.push_back({{0, 0.02f, z}, 0.55f, 0.45f});
        }
        items.push_back(
            {ball, Place({-0.6f, 1.5f, 2.5f}, glm::vec3(0.14f)), render::Material{{0.86f, 0.95f, 0.18f, 1}}});
        // Same x and z as the ball, so the shadow lies straight below it.
        shadows.push_back({{-0.6f, 0.02f, 2.5f}, 0.28f, 0.5f});

        frame.cameraPos = {0.0f, 8.0f, 19.5f};
        frame.view = glm::lookAt(frame.cameraPos, glm::vec3(0.0f, 0.0f, -2.5f), {0.0f, 1.0f, 0.0f});
        // Both sides are cast before dividing, as an integer quotient would lose the fraction:
        // 1080 / 1920 would give 0.
        frame.proj = glm::perspective(glm::radians(52.0f),
                                      static_cast<float>(size.x) / static_cast<float>(size.y), 0.5f, 200.0f);
        frame.lightDir = glm::normalize(glm::vec3(-0.35f, -1.0f, -0.45f));
        frame.fogColor = {0.78f, 0.88f, 0.98f, 1.0f};
        // Assigned once the list is complete, since shadows added after this line could be missing
        // from the frame.
        frame.shadows = shadows;
    }
};

// `finish` waits for the GPU and presents, so the time is a whole frame; without it only the CPU side.
void RenderMatch(benchmark::State& state, bool finish) {
    GlContext& gl = GlContext::Get();
    // Without a renderer the benchmark is reported as skipped with the context's error text, and
    // nothing below may run because it dereferences the renderer.
    if (!gl.renderer) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    const glm::ivec2 size = gl.window->DrawableSize();
    gl.renderer->SetBackbuffer(size);
    const MatchScene scene(*gl.renderer, size);
    gl.renderer->Render(scene.frame, scene.items);  // the driver compiles its shader variants here
    // Waits out the warm-up frame, so its GPU work does not spill into the first timed iteration.
    glFinish();
    double cpuMilliseconds = 0.0;
    for (auto _ : state) {
        gl.renderer->Render(scene.frame, scene.items);
        cpuMilliseconds += gl.renderer->Stats().cpuMilliseconds;
        if (finish) {
            glFinish();
            gl.window->Swap();
        }
    }
    // The scene stays the same between iterations, so the last frame's counts stand for the whole
    // run.
    state.counters["drawCalls"] = gl.renderer->Stats().drawCalls;
    state.counters["items"] = static_cast<double>(scene.items.size());
    state.counters["triangles"] = static_cast<double>(gl.renderer->Stats().triangles);
    state.counters["renderCpuMs"] = cpuMilliseconds / static_cast<double>(state.iterations());
    if (finish)
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderMatchSubmit(benchmark::State& state) {
    RenderMatch(state, false);
}
void BM_RenderMatchFrame(benchmark::State& state) {
    RenderMatch(state, true);
}
BENCHMARK(BM_RenderMatchSubmit)->Unit(benchmark::kMillisecond);
// Time spent waiting in glFinish and Swap need not show as CPU time of this thread, so the fps
// rate is based on wall time.
BENCHMARK(BM_RenderMatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
