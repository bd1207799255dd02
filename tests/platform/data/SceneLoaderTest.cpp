// Scene and template files: fields, placement and template overrides load as written; bad data stops the
// load with a DataError naming the file, the object and the field; a missing template is only a warning;
// references resolve by path once everything is built; every copy of a template is what its file says, with
// its references inside itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <utility>

#include "platform/core/EngineDefaults.h"
#include "platform/data/DataError.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace kolibri::test {

namespace {
using Files = std::vector<std::pair<std::string, std::string>>;  // template path, JSON text

// Remembers where it stood when it woke, to show that a copy is placed before its lifecycle starts.
class Placed : public Component {
  public:
    // The start value of (-1, -1, -1) is a point no test asks for, so an Awake that never ran
    // cannot pass for a copy that woke in the right place.
    glm::vec3 awakePosition{-1.0f};
    template <class F>
    void Fields(F&) {}
    // Position() is the world position, so a copy under a moved parent shows whether the point
    // asked for was taken as world or as local.
    void Awake() override { awakePosition = GetTransform().Position(); }
};
}  // namespace

// A test writes its files, then loads the scene or instantiates a template, then looks at the
// objects and the log. Googletest builds the fixture anew for each test, so no scene or log line
// carries over from one to the next.
class SceneFiles : public EngineFixture {
  protected:
    // Files name a component by this text in "type". It has to be registered before the load,
    // since an unknown type ends in a DataError.
    SceneFiles() { engine->Registry().Add<Placed>("Placed"); }

    // Every template is written before the scene is loaded, so the list may name them in any
    // order, even when two refer to each other.
    void WriteTemplates(const Files& templates) {
        for (const auto& [path, text] : templates) WriteTemplate(path, text);
    }
    // The name is narrower than the result: the text of every log line comes back, including lines
    // such as "Net.Awake" that a waking Recorder writes. A test that checks the exact number of
    // lines must therefore keep waking Recorders out of its scene, or count only the lines that
    // match a phrase.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& line : LogLines()) out.push_back(line.text);
        return out;
    }
};

// A single Tuning carries an integer, a number, a bool, a text, a vector, a list and a nested
// record, so each kind of field goes through the same load. Its speed is written as 2 with no
// fraction on purpose.
TEST_F(SceneFiles, LoadFieldsOfEveryKindAndThePlacementOfEachObject) {
    WriteScene("Court",
               R"({"objects": [{"name": "Net", "tag": "Net", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "scale": [2, 2, 2], "components": [{"type": "Tuning", "count": 3, "speed": 2, "on": true, "label": "high",
        "offset": [0.5, -1, 4], "steps": [1, 2, 5], "rec": {"depth": 4, "note": "deep"}}]}]})");
    engine->Scenes().LoadNow("Court");
    const Tuning& t = Get<Tuning>("Net");
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.speed, 2.0f) << "an integer is a fine number";
    EXPECT_TRUE(t.on);
    EXPECT_EQ(t.label, "high");
    // Exact comparison works here because 0.5, -1 and 4 have exact float values; a number such as
    // 0.1 would need care.
    EXPECT_EQ(t.offset, glm::vec3(0.5f, -1.0f, 4.0f));
    EXPECT_EQ(t.steps, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(t.rec.depth, 4);
    EXPECT_EQ(t.rec.note, "deep");

    const Object& net = Find("Net");
    EXPECT_TRUE(net.CompareTag("Net"));
    EXPECT_EQ(net.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(net.GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    // The rotation is checked by where it points, and with a tolerance, because turning degrees
    // into a rotation rounds in float. For 90 degrees x is the sine, 1, and z is the cosine, 0,
    // which seldom comes out as exactly 0.
    const glm::vec3 forward = net.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f) << "a yaw of 90 degrees faces +x";
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

// Overrides are matched by component type: the scene's Tuning changes the one the template already
// has, while its Recorder, which the template lacks, is added. So count goes from 1 to 5 and
// speed, which the scene does not mention, stays 2.
TEST_F(SceneFiles, AnObjectMadeFromATemplateTakesTheSceneOverridesOnTopOfTheTemplateFields) {
    WriteTemplate("Props/Stand",
                  R"({"name": "Stand", "components": [{"type": "Tuning", "count": 1, "speed": 2}],
        "children": [{"name": "Seat"}]})");
    WriteScene("Court",
               R"({"objects": [{"template": "Props/Stand", "name": "North stand", "position": [0, 0, 9],
        "components": [{"type": "Tuning", "count": 5}, {"type": "Recorder"}]}]})");
    engine->Scenes().LoadNow("Court");
    const Object& stand = Find("North stand");
    EXPECT_EQ(stand.GetComponent<Tuning>()->count, 5);
    EXPECT_EQ(stand.GetComponent<Tuning>()->speed, 2.0f);
    EXPECT_NE(stand.GetComponent<Recorder>(), nullptr) << "a scene may add components to a copy";
    // Two means one Tuning and one Recorder; three would mean the override had been added as a
    // second Tuning beside the first.
    EXPECT_EQ(stand.Components().size(), 2u);
    // The template's children come along under the name the scene gave, so the path starts with
    // "North stand" and not with "Stand".
    EXPECT_NE(TheScene().Find("North stand/Seat"), nullptr);
    EXPECT_EQ(stand.GetTransform().Position(), glm::vec3(0, 0, 9));
}

