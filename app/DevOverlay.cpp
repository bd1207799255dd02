/*
 * Draws a developer window with frame figures, the object tree of the scene and the fields of the
 * selected object's components. Draw starts at the root objects and DrawTree recurses through
 * their transforms. It must run inside an ImGui frame.
 */
#include "DevOverlay.h"

#include <imgui.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace kolibri {

void DevOverlay::DrawTree(Object& o) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf has no arrow but still counts as open, so it reaches TreePop like the other open
    // nodes.
    if (o.GetTransform().Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (&o == selected) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.0f));
    // The object's address serves as the ID, which keeps siblings of the same name apart. The "%s"
    // keeps a percent sign in a name from being read as a format.
    const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&o), flags, "%s", o.Name().c_str());
    if (!o.ActiveInHierarchy()) ImGui::PopStyleColor();
    // IsItemClicked asks about the last item drawn, so this must come before the children, and
    // before the return so that closed nodes respond too.
    if (ImGui::IsItemClicked()) selected = &o;
    if (!open) return;
    for (Transform* child : o.GetTransform().Children()) DrawTree(child->GetObject());
    ImGui::TreePop();
}

void DevOverlay::Draw(Engine& engine, double frameMs, int drawCalls) {
    if (!shown) return;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(330, 560), ImGuiCond_FirstUseEver);
    ImGui::Begin("Kolibri");
    ImGui::Text("%.2f ms/frame, %d draw calls, scene %s", frameMs, drawCalls,
                engine.Scenes().CurrentName().c_str());
    ImGui::Text("game time %.2f s, time scale %.1f", engine.GetTime().Now(), engine.GetTime().TimeScale());
    ImGui::Separator();
    ImGui::BeginChild("tree", ImVec2(0, 260), true);
    bool selectedAlive = false;
    for (const auto& o : engine.GetScene().Objects()) {
        if (o.get() == selected) selectedAlive = true;
        // Children are reached through their parents; drawing them from here as well would list
        // them twice.
        if (!o->Parent() && !o->IsDestroyed()) DrawTree(*o);
    }
    ImGui::EndChild();
    if (!selectedAlive) selected = nullptr;
    if (selected) {
        ImGui::Text("%s", selected->Path().c_str());
        for (const auto& c : selected->Components()) {
            if (!ImGui::CollapsingHeader(c->Type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            // Filled again on each drawn frame, so the values are current, and the ordered type
            // keeps the order in which describe adds them.
            nlohmann::ordered_json fields;
            c->Type().describe(*c, fields);
            for (auto& [field, value] : fields.items())
                ImGui::TextWrapped("%s: %s", field.c_str(), value.dump().c_str());
        }
    }
    ImGui::End();
}

}  // namespace kolibri
