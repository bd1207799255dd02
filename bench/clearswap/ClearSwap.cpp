// kolibri_clearswap: a window of the game's size that only clears and swaps, with the figures line a
// scripted `kolibri` run prints. What the machine's GL can do at best, measured beside the game so that
// the game's figures can be given as a share of it.
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <string>

#include "platform/host/window/ProcessStart.h"
#include "platform/host/window/Window.h"

namespace {
constexpr long DEFAULT_FRAMES = 600;

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}
}  // namespace

int main(int argc, char** argv) {
    const auto started = kolibri::app::ProcessStart();
    long frames = DEFAULT_FRAMES;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") frames = std::stol(argv[i + 1]);
    if (frames < 2) {
        std::cerr << "kolibri_clearswap: --frames needs at least 2\n";
        return 2;
    }
    try {
        kolibri::app::WindowDesc desc;
        desc.title = "Kolibri clear and swap";
        desc.vsync = false;
        desc.msaaSamples = 0;  // as the game's own window: it smooths its 3D frame offscreen
        const kolibri::app::Window window(desc);
        std::chrono::steady_clock::time_point first;
        double firstMs = 0.0;
        double cpuAtFirst = 0.0;
        for (long frame = 0; frame < frames; ++frame) {
            const glm::ivec2 size = window.DrawableSize();
            glViewport(0, 0, size.x, size.y);
            glClearColor(0.16f, 0.28f, 0.45f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window.Swap();
            if (frame == 0) {
                first = std::chrono::steady_clock::now();
                firstMs = std::chrono::duration<double, std::milli>(first - started).count();
                cpuAtFirst = CpuSeconds();
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
        const double counted = static_cast<double>(frames - 1);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::cerr << "kolibri_clearswap: first frame after " << firstMs << " ms; " << counted / wall
                  << " frames/s; " << (CpuSeconds() - cpuAtFirst) * 1000.0 / counted
                  << " ms CPU per frame; peak RSS " << usage.ru_maxrss << " KiB\n";
    } catch (const kolibri::app::WindowError& e) {
        std::cerr << "kolibri_clearswap: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