// Each row is one load that must fail. To add a case, give the files and the pieces of text the
// error has to contain.
struct BadDataCase {
    const char* name;
    Files templates;
    std::string scene;
    // Each entry is looked for on its own as a substring, so their order does not matter. The file
    // to expect is the one in which the bad value is written: a wrong "on" inside Props/Stand
    // names resources/Props/Stand.json, while a wrong "label" in the scene's override of that same
    // template names scenes/Court.json.
    std::vector<std::string> mentions;     // the file, the object, the field, what is wrong
    // When set, it is used in place of scene. As a plain function pointer it accepts a lambda only
    // if that captures nothing.
    std::string (*makeScene)() = nullptr;  // a scene too big to build in every test process at start-up
};

class BadData : public SceneFiles, public ::testing::WithParamInterface<BadDataCase> {};

// Only a DataError is caught, so an exception of another type still fails the test.
TEST_P(BadData, StopsTheLoadWithAnErrorNamingWhereItIs) {
    const BadDataCase& c = GetParam();
    WriteTemplates(c.templates);
    // The big scene is built here, inside the one test that needs it.
    WriteScene("Court", c.makeScene ? c.makeScene() : c.scene);
    try {
        engine->Scenes().LoadNow("Court");
        // Reached only when the load returned normally. FAIL() records the failure and leaves the
        // function; it throws nothing, so the handler below does not see it.
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        const std::string message = e.what();
        for (const auto& part : c.mentions) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// Some rows sit just past a limit. 4294967296 is 2^32, which cut down to 32 bits would become 0
// and look like a good count. 1e39 fits a double but not a float, whose largest value is about
// 3.4e38, so it would turn infinite if it were merely converted. A nested object is named by its
// path, as in 'Court/Net', and a list element by its index, as in steps[1]. With Ping and Pong the
// error names Pong.json, since that is the file that asks for Ping a second time.
INSTANTIATE_TEST_SUITE_P(
    Files, BadData,
    ::testing::Values(
        BadDataCase{
            "InvalidJson", {}, R"({"objects": [{"name": "Net",)", {"scenes/Court.json", "invalid JSON"}},
        BadDataCase{"NoObjectList", {}, R"({"things": []})", {"scenes/Court.json", "objects"}},
        BadDataCase{"UnknownComponent",
                    {},
                    R"({"objects": [{"name": "Net", "components": [{"type": "Tunning"}]}]})",
                    {"scenes/Court.json", "'Net'", "Tunning"}},
        BadDataCase{"ComponentWithoutAType",
                    {},
                    R"({"objects": [{"name": "Net", "components": [{"count": 3}]}]})",
                    {"scenes/Court.json", "components[0]", "needs a \"type\""}},
        BadDataCase{"ComponentTypeThatIsNoText",
                    {},
                    R"({"objects": [{"name": "Net", "components": [{"type": 7}]}]})",
                    {"scenes/Court.json", "components[0]", "needs a \"type\""}},
        BadDataCase{"ComponentThatIsNoObject",
                    {},
                    R"({"objects": [{"name": "Net", "components": ["Tuning"]}]})",
                    {"scenes/Court.json", "components[0]", "needs a \"type\""}},
        BadDataCase{"UnknownField",
                    {},
                    R"({"objects": [{"name": "Net", "components": [{"type": "Tuning", "cuont": 3}]}]})",
                    {"scenes/Court.json", "'Net'", "Tuning.cuont", "unknown field"}},
        BadDataCase{"TextForAnInteger",
                    {},
                    R"({"objects": [{"name": "Net", "components": [{"type": "Tuning", "count": "three"}]}]})",
                    {"scenes/Court.json", "'Net'", "Tuning.count", "integer"}},
        BadDataCase{"FractionForAnInteger",
                    {},
                    R"({"objects": [{"name": "Net", "components": [{"type": "Tuning", "count": 2.5}]}]})",
                    {"Tuning.count", "integer"}},
        BadDataCase{
            "IntegerBeyond32Bits",
            {},
            R"({"objects": [{"name": "Net", "components": [{"type": "Tuning", "count": 4294967296}]}]})",
            {"Tuning.count"}},
        BadDataCase{"ShortVector",
                    {},
                    R"({"objects": [{"name": "Net", "components": [{"type": "Tuning", "offset": [1, 2]}]}]})",
                    {"Tuning.offset", "3 numbers"}},
        BadDataCase{
            "WrongListElement",
            {},
            R"({"objects": [{"name": "Net", "components": [{"type": "Tuning", "steps": [1, "x"]}]}]})",
            {"Tuning.steps[1]"}},
        BadDataCase{
            "UnknownFieldInARecord",
            {},
            R"({"objects": [{"name": "Net", "components": [{"type": "Tuning", "rec": {"dept": 1}}]}]})",
            {"Tuning.rec.dept", "unknown field"}},
        BadDataCase{"EnabledNotABool",
                    {},
                    R"({"objects": [{"name": "Net", "components": [{"type": "Tuning", "enabled": 1}]}]})",
                    {"'Net'", "Tuning.enabled"}},
        BadDataCase{"WrongTypeOnAChild",
                    {},
                    R"({"objects": [{"name": "Court", "children": [
                        {"name": "Net", "components": [{"type": "Tuning", "speed": "fast"}]}]}]})",
                    {"scenes/Court.json", "'Court/Net'", "Tuning.speed"}},
        BadDataCase{"UnknownObjectKey",
                    {},
                    R"({"objects": [{"name": "Net", "postion": [0, 0, 0]}]})",
                    {"scenes/Court.json", "'Net'", "postion"}},
        BadDataCase{"BadPosition",
                    {},
                    R"({"objects": [{"name": "Net", "position": [0, "up", 0]}]})",
                    {"'Net'", "position"}},
        BadDataCase{"PositionBeyondFloatRange",
                    {},
                    R"({"objects": [{"name": "Net", "position": [1e39, 0, 0]}]})",
                    {"scenes/Court.json", "'Net'", "position[0]", "outside"}},
        BadDataCase{
            "VectorFieldBeyondFloatRange",
            {},
            R"({"objects": [{"name": "Net", "components": [{"type": "Tuning", "offset": [0, -1e39, 0]}]}]})",
            {"'Net'", "Tuning.offset[1]", "outside"}},
        BadDataCase{
            "ErrorInsideATemplate",
            {{"Props/Stand", R"({"name": "Stand", "components": [{"type": "Tuning", "on": "yes"}]})"}},
            R"({"objects": [{"template": "Props/Stand"}]})",
            {"resources/Props/Stand.json", "'Stand'", "Tuning.on"}},
        BadDataCase{
            "WrongTypeInASceneOverride",
            {{"Props/Stand", R"({"name": "Stand", "components": [{"type": "Tuning"}]})"}},
            R"({"objects": [{"template": "Props/Stand", "components": [{"type": "Tuning", "label": 7}]}]})",
            {"scenes/Court.json", "'Stand'", "Tuning.label"}},
        BadDataCase{"TemplateThatContainsItself",
                    {{"Loop", R"({"name": "Loop", "children": [{"template": "Loop"}]})"}},
                    R"({"objects": [{"template": "Loop"}]})",
                    {"resources/Loop.json", "Loop", "contains itself"}},
        BadDataCase{"TemplatesThatContainEachOther",
                    {{"Ping", R"({"name": "Ping", "children": [{"template": "Pong"}]})"},
                     {"Pong", R"({"name": "Pong", "children": [{"template": "Ping"}]})"}},
                    R"({"objects": [{"template": "Ping"}]})",
                    {"resources/Pong.json", "Ping", "contains itself"}},
        // A hundred thousand levels overflowed the stack of the loader; the limit stops far short of that.
        BadDataCase{"ObjectsNestedTooDeep",
                    {},
                    "",
                    {"scenes/Court.json", "nested deeper than 64 levels"},
                    [] {
                        // Far above the limit of 64 that the message names, so a loader that
                        // recursed all the way down before it checked would run out of stack here.
                        constexpr int LEVELS = 100000;
                        std::string scene = R"({"objects": [)";
                        // Each pass opens an object and its list of children, two brackets, which
                        // is why each closing pass below writes "]}".
                        for (int i = 0; i < LEVELS; ++i) scene += R"({"name": "n", "children": [)";
                        // The innermost object keeps the text well-formed JSON, so that the depth
                        // is the only thing wrong with it.
                        scene += R"({"name": "leaf"})";
                        for (int i = 0; i < LEVELS; ++i) scene += "]}";
                        // This last pair closes the "objects" list and the scene object around it.
                        return scene + "]}";
                    }}),
    CaseName());

