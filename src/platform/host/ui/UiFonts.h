// The UI's font (DejaVu Sans Bold) baked into an ImGui font atlas at a few pixel sizes; text is drawn from
// the nearest baked size so it stays crisp from small captions to the big score numbers.
#pragma once

#include <string>
#include <vector>

#include "platform/app/InstallTree.h"

struct ImFont;
struct ImFontAtlas;

namespace kolibri {

class UiFonts {
  public:
    // The copy that ships with the program (share/kolibri/fonts), never the system's.
    static std::string DefaultFile() { return InstallTree::OfThisProgram().UiFont().string(); }

    // Adds the font to the atlas at each size; call before the atlas is built and uploaded. When the file
    // cannot be read, ImGui's built-in font stands in and the result is false.
    bool Load(ImFontAtlas& atlas, const std::string& file = DefaultFile(),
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
