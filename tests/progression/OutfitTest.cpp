// Outfits: which outfit a figure wears from the saved progress, how an outfit dresses a figure (body slots,
// racket, hair, hats, glasses, skirt), loading outfit data, and the generated outfit set.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#include "frontend/GameSetup.h"
#include "match/LoadCharacters.h"
#include "platform/data/DataError.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "progression/ModifyOutfit.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

namespace {
// Checks how a saved number becomes a dressed figure. Some tests write the player and match keys,
// instantiate a figure prefab and compare its materials with the outfit loaded by name. Others
// build a figure by hand and call SetOutfit with outfits made in code, to reach slot indices,
// accessories and the hat shift. The rest feed scratch JSON to LoadOutfit or walk the generated
// set. Materials are mostly compared by pointer, which relies on repeated loads of one path giving
// the same object. Keys must be written before the figure exists, because it dresses while waking.
constexpr int PLAYABLE_CHARACTERS = 12;
constexpr int OPPONENT_OUTFITS = 200;
// World positions pass through two rotations, so hats are compared by distance and not for exact
// equality.
constexpr float HAT_TOLERANCE = 1e-5f;

// Allocates a new material on each call, so two results with equal colours still differ by
// pointer.
std::shared_ptr<Material> Colour(float r, float g, float b) {
    auto m = std::make_shared<Material>();
    m->color = {r, g, b, 1.0f};
    return m;
}
// The label is the same for all of them; the tests tell these references apart by the material
// pointer.
MaterialRef Shared(const std::shared_ptr<Material>& m) {
    return {"test", m};
}

// Shared base for tests that need the real outfit assets. Its helpers throw when something is not
// found, since they return values or references and so cannot use the ASSERT macros, which need a
// void function.
class OutfitEngine : public EngineFixture {
  protected:
    OutfitEngine() : EngineFixture(GameAssets(1)) {}
    // The figure wakes inside this call and picks its outfit from the store then, so a key written
    // afterwards would not affect it.
    Object& Figure(const char* templatePath) {
        Object* o = engine->Scenes().Instantiate({templatePath}, glm::vec3(0.0f));
        if (!o) throw std::runtime_error("no template");
        return *o;
    }
    // Returns a copy of the outfit, but its material pointers are still the shared ones, so they
    // can be compared with what a figure wears.
    Outfit Load(const std::string& name) {
        auto outfit = LoadOutfit(engine->GetResources(), name);
        if (!outfit) throw std::runtime_error("no outfit " + name);
        return *outfit;
    }
    bool Logged() const { return !Events("log").empty(); }
};

// Orders shirt and shorts colour pairs, to tell kits apart.
struct KitOrder {
    // Flattens both colours into eight floats because std::array compares lexicographically, while
    // glm vectors have no less-than operator.
    static std::array<float, 8> Key(const std::pair<glm::vec4, glm::vec4>& k) {
        return {k.first.r, k.first.g, k.first.b, k.first.a, k.second.r, k.second.g, k.second.b, k.second.a};
    }
    // Two kits count as equal when all eight components match, so a set with this order keeps one
    // entry per distinct pair. The same shirt with different shorts gives two entries.
    bool operator()(const std::pair<glm::vec4, glm::vec4>& a,
                    const std::pair<glm::vec4, glm::vec4>& b) const {
        return Key(a) < Key(b);
    }
};

// The humanoid's slots are skin, shirt, shorts, shoes; the racket is its own renderer.
void ExpectWears(Object& figure, const Outfit& o) {
    const auto& slots = figure.GetComponent<MeshRenderer>()->materials;
    // Guards the indexing below. A failed ASSERT leaves this helper but not the calling test,
    // which goes on to its next check.
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0].material, o.skin.material);
    EXPECT_EQ(slots[1].material, o.shirt.material);
    EXPECT_EQ(slots[2].material, o.pants.material);
    EXPECT_EQ(slots[3].material, o.shoes.material);
    EXPECT_EQ(figure.FindChild("Racket")->GetComponent<MeshRenderer>()->material.material, o.racket.material);
}
}  // namespace

