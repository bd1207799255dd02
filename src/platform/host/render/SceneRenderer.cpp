/*
 * Turns a scene of objects and components into the flat lists of draw items, blob shadows and
 * billboards that the GL renderer takes, once for the window and once for each picture that is
 * due. A pass sets the camera first, then collects, then draws, because culling and detail choices
 * read the view-projection and pixel height left by the camera step. Pictures and window share one
 * frame description and one set of lists, so pictures are drawn before the window's own pass fills
 * them again. Mesh names are resolved to handles through a map filled at construction, and the
 * result is noted on each component.
 */
#include "platform/host/render/SceneRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/Particles.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/AccessoryMeshes.h"
#include "platform/render/Camera.h"
#include "platform/render/CrowdStandIn.h"
#include "platform/render/Environment.h"
#include "platform/render/HumanoidMesh.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PictureSlot.h"

namespace kolibri::render {

namespace {
constexpr float SHADOW_STRENGTH = 0.45f;
// World height of a blob shadow, used in place of the object's own height, so a jumping figure's
// shadow stays just above y = 0.
constexpr float SHADOW_LIFT = 0.01f;
const glm::vec4 CROWD_HAIR{0.24f, 0.16f, 0.1f, 1.0f};
// Spectators list their materials trousers, shirt, skin, shoes; the body's slots are skin, shirt, shorts,
// shoes.
constexpr std::array<std::size_t, anim::HUMANOID_SLOT_COUNT> FIGURE_SLOT_ORDER{0, 1, 2, 3};
// Indexed by body slot, giving the place in the material list: slot 0 (skin) reads material 2,
// slot 2 (shorts) reads material 0.
constexpr std::array<std::size_t, anim::HUMANOID_SLOT_COUNT> CROWD_SLOT_ORDER{2, 1, 0, 3};

// A figure's bounds for culling: a sphere around its middle that holds a raised racket.
constexpr float FIGURE_CENTRE_HEIGHT = 0.9f;
// At scale 1 the sphere reaches from 0.5 below the figure's root to 2.3 above it.
constexpr float FIGURE_RADIUS = 1.4f;
constexpr float FIGURE_HEIGHT = 2.0f * FIGURE_CENTRE_HEIGHT;
// Planes are a grid of this many cells a side, so that wider than this (metres, corner to corner) they can
// be lit per vertex.
constexpr int PLANE_CELLS = 8;
constexpr float WIDE_PLANE_EXTENT = 8.0f;
// A box wider than this (the ground) is drawn as a box of such grids, lit per vertex too.
constexpr float WIDE_BOX_EXTENT = 48.0f;

// A picture slot is seen when it and its parents are active and no group above it is fully transparent.
bool SlotVisible(const Object& o) {
    // This covers inactive parents; the loop below then looks for transparent groups, starting
    // with the object's own.
    if (!o.ActiveInHierarchy()) return false;
    for (const Object* at = &o; at; at = at->Parent())
        if (const auto* group = at->GetComponent<CanvasGroup>();
            group && group->Enabled() && group->alpha <= 0.0f)
            return false;
    return true;
}

// An empty reference gives the default material. vertexLit is not set here, since it depends on
// the size on screen and is chosen by the callers.
Material ToRender(const MaterialRef& ref) {
    Material m;
    if (ref) {
        m.color = ref->color;
        m.unlit = ref->unlit;
    }
    return m;
}
}  // namespace

// The box and plane handles are kept beside the map because Collect compares against them to spot
// wide surfaces.
SceneRenderer::SceneRenderer(Renderer& r)
    : renderer(r),
      humanoid(r, MakeHumanoid(), MakeRacket()),
      crowdHumanoid(r, MakeCrowdHumanoid(CROWD_HAIR), MakeRacket()),
      crowdStandIn(r, MakeCrowdStandIn(CROWD_HAIR), MakeRacket()) {
    meshes["box"] = box = renderer.CreateMesh(MakeBox());
    // Left out of the name map, so no component can ask for it; Collect swaps it in for a wide
    // box.
    gridBox = renderer.CreateMesh(MakeGridBox(glm::vec3(1.0f), PLANE_CELLS));
    meshes["plane"] = plane = renderer.CreateMesh(MakePlane(glm::vec2(1.0f), PLANE_CELLS));
    meshes["sphere"] = renderer.CreateMesh(MakeSphere());
    meshes["cylinder"] = renderer.CreateMesh(MakeCylinder());
    meshes["capsule"] = renderer.CreateMesh(MakeCapsule());
    const RacketMesh racket = MakeRacket();
    meshes["racket"] = renderer.CreateMesh(racket.frame);
    for (const auto& [name, mesh] : MakeAccessoryMeshes()) meshes[name] = renderer.CreateMesh(mesh);
    // Must follow the accessory loop: at() throws if "crowd cap" has not been added yet. The full
    // handle is the key PieceMesh searches by.
    pieceStandIns.push_back({meshes.at("crowd cap"), renderer.CreateMesh(MakeCrowdCapStandIn())});
}

// Calls into the renderer, which therefore has to outlive this object.
SceneRenderer::~SceneRenderer() {
    for (const Picture& p : pictures) renderer.DestroyRenderTarget(p.target);
}

// Fills the camera and light part of the frame. Collect must run after it, as InView and
// PixelsOnScreen use the viewProj and pixelsHigh set here.
void SceneRenderer::SetUpCamera(Scene& scene, const Camera& camera, float aspect, float pixels, bool screen) {
    pixelsHigh = pixels;
    const Transform& t = camera.GetTransform();
    const glm::vec3 eye = t.Position();
    frame.cameraPos = eye;
    // A camera looks along its local +Z with local +Y up, so the target is the eye plus the
    // rotated Z axis.
    frame.view = glm::lookAt(eye, eye + t.Rotation() * glm::vec3(0, 0, 1), t.Rotation() * glm::vec3(0, 1, 0));
    frame.proj = glm::perspective(glm::radians(camera.fov), aspect, camera.nearPlane, camera.farPlane);
    frame.background = camera.background;
    // In a scene without an environment the light and fog keep the values the frame already had,
    // and the background stays the camera's.
    if (const Environment* env = scene.FindComponent<Environment>()) {
        frame.lightDir = glm::normalize(env->lightDirection);
        frame.lightColor = env->lightColor;
        frame.ambient = env->ambient;
        frame.fogColor = env->fogColor;
        frame.fogStart = env->fogStart;
        frame.fogEnd = env->fogEnd;
        // A picture keeps its own camera's background; the screen takes the environment's.
        if (screen)
            frame.background = env->backgroundMaterial ? env->backgroundMaterial->color : env->background;
    }
    viewProj = frame.proj * frame.view;
}

// Height in pixels of something `height` tall at `centre`. With a 60 degree fov proj[1][1] is
// about 1.732, so 1.8 m at depth 20 on a 1080 pixel target is 1.8 * 1.732 / 20 * 0.5 * 1080, about
// 84 pixels.
float SceneRenderer::PixelsOnScreen(glm::vec3 centre, float height) const {
    // Projected height at the centre's depth (the view-projection's w there).
    const float depth = glm::dot(glm::vec4(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]),
                                 glm::vec4(centre, 1.0f));
    // Zero stands for a centre level with or behind the camera. Callers test for pixels > 0, so
    // such a thing is not taken for a small one and keeps its full detail.
    if (depth <= 0.0f) return 0.0f;
    return height * frame.proj[1][1] / depth * 0.5f * pixelsHigh;
}

