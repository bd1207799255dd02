// The UI's font (DejaVu Sans Bold) baked into an ImGui font atlas at a few pixel sizes; text is drawn from
// the nearest baked size so it stays crisp from small captions to the big score numbers.
#pragma once

#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace kolibri {

class UiFonts {
  public:
    static constexpr const char* DEFAULT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Adds the font to the atlas at each size; call before the atlas is built and uploaded. When the file
    // cannot be read, ImGui's built-in font stands in and the result is false.
    bool Load(ImFontAtlas& atlas, const std::string& file = DEFAULT_FILE,
              std::vector<float> pixelSizes = {24.0f, 48.0f, 96.0f, 160.0f});

    // The smallest baked font at least `pixels` tall, else the largest; nullptr before Load.
    ImFont* Pick(float pixels) const;
    bool Empty() const { return fonts.empty(); }

  private:
    struct Baked {
        float pixels;
        ImFont* font;
    };
    std::vector<Baked> fonts;  // ascending size
};

}  // namespace kolibri