// One row of saved keys and the outfit names they should lead to. The numbers in the names count
// from 0.
struct SavedChoice {
    const char* name;
    int player, match;  // -1: key absent
    const char* playerOutfit;
    const char* opponentOutfit;
    // GoogleTest finds this by argument lookup and prints the row's name in a failure instead of
    // its raw bytes.
    friend void PrintTo(const SavedChoice& c, std::ostream* os) { *os << c.name; }
};

class WornOnWake : public OutfitEngine, public ::testing::WithParamInterface<SavedChoice> {};

TEST_P(WornOnWake, PlayerWearsTheChosenCharacterAndTheOpponentTheNextMatchOutfit) {
    const SavedChoice& c = GetParam();
    // A negative number leaves the key unwritten, which is how the EmptyStore row shows that an
    // absent key behaves like 0.
    if (c.player >= 0) Write(*store, KEY_PLAYER, c.player);
    if (c.match >= 0) Write(*store, KEY_MATCH, c.match);
    Object& player = Figure(LoadCharacters::PLAYER_PREFAB_PATH);
    Object& opponent = Figure(LoadCharacters::OPPONENT_PREFAB_PATH);
    ExpectWears(player, Load(c.playerOutfit));
    ExpectWears(opponent, Load(c.opponentOutfit));
    EXPECT_TRUE(player.GetComponent<ModifyOutfit>()->outfit.has_value());
    EXPECT_FALSE(Logged());
}

// The last row uses 11 and 199, the highest numbers in sets of 12 and 200. One more on either side
// is the missing case tested below.
INSTANTIATE_TEST_SUITE_P(
    Keys, WornOnWake,
    ::testing::Values(SavedChoice{"EmptyStore", -1, -1, "Outfits/Player_0", "Outfits/Outfit_0"},
                      SavedChoice{"Chosen", 5, 37, "Outfits/Player_5", "Outfits/Outfit_37"},
                      SavedChoice{"LastOfEach", 11, 199, "Outfits/Player_11", "Outfits/Outfit_199"}),
    [](const auto& info) { return info.param.name; });

TEST_F(OutfitEngine, MissingOutfitNumberKeepsTheTemplateLookAndLogsNothing) {
    // Because numbering starts at 0, the counts themselves, 12 and 200, are the first numbers
    // without an outfit.
    Write(*store, KEY_PLAYER, PLAYABLE_CHARACTERS);
    Write(*store, KEY_MATCH, OPPONENT_OUTFITS);
    Object& player = Figure(LoadCharacters::PLAYER_PREFAB_PATH);
    Object& opponent = Figure(LoadCharacters::OPPONENT_PREFAB_PATH);
    Resources& r = engine->GetResources();
    const auto& slots = opponent.GetComponent<MeshRenderer>()->materials;
    // The expected material is loaded by its path from the same Resources, so pointer equality
    // shows that the slot still holds the template's own material.
    EXPECT_EQ(slots[1].material, r.LoadMaterial("Materials/Opponent shirt"));
    EXPECT_EQ(slots[2].material, r.LoadMaterial("Materials/Opponent shorts"));
    EXPECT_EQ(player.GetComponent<MeshRenderer>()->materials[1].material,
              r.LoadMaterial("Materials/Player shirt"));
    // An empty optional is how the component reports that no outfit was found; the figure itself
    // is still created and usable.
    EXPECT_FALSE(player.GetComponent<ModifyOutfit>()->outfit.has_value());
    EXPECT_FALSE(opponent.GetComponent<ModifyOutfit>()->outfit.has_value());
    EXPECT_FALSE(Logged());
}

TEST_F(OutfitEngine, InitializeRedressesAFigureInAnOpponentOutfit) {
    Object& figure = Figure(LoadCharacters::OPPONENT_PREFAB_PATH);
    // Copies the slots by value. A reference would follow the redressing, and the last comparison
    // would then test a material against itself.
    const auto before = figure.GetComponent<MeshRenderer>()->materials;
    // No match key is written, so the figure woke in outfit 0; the explicit number replaces that
    // choice.
    figure.GetComponent<ModifyOutfit>()->Initialize(42);
    ExpectWears(figure, Load("Outfits/Outfit_42"));
    EXPECT_NE(figure.GetComponent<MeshRenderer>()->materials[1].material, before[1].material);
}

