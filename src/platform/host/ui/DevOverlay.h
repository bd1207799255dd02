// The developer overlay (F1): the object tree, the selected object's component fields, frame times.
#pragma once

namespace kolibri {

class Engine;
class Object;

class DevOverlay {
  public:
    void Toggle() { shown = !shown; }
    bool Shown() const { return shown; }
    // Builds the ImGui windows for this frame; call between ImGui::NewFrame and ImGui::Render.
    void Draw(Engine& engine, double frameMs, int drawCalls);

  private:
    void DrawTree(Object& o);
    bool shown = false;
    const Object* selected = nullptr;
};

}  // namespace kolibri
