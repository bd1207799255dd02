// Vertex layout: position, normal, uv interleaved; instance attributes have a divisor of one and
// get their offsets per batch, since GLES 3.0 has no base-instance draw.
#include "platform/host/render/GlMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/host/render/ShaderSources.h"
#include "platform/render/DrawBatcher.h"

namespace kolibri::render {
namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Runs before UploadMesh makes any GL object, so a bad mesh throws with nothing to undo. With 4
// positions the valid indices are 0 to 3. A mesh with no positions and no indices passes.
void Validate(const MeshData& mesh) {
    const std::size_t count = mesh.positions.size();
    if (mesh.normals.size() != count) throw std::invalid_argument("mesh needs one normal per position");
    if (!mesh.uvs.empty() && mesh.uvs.size() != count)
        throw std::invalid_argument("mesh uvs must be absent or one per position");
    if (mesh.indices.size() % 3 != 0) throw std::invalid_argument("mesh indices must form whole triangles");
    if (std::any_of(mesh.indices.begin(), mesh.indices.end(), [&](std::uint32_t i) { return i >= count; }))
        throw std::invalid_argument("mesh index out of range");
}

}  // namespace

GlMesh UploadMesh(const MeshData& mesh) {
    Validate(mesh);
    std::vector<Vertex> vertices(mesh.positions.size());
    // Absent uvs become (0, 0), so the vertex layout is the same for every mesh and the UV
    // attribute can stay enabled.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {mesh.positions[i], mesh.normals[i], mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[i]};

    // The initialisers are positional and must follow the member order of GlMesh.
    GlMesh gl{GlVertexArray::Generate(), GlBuffer::Generate(), GlBuffer::Generate(),
              static_cast<GLsizei>(mesh.indices.size()), mesh.Bounds()};
    // Bound before the buffers because the vertex array records the element buffer binding and the
    // attribute pointers set below. Unbinding the element buffer while it is still bound would
    // lose the indices.
    glBindVertexArray(gl.vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertices.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indices.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);

    glEnableVertexAttribArray(attrib::POSITION);
    glVertexAttribPointer(attrib::POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          GlOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(attrib::NORMAL);
    glVertexAttribPointer(attrib::NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          GlOffset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(attrib::UV);
    glVertexAttribPointer(attrib::UV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), GlOffset(offsetof(Vertex, uv)));
    // A matrix attribute takes four consecutive locations, one vec4 column each. Only the enable
    // flags and divisors are fixed here; the pointers come from BindInstanceAttributes, which must
    // run before each batch is drawn.
    for (unsigned column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(attrib::INSTANCE_MODEL + column);
        glVertexAttribDivisor(attrib::INSTANCE_MODEL + column, 1);
    }
    glEnableVertexAttribArray(attrib::INSTANCE_COLOR);
    glVertexAttribDivisor(attrib::INSTANCE_COLOR, 1);
    glBindVertexArray(0);
    return gl;
}

// The offset stands in for a base instance: with firstInstance 5, instance 0 of the draw reads the
// sixth record, and its model column 2 starts 32 bytes after the model's own offset. The target
// vertex array must already be bound.
void BindInstanceAttributes(GlName buffer, std::size_t firstInstance) {
    const std::size_t base = firstInstance * sizeof(InstanceData);
    // glVertexAttribPointer captures whichever buffer is bound to GL_ARRAY_BUFFER, so this bind
    // has to come before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (unsigned column = 0; column < 4; ++column)
        glVertexAttribPointer(attrib::INSTANCE_MODEL + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              GlOffset(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(attrib::INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          GlOffset(base + offsetof(InstanceData, color)));
}

}  // namespace kolibri::render
