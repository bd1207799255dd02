// What the current GL context runs on, where the game draws differently for it.
#pragma once

namespace kolibri::render {

// True when the current context's renderer is a rasteriser that runs on the CPU (Mesa's llvmpipe and
// softpipe, SwiftShader and the like): fill costs it the most, and it draws on the CPU's other cores.
bool RasterisesOnTheCpu();

}  // namespace kolibri::render
