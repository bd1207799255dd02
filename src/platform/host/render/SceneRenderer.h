// Draws the live scene: every active MeshRenderer in view (figures posed from their clips), blob shadows
// under the objects that cast one, particle billboards, seen through the scene's Camera in its Environment.
// Cameras with a target texture first draw their pictures, only while a visible picture slot shows them.
// The screen's frame may instead be kept between frames and drawn again only where it changed.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/host/render/HumanoidModel.h"
#include "platform/host/render/Renderer.h"
#include "platform/render/DrawItem.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/FrameDesc.h"
#include "platform/render/MeshRenderer.h"

namespace kolibri {

class Camera;
class Scene;
class Object;
class MeshRenderer;
class RenderTexture;

namespace render {

class SceneRenderer {
  public:
    explicit SceneRenderer(Renderer& renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Renders into the renderer's current backbuffer viewport; `aspect` is the viewport's width/height.
    void Render(Scene& scene, float aspect);
    // Renders into a window framebuffer that keeps its pixels from one call to the next, and only where the
    // frame changed since the one drawn last: a changed view at once and whole, pieces that move in a still
    // view (figures posing) at most `rate` times a second. Returns the drawable's pixels drawn; none when
    // nothing was.
    std::optional<Viewport> RenderChanges(Scene& scene, float aspect, float rate);
    // The window framebuffer no longer holds the frame drawn last: the next RenderChanges draws it whole.
    void ForgetKept() { damage.Forget(); }
    // The CPU half of the screen's frame: its camera and light and its draw items, not yet handed to GL.
    void Prepare(Scene& scene, float aspect);
    const FrameDesc& Frame() const { return frame; }
    std::span<const DrawItem> Items() const { return items; }
    // Where a world point lands in the viewport, as fractions (0..1, origin top left); for tests and tools.
    glm::vec2 Project(glm::vec3 world) const;

    // Pictures drawn in the last Render, for figures and tests.
    int PicturesDrawn() const { return picturesDrawn; }
    // The target a picture is drawn into; empty before its first picture.
    RenderTargetHandle PictureTarget(const RenderTexture& texture) const;

  private:
    struct Picture {
        const RenderTexture* texture = nullptr;
        std::weak_ptr<const void> life;  // of the texture's object: the target goes with it
        RenderTargetHandle target;
    };

    void Collect(Scene& scene);
    void AppendFigure(Object& o, const MeshRenderer& r, bool crowd);
    // The mesh a piece is drawn with: a coarser one on a spectator drawn as its stand-in.
    MeshHandle PieceMesh(const Object* parent, MeshHandle mesh) const;
    enum MeshKind : int { NO_MESH, PLAIN, FIGURE, CROWD_FIGURE, RACKET };
    const MeshRenderer::Resolved& Resolve(const MeshRenderer& r) const;
    bool InView(const Object& o, const MeshRenderer& r, bool figure) const;
    // `pixelsHigh`: the height of what the camera draws into, for the figures' size on screen.
    void SetUpCamera(Scene& scene, const Camera& camera, float aspect, float pixelsHigh, bool screen);
    // How many pixels something `height` tall at `centre` stands on screen (0 behind the camera).
    float PixelsOnScreen(glm::vec3 centre, float height) const;
    // True when something stands shorter on screen than the renderer's fine-figure height.
    bool SmallOnScreen(glm::vec3 centre, float height) const;
    float FigurePixels(const Object& figure) const;
    // Whether a figure's object is drawn as its stand-in.
    bool StandIn(const Object& figure) const;
    void RenderPictures(Scene& scene);
    RenderTargetHandle TargetFor(RenderTexture& texture);

    Renderer& renderer;
    HumanoidModel humanoid;
    // Spectators: the same figure with fewer facets and no fixed eyes (theirs are an object that blinks).
    HumanoidModel crowdHumanoid;
    // Far spectators: fewer, coarser pieces on the same rig; their own pieces (the cap) swapped likewise.
    HumanoidModel crowdStandIn;
    struct PieceStandIn {
        MeshHandle full;
        MeshHandle standIn;
    };
    std::vector<PieceStandIn> pieceStandIns;
    std::map<std::string, MeshHandle> meshes;
    MeshHandle plane;
    MeshHandle box;
    MeshHandle gridBox;
    std::vector<DrawItem> items;
    std::vector<BlobShadow> shadows;
    std::vector<Billboard> billboards;
    FrameDesc frame;
    glm::mat4 viewProj{1.0f};
    float pixelsHigh = 0.0f;
    std::vector<Picture> pictures;
    std::vector<const RenderTexture*> shown;
    int picturesDrawn = 0;
    FrameDamage damage;
    double keptAt = -1.0;  // real time of the last RenderChanges that drew
};

}  // namespace render
}  // namespace kolibri