bool SceneRenderer::SmallOnScreen(glm::vec3 centre, float height) const {
    const float pixels = PixelsOnScreen(centre, height);
    return pixels > 0.0f && pixels < renderer.Settings().fineFigurePixels;
}

// Uses the figure's own scale, so a child counts as smaller than a grown-up at the same spot;
// StandIn deliberately does not.
float SceneRenderer::FigurePixels(const Object& figure) const {
    const glm::mat4 root = figure.GetTransform().LocalToWorld();
    return PixelsOnScreen(glm::vec3(root[3]) + glm::vec3(root[1]) * FIGURE_CENTRE_HEIGHT,
                          glm::length(glm::vec3(root[1])) * FIGURE_HEIGHT);
}

bool SceneRenderer::StandIn(const Object& figure) const {
    // A grown-up's height where the figure stands, whatever its own: a whole row turns at once, children
    // and all, rather than the small ones first.
    const glm::mat4 root = figure.GetTransform().LocalToWorld();
    const float pixels =
        PixelsOnScreen(glm::vec3(root[3]) + glm::vec3(root[1]) * FIGURE_CENTRE_HEIGHT, FIGURE_HEIGHT);
    return pixels > 0.0f && pixels < renderer.Settings().standInFigurePixels;
}

// Tests a bounding sphere against the view volume. It may keep something just outside a corner,
// but drops only spheres that lie wholly beyond one plane.
bool SceneRenderer::InView(const Object& o, const MeshRenderer& r, bool figure) const {
    const glm::mat4 world = o.GetTransform().LocalToWorld();
    glm::vec3 centre(world[3]);
    float radius = FIGURE_RADIUS;
    if (figure) {
        centre += glm::vec3(world[1]) * FIGURE_CENTRE_HEIGHT;
    } else {
        // The lengths of the matrix columns are the scales along each axis, and half the diagonal
        // is the radius: scale 1 and size (2, 2, 1) give a diagonal of 3 and a radius of 1.5.
        const glm::vec3 extent(glm::length(glm::vec3(world[0])) * r.size.x,
                               glm::length(glm::vec3(world[1])) * r.size.y,
                               glm::length(glm::vec3(world[2])) * r.size.z);
        radius = glm::length(extent) * 0.5f;
    }
    // The six planes of the view volume, straight from the view-projection rows.
    const glm::mat4 m = glm::transpose(viewProj);
    // Left, right, bottom, top, near and far, with normals pointing inwards. glm indexes by
    // column, so the transpose is what makes m[i] a row.
    const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                 m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // The planes are not normalised, so the radius is multiplied by the normal's length to put
    // both sides of the comparison in the same units.
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius * glm::length(glm::vec3(p))) return false;
    return true;
}

