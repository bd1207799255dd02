// An ImGui context of a test's own with the game's UI fonts loaded and its atlas built on the CPU only,
// for tests that lay out or paint text without a window.
#pragma once

#include <imgui.h>

#include "platform/host/ui/UiFonts.h"

namespace kolibri::test {

class UiFontContext {
  public:
    UiFontContext() : context(ImGui::CreateContext()) {
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        loaded = fonts.Load(*io.Fonts);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~UiFontContext() { ImGui::DestroyContext(context); }
    UiFontContext(const UiFontContext&) = delete;
    UiFontContext& operator=(const UiFontContext&) = delete;

    const UiFonts& Fonts() const { return fonts; }
    // The game's font file was found; otherwise ImGui's built-in one stands in.
    bool Loaded() const { return loaded; }

  private:
    ImGuiContext* context;
    UiFonts fonts;
    bool loaded = false;
};

}  // namespace kolibri::test