// A missing template is treated apart from bad data: its object is left out and the load goes on.
TEST_F(SceneFiles, AMissingTemplateIsLoggedAndTheRestOfTheSceneLoads) {
    WriteScene("Court", R"({"objects": [{"template": "Props/Ghost", "name": "Spectre"},
                                        {"name": "Net", "components": [{"type": "Recorder"}]}]})");
    // An ASSERT, because the checks below make sense only for a scene that did load.
    ASSERT_NO_THROW(engine->Scenes().LoadNow("Court"));
    // No empty object is made in place of the missing copy, although the scene gives it a name.
    EXPECT_EQ(TheScene().Find("Spectre"), nullptr);
    EXPECT_NE(TheScene().Find("Net"), nullptr);
    const auto log = Warnings();
    ASSERT_FALSE(log.empty());
    // The warning is the first line because the objects are built before any of them wakes; the
    // Recorder's lines come after it.
    EXPECT_NE(log.front().find("Props/Ghost"), std::string::npos) << log.front();
    // This line comes from the Recorder on Net and shows that the remaining object was not only
    // built but also started.
    EXPECT_NE(std::find(log.begin(), log.end(), "Net.Awake"), log.end());
}

// Each row loads one scene and follows a single reference, that of holder, to the object it should
// reach.
struct RefCase {
    const char* name;
    Files templates;
    std::string scene;
    // A path from the scene root, such as "Right/Chair", which picks one copy when several have
    // the same name.
    std::string holder;  // the object whose Linker.target is checked
    std::string target;  // the path it must point at; empty: at nothing, with a warning
};

