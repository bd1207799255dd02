// "--set Object.Component.field=value": reading the override, and applying it to the loaded scene with the
// same checks as scene data.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/app/FieldOverride.h"
#include "platform/data/DataError.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

// Follows an override from its text to the loaded scene. Parse splits the text and needs no scene,
// Check compares the component type and field with the registry, and Apply finds the object and
// writes the value. Their failures differ: bad text or an unknown name throws
// std::invalid_argument, an object missing from the scene makes Apply return false, and a
// component or value that does not fit throws DataError. Table tests cover the splitting; the
// FieldOverrides fixture covers the rest on a small scene.
struct TextCase {
    const char* name;
    std::string text;
    std::string object, component, field, value;
};

class FieldOverrideText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FieldOverrideText, SplitsIntoObjectComponentFieldAndValue) {
    const TextCase& c = GetParam();
    const FieldOverride o = FieldOverride::Parse(c.text);
    EXPECT_EQ(o.target.object, c.object);
    EXPECT_EQ(o.target.component, c.component);
    EXPECT_EQ(o.target.field, c.field);
    EXPECT_EQ(o.value, c.value);
}

// The value starts after the first equals sign, so "a=b" stays whole and the dot in "1.5" splits
// nothing. Before that sign the parts are taken from the right: field, component, and the rest is
// the object, which may hold dots itself, as "Score 1.5/Net" does. With "@Tuning.on" there is no
// component part, so the type after the @ serves as both.
INSTANTIATE_TEST_SUITE_P(
    Texts, FieldOverrideText,
    ::testing::Values(TextCase{"Plain", "Net.Tuning.count=3", "Net", "Tuning", "count", "3"},
                      TextCase{"PathWithSpaces", "Court/North stand.Tuning.label=x", "Court/North stand",
                               "Tuning", "label", "x"},
                      TextCase{"DotsInTheObjectName", "Score 1.5/Net.Tuning.speed=1.5", "Score 1.5/Net",
                               "Tuning", "speed", "1.5"},
                      TextCase{"ByType", "@Tuning.Tuning.on=true", "@Tuning", "Tuning", "on", "true"},
                      TextCase{"ByTypeShort", "@Tuning.on=true", "@Tuning", "Tuning", "on", "true"},
                      TextCase{"ByTypeOtherComponent", "@Linker.Tuning.count=2", "@Linker", "Tuning", "count",
                               "2"},
                      TextCase{"EqualsInTheValue", "Net.Tuning.label=a=b", "Net", "Tuning", "label", "a=b"},
                      TextCase{"EmptyValue", "Net.Tuning.label=", "Net", "Tuning", "label", ""}),
    CaseName());

// Each text lacks a part or has one too many. "Tuning.count=3" has a single dot and no @, so no
// object is left; "Net..count=3" has an empty component; "@A.B.C.d=3" has more parts than a type,
// a component and a field.
TEST(FieldOverrideTextErrors, AreRejectedWithTheTextInTheMessage) {
    for (const std::string text : {"Net.Tuning.count", "Tuning.count=3", "count=3", ".Tuning.count=3", "=3",
                                   "@Tuning=3", "@.count=3", "@Tuning.=3", "@A.B.C.d=3", "Net..count=3"}) {
        try {
            FieldOverride::Parse(text);
            // Reached when Parse did not throw; without it an accepted text would pass unnoticed.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    }
}

class FieldOverrides : public EngineFixture {
  protected:
    // The scene has one Tuning, with a count of 1, so a test can tell an untouched field from a
    // changed one. The Linker sits on a separate root object.
    FieldOverrides() {
        WriteScene("Court", R"({"objects": [
            {"name": "Court", "children": [{"name": "Net", "components": [{"type": "Tuning", "count": 1}]}]},
            {"name": "Umpire", "components": [{"type": "Linker"}]}]})");
        engine->Scenes().LoadNow("Court");
    }
    bool Apply(const std::string& spec) { return FieldOverride::Parse(spec).Apply(*engine); }
    Tuning& Net() { return Get<Tuning>("Court/Net"); }
};

