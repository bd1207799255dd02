// One layout pass over a canvas: every active element's rectangle in screen pixels, the transform that its
// animation (and its parents') applies on top, its accumulated opacity and input switches. Elements come
// parents first, in drawing order, so later ones are on top. Elements without a RectTransform fill their
// parent; a fully transparent element is left out with everything under it.
#pragma once

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ScreenInsets.h"
#include "platform/ui/UiPose.h"
#include "platform/ui/UiRect.h"

namespace kolibri {

class Canvas;
class CanvasGroup;
class Object;
class RectTransform;
class Scene;
class UiAnimation;

struct UiNode {
    Object* object = nullptr;
    int parent = -1;           // index into the nodes; -1 for a canvas root
    UiRect rect;               // before this element's own scale and rotation
    glm::mat3 toScreen{1.0f};  // from the space `rect` lives in to the screen
    bool transformed = false;  // toScreen is not the identity
    float unit = 1.0f;         // screen pixels per reference pixel
    float alpha = 1.0f;
    bool interactable = true;
    bool raycasts = true;
    UiRect screen;               // the whole canvas
    std::optional<UiRect> clip;  // the screen rectangle a mask above cuts this element to
    bool masks = false;          // a RectMask cuts this element's descendants

    glm::vec2 ToScreen(glm::vec2 local) const;
    // False for an element scaled to nothing.
    bool ToLocal(glm::vec2 screenPoint, glm::vec2& local) const;
    // Inside the element and inside its clip.
    bool Contains(glm::vec2 screenPoint) const;
    // The element's rectangle on screen, through its transform: the bounds of its corners.
    UiRect ScreenBounds() const;
};

class UiLayout {
  public:
    // Lays out one canvas, whose root covers the whole screen.
    static UiLayout Compute(Object& canvasRoot, glm::vec2 screen);
    // Every canvas of the scene: root objects with a Canvas component or named "Canvas", by sort order and
    // then in scene order.
    // A canvas's root covers the screen less the engine's screen insets. While a ScreenFade shows, nothing
    // drawn after it is laid out but other fades.
    static UiLayout Compute(const Scene& scene, glm::vec2 screen);
    // Every element of every canvas, hidden ones too, where it stands without its animation and whatever
    // its opacity: what layout checks go through.
    static UiLayout ComputeAtRest(const Scene& scene, glm::vec2 screen);
    // The same passes into this layout, reusing its storage. The nodes point at scene objects: check
    // UpToDate before each use, as objects come and go.
    void Rebuild(Object& canvasRoot, glm::vec2 screen);
    void Rebuild(const Scene& scene, glm::vec2 screen);
    // Whether the last Rebuild still holds for this scene and screen: nothing in the tree changed (the
    // scene's revision) and every element's placement, animation pose, group and canvas settings read as
    // they did. Public fields changed by any code are seen, as they are compared, not reported.
    bool UpToDate(const Scene& scene, glm::vec2 screen) const;

    const std::vector<UiNode>& Nodes() const { return nodes; }
    static int SortOrder(const Object& canvasRoot);
    const UiNode* Find(const Object& object) const;

  private:
    // What one element's place depends on besides the tree, as it read at the last rebuild.
    struct Watched {
        const RectTransform* rect = nullptr;
        glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
        float rotation = 0.0f;
        const UiAnimation* animation = nullptr;
        UiPose pose;
        const CanvasGroup* group = nullptr;
        float groupAlpha = 1.0f;
        bool groupInteractable = true;
        bool groupRaycasts = true;
        // The element still reads as it did (checked every frame, so it compares in place).
        bool Holds() const;
    };
    struct WatchedCanvas {
        const Canvas* canvas = nullptr;
        glm::vec2 reference{0.0f};
        std::string scaleMode;
        int sortOrder = 0;
        bool operator==(const WatchedCanvas&) const = default;
    };
    static Watched Watch(const RectTransform* rect, const UiAnimation* animation, const CanvasGroup* group);
    static WatchedCanvas Watch(const Canvas* canvas);
    void Begin(const Scene& scene, glm::vec2 screen);
    void AddCanvas(Object& root, glm::vec2 screen);
    // Drops every node drawn after the first fade that shows, fades and their insides aside.
    void HideUnderFade();
    void Add(Object& object, int parent, const UiRect& parentRect, float unit, const UiRect& screen);

    std::vector<UiNode> nodes;
    std::vector<Object*> roots;
    std::vector<Watched> watched;  // every element visited, those left out as invisible too
    std::vector<WatchedCanvas> watchedCanvases;
    std::optional<std::uint64_t> revision;  // none before the first rebuild
    glm::vec2 builtFor{0.0f};
    bool atRest = false;
    ScreenInsets insetsFor;
    BannerOutlook outlookFor = BannerOutlook::Unknown;
};

}  // namespace kolibri