class ReferencePaths : public SceneFiles, public ::testing::WithParamInterface<RefCase> {};

// The references are read after LoadNow has returned, so a row may point at an object that stands
// later in the file than the one that names it.
TEST_P(ReferencePaths, ResolveByPathOnceTheWholeSceneIsBuilt) {
    const RefCase& c = GetParam();
    WriteTemplates(c.templates);
    WriteScene("Court", c.scene);
    engine->Scenes().LoadNow("Court");
    const Linker& linker = Get<Linker>(c.holder);
    const auto warnings = Warnings();
    // A row with an empty target must use the path "Nowhere" in its scene file, because that word
    // and that file name are fixed in the check below.
    if (c.target.empty()) {
        EXPECT_EQ(linker.target.Get(), nullptr);
        ASSERT_EQ(warnings.size(), 1u);
        for (const char* part : {"scenes/Court.json", "Linker.target", "Nowhere"})
            EXPECT_NE(warnings[0].find(part), std::string::npos) << warnings[0];
    } else {
        // Comparing addresses and not names matters: with two chairs in the scene both have a
        // child called Seat, and only one of them is right.
        EXPECT_EQ(linker.target.Get(), &Find(c.target));
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

// Its reference is written from the template's own root: "Seat" means the child of this chair
// wherever the copy is put, for example Court/Chair/Seat, even if the scene has a root object
// called Seat.
const std::string CHAIR = R"({"name": "Chair", "components": [{"type": "Linker", "target": "Seat"}],
                              "children": [{"name": "Seat"}]})";

