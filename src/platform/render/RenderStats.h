// What the last Render cost: for benchmarks and the developer overlay.
#pragma once

#include <cstddef>

namespace kolibri::render {

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;               // instanced mesh batches among the draw calls
    std::size_t items = 0;         // draw items submitted
    std::size_t skippedItems = 0;  // items naming a destroyed or empty mesh
    std::size_t triangles = 0;
    double cpuMilliseconds = 0.0;  // time spent inside Render on this thread
};

}  // namespace kolibri::render
