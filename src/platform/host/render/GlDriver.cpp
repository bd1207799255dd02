/*
 * Looks for known CPU rasteriser names anywhere in the context's GL_RENDERER string. The match is
 * case-sensitive, and a null string counts as empty, so it matches none and gives false.
 */
#include "platform/host/render/GlDriver.h"

#include <epoxy/gl.h>

#include <string_view>

namespace kolibri::render {
namespace {
// Renderer names of Mesa's and others' CPU rasterisers.
constexpr std::string_view SOFTWARE_RASTERISERS[] = {"llvmpipe", "softpipe", "SwiftShader", "Software"};
}  // namespace

bool RasterisesOnTheCpu() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    for (const std::string_view cpu : SOFTWARE_RASTERISERS)
        if (renderer.find(cpu) != std::string_view::npos) return true;
    return false;
}

}  // namespace kolibri::render