// The file a reference is written in decides where its path starts. In a scene file "Court/Net"
// starts at the scene root; in a template "Seat" starts at the root of that copy. The same holds
// for overrides: the scene's override of Chair finds the scene's Court, and the override written
// in Box finds Box/Lid, although both set a field of the same chair component. A "." is the object
// that holds the component, so on Step it gives Stand/Step and not the template root Stand.
INSTANTIATE_TEST_SUITE_P(
    Paths, ReferencePaths,
    ::testing::Values(
        RefCase{"SceneAbsolute",
                {},
                R"({"objects": [{"name": "Court", "children": [{"name": "Net"}]},
                                {"name": "Umpire", "components": [{"type": "Linker", "target": "Court/Net"}]}]})",
                "Umpire",
                "Court/Net"},
        RefCase{"ForwardInTheFile",
                {},
                R"({"objects": [{"name": "Umpire", "components": [{"type": "Linker", "target": "Court/Net"}]},
                                {"name": "Court", "children": [{"name": "Net"}]}]})",
                "Umpire",
                "Court/Net"},
        RefCase{"TemplateRelative",
                {{"Chair", CHAIR}},
                R"({"objects": [{"name": "Seat"}, {"name": "Court", "children": [{"template": "Chair"}]}]})",
                "Court/Chair",
                "Court/Chair/Seat"},
        RefCase{"SecondCopyOfATemplateFindsItsOwnChild",
                {{"Chair", CHAIR}},
                R"({"objects": [{"name": "Left", "children": [{"template": "Chair"}]},
                                {"name": "Right", "children": [{"template": "Chair"}]}]})",
                "Right/Chair",
                "Right/Chair/Seat"},
        RefCase{"TemplateInsideATemplate",
                {{"Chair", CHAIR}, {"Box", R"({"name": "Box", "children": [{"template": "Chair"}]})"}},
                R"({"objects": [{"template": "Box"}]})",
                "Box/Chair",
                "Box/Chair/Seat"},
        RefCase{"DotOnATemplateRoot",
                {{"Stand", R"({"name": "Stand", "components": [{"type": "Linker", "target": "."}]})"}},
                R"({"objects": [{"template": "Stand"}]})",
                "Stand",
                "Stand"},
        RefCase{"DotOnATemplateChild",
                {{"Stand", R"({"name": "Stand", "children": [
                                {"name": "Step", "components": [{"type": "Linker", "target": "."}]}]})"}},
                R"({"objects": [{"template": "Stand"}]})",
                "Stand/Step",
                "Stand/Step"},
        RefCase{"DotInASceneFile",
                {},
                R"({"objects": [{"name": "Court", "components": [{"type": "Linker", "target": "."}]}]})",
                "Court",
                "Court"},
        RefCase{"SceneOverrideOfATemplateReferenceUsesScenePaths",
                {{"Chair", CHAIR}},
                R"({"objects": [{"name": "Court"},
                                {"template": "Chair", "components": [{"type": "Linker", "target": "Court"}]}]})",
                "Chair",
                "Court"},
        RefCase{"TemplateOverrideOfANestedTemplateUsesItsOwnPaths",
                {{"Chair", CHAIR}, {"Box", R"({"name": "Box", "children": [{"name": "Lid"},
                             {"template": "Chair", "components": [{"type": "Linker", "target": "Lid"}]}]})"}},
                R"({"objects": [{"template": "Box"}]})",
                "Box/Chair",
                "Box/Lid"},
        RefCase{
            "NothingAtThePath",
            {},
            R"({"objects": [{"name": "Umpire", "components": [{"type": "Linker", "target": "Nowhere"}]}]})",
            "Umpire",
            ""}),
    CaseName());

