/*
 * Flattens the object tree of a canvas into a list of nodes, parents before children. A rebuild
 * clears the old state in Begin, then AddCanvas works out the root's rectangle and scale, and Add
 * walks the tree depth first, each node building on its parent's rectangle, opacity, switches,
 * transform and clip. A pass over the whole scene also sorts the canvases and trims what is drawn
 * after a fade. The walk records the values it read, and UpToDate compares them with the current
 * ones, so a kept layout need be rebuilt only after a change.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/matrix_transform_2d.hpp>
#include <glm/mat2x2.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/UiAnimation.h"

namespace kolibri {

namespace {
// Below this opacity nothing shows: the element and its subtree are left out of drawing and hit tests.
constexpr float INVISIBLE = 1e-3f;
// A scale this close to zero cannot be inverted for hit tests.
constexpr float DEGENERATE = 1e-6f;

UiRect Cut(const std::optional<UiRect>& outer, const UiRect& inner) {
    if (!outer) return inner;
    const glm::vec2 min = glm::max(outer->min, inner.min);
    return {min, glm::max(min, glm::min(outer->max, inner.max))};
}

// The factors act on a point from last to first: pivot to the origin, scale, turn, and back. With
// pivot (50, 50), scale 2 and no turn, (60, 50) lands on (70, 50).
glm::mat3 AboutPivot(glm::vec2 pivot, float degrees, float scale) {
    glm::mat3 m(1.0f);
    m = glm::translate(m, pivot);
    m = glm::rotate(m, glm::radians(degrees));
    m = glm::scale(m, glm::vec2(scale));
    return glm::translate(m, -pivot);
}
}  // namespace

glm::vec2 UiNode::ToScreen(glm::vec2 local) const {
    if (!transformed) return local;
    const glm::vec3 p = toScreen * glm::vec3(local, 1.0f);
    return {p.x, p.y};
}

bool UiNode::ToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
    if (!transformed) {
        local = screenPoint;
        return true;
    }
    const glm::mat2 linear(toScreen);
    // Scaling is equal on both axes, so the determinant is the square of the accumulated scale:
    // the cut falls at a scale of about 0.001.
    if (std::abs(glm::determinant(linear)) < DEGENERATE) return false;
    local = glm::inverse(linear) * (screenPoint - glm::vec2(toScreen[2]));
    return true;
}

bool UiNode::Contains(glm::vec2 screenPoint) const {
    // The clip is in screen pixels and takes the point as it is; the rectangle is tested in its
    // own space.
    if (clip && !clip->Contains(screenPoint)) return false;
    glm::vec2 local;
    return ToLocal(screenPoint, local) && rect.Contains(local);
}

// A turn can put any corner outermost, so all four count: a 100 by 100 element turned 45 degrees
// has bounds about 141 wide.
UiRect UiNode::ScreenBounds() const {
    const glm::vec2 corners[] = {ToScreen(rect.min), ToScreen({rect.max.x, rect.min.y}), ToScreen(rect.max),
                                 ToScreen({rect.min.x, rect.max.y})};
    UiRect bounds{corners[0], corners[0]};
    for (const glm::vec2 c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

UiLayout UiLayout::Compute(Object& canvasRoot, glm::vec2 screen) {
    UiLayout layout;
    layout.Rebuild(canvasRoot, screen);
    return layout;
}

UiLayout UiLayout::Compute(const Scene& scene, glm::vec2 screen) {
    UiLayout layout;
    layout.Rebuild(scene, screen);
    return layout;
}

UiLayout UiLayout::ComputeAtRest(const Scene& scene, glm::vec2 screen) {
    UiLayout layout;
    // Must be set before the rebuild, which reads it throughout the pass.
    layout.atRest = true;
    layout.Rebuild(scene, screen);
    return layout;
}

void UiLayout::Begin(const Scene& scene, glm::vec2 screen) {
    nodes.clear();
    watched.clear();
    watchedCanvases.clear();
    revision = scene.Revision();
    builtFor = screen;
    insetsFor = scene.GetEngine().GetScreenInsets();
    outlookFor = scene.GetEngine().GetBannerOutlook();
}

void UiLayout::Rebuild(Object& canvasRoot, glm::vec2 screen) {
    Begin(canvasRoot.GetScene(), screen);
    AddCanvas(canvasRoot, screen);
}

void UiLayout::Rebuild(const Scene& scene, glm::vec2 screen) {
    Begin(scene, screen);
    roots.clear();
    for (const auto& o : scene.Objects())
        if (!o->IsDestroyed() && !o->Parent() && (o->GetComponent<Canvas>() || o->Name() == "Canvas"))
            roots.push_back(o.get());
    // Stable, so canvases of equal order keep their scene order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Object* a, const Object* b) { return SortOrder(*a) < SortOrder(*b); });
    for (Object* root : roots) AddCanvas(*root, screen);
    if (!atRest) HideUnderFade();
}

void UiLayout::HideUnderFade() {
    std::size_t fade = 0;
    while (fade < nodes.size() && !nodes[fade].object->GetComponent<ScreenFade>()) ++fade;
    if (fade == nodes.size()) return;
    // Nodes before the fade keep their places; after it only fades and what lies inside them remain.
    std::vector<int> moved(nodes.size(), -1);
    std::vector<bool> inFade(nodes.size(), false);
    inFade[fade] = true;
    std::size_t kept = fade + 1;
    for (std::size_t i = fade + 1; i < nodes.size(); ++i) {
        const int parent = nodes[i].parent;
        const auto up = static_cast<std::size_t>(parent);
        // Parents come first, so the parent's flag is already settled; a root's -1 is ruled out
        // before it could serve as an index.
        inFade[i] = nodes[i].object->GetComponent<ScreenFade>() || (parent >= 0 && inFade[up]);
        if (!inFade[i]) continue;
        UiNode node = nodes[i];
        // Indices up to the fade are unchanged; later ones go through moved. Take 0 root, 1 fade,
        // 2 panel, 3 fade under 2, 4 under 3: node 3 becomes 2 with parent -1, as its panel is
        // dropped, and node 4 becomes 3 with parent 2.
        node.parent = parent < 0 ? -1 : up <= fade ? parent : moved[up];
        moved[i] = static_cast<int>(kept);
        nodes[kept++] = node;
    }
    nodes.resize(kept);
}

UiLayout::Watched UiLayout::Watch(const RectTransform* rect, const UiAnimation* animation,
                                  const CanvasGroup* group) {
    Watched w;
    // The assignment inside the condition is intended: a missing component stays null here, and
    // Holds then skips its values.
    if ((w.rect = rect)) {
        w.anchorMin = rect->anchorMin;
        w.anchorMax = rect->anchorMax;
        w.pivot = rect->pivot;
        w.anchoredPosition = rect->anchoredPosition;
        w.sizeDelta = rect->sizeDelta;
        w.rotation = rect->rotation;
    }
    if ((w.animation = animation)) w.pose = animation->Pose();
    if ((w.group = group)) {
        w.groupAlpha = group->alpha;
        w.groupInteractable = group->interactable;
        w.groupRaycasts = group->blocksRaycasts;
    }
    return w;
}

bool UiLayout::Watched::Holds() const {
    if (rect && (rect->anchoredPosition != anchoredPosition || rect->sizeDelta != sizeDelta ||
                 rect->anchorMin != anchorMin || rect->anchorMax != anchorMax || rect->pivot != pivot ||
                 rect->rotation != rotation))
        return false;
    if (animation && !(animation->Pose() == pose)) return false;
    return !group || (group->alpha == groupAlpha && group->interactable == groupInteractable &&
                      group->blocksRaycasts == groupRaycasts);
}

UiLayout::WatchedCanvas UiLayout::Watch(const Canvas* canvas) {
    // A root without a Canvas gets the default record, which equals the one UpToDate makes for it
    // again.
    if (!canvas) return {};
    return {canvas, canvas->referenceResolution, canvas->scaleMode, canvas->sortOrder};
}

bool UiLayout::UpToDate(const Scene& scene, glm::vec2 screen) const {
    // The revision goes first, as the checks below read through stored component pointers and rely
    // on an unchanged tree. Before the first rebuild it is empty and matches nothing.
    if (revision != scene.Revision() || builtFor != screen ||
        insetsFor != scene.GetEngine().GetScreenInsets() ||
        outlookFor != scene.GetEngine().GetBannerOutlook())
        return false;
    for (const WatchedCanvas& c : watchedCanvases)
        if (!(Watch(c.canvas) == c)) return false;
    for (const Watched& w : watched)
        if (!w.Holds()) return false;
    return true;
}

int UiLayout::SortOrder(const Object& canvasRoot) {
    const Canvas* canvas = canvasRoot.GetComponent<Canvas>();
    return canvas ? canvas->sortOrder : 0;
}

const UiNode* UiLayout::Find(const Object& object) const {
    for (const auto& n : nodes)
        if (n.object == &object) return &n;
    return nullptr;
}

void UiLayout::AddCanvas(Object& root, glm::vec2 screen) {
    if (root.IsDestroyed() || (!atRest && !root.ActiveInHierarchy())) return;
    const Canvas* canvas = root.GetComponent<Canvas>();
    watchedCanvases.push_back(Watch(canvas));
    const Canvas defaults;
    const Engine& engine = root.GetScene().GetEngine();
    const ScreenInsets insets = canvas ? canvas->Insets(engine) : engine.GetScreenInsets();
    // Insets of 40 pixels at the top and 20 at the bottom of a 1080 by 1920 screen leave y
    // 40..1900, and the scale is then worked out for 1080 by 1860.
    const UiRect whole{{0.0f, insets.TopPixels(screen.x)},
                       {screen.x, screen.y - insets.BottomPixels(screen.x)}};
    const float unit = canvas
                           ? canvas->ScaleFor(whole.Size())
                           : Canvas::ScaleFor(whole.Size(), defaults.referenceResolution, defaults.scaleMode);
    Add(root, -1, whole, unit, whole);
}

void UiLayout::Add(Object& object, int parent, const UiRect& parentRect, float unit, const UiRect& screen) {
    if (object.IsDestroyed() || (!atRest && !object.ActiveSelf())) return;
    const auto* rt = object.GetComponent<RectTransform>();
    const auto* anim = object.GetComponent<UiAnimation>();
    const UiPose pose = anim && !atRest ? anim->Pose() : UiPose{};
    const auto* group = object.GetComponent<CanvasGroup>();
    // A disabled group counts as absent: its opacity and switches are ignored.
    const bool grouped = group && group->Enabled();
    // Elements with nothing of their own to place them need no watching: the tree's revision covers them.
    if (rt || anim || group) watched.push_back(Watch(rt, anim, group));

    UiNode node;
    node.object = &object;
    node.parent = parent;
    node.unit = unit;
    node.screen = screen;
    // The pose offset is in reference pixels. Without a RectTransform it shifts the parent's
    // rectangle: an offset of 10 at 2 screen pixels per unit moves it by 20.
    node.rect = rt ? rt->Place(parentRect, unit, pose.offset)
                   : UiRect{parentRect.min + pose.offset * unit, parentRect.max + pose.offset * unit};
    const UiNode* up = parent >= 0 ? &nodes[static_cast<std::size_t>(parent)] : nullptr;
    // Opacities multiply down the tree: a parent at 0.5, a group at 0.8 and a pose at 0.5 give
    // 0.2.
    node.alpha = (up ? up->alpha : 1.0f) * (grouped ? group->alpha : 1.0f) * pose.alpha;
    if (atRest) node.alpha = 1.0f;
    // Returning before the children are visited drops the whole subtree. The element is already
    // watched, so UpToDate notices when it starts to fade in.
    if (node.alpha <= INVISIBLE) return;
    node.interactable = (!up || up->interactable) && (!grouped || group->interactable);
    node.raycasts = (!up || up->raycasts) && (!grouped || group->blocksRaycasts);

    const float rotation = (rt ? rt->rotation : 0.0f) + pose.rotation;
    const bool own = rotation != 0.0f || pose.scale != 1.0f;
    // The parent's transform stays on the left, so the element's own scale and turn act first,
    // about a pivot taken in the untransformed space of rect.
    node.toScreen = up ? up->toScreen : glm::mat3(1.0f);
    if (own)
        node.toScreen =
            node.toScreen * AboutPivot(node.rect.At(rt ? rt->pivot : glm::vec2(0.5f)), rotation, pose.scale);
    node.transformed = own || (up && up->transformed);
    // A mask cuts its descendants, not itself, and nested masks narrow the clip further. A turned
    // mask cuts to its upright screen bounds.
    if (up) node.clip = up->masks ? Cut(up->clip, up->ScreenBounds()) : up->clip;
    const auto* mask = object.GetComponent<RectMask>();
    node.masks = mask && mask->Enabled();

    const int index = static_cast<int>(nodes.size());
    // A copy, because the children's nodes may make the vector reallocate, which would leave a
    // reference into it dangling. For the same reason, up must not be used after the push.
    const UiRect rect = node.rect;
    nodes.push_back(node);
    for (Transform* child : object.GetTransform().Children())
        Add(child->GetObject(), index, rect, unit, screen);
}

}  // namespace kolibri