TEST_F(OutfitEngine, FigureLeftUndressedWhenAskedKeepsItsTemplateLook) {
    // Outfit 42 exists, so a figure that ignored the flag would find something to wear and the
    // checks below would fail.
    Write(*store, KEY_MATCH, 42);
    Scene& scene = engine->GetScene();
    // Created unbuilt so that the renderer, the character pointer and the flag are all set before
    // Build wakes the component.
    Object& figure = scene.CreateUnbuilt("Figure", nullptr);
    auto& body = figure.AddComponent<MeshRenderer>();
    body.materials = {Shared(Colour(1, 0, 0))};
    auto& modify = figure.AddComponent<ModifyOutfit>();
    modify.character = &body;
    modify.dontUpdateOnAwake = true;
    scene.Build(figure);
    EXPECT_FALSE(modify.outfit.has_value());
    EXPECT_EQ(body.materials.size(), 1u);
}

// A figure built by hand with three hats, four hairstyles, glasses and a skirt, and outfits made in code.
class Dressing : public OutfitEngine {
  protected:
    static constexpr int HATS = 3;
    static constexpr int HAIRSTYLES = 4;

    // Assembles the whole figure before Build, with dressing on wake turned off, so each test
    // starts from the template look and dresses through Dress.
    void SetUp() override {
        Scene& scene = engine->GetScene();
        figure = &scene.CreateUnbuilt("Figure", nullptr);
        // The quarter turn keeps the figure's forward off the world Z axis, so a hat moved along a
        // fixed world axis would miss the expected place.
        figure->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        body = &figure->AddComponent<MeshRenderer>();
        body->materials = {Shared(templateLook[0]), Shared(templateLook[1]), Shared(templateLook[2]),
                           Shared(templateLook[3])};
        modify = &figure->AddComponent<ModifyOutfit>();
        modify->dontUpdateOnAwake = true;
        modify->character = body;
        modify->racket = &Child("Racket").AddComponent<MeshRenderer>();
        Object& head = Child("Head");
        head.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        for (int i = 0; i < HATS; ++i) {
            Object& hat = scene.CreateUnbuilt("Hat " + std::to_string(i), &head);
            // Hats sit 0.1, 0.2 and 0.3 above the head, so no two share a home position. The tilt
            // set below also makes a hat's forward differ from the head's.
            hat.GetTransform().SetLocalPosition({0.0f, 0.1f * static_cast<float>(i + 1), 0.02f});
            hat.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0)));
            // Both lists grow together: entry i of hatRenderers must belong to entry i of hats,
            // since one hatType selects in both.
            modify->hats.push_back(&hat);
            modify->hatRenderers.push_back(&hat.AddComponent<MeshRenderer>());
        }
        for (int i = 0; i < HAIRSTYLES; ++i) {
            Object& style = scene.CreateUnbuilt("Hair " + std::to_string(i), &head);
            style.AddComponent<MeshRenderer>();
            modify->hair.push_back(&style);
        }
        modify->glasses = &Child("Glasses");
        modify->skirt = &Child("Skirt");
        scene.Build(*figure);
    }
    // Parents to the figure, so it can be called once SetUp has created it. The child stays
    // unbuilt until the whole figure is built.
    Object& Child(const char* name) { return engine->GetScene().CreateUnbuilt(name, figure); }

    // Gives each part a new material, so materials left over from an earlier outfit can be told
    // from those of the current one even though the colours repeat.
    Outfit Made(int hat, int hairStyle, bool female, bool glasses) const {
        Outfit o;
        o.hatType = hat;
        o.hairType = hairStyle;
        o.female = female;
        o.glasses = glasses;
        o.skin = Shared(Colour(0.9f, 0.7f, 0.6f));
        o.shirt = Shared(Colour(0.2f, 0.5f, 0.9f));
        o.pants = Shared(Colour(0.1f, 0.1f, 0.2f));
        o.shoes = Shared(Colour(1, 1, 1));
        o.racket = Shared(Colour(1, 0.5f, 0));
        o.hair = Shared(Colour(0.3f, 0.2f, 0.1f));
        o.hatMat = Shared(Colour(0.9f, 0.1f, 0.1f));
        return o;
    }
    // The outfit has to be stored first, because SetOutfit takes no outfit argument and dresses
    // from that field.
    void Dress(const Outfit& o, bool editor = false) {
        modify->outfit = o;
        modify->SetOutfit(editor);
    }
    Object& Hat(int i) const { return *modify->hats[static_cast<std::size_t>(i)]; }
    // This is the world position, so it includes the head's offset and the figure's turn, unlike
    // the local values given in SetUp.
    glm::vec3 HatPosition(int i) const { return Hat(i).GetTransform().Position(); }

    // Four distinct materials in slot order, kept here so that a test can check that dressing left
    // them alone.
    const std::array<std::shared_ptr<Material>, 4> templateLook = {Colour(0, 0, 0), Colour(0, 0, 1),
                                                                   Colour(0, 1, 0), Colour(1, 0, 0)};
    Object* figure = nullptr;
    MeshRenderer* body = nullptr;
    ModifyOutfit* modify = nullptr;
};