// The path in "tuning" names an object, and the reference then takes the Tuning on it. Net has
// one. Post exists but has none, so the Linesman's reference stays empty and is logged just as a
// wrong path would be.
TEST_F(SceneFiles, AComponentReferenceFindsThatComponentOnTheObjectOrWarns) {
    WriteScene("Court", R"({"objects": [
        {"name": "Net", "components": [{"type": "Recorder"}, {"type": "Tuning"}]},
        {"name": "Post"},
        {"name": "Umpire", "components": [{"type": "Linker", "tuning": "Net"}]},
        {"name": "Linesman", "components": [{"type": "Linker", "tuning": "Post"}]}]})");
    engine->Scenes().LoadNow("Court");
    EXPECT_EQ(Get<Linker>("Umpire").tuning.Get(), &Get<Tuning>("Net"));
    EXPECT_EQ(Get<Linker>("Linesman").tuning.Get(), nullptr);
    // Matching lines are counted instead of the whole log, because the Recorder on Net writes
    // lines of its own. Each comparison adds 0 or 1.
    std::size_t warned = 0;
    for (const auto& line : Warnings()) warned += line.find("Linker.tuning") != std::string::npos;
    // Exactly one: the Linesman's. The Umpire's reference resolves and must not be logged.
    EXPECT_EQ(warned, 1u);
}

TEST_F(SceneFiles, InstantiatedCopiesArePlacedBeforeTheyWakeAndTraced) {
    WriteTemplate("Effects/Spark",
                  R"({"name": "Spark", "components": [{"type": "Placed"}, {"type": "Recorder"}]})");
    Object& court = TheScene().CreateObject("Court");
    // The parent is moved off the origin so that world and local space give different answers. For
    // the copy to stand at (1, 2, 3) in the world, its local x must be 1 - 10 = -9.
    court.GetTransform().SetPosition({10, 0, 0});
    Object* spark = engine->Scenes().Instantiate(Prefab{"Effects/Spark"}, {1, 2, 3}, std::nullopt, &court);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->Path(), "Court/Spark");
    // Had the copy been placed only after it woke, or had the point been taken as local, this
    // would hold some other position.
    EXPECT_EQ(spark->GetComponent<Placed>()->awakePosition, glm::vec3(1, 2, 3))
        << "the position is in world space";
    // Awake ran once for the copy, not once on creation and again on placement.
    EXPECT_EQ(FramesOf("Spark.Awake").size(), 1u);
    // Only the copy appears in the trace; Court, made directly with CreateObject above, adds no
    // "create" event.
    const auto created = Events("create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["obj"], "Court/Spark");

    // A missing template gives a null pointer and a log line, so callers have to check the result;
    // bad data in a template throws instead.
    EXPECT_EQ(engine->Scenes().Instantiate(Prefab{"Effects/Nothing"}, {}), nullptr);
    const auto log = Warnings();
    // The last line is the one to look at, since the Recorder on the first copy has already
    // written to the log.
    EXPECT_NE(log.back().find("Effects/Nothing"), std::string::npos) << log.back();
}

