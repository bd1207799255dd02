// Draws the live scene: every active MeshRenderer (figures posed from their clips), blob shadows under
// the objects that cast one, particle billboards, seen through the scene's Camera in its Environment.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/host/render/HumanoidModel.h"
#include "platform/host/render/Renderer.h"
#include "platform/render/DrawItem.h"
#include "platform/render/FrameDesc.h"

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
    // Where a world point lands in the viewport, as fractions (0..1, origin top left); for tests and tools.
    glm::vec2 Project(glm::vec3 world) const;

  private:
    void Collect(Scene& scene);
    void AppendFigure(Object& o, const MeshRenderer& r, const HumanoidModel& model);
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
