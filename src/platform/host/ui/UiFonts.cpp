/*
 * Loads a font file as a distance-field atlas and wraps it in an ImGui font and atlas filled by
 * hand, or adds ImGui's default font to the caller's atlas. Load comes first, as it sets what
 * Pick, Atlas and Texture read; SetTexture then swaps the placeholder texture id for the real one
 * and frees the pixels. Apart from that, a table numbers the outline looks, and BeginFrame empties
 * it when it has grown too long.
 */
#include "platform/host/ui/UiFonts.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kolibri {

UiFonts::UiFonts() = default;

UiFonts::~UiFonts() {
    // The atlas must not free fonts it never owned.
    if (sdfAtlas) sdfAtlas->Fonts.clear();
}

bool UiFonts::Load(ImFontAtlas& fallback, const std::string& file) {
    std::error_code error;
    // The error_code overload turns a path that cannot be examined into false instead of an
    // exception.
    if (std::filesystem::is_regular_file(file, error)) {
        sdf = SdfFont::Read(SdfFont::AtlasFileFor(file));
        if (!sdf) {
            std::string reason;
            sdf = SdfFont::Render(file, SdfFont::GameCodepoints(), SdfFont::BASE_PIXELS, SdfFont::SPREAD,
                                  reason);
        }
    }
    if (!sdf) {
        font = fallback.AddFontDefault();
        return false;
    }
    BuildFont();
    font = sdfFont.get();
    return true;
}

void UiFonts::BuildFont() {
    sdfAtlas = std::make_unique<ImFontAtlas>();
    sdfAtlas->TexWidth = sdf->width;
    sdfAtlas->TexHeight = sdf->height;
    sdfAtlas->TexUvScale = {1.0f / static_cast<float>(sdf->width), 1.0f / static_cast<float>(sdf->height)};
    // Until the renderer uploads it, the atlas is named by itself, so its runs stay apart from others.
    sdfAtlas->TexID = static_cast<ImTextureID>(sdfAtlas.get());
    sdfFont = std::make_unique<ImFont>();
    ImFont& f = *sdfFont;
    // Glyph boxes and advances are in pixels at this size; ImGui scales them by the wanted size
    // over FontSize.
    f.FontSize = sdf->basePixels;
    f.ContainerAtlas = sdfAtlas.get();
    f.Ascent = sdf->ascent;
    f.Descent = sdf->descent;
    const ImVec2 scale = sdfAtlas->TexUvScale;
    for (const SdfGlyph& g : sdf->glyphs) {
        const float u0 = static_cast<float>(g.left) * scale.x, v0 = static_cast<float>(g.top) * scale.y;
        const float u1 = static_cast<float>(g.left + g.width) * scale.x;
        const float v1 = static_cast<float>(g.top + g.height) * scale.y;
        f.AddGlyph(nullptr, static_cast<ImWchar>(g.codepoint), g.x0, g.y0, g.x1, g.y1, u0, v0, u1, v1,
                   g.advance);
    }
    // Indexes the glyphs by codepoint, so it has to follow the last AddGlyph.
    f.BuildLookupTable();
}

ImFont* UiFonts::Pick(float /*pixels*/) const {
    return font;
}

void UiFonts::SetTexture(ImTextureID texture) {
    if (sdfAtlas) sdfAtlas->TexID = texture;
    // Swapping with an empty vector frees the memory, which clear() would keep.
    if (sdf) std::vector<std::uint8_t>().swap(sdf->pixels);
}

ImTextureID UiFonts::Texture() const {
    return sdfAtlas ? sdfAtlas->TexID : nullptr;
}

int UiFonts::LookIndex(const SdfLook& look) const {
    const auto it = std::find(looks.begin(), looks.end(), look);
    if (it != looks.end()) return static_cast<int>(it - looks.begin());
    looks.push_back(look);
    return static_cast<int>(looks.size()) - 1;
}

// Only this call empties the table, so a frame may run past the limit without its numbers changing
// midway. 256 looks are kept; 257 start it again.
bool UiFonts::BeginFrame() {
    if (looks.size() <= MAX_LOOKS) return false;
    looks.clear();
    return true;
}

const SdfLook& UiFonts::Look(int index) const {
    static const SdfLook none;
    return index >= 0 && index < static_cast<int>(looks.size()) ? looks[static_cast<std::size_t>(index)]
                                                                : none;
}

}  // namespace kolibri