// Poses one humanoid and appends its body, and for a player also the racket in its hand. The
// caller has already culled it.
void SceneRenderer::AppendFigure(Object& o, const MeshRenderer& r, bool crowd) {
    const float pixels = FigurePixels(o);
    const bool small = pixels > 0.0f && pixels < renderer.Settings().fineFigurePixels;
    const HumanoidModel& model = !crowd ? humanoid : StandIn(o) ? crowdStandIn : crowdHumanoid;
    anim::Pose pose;
    // Without an animator the pose stays as default-constructed.
    if (const Animator* a = o.GetComponent<Animator>()) a->EvaluatePose(pose);
    const JointMatrices joints = model.Pose(pose, o.GetTransform().LocalToWorld());
    const auto& order = crowd ? CROWD_SLOT_ORDER : FIGURE_SLOT_ORDER;
    std::array<Material, anim::HUMANOID_SLOT_COUNT> slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A slot whose material is not listed keeps the default. A spectator with two materials
        // gets shorts from 0 and shirt from 1, while skin and shoes stay default.
        if (order[i] < r.materials.size()) slots[i] = ToRender(r.materials[order[i]]);
        slots[i].vertexLit = small;
    }
    const std::size_t first = items.size();
    model.AppendBody(joints, slots, items);
    // Covers everything AppendBody has just added, including items whose material did not come
    // from the slots.
    for (std::size_t i = first; i < items.size(); ++i) items[i].material.vertexLit = small;
    // The racket sits in the hand: its object only carries the material, and hiding it (a broken racket)
    // takes it out of the hand.
    if (crowd) return;
    const Object* racket = o.FindChild("Racket");
    if (!racket || !racket->ActiveInHierarchy()) return;
    Material frameMaterial;
    // Used only when the racket object has no MeshRenderer to give a material.
    frameMaterial.color = {0.2f, 0.2f, 0.25f, 1.0f};
    if (const auto* rr = racket->GetComponent<MeshRenderer>()) frameMaterial = ToRender(rr->material);
    Material strings;
    strings.color = {0.95f, 0.95f, 0.9f, 1.0f};
    model.AppendRacket(joints, frameMaterial, strings, items);
}