TEST_F(Dressing, BodySlotsTakeTheOutfitMaterialsAtTheConfiguredIndices) {
    struct Layout {
        int pants, shirt, skin, shoes;
    };
    // Each layout is a permutation of slots 0 to 3. In {2, 1, 0, 3} the pants go to slot 2 and the
    // skin to slot 0, so a fixed order in the code could not pass all three.
    for (const Layout l : {Layout{0, 1, 2, 3}, Layout{2, 1, 0, 3}, Layout{3, 2, 1, 0}}) {
        modify->rendererPantsIndex = l.pants;
        modify->rendererShirtIndex = l.shirt;
        modify->rendererSkinIndex = l.skin;
        modify->rendererShoesIndex = l.shoes;
        // Made anew for each layout; with a reused outfit, a material left in place by the
        // previous round could satisfy a check.
        const Outfit o = Made(0, 0, false, false);
        Dress(o);
        const auto& slots = body->materials;
        ASSERT_EQ(slots.size(), 4u);
        EXPECT_EQ(slots[static_cast<std::size_t>(l.pants)].material, o.pants.material);
        EXPECT_EQ(slots[static_cast<std::size_t>(l.shirt)].material, o.shirt.material);
        EXPECT_EQ(slots[static_cast<std::size_t>(l.skin)].material, o.skin.material);
        EXPECT_EQ(slots[static_cast<std::size_t>(l.shoes)].material, o.shoes.material);
        EXPECT_EQ(modify->racket->material.material, o.racket.material);
    }
}

TEST_F(Dressing, AMaterialMissingFromTheOutfitClearsItsSlot) {
    Outfit o = Made(0, 0, false, false);
    // With the default indices the shirt is slot 1. The slot has to end up empty and not keep the
    // template's material, while slot 0 still receives the pants.
    o.shirt = {};
    Dress(o);
    EXPECT_FALSE(body->materials[1]);
    EXPECT_EQ(body->materials[0].material, o.pants.material);
}

TEST_F(Dressing, AnEmptyOutfitChangesNothing) {
    modify->outfit.reset();
    modify->SetOutfit(false);
    for (std::size_t i = 0; i < templateLook.size(); ++i)
        EXPECT_EQ(body->materials[i].material, templateLook[i]);
    // Made-up outfits with female false hide the skirt, so a skirt that is still active shows that
    // the accessory step was skipped too.
    EXPECT_TRUE(modify->skirt->ActiveSelf()) << "accessories untouched";
}

