// GLSL for the renderer's passes. Written against "#version 330 core" but kept to what
// "#version 300 es" accepts, so a GLES build only swaps the first line.
#pragma once

#include <string_view>

namespace kolibri::render {

extern const std::string_view MESH_VERTEX_SHADER;
extern const std::string_view MESH_FRAGMENT_SHADER;
extern const std::string_view SHADOW_VERTEX_SHADER;
extern const std::string_view SHADOW_FRAGMENT_SHADER;
extern const std::string_view BILLBOARD_VERTEX_SHADER;
extern const std::string_view BILLBOARD_FRAGMENT_SHADER;
// The window's frame on its way to the window, copied or (not multisampled) through the edge filter: one
// full-screen triangle.
extern const std::string_view EDGE_FILTER_VERTEX_SHADER;
extern const std::string_view EDGE_FILTER_FRAGMENT_SHADER;

// Vertex attribute locations shared by the shaders and the vertex array setup.
namespace attrib {
inline constexpr unsigned POSITION = 0;
inline constexpr unsigned NORMAL = 1;
inline constexpr unsigned UV = 2;
inline constexpr unsigned INSTANCE_MODEL = 3;  // four columns: 3..6
inline constexpr unsigned INSTANCE_COLOR = 7;

inline constexpr unsigned QUAD_CORNER = 0;
inline constexpr unsigned SHADOW_CENTRE_RADIUS = 1;
inline constexpr unsigned SHADOW_STRENGTH = 2;
inline constexpr unsigned BILLBOARD_CENTRE_SIZE = 1;
inline constexpr unsigned BILLBOARD_COLOR = 2;
inline constexpr unsigned BILLBOARD_ROTATION = 3;
}  // namespace attrib

}  // namespace kolibri::render