MeshHandle SceneRenderer::PieceMesh(const Object* parent, MeshHandle mesh) const {
    const auto standIn = std::find_if(pieceStandIns.begin(), pieceStandIns.end(),
                                      [&](const PieceStandIn& p) { return p.full == mesh; });
    if (standIn == pieceStandIns.end() || !parent) return mesh;
    const MeshRenderer* figure = parent->GetComponent<MeshRenderer>();
    if (!figure || Resolve(*figure).kind != CROWD_FIGURE || !StandIn(*parent)) return mesh;
    return standIn->standIn;
}

// Looks a mesh name up once and notes the answer on the component. The note holds until the name
// changes or another SceneRenderer resolves the component, since handles belong to one renderer.
// An unknown name is noted as NO_MESH too, so the map has to be complete before the first call.
const MeshRenderer::Resolved& SceneRenderer::Resolve(const MeshRenderer& r) const {
    MeshRenderer::Resolved& note = r.resolved;
    if (note.by == this && note.name == r.mesh) return note;
    note.by = this;
    note.name = r.mesh;
    // Cleared first so that a figure or unknown name does not keep the handle of the previous
    // mesh.
    note.handle = {};
    if (r.mesh == "humanoid") {
        note.kind = FIGURE;
    } else if (r.mesh == "crowd humanoid") {
        note.kind = CROWD_FIGURE;
    } else if (auto mesh = meshes.find(r.mesh); mesh != meshes.end()) {
        note.kind = r.mesh == "racket" ? RACKET : PLAIN;
        note.handle = mesh->second;
    } else {
        note.kind = NO_MESH;
    }
    return note;
}

// Rebuilds the three lists from the scene for the camera last set up. Each call discards the
// previous view's lists.
void SceneRenderer::Collect(Scene& scene) {
    items.clear();
    shadows.clear();
    billboards.clear();
    for (const auto& owned : scene.Objects()) {
        Object& o = *owned;
        if (o.IsDestroyed() || !o.ActiveInHierarchy()) continue;
        // Done before the mesh and view checks, so an emitter needs no MeshRenderer and its
        // particles are not culled by its own position.
        if (const auto* p = o.GetComponent<Particles>()) p->AppendBillboards(billboards);
        const auto* r = o.GetComponent<MeshRenderer>();
        if (!r || !r->Enabled()) continue;
        const MeshRenderer::Resolved& mesh = Resolve(*r);
        if (mesh.kind == NO_MESH) continue;
        const bool figure = mesh.kind == FIGURE || mesh.kind == CROWD_FIGURE;
        if (!InView(o, *r, figure)) continue;
        // After the view test, so a culled object adds no shadow either.
        if (r->castShadow) {
            const glm::vec3 at = o.GetTransform().Position();
            shadows.push_back({{at.x, SHADOW_LIFT, at.z}, r->shadowRadius, SHADOW_STRENGTH});
        }
        if (figure) {
            AppendFigure(o, *r, mesh.kind == CROWD_FIGURE);
            continue;
        }
        const Object* parent = o.Parent();
        const MeshRenderer* holder =
            mesh.kind == RACKET && parent ? parent->GetComponent<MeshRenderer>() : nullptr;
        // AppendFigure draws a player's racket in the hand. A racket without such a parent goes on
        // as an ordinary mesh.
        if (holder && Resolve(*holder).kind == FIGURE) continue;  // drawn with its figure
        // Size is applied in the object's own space, so the column lengths measured below already
        // include it.
        const glm::mat4 model = glm::scale(o.GetTransform().LocalToWorld(), r->size);
        Material material = ToRender(r->material);
        // A small piece (a spectator's eyes or hat) is lit like the figure it sits on.
        const float extent =
            glm::length(glm::vec3(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))));
        // So is a wide plane (a court): on a flat surface only the highlight, rim and fog vary, smoothly,
        // and its grid of vertices follows them, where per pixel it would be the frame's largest fill.
        const bool wideBox = mesh.handle == box && extent > WIDE_BOX_EXTENT;
        // For a box of size (40, 1, 40) the extent is about 56.6, above 48, so it takes the grid
        // mesh and vertex lighting. Vertex lighting on the plain box would have only its corners
        // to work with.
        material.vertexLit = SmallOnScreen(glm::vec3(model[3]), extent) || wideBox ||
                             (mesh.handle == plane && extent > WIDE_PLANE_EXTENT);
        items.push_back({wideBox ? gridBox : PieceMesh(parent, mesh.handle), model, material});
    }
}

