// The UI's font (DejaVu Sans Bold) as one distance-field atlas (SdfFont) behind an ImGui font, so ImGui's
// text layout and draw lists serve it at every size; the painter's shader draws fill and outline from the
// distances. Without the font, ImGui's built-in bitmap font stands in.
#pragma once

#include <imgui.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/InstallTree.h"
#include "platform/host/ui/SdfFont.h"

namespace kolibri {

// How a distance-field text run is drawn besides its fill colour (the vertices'): an outline ring.
struct SdfLook {
    ImU32 outlineColor = 0;
    float outline = 0.0f;  // atlas pixels beyond the glyph's edge; 0 draws none
    bool operator==(const SdfLook&) const = default;
};

class UiFonts {
  public:
    UiFonts();
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    // The copy that ships with the program (share/kolibri/fonts), never the system's.
    static std::string DefaultFile() { return InstallTree::OfThisProgram().UiFont().string(); }

    // Reads the atlas made at build time beside the font file, or renders it from the font file. When
    // neither works, ImGui's built-in font is added to `fallback` (before that atlas is built) and the
    // result is false.
    bool Load(ImFontAtlas& fallback, const std::string& file = DefaultFile());

    // The font for text of `pixels`; nullptr before Load. The distance field serves every size.
    ImFont* Pick(float pixels) const;
    bool Empty() const { return font == nullptr; }
    bool DistanceField(const ImFont* f) const { return f && f == sdfFont.get(); }

    // The atlas's pixels (one byte each), for the renderer to upload; then the texture it went into, which
    // lets the pixels go (the glyphs' places and sizes stay).
    const SdfFont* Atlas() const { return sdf ? &*sdf : nullptr; }
    void SetTexture(ImTextureID texture);
    ImTextureID Texture() const;

    // Distance-field runs name their look by a small number in the draw list, the same for the same look
    // in every frame, so an unchanged label paints the same list.
    int LookIndex(const SdfLook& look) const;
    const SdfLook& Look(int index) const;
    // Fades make new looks every frame: past a few hundred the table starts again, before a frame is
    // painted. True when it did, as the numbers in kept draw lists then mean other looks.
    bool BeginFrame();
    static constexpr std::size_t MAX_LOOKS = 256;

  private:
    void BuildFont();

    std::optional<SdfFont> sdf;
    std::unique_ptr<ImFontAtlas> sdfAtlas;  // holds no fonts: only the texture id and size for ImGui
    std::unique_ptr<ImFont> sdfFont;
    ImFont* font = nullptr;
    mutable std::vector<SdfLook> looks;
};

}  // namespace kolibri
