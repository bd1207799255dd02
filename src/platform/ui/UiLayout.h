// One layout pass over a canvas: every active element's rectangle in screen pixels, the transform that its
// animation (and its parents') applies on top, its accumulated opacity and input switches. Elements come
// parents first, in drawing order, so later ones are on top. Elements without a RectTransform fill their
// parent; a fully transparent element is left out with everything under it.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/ui/UiRect.h"

namespace kolibri {

class Object;
class Scene;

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
    static UiLayout Compute(const Scene& scene, glm::vec2 screen);
    // The same passes into this layout, reusing its storage from frame to frame. The nodes point at scene
    // objects: rebuild each frame before use, as objects come and go.
    void Rebuild(Object& canvasRoot, glm::vec2 screen);
    void Rebuild(const Scene& scene, glm::vec2 screen);

    const std::vector<UiNode>& Nodes() const { return nodes; }
    static int SortOrder(const Object& canvasRoot);
    const UiNode* Find(const Object& object) const;

  private:
    void AddCanvas(Object& root, glm::vec2 screen);
    void Add(Object& object, int parent, const UiRect& parentRect, float unit, const UiRect& screen);

    std::vector<UiNode> nodes;
    std::vector<Object*> roots;
};

}  // namespace kolibri
