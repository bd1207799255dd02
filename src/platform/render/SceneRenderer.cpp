/*
 * Turns a scene into one frame description and a flat list of draw items, then hands both to the
 * renderer. Preparation first fills the camera and light from the scene, then walks its objects to
 * rebuild the items, shadows and billboards, and can run without the drawing step. Figures expand
 * into several items posed by a humanoid model, while other meshes become one item each through a
 * name lookup cached on the component. Projection reads the matrices left by the latest
 * preparation, so it must come after one.
 */
#include "platform/render/SceneRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/Particles.h"
#include "platform/core/Scene.h"
#include "platform/render/AccessoryMeshes.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/HumanoidMesh.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"

namespace kolibri::render {

namespace {
constexpr float SHADOW_STRENGTH = 0.45f;
constexpr float SHADOW_LIFT = 0.01f;
const glm::vec4 CROWD_HAIR{0.24f, 0.16f, 0.1f, 1.0f};
// Spectators list their materials trousers, shirt, skin, shoes; the body's slots are skin, shirt, shorts,
// shoes.
constexpr std::array<std::size_t, anim::HUMANOID_SLOT_COUNT> FIGURE_SLOT_ORDER{0, 1, 2, 3};
// Indexed by body slot, each entry picks a place in the object's material list: slot 0, skin,
// reads entry 2 of a spectator's list.
constexpr std::array<std::size_t, anim::HUMANOID_SLOT_COUNT> CROWD_SLOT_ORDER{2, 1, 0, 3};

// An empty reference yields a default Material, so callers need no null check.
Material ToRender(const MaterialRef& ref) {
    Material m;
    if (ref) {
        m.color = ref->color;
        m.unlit = ref->unlit;
    }
    return m;
}
}  // namespace

SceneRenderer::SceneRenderer(Renderer& r)
    : renderer(r),
      humanoid(r, MakeHumanoid(), MakeRacket()),
      crowdHumanoid(r, MakeCrowdHumanoid(CROWD_HAIR), MakeRacket()) {
    meshes["box"] = renderer.CreateMesh(MakeBox());
    meshes["plane"] = renderer.CreateMesh(MakePlane());
    meshes["sphere"] = renderer.CreateMesh(MakeSphere());
    meshes["cylinder"] = renderer.CreateMesh(MakeCylinder());
    meshes["capsule"] = renderer.CreateMesh(MakeCapsule());
    const RacketMesh racket = MakeRacket();
    // Only the frame is registered under this name; the strings are drawn solely through
    // AppendRacket.
    meshes["racket"] = renderer.CreateMesh(racket.frame);
    for (const auto& [name, mesh] : MakeAccessoryMeshes()) meshes[name] = renderer.CreateMesh(mesh);
}

bool SceneRenderer::SetUpCamera(Scene& scene, float aspect) {
    const Camera* camera = MainCamera(scene);
    // Returns before touching `frame`, which leaves the matrices for Prepare to fill in.
    if (!camera) return false;
    const Transform& t = camera->GetTransform();
    const glm::vec3 eye = t.Position();
    frame.cameraPos = eye;
    // The camera looks along its own +Z. Taking up from the rotation as well keeps any roll.
    frame.view = glm::lookAt(eye, eye + t.Rotation() * glm::vec3(0, 0, 1), t.Rotation() * glm::vec3(0, 1, 0));
    frame.proj = glm::perspective(glm::radians(camera->fov), aspect, camera->nearPlane, camera->farPlane);
    frame.background = camera->background;
    if (const Environment* env = scene.FindComponent<Environment>()) {
        frame.lightDir = glm::normalize(env->lightDirection);
        frame.lightColor = env->lightColor;
        frame.ambient = env->ambient;
        frame.fogColor = env->fogColor;
        frame.fogStart = env->fogStart;
        frame.fogEnd = env->fogEnd;
        // An Environment overrides the camera's background, and its material, when set, wins over
        // its plain colour.
        frame.background = env->backgroundMaterial ? env->backgroundMaterial->color : env->background;
    }
    return true;
}

void SceneRenderer::AppendFigure(Object& o, const MeshRenderer& r, const HumanoidModel& model) {
    anim::Pose pose;
    if (const Animator* a = o.GetComponent<Animator>()) a->EvaluatePose(pose);
    const JointMatrices joints = model.Pose(pose, o.GetTransform().LocalToWorld());
    // Compared by address, so callers must pass the member itself; a copy would get the ordinary
    // slot order and a racket.
    const bool crowd = &model == &crowdHumanoid;
    const auto& order = crowd ? CROWD_SLOT_ORDER : FIGURE_SLOT_ORDER;
    std::array<Material, anim::HUMANOID_SLOT_COUNT> slots;
    // Slots without a material keep the default. A spectator listing two materials fills slots 1
    // and 2 only, since slots 0 and 3 ask for entries 2 and 3.
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (order[i] < r.materials.size()) slots[i] = ToRender(r.materials[order[i]]);
    model.AppendBody(joints, slots, items);
    // The racket sits in the hand: its object only carries the material, and hiding it (a broken racket)
    // takes it out of the hand.
    if (crowd) return;
    const Object* racket = o.FindChild("Racket");
    if (!racket || !racket->ActiveInHierarchy()) return;
    Material frameMaterial;
    frameMaterial.color = {0.2f, 0.2f, 0.25f, 1.0f};
    // The grey above survives only if the racket has no MeshRenderer; one with an empty material
    // gives the default Material instead.
    if (const auto* rr = racket->GetComponent<MeshRenderer>()) frameMaterial = ToRender(rr->material);
    Material strings;
    strings.color = {0.95f, 0.95f, 0.9f, 1.0f};
    model.AppendRacket(joints, frameMaterial, strings, items);
}

const MeshRenderer::Resolved& SceneRenderer::Resolve(const MeshRenderer& r) const {
    MeshRenderer::Resolved& note = r.resolved;
    if (note.by == this && note.name == r.mesh) return note;
    note.by = this;
    note.name = r.mesh;
    // Cleared because the figure and unknown branches set no handle, and one from the previous
    // name would linger.
    note.handle = {};
    if (r.mesh == "humanoid") {
        note.kind = FIGURE;
    } else if (r.mesh == "crowd humanoid") {
        note.kind = CROWD_FIGURE;
    } else if (auto mesh = meshes.find(r.mesh); mesh != meshes.end()) {
        note.kind = r.mesh == "racket" ? RACKET : PLAIN;
        note.handle = mesh->second;
    } else {
        // Misses are remembered too, so an unknown name costs one search rather than one per
        // frame.
        note.kind = NO_MESH;
    }
    return note;
}

void SceneRenderer::Collect(Scene& scene) {
    items.clear();
    shadows.clear();
    billboards.clear();
    for (const auto& owned : scene.Objects()) {
        Object& o = *owned;
        if (o.IsDestroyed() || !o.ActiveInHierarchy()) continue;
        // Comes before the MeshRenderer check, so an emitter needs no mesh of its own.
        if (const auto* p = o.GetComponent<Particles>()) p->AppendBillboards(billboards);
        const auto* r = o.GetComponent<MeshRenderer>();
        if (!r || !r->Enabled()) continue;
        if (r->castShadow) {
            const glm::vec3 at = o.GetTransform().Position();
            // The object's height is dropped: at (2, 3, 5) the shadow lies at (2, 0.01, 5).
            shadows.push_back({{at.x, SHADOW_LIFT, at.z}, r->shadowRadius, SHADOW_STRENGTH});
        }
        const MeshRenderer::Resolved& mesh = Resolve(*r);
        if (mesh.kind == NO_MESH) continue;
        if (mesh.kind == FIGURE || mesh.kind == CROWD_FIGURE) {
            AppendFigure(o, *r, mesh.kind == FIGURE ? humanoid : crowdHumanoid);
            continue;
        }
        const Object* parent = o.Parent();
        const MeshRenderer* figure =
            mesh.kind == RACKET && parent ? parent->GetComponent<MeshRenderer>() : nullptr;
        // Only a direct parent counts. A racket under a spectator is still drawn here, because
        // AppendFigure adds none for the crowd.
        if (figure && Resolve(*figure).kind == FIGURE) continue;  // drawn with its figure
        // Scaling on the right acts along the object's local axes, before its rotation and
        // position.
        items.push_back(
            {mesh.handle, glm::scale(o.GetTransform().LocalToWorld(), r->size), ToRender(r->material)});
    }
}

void SceneRenderer::Prepare(Scene& scene, float aspect) {
    if (!SetUpCamera(scene, aspect)) {
        frame.view = glm::mat4(1.0f);
        frame.proj = glm::mat4(1.0f);
    }
    Collect(scene);
    // Must follow Collect, which rebuilds both lists.
    frame.shadows = shadows;
    frame.billboards = billboards;
}

void SceneRenderer::Render(Scene& scene, float aspect) {
    Prepare(scene, aspect);
    renderer.Render(frame, items);
}

glm::vec2 SceneRenderer::Project(glm::vec3 world) const {
    const glm::vec4 clip = frame.proj * frame.view * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Maps -1..1 to 0..1 and flips y, as clip space points up: (0.5, 0.5) becomes (0.75, 0.25).
    // Points outside the view fall outside 0..1.
    return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f};
}

}  // namespace kolibri::render
