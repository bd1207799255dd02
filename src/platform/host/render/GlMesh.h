// A mesh on the GPU: interleaved vertices, indices and a vertex array that also reads per-instance
// model matrices and colours from the renderer's instance buffer.
#pragma once

#include <cstddef>

#include "platform/host/render/GlObject.h"
#include "platform/render/MeshData.h"

namespace kolibri::render {

struct GlMesh {
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    int indexCount = 0;
    MeshBounds bounds;  // in its own space, for what a change of it covers on screen
};

// Throws std::invalid_argument when attribute counts disagree or an index is out of range.
GlMesh UploadMesh(const MeshData& mesh);

// Points the bound vertex array's instance attributes at `buffer`, starting at `firstInstance`.
void BindInstanceAttributes(GlName buffer, std::size_t firstInstance);

}  // namespace kolibri::render