// A value that reads as JSON is taken as JSON, and other text, such as deep court, is taken as it
// stands. That is why a label of digits needs quotes: a bare 42 would be a number.
TEST_F(FieldOverrides, SetFieldsOfEveryKindFromJsonOrPlainText) {
    EXPECT_TRUE(Apply("Court/Net.Tuning.count=7"));
    EXPECT_TRUE(Apply("Court/Net.Tuning.speed=0.5"));
    EXPECT_TRUE(Apply("@Tuning.Tuning.on=true"));
    EXPECT_TRUE(Apply("Court/Net.Tuning.offset=[1,2,3]"));
    EXPECT_TRUE(Apply("Court/Net.Tuning.label=deep court"));
    EXPECT_TRUE(Apply("Court/Net.Tuning.rec={\"depth\":2}"));
    EXPECT_EQ(Net().count, 7);
    EXPECT_EQ(Net().speed, 0.5f);
    EXPECT_TRUE(Net().on);
    EXPECT_EQ(Net().offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(Net().label, "deep court");
    EXPECT_EQ(Net().rec.depth, 2);

    EXPECT_TRUE(Apply("Court/Net.Tuning.label=\"42\"")) << "quotes make a number text";
    EXPECT_EQ(Net().label, "42");
}

TEST_F(FieldOverrides, ByTypeShortFormSetsTheFieldOfThatComponent) {
    EXPECT_TRUE(Apply("@Tuning.count=9"));
    EXPECT_EQ(Net().count, 9);
}

// Check is given the registry and no scene, so a misspelt name can be refused before loading, when
// a missing object cannot yet be judged.
TEST_F(FieldOverrides, NamingAComponentTypeOrFieldNoObjectCouldHaveIsRefusedBeforeAnyScene) {
    struct Bad {
        const char* text;
        const char* mentions;
    };
    for (const Bad& bad : {Bad{"Court/Net.Tunning.count=1", "no component type Tunning"},
                           Bad{"@Nobody.count=1", "no component type Nobody"},
                           Bad{"@Nobody.Tuning.count=1", "no component type Nobody"},
                           Bad{"Court/Net.Tuning.cuont=1", "Tuning has no field cuont"}}) {
        try {
            FieldOverride::Parse(bad.text).Check(engine->Registry());
            ADD_FAILURE() << "accepted " << bad.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(bad.mentions), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(FieldOverride::Parse("Nowhere/Net.Tuning.count=1").Check(engine->Registry()))
        << "whether an object exists depends on the scene";
}

// The path is read from the scene's root, not from Umpire, which has no child called Court.
// Comparing addresses shows that the reference points to the very object in the scene.
TEST_F(FieldOverrides, ResolveAReferenceFromTheSceneRoot) {
    EXPECT_TRUE(Apply("Umpire.Linker.target=Court/Net"));
    EXPECT_EQ(Get<Linker>("Umpire").target.Get(), &Find("Court/Net"));
}

// An absent object is no error: Apply returns false, throws nothing and leaves the rest of the
// scene alone.
TEST_F(FieldOverrides, ForAnObjectTheSceneLacksAreSkipped) {
    EXPECT_FALSE(Apply("Court/Post.Tuning.count=7"));
    EXPECT_FALSE(Apply("@Recorder.Recorder.everyFrame=false"));
    EXPECT_EQ(Net().count, 1);
}

// Here the object exists, so a mismatch is an error, not a skip. Net has no Recorder, 2.5 is not
// cut down to the integer 2, and [1,2] is one number short of a vector.
TEST_F(FieldOverrides, WithAWrongComponentFieldOrValueThrowNamingTheOverride) {
    struct Bad {
        const char* spec;
        const char* mentions;
    };
    for (const Bad& bad :
         {Bad{"Court/Net.Recorder.everyFrame=true", "Recorder"},
          Bad{"Court/Net.Tuning.cuont=3", "Tuning.cuont"}, Bad{"Court/Net.Tuning.count=many", "Tuning.count"},
          Bad{"Court/Net.Tuning.count=2.5", "Tuning.count"},
          Bad{"Court/Net.Tuning.offset=[1,2]", "Tuning.offset"}}) {
        try {
            Apply(bad.spec);
            ADD_FAILURE() << "accepted " << bad.spec;
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("--set"), std::string::npos) << message;
            EXPECT_NE(message.find(bad.mentions), std::string::npos) << message;
        }
    }
    // The refused values for count, many and 2.5, must leave the scene's own 1 in place.
    EXPECT_EQ(Net().count, 1);
}

}  // namespace kolibri::test