TEST_F(Dressing, ShowsExactlyTheChosenHatHairstyleGlassesAndSkirt) {
    struct Case {
        int hat, hairStyle;
        bool female, glasses;
    };
    // Hat 3 of three and hairstyle 4 of four lie one past the end and must show nothing, just as
    // NONE does, without reading beyond the lists.
    for (const Case c : {Case{2, 1, false, true}, Case{0, HAIRSTYLES, true, false},
                         Case{HATS, 0, false, false}, Case{Outfit::NONE, Outfit::NONE, true, true}}) {
        const Outfit o = Made(c.hat, c.hairStyle, c.female, c.glasses);
        Dress(o);
        for (int i = 0; i < HATS; ++i) {
            EXPECT_EQ(Hat(i).ActiveSelf(), i == c.hat) << "hat " << i << " for hatType " << c.hat;
            if (i == c.hat) {
                EXPECT_EQ(modify->hatRenderers[static_cast<std::size_t>(i)]->material.material,
                          o.hatMat.material);
            }
        }
        for (int i = 0; i < HAIRSTYLES; ++i) {
            Object& style = *modify->hair[static_cast<std::size_t>(i)];
            EXPECT_EQ(style.ActiveSelf(), i == c.hairStyle)
                << "hairstyle " << i << " for hairType " << c.hairStyle;
            // Hair material is expected on all styles, hidden ones included, whereas the hat
            // material is checked on the worn hat alone.
            EXPECT_EQ(style.GetComponent<MeshRenderer>()->material.material, o.hair.material);
        }
        EXPECT_EQ(modify->glasses->ActiveSelf(), c.glasses);
        EXPECT_EQ(modify->skirt->ActiveSelf(), c.female);
    }
}

TEST_F(Dressing, FemaleHatSitsForwardOfItsTemplatePlaceHoweverOftenRedressed) {
    // Home and forward are read before the first dressing, since a female outfit moves the hat and
    // would spoil the reference point.
    const glm::vec3 home = HatPosition(1);
    const glm::vec3 forward = Hat(1).GetTransform().Forward();
    const glm::vec3 shifted = home + forward * ModifyOutfit::FEMALE_HAT_FORWARD;
    // The repeated female step catches a shift that adds up: it would put the hat two offsets from
    // home. The male step must then undo the shift completely.
    const struct Step {
        bool female;
        glm::vec3 expected;
    } steps[] = {{true, shifted}, {true, shifted}, {false, home}, {true, shifted}};
    for (const Step& s : steps) {
        Dress(Made(1, 0, s.female, false));
        EXPECT_LT(glm::distance(HatPosition(1), s.expected), HAT_TOLERANCE) << "female " << s.female;
    }
    // A hat shown earlier and hidden now is back in place for the next time it is worn.
    Dress(Made(0, 0, false, false));
    EXPECT_LT(glm::distance(HatPosition(1), home), HAT_TOLERANCE);
}

TEST_F(Dressing, EditorDressingLeavesTheHatWhereItStands) {
    // A normal dressing first moves the hat forward. Without the editor flag, the male outfit that
    // follows would bring it back home.
    Dress(Made(1, 0, true, false));
    const glm::vec3 moved = HatPosition(1);
    Dress(Made(1, 0, false, false), true);
    EXPECT_LT(glm::distance(HatPosition(1), moved), HAT_TOLERANCE);
    // The editor flag holds back the hat's movement, not its visibility.
    EXPECT_TRUE(Hat(1).ActiveSelf());
}

// Outfit files in a scratch asset folder.
class OutfitData : public ::testing::Test {
  protected:
    OutfitData() : resources(root.Path()) {
        root.Write("resources/Materials/Red.json", R"({"color": [1, 0, 0, 1]})");
    }
    void Put(const std::string& name, const std::string& json) {
        root.Write("resources/" + name + ".json", json);
    }
    // Must stay declared before resources: members are constructed in declaration order, and
    // resources takes its path from this folder.
    TempDir root;
    Resources resources;
};

