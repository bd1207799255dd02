// Draws the live scene: every active MeshRenderer (figures posed from their clips), blob shadows under
// the objects that cast one, particle billboards, seen through the scene's Camera in its Environment.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/render/DrawItem.h"
#include "platform/render/FrameDesc.h"
#include "platform/render/HumanoidModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace kolibri {

class Scene;
class Object;
class MeshRenderer;

namespace render {

class SceneRenderer {
  public:
    explicit SceneRenderer(Renderer& renderer);

    // Renders into the renderer's current backbuffer viewport; `aspect` is the viewport's width/height.
    void Render(Scene& scene, float aspect);
    // The CPU half of Render: the frame's camera and light and its draw items, not yet handed to GL.
    void Prepare(Scene& scene, float aspect);
    const FrameDesc& Frame() const { return frame; }
    std::span<const DrawItem> Items() const { return items; }
    // Where a world point lands in the viewport, as fractions (0..1, origin top left); for tests and tools.
    glm::vec2 Project(glm::vec3 world) const;

  private:
    void Collect(Scene& scene);
    void AppendFigure(Object& o, const MeshRenderer& r, const HumanoidModel& model);
    enum MeshKind : int { NO_MESH, PLAIN, FIGURE, CROWD_FIGURE, RACKET };
    const MeshRenderer::Resolved& Resolve(const MeshRenderer& r) const;
    bool SetUpCamera(Scene& scene, float aspect);

    Renderer& renderer;
    HumanoidModel humanoid;
    // Spectators: the same figure with fewer facets and no fixed eyes (theirs are an object that blinks).
    HumanoidModel crowdHumanoid;
    std::map<std::string, MeshHandle> meshes;
    std::vector<DrawItem> items;
    std::vector<BlobShadow> shadows;
    std::vector<Billboard> billboards;
    FrameDesc frame;
};

}  // namespace render
}  // namespace kolibri