// Box nests Chair, so one component holds references from two files: target comes from Chair's
// file and is found inside the chair, tuning comes from Box's override and is found inside the
// box. Two copies are made to show that neither reaches into the other.
TEST_F(SceneFiles, EveryCopyOfATemplateIsWhatItsFileSaysWithItsReferencesInsideItself) {
    WriteTemplate("Props/Chair", CHAIR);
    WriteTemplate("Props/Box", R"({"name": "Box", "tag": "Crate", "components": [
            {"type": "Tuning", "count": 3, "label": "oak", "offset": [0, 1, 0], "steps": [2, 4],
             "rec": {"depth": 2, "note": "lid"}},
            {"type": "Recorder", "enabled": false}],
        "children": [
            {"name": "Lid", "active": false, "position": [0, 0.5, 0], "rotation": [0, 90, 0], "scale": [2, 1, 2],
             "components": [{"type": "Tuning", "count": 7}]},
            {"template": "Props/Chair", "components": [{"type": "Linker", "tuning": "Lid"}]}]})");
    std::vector<Object*> boxes;
    // The differing x values keep the copies apart and also name them in the trace below.
    for (const float x : {1.0f, 5.0f})
        boxes.push_back(engine->Scenes().Instantiate(Prefab{"Props/Box"}, {x, 0, 0}));
    for (Object* box : boxes) {
        ASSERT_NE(box, nullptr);
        // Adds the x of the box to every failure in this pass, so the output tells which copy was
        // wrong.
        SCOPED_TRACE(box->GetTransform().Position().x);
        EXPECT_TRUE(box->CompareTag("Crate"));
        const Tuning& t = *box->GetComponent<Tuning>();
        EXPECT_EQ(t.count, 3);
        EXPECT_EQ(t.label, "oak");
        EXPECT_EQ(t.offset, glm::vec3(0, 1, 0));
        EXPECT_EQ(t.steps, (std::vector<int>{2, 4}));
        EXPECT_EQ(t.rec.note, "lid");
        EXPECT_FALSE(box->GetComponent<Recorder>()->Enabled());
        // Lid is inactive, and a lookup by path has to find it all the same.
        Object& lid = *box->FindChild("Lid");
        EXPECT_FALSE(lid.ActiveSelf());
        EXPECT_EQ(lid.GetTransform().LocalPosition(), glm::vec3(0, 0.5f, 0));
        EXPECT_EQ(lid.GetTransform().LocalScale(), glm::vec3(2, 1, 2));
        EXPECT_NEAR(lid.GetTransform().Forward().x, 1.0f, 1e-5f);
        const Linker& chair = *box->FindChild("Chair")->GetComponent<Linker>();
        // The address must be that of the seat in this very box; a reference shared between copies
        // would point into the first one.
        EXPECT_EQ(chair.target.Get(), box->FindChild("Chair/Seat")) << "the chair's own seat";
        EXPECT_EQ(chair.tuning.Get(), lid.GetComponent<Tuning>()) << "the box's own lid";
    }
    // Changes one copy after it was made. The second box then shows that copies do not share the
    // list, and a third, made afterwards, that the change did not reach what new copies are made
    // from.
    boxes[0]->GetComponent<Tuning>()->steps.push_back(9);
    Object* third = engine->Scenes().Instantiate(Prefab{"Props/Box"}, {9, 0, 0});
    EXPECT_EQ(boxes[1]->GetComponent<Tuning>()->steps, (std::vector<int>{2, 4}));
    EXPECT_EQ(third->GetComponent<Tuning>()->steps, (std::vector<int>{2, 4})) << "copies share nothing";
    // Only this phrase is searched for, so unrelated log lines do not fail the test.
    for (const auto& line : Warnings()) EXPECT_EQ(line.find("nothing at"), std::string::npos) << line;
}

