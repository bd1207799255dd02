// The floor under every windowed frame rate: a window of the game's size and context that only clears and
// swaps, for a given number of frames, printing the same end-of-run figures as a scripted `kolibri` run.
// Figures of the game are given as a ratio to this one, measured in the same run, as the machine's speed
// varies.
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string_view>

#include "platform/host/window/Window.h"

int main(int argc, char** argv) {
    long frames = 600;
    kolibri::app::WindowDesc desc;
    desc.title = "Kolibri swap base";
    desc.vsync = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--frames" && i + 1 < argc)
            frames = std::atol(argv[++i]);
        else if (arg == "--gles")
            desc.gles = true;
        else {
            std::cerr << "usage: kolibri_swapbase [--frames N] [--gles]\n";
            return 2;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    try {
        const kolibri::app::Window window(desc);
        std::chrono::steady_clock::time_point firstAt;
        double cpuAtFirst = 0.0;
        for (long frame = 0; frame < frames; ++frame) {
            const glm::ivec2 size = window.DrawableSize();
            glViewport(0, 0, size.x, size.y);
            glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window.Swap();
            if (frame == 0) {
                firstAt = std::chrono::steady_clock::now();
                cpuAtFirst = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
                std::cerr << "kolibri_swapbase: first frame after "
                          << std::chrono::duration<double, std::milli>(firstAt - started).count() << " ms; ";
            }
        }
        if (frames < 2) return 0;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstAt).count();
        const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC - cpuAtFirst;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double drawn = static_cast<double>(frames - 1);
        std::cerr << drawn / wall << " frames/s; " << cpu * 1000.0 / drawn << " ms CPU per frame; peak RSS "
                  << usage.ru_maxrss << " KiB\n";
    } catch (const kolibri::app::WindowError& e) {
        std::cerr << "kolibri_swapbase: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