TEST_F(OutfitData, ReadsChoicesPathsAndInlineColoursSharedBetweenLoads) {
    // Covers the ways to give a material: a path, four inline numbers, an explicit null, and a
    // field left out, as skin is here.
    Put("Look", R"({"hatType": 2, "glasses": true, "female": true, "hairType": 1,
                    "shirt": "Materials/Red", "pants": [0.1, 0.2, 0.3, 1], "hatMat": null})");
    const auto first = LoadOutfit(resources, "Look");
    const auto again = LoadOutfit(resources, "Look");
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->hatType, 2);
    EXPECT_TRUE(first->glasses);
    EXPECT_TRUE(first->female);
    EXPECT_EQ(first->hairType, 1);
    EXPECT_EQ(first->shirt.material, resources.LoadMaterial("Materials/Red"));
    ASSERT_TRUE(first->pants);
    EXPECT_EQ(first->pants->color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(first->pants.material, again->pants.material) << "one material per outfit field";
    // An inline colour gets a resource name made from the outfit's name and the field, here
    // Look/pants. That is why both loads above return one material.
    EXPECT_EQ(resources.LoadMaterial("Look/pants"), first->pants.material) << "registered as a resource";
    EXPECT_FALSE(first->hatMat);
    EXPECT_FALSE(first->skin) << "absent means empty";
    // A file that does not exist yields an empty optional, unlike a malformed one, which throws.
    EXPECT_FALSE(LoadOutfit(resources, "Nothing here").has_value());
}

TEST_F(OutfitData, MalformedOutfitIsADataError) {
    // In order: text where a number belongs, a colour with three components, a bare number as a
    // material, an unknown field, and an array at the top level.
    const char* bad[] = {
        R"({"hatType": "cap"})",
        R"({"shirt": [1, 0, 0]})",
        R"({"shirt": 3})",
        R"({"trousers": [1, 0, 0, 1]})",
        R"([1, 2])",
    };
    for (const char* json : bad) {
        Put("Bad", json);
        Resources fresh(root.Path());  // no cached parse of the previous case
        EXPECT_THROW(LoadOutfit(fresh, "Bad"), DataError) << json;
    }
}

TEST_F(OutfitEngine, GeneratedSetHasConsecutiveFullyDressedAndDistinctOutfits) {
    Resources& r = engine->GetResources();
    std::set<std::pair<glm::vec4, glm::vec4>, KitOrder> kits;
    // Checks one outfit and records its kit. The kits set is captured by reference, so player and
    // opponent outfits are compared with one another as well.
    auto check = [&](const std::string& name) {
        const Outfit o = Load(name);
        for (const MaterialRef* m : {&o.skin, &o.shirt, &o.pants, &o.shoes, &o.racket})
            EXPECT_TRUE(*m) << name << " leaves a body slot bare";
        // NONE is the lowest valid hat type. There is no upper check here, and the material is
        // required when a hat is chosen.
        EXPECT_GE(o.hatType, Outfit::NONE) << name;
        if (o.hatType != Outfit::NONE) {
            EXPECT_TRUE(o.hatMat) << name << " wears a hat without a material";
        }
        if (o.shirt && o.pants) kits.insert({o.shirt->color, o.pants->color});
    };
    for (int i = 0; i < PLAYABLE_CHARACTERS; ++i) check(PlayerOutfitName(i));
    for (int i = 0; i < OPPONENT_OUTFITS; ++i) check(OpponentOutfitName(i));
    // The first number after each set must not load, which pins the sets to exactly 12 and 200
    // outfits.
    EXPECT_FALSE(LoadOutfit(r, PlayerOutfitName(PLAYABLE_CHARACTERS)).has_value());
    EXPECT_FALSE(LoadOutfit(r, OpponentOutfitName(OPPONENT_OUTFITS)).has_value());
    // All 212 kits must survive in the set. One duplicate pair would leave 211, and so would one
    // outfit lacking a shirt or pants.
    EXPECT_EQ(kits.size(), static_cast<std::size_t>(PLAYABLE_CHARACTERS + OPPONENT_OUTFITS))
        << "no two outfits share shirt and shorts";
}

}  // namespace kolibri::test
