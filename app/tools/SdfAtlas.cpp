// kolibri_sdfatlas FONT.ttf OUT.sdf: renders the glyphs the game draws as a distance-field atlas file,
// which the game reads at start instead of rendering them itself.
#include <iostream>
#include <string>

#include "platform/host/ui/SdfFont.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kolibri_sdfatlas FONT.ttf OUT.sdf\n";
        return 2;
    }
    using kolibri::SdfFont;
    std::string error;
    const auto font =
        SdfFont::Render(argv[1], SdfFont::GameCodepoints(), SdfFont::BASE_PIXELS, SdfFont::SPREAD, error);
    if (!font) {
        std::cerr << "kolibri_sdfatlas: " << error << "\n";
        return 1;
    }
    if (!font->Write(argv[2])) {
        std::cerr << "kolibri_sdfatlas: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