// Sets up the window's view and lists without drawing, for both Render and RenderChanges.
void SceneRenderer::Prepare(Scene& scene, float aspect) {
    scene.GetEngine().SetDrawn(true);
    if (const Camera* camera = MainCamera(scene)) {
        SetUpCamera(scene, *camera, aspect, static_cast<float>(renderer.BackbufferViewport().height), true);
    } else {
        // With no camera the matrices become identity, so the view volume is the cube from -1 to
        // 1; the other camera fields keep their last values.
        frame.view = glm::mat4(1.0f);
        frame.proj = glm::mat4(1.0f);
        viewProj = glm::mat4(1.0f);
    }
    Collect(scene);
    // Assigned after Collect, which has just rebuilt both lists.
    frame.shadows = shadows;
    frame.billboards = billboards;
}

// Pictures go first because they overwrite the shared frame and lists. This order also leaves the
// window's camera in place for Project.
void SceneRenderer::Render(Scene& scene, float aspect) {
    RenderPictures(scene);
    Prepare(scene, aspect);
    renderer.Render(frame, items);
}

// Draws the window only where it differs from the last frame kept, and returns the area drawn, or
// nothing when the window was left alone. Pictures are refreshed either way. `rate` limits partial
// redraws per second; zero or less means no limit.
std::optional<Viewport> SceneRenderer::RenderChanges(Scene& scene, float aspect, float rate) {
    RenderPictures(scene);
    Prepare(scene, aspect);
    const Viewport viewport = renderer.BackbufferViewport();
    const glm::ivec2 drawable = renderer.DrawableSize();
    const FrameDamage::Result change = damage.Compare(
        frame, items, viewport, drawable, [this](MeshHandle mesh) { return renderer.Bounds(mesh); });
    if (change.change == FrameDamage::Change::NONE) return std::nullopt;
    // Real time: what moves while the game is paused is drawn all the same.
    const double now = scene.GetEngine().GetTime().Realtime();
    const bool part = change.change == FrameDamage::Change::PART;
    // At a rate of 30 a partial change waits until about 1/30 s after the last drawn frame.
    // Returning without Keep means the next Compare still measures against what is on screen, so
    // the change is not lost. Full changes do not wait.
    if (part && rate > 0.0f && keptAt >= 0.0 && now - keptAt < 1.0 / rate - Time::EPSILON)
        return std::nullopt;
    renderer.SetWindowArea(part ? std::optional<Viewport>(change.area) : std::nullopt);
    renderer.Render(frame, items);
    // The area stays set on the renderer until changed, so it is cleared for later calls to draw
    // the whole window.
    renderer.SetWindowArea(std::nullopt);
    // Only a frame that was drawn may be kept, as it is the reference for the next Compare.
    damage.Keep(frame, items, viewport, drawable);
    keptAt = now;
    return part ? change.area : Viewport{0, 0, drawable.x, drawable.y};
}