// Twenty small files, each with four children made from the next, would make 4^19 objects.
TEST_F(SceneFiles, TemplatesThatMultiplyEachOtherStopAtTheObjectLimitNamingTheFile) {
    // No file leads back to itself and the chain is only 20 levels deep, so neither the check for
    // a template inside itself nor the limit of 64 levels applies. The count of objects has to
    // stop it: 4^19 is about 275 billion, far too many to build first and count later.
    constexpr int FILES = 20;
    for (int i = 0; i < FILES; ++i) {
        // For i = 0 this is {"template": "Chain/T1"}. On the last pass it names T20, which does
        // not exist, but the text is then left unused and T19 gets an empty list of children.
        const std::string next = R"({"template": "Chain/T)" + std::to_string(i + 1) + R"("})";
        WriteTemplate("Chain/T" + std::to_string(i),
                      R"({"name": "T)" + std::to_string(i) + R"(", "children": [)" +
                          (i + 1 < FILES ? next + "," + next + "," + next + "," + next : "") + "]}");
    }
    WriteScene("Court", R"({"objects": [{"template": "Chain/T0"}]})");
    try {
        engine->Scenes().LoadNow("Court");
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        // Only the common start of the names is checked, because which file of the chain crosses
        // the limit depends on the limit and on the order of building.
        EXPECT_NE(e.File().find("resources/Chain/T"), std::string::npos) << e.what();
        // The number is taken from the constant, so the test still holds when the limit is
        // changed.
        EXPECT_NE(e.Reason().find("more than " + std::to_string(MAX_SCENE_OBJECTS) + " objects"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(SceneFiles, ACopyThatWouldOverfillTheSceneIsRefusedWithOneLine) {
    // One block is PARTS children and its root. With a limit of 1000, say, PARTS is 490 and a
    // block 491 objects: two take 982 places and leave at most 18, enough for pebbles but not for
    // a third block.
    constexpr std::size_t PARTS = MAX_SCENE_OBJECTS / 2 - 10;
    std::string parts;
    // The comma goes before every part but the first, since JSON allows none at the end of a list.
    for (std::size_t i = 0; i < PARTS; ++i) parts += std::string(i ? "," : "") + R"({"name": "p"})";
    WriteTemplate("Props/Block", R"({"name": "Block", "children": [)" + parts + "]}");
    WriteTemplate("Props/Pebble", R"({"name": "Pebble"})");
    EXPECT_NE(engine->Scenes().Instantiate(Prefab{"Props/Block"}, {}), nullptr);
    EXPECT_NE(engine->Scenes().Instantiate(Prefab{"Props/Block"}, {}), nullptr);
    const std::size_t before = TheScene().Objects().size();
    EXPECT_LE(before, MAX_SCENE_OBJECTS);
    // The block is refused as a whole; it is not cut down to the places that are left.
    EXPECT_EQ(engine->Scenes().Instantiate(Prefab{"Props/Block"}, {}), nullptr);
    EXPECT_NE(engine->Scenes().Instantiate(Prefab{"Props/Pebble"}, {}), nullptr) << "what still fits is made";
    // Thirty more pebbles are meant to run past the limit, so some calls return null and the
    // results are dropped.
    for (int i = 0; i < 30; ++i) (void)engine->Scenes().Instantiate(Prefab{"Props/Pebble"}, {});
    // Exactly at the limit: the scene neither refuses too early nor goes over by one.
    EXPECT_EQ(TheScene().Objects().size(), MAX_SCENE_OBJECTS);
    const auto log = Warnings();
    // The refused block and all the refused pebbles together leave a single line, so a game that
    // keeps spawning into a full scene does not flood the log.
    ASSERT_EQ(log.size(), 1u) << "said once";
    EXPECT_NE(log[0].find("The scene is full"), std::string::npos) << log[0];
}

TEST_F(SceneFiles, ACopyAtAPointBeyondFloatRangeIsRefusedWithALine) {
    WriteTemplate("Props/Pebble", R"({"name": "Pebble"})");
    constexpr float INF = std::numeric_limits<float>::infinity();
    // Each point is bad in a different axis, and both infinities and NaN are tried. NaN needs a
    // case of its own because every ordered comparison with it is false, so a plain "greater than
    // the limit" check would let it pass.
    for (const glm::vec3 at : {glm::vec3(INF, 0, 0), glm::vec3(0, -INF, 0), glm::vec3(0, 0, std::nanf(""))})
        EXPECT_EQ(engine->Scenes().Instantiate(Prefab{"Props/Pebble"}, at), nullptr);
    const auto log = Warnings();
    // One line for each refusal, unlike the full scene, which is reported once.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("'Props/Pebble' not placed: its position is not finite"), std::string::npos)
        << log[0];
    EXPECT_EQ(TheScene().Find("Pebble"), nullptr);
}

TEST_F(SceneFiles, ATemplateWithBadDataFailsEveryTimeAndLeavesNothingBehind) {
    // Leg is valid and stands before the bad Top, so a copy built piece by piece would already
    // have parts to leave behind when the error comes.
    WriteTemplate("Props/Broken", R"({"name": "Broken", "children": [{"name": "Leg"},
                                     {"name": "Top", "components": [{"type": "Tuning", "count": "four"}]}]})");
    // The second attempt shows that the first failure is not remembered as a usable or a missing
    // template: it has to throw again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(engine->Scenes().Instantiate(Prefab{"Props/Broken"}, {}), DataError) << attempt;
        EXPECT_EQ(TheScene().Find("Broken"), nullptr) << "no half-made copy in the scene";
    }
}

}  // namespace kolibri::test
