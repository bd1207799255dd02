/*
 * Builds outfit resource names and reads the stored records into Outfit values. LoadOutfit sends
 * the plain fields through OutfitChoices and the seven materials through ReadMaterial, with one
 * FieldLoader serving both, and checks for unknown names at the end. Inline colours end up as
 * materials registered in Resources, so they outlive the Outfit that asked for them.
 */
#include "progression/Outfit.h"

#include <array>
#include <utility>

#include "platform/data/FieldLoader.h"
#include "platform/data/Resources.h"

namespace kolibri {

namespace {
constexpr const char* FOLDER = "Outfits/";

// The plain-valued fields go through the shared field loader, so a typo is reported like one in a scene.
struct OutfitChoices {
    Outfit& o;
    template <class F>
    void Fields(F& f) {
        f("hatType", o.hatType);
        f("glasses", o.glasses);
        f("female", o.female);
        f("hairType", o.hairType);
    }
};

// An absent or null field gives an empty reference, text is taken as a material path, and a list
// is read as a colour. Anything else fails with the message below.
MaterialRef ReadMaterial(Resources& resources, FieldLoader& loader, const std::string& outfitName,
                         const char* field) {
    const std::optional<JsonReader> found = loader.Data().Find(field);
    if (!found || found->IsNull()) return {};
    if (found->IsText()) {
        const std::string path = found->AsText();
        return {path, resources.LoadMaterial(path)};
    }
    if (!found->IsList()) found->Fail("expected a material path (text) or a colour [r, g, b, a]");
    const glm::vec4 color = found->AsVec4();
    // For outfit "Outfits/Outfit_5" and field "shirt" this gives "Outfits/Outfit_5/shirt", so two
    // outfits never share an inline colour.
    const std::string path = outfitName + "/" + field;
    // The same outfit worn twice shares its materials.
    std::shared_ptr<Material> material = resources.LoadMaterial(path);
    if (!material) {
        material = std::make_shared<Material>();
        material->name = path;
        resources.AddMaterial(path, material);
    }
    // Written even when the material already existed, so loading the outfit again resets the
    // colour for everyone wearing it.
    material->color = color;
    return {path, std::move(material)};
}
}  // namespace

std::string PlayerOutfitName(int character) {
    // FOLDER is a plain character pointer, so one operand must be a std::string for + to join
    // text. Character 3 gives "Outfits/Player_3".
    return FOLDER + std::string("Player_") + std::to_string(character);
}

std::string OpponentOutfitName(int number) {
    return FOLDER + std::string("Outfit_") + std::to_string(number);
}

std::optional<Outfit> LoadOutfit(Resources& resources, const std::string& name) {
    const nlohmann::json* data = resources.LoadJson(name);
    if (!data) return std::nullopt;
    const std::string file = resources.ResourceFile(name).string();
    JsonReader reader(*data, {file, "outfit '" + name + "'", ""});
    if (!reader.IsObject()) reader.Fail("expected an outfit record");
    FieldLoader loader(std::move(reader), &resources);
    Outfit outfit;
    // Holds a reference, so the loader writes straight into `outfit`.
    OutfitChoices choices{outfit};
    choices.Fields(loader);
    const std::array<std::pair<const char*, MaterialRef*>, 7> materials = {{
        {"skin", &outfit.skin},
        {"hatMat", &outfit.hatMat},
        {"shirt", &outfit.shirt},
        {"pants", &outfit.pants},
        {"shoes", &outfit.shoes},
        {"racket", &outfit.racket},
        {"hair", &outfit.hair},
    }};
    for (auto& [field, slot] : materials) *slot = ReadMaterial(resources, loader, name, field);
    // Has to stay after the last field is read, once both the plain fields and the materials have
    // been asked for.
    loader.CheckUnknown();
    return outfit;
}

}  // namespace kolibri