// Redraws the pictures that a visible slot shows and whose refresh is due, each from the camera
// that targets it. Leaves frame, items and viewProj set for the last picture drawn.
void SceneRenderer::RenderPictures(Scene& scene) {
    picturesDrawn = 0;
    // A scene change takes its pictures with it.
    std::erase_if(pictures, [&](const Picture& p) {
        // Pictures are matched by address, so an entry must go once its owner has died.
        if (!p.life.expired()) return false;
        renderer.DestroyRenderTarget(p.target);
        return true;
    });
    shown.clear();
    for (const auto& owned : scene.Objects()) {
        if (owned->IsDestroyed()) continue;
        // Several slots may show one picture; the repeats do no harm, as the list is only
        // searched.
        if (const auto* slot = owned->GetComponent<PictureSlot>();
            slot && slot->Enabled() && slot->source && SlotVisible(*owned))
            shown.push_back(slot->source.Get());
    }
    if (shown.empty()) return;
    const double now = scene.GetEngine().GetTime().Now();
    for (const auto& owned : scene.Objects()) {
        const Camera* camera = owned->IsDestroyed() ? nullptr : owned->GetComponent<Camera>();
        if (!camera || !camera->IsActiveAndEnabled() || !camera->targetTexture) continue;
        RenderTexture& picture = *camera->targetTexture;
        if (std::find(shown.begin(), shown.end(), &picture) == shown.end()) continue;
        // Due when not yet drawn (negative time), when no rate is set, or when the interval has
        // passed. At 10 per second that is 0.1 s, and the small tolerance lets 0.0999999 count, so
        // rounding does not cost a whole frame.
        const bool due = picture.renderedAt < 0.0 || picture.refreshRate <= 0.0f ||
                         now - picture.renderedAt >= 1.0 / picture.refreshRate - 1e-6;
        if (!due) continue;
        const RenderTargetHandle target = TargetFor(picture);
        // The height is held to at least 1 in the division, so a picture of zero height gives no
        // division by zero.
        SetUpCamera(scene, *camera, picture.size.x / std::max(1.0f, picture.size.y), picture.size.y, false);
        Collect(scene);
        frame.shadows = shadows;
        frame.billboards = billboards;
        renderer.Render(frame, items, target);
        // Kept on the texture, not the camera: if two cameras share a texture with a refresh rate,
        // the second is no longer due in this pass.
        picture.renderedAt = now;
        ++picturesDrawn;
    }
}

// Gives an empty handle for a texture that has not been drawn yet. The life check matters because
// a new texture can sit at a dead one's address.
RenderTargetHandle SceneRenderer::PictureTarget(const RenderTexture& texture) const {
    for (const Picture& p : pictures)
        if (p.texture == &texture && !p.life.expired()) return p.target;
    return {};
}

// Finds or creates the render target for a texture and brings it to the texture's present size, at
// least 1 by 1.
RenderTargetHandle SceneRenderer::TargetFor(RenderTexture& texture) {
    const glm::ivec2 size = glm::max(glm::ivec2(texture.size), glm::ivec2(1));
    auto it = std::find_if(pictures.begin(), pictures.end(),
                           [&](const Picture& p) { return p.texture == &texture && !p.life.expired(); });
    if (it == pictures.end()) {
        // The life token tells later passes when the texture's object is gone without keeping a
        // claim on the pointer.
        pictures.push_back({&texture, texture.GetObject().Life(), renderer.CreateRenderTarget(size)});
        it = pictures.end() - 1;
    } else if (renderer.RenderTargetSize(it->target) != size) {
        renderer.ResizeRenderTarget(it->target, size);
    }
    // The texture id is what the UI painter hands to its image drawing.
    texture.texture = static_cast<int>(renderer.GlTextureId(renderer.RenderTargetTexture(it->target)));
    return it->target;
}

// Maps a world point to 0..1 across the view with the origin at the top left, hence the flipped y:
// normalised (0.5, 0.5) becomes (0.75, 0.25). It uses the camera last set up, and the result has
// meaning only for points in front of it, where clip.w is positive.
glm::vec2 SceneRenderer::Project(glm::vec3 world) const {
    const glm::vec4 clip = frame.proj * frame.view * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f};
}

}  // namespace kolibri::render
