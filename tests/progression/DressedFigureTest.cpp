// Dressed figures on the real templates: the outfit's hat, hairstyle, glasses and skirt are the objects
// shown, and every accessory rides its joint while the figure moves; spectators' hats and eyes too.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match/LoadCharacters.h"
#include "match/MatchFixture.h"
#include "platform/anim/Animator.h"
#include "platform/render/FollowJoint.h"
#include "platform/render/HumanoidMesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SavedKeys.h"
#include "progression/ModifyOutfit.h"
#include "support/Near.h"

namespace kolibri::test {

namespace {
constexpr float EPS = 1e-4f;
constexpr float HEAD_CENTRE = 0.145f;  // where head pieces sit above the head joint

// Names of the shown children of `parent`.
std::set<std::string> ShownChildren(Object& parent) {
    std::set<std::string> out;
    for (Transform* child : parent.GetTransform().Children())
        if (child->GetObject().ActiveSelf()) out.insert(child->GetObject().Name());
    return out;
}

// Where a point given in a joint's frame is in the world, for the figure's current pose.
glm::vec3 OnJoint(Object& figure, anim::Joint joint, glm::vec3 local) {
    anim::Pose pose;
    figure.GetComponent<Animator>()->EvaluatePose(pose);
    const glm::mat4 m = figure.GetTransform().LocalToWorld() *
                        render::ComputeJointMatrix(render::HumanoidRestOffsets(), pose, joint);
    return glm::vec3(m * glm::vec4(local, 1.0f));
}
}  // namespace

class Dressed : public MatchFixture {
  protected:
    Object& Figure(const char* path = LoadCharacters::PLAYER_PREFAB_PATH, glm::vec3 at = {1.0f, 0.0f, 4.0f}) {
        Object* o = engine->Scenes().Instantiate({path}, at, glm::angleAxis(2.0f, glm::vec3(0, 1, 0)));
        if (!o) throw std::runtime_error("no template");
        return *o;
    }
    void Wear(Object& figure, int character) {
        ModifyOutfit& modify = *figure.GetComponent<ModifyOutfit>();
        modify.outfit = LoadOutfit(engine->GetResources(), PlayerOutfitName(character));
        modify.SetOutfit(false);
    }
};

struct WornCase {
    const char* name;
    int character;
    std::set<std::string> head;  // shown under the head joint
    bool skirt;
};

class DressedAs : public Dressed, public ::testing::WithParamInterface<WornCase> {};

TEST_P(DressedAs, ShowsExactlyTheOutfitsAccessoriesInItsMaterials) {
    const WornCase& c = GetParam();
    Object& figure = Figure();
    Wear(figure, c.character);
    const Outfit outfit = *LoadOutfit(engine->GetResources(), PlayerOutfitName(c.character));
    Object& head = *figure.FindChild("Head joint");
    EXPECT_EQ(ShownChildren(head), c.head);
    EXPECT_EQ(figure.FindChild("Hips joint/Skirt")->ActiveSelf(), c.skirt);
    for (Transform* child : head.GetTransform().Children()) {
        Object& piece = child->GetObject();
        if (!piece.ActiveSelf() || piece.Name() == "Glasses") continue;
        const bool hat = piece.Name() == "Cap" || piece.Name() == "Sun hat" || piece.Name() == "Beanie";
        EXPECT_EQ(piece.GetComponent<MeshRenderer>()->material.material,
                  (hat ? outfit.hatMat : outfit.hair).material)
            << piece.Name();
    }
    EXPECT_EQ(figure.FindChild("Hips joint/Skirt")->GetComponent<MeshRenderer>()->material.material,
              outfit.pants.material)
        << "a skirt is cut from the trousers";
}

INSTANTIATE_TEST_SUITE_P(
    Characters, DressedAs,
    ::testing::Values(WornCase{"ShortHairOnly", 0, {"Short hair"}, false},
                      WornCase{"CapOverLongHair", 2, {"Cap", "Long hair"}, false},
                      WornCase{"BeanieAndGlasses", 4, {"Beanie", "Short hair", "Glasses"}, false},
                      WornCase{"SunHatBobAndSkirt", 5, {"Sun hat", "Bob"}, true},
                      WornCase{"BaldWithABeanie", 8, {"Beanie"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dressed, AccessoriesRideTheirJointsWhileTheFigureMoves) {
    engine->SetDrawn(true);
    Object& figure = Figure();
    Wear(figure, 5);  // a female outfit: the hat sits forward of its place
    Step();
    Animator& anim = *figure.GetComponent<Animator>();
    anim.SetTrigger("Won");  // a dance: the head and hips travel
    Object& hat = *figure.FindChild("Head joint/Sun hat");
    Object& glasses = *figure.FindChild("Head joint/Glasses");
    Object& skirt = *figure.FindChild("Hips joint/Skirt");
    const glm::vec3 hatPlace = glm::vec3(0.0f, HEAD_CENTRE, ModifyOutfit::FEMALE_HAT_FORWARD);
    std::set<int> hatHeights;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(Near(hat.GetTransform().Position(), OnJoint(figure, anim::Joint::Head, hatPlace), EPS));
        EXPECT_TRUE(Near(glasses.GetTransform().Position(),
                         OnJoint(figure, anim::Joint::Head, {0, HEAD_CENTRE, 0}), EPS));
        EXPECT_TRUE(
            Near(skirt.GetTransform().Position(), OnJoint(figure, anim::Joint::Hips, {0, 0, 0}), EPS));
        hatHeights.insert(static_cast<int>(hat.GetTransform().Position().y * 100.0f));
    }
    EXPECT_GT(hatHeights.size(), 3u) << "the dance moves the head, and the hat with it";
}

// Drawn, the racket rides the hand every frame; undrawn, it is there once asked for.
TEST_F(Dressed, TheRacketObjectIsWhereTheHandHoldsIt) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "not drawn");
        engine->SetDrawn(drawn);
        Object& figure = Figure(LoadCharacters::OPPONENT_PREFAB_PATH);
        figure.GetComponent<Animator>()->SetTrigger("Serve");
        Object& racket = *figure.FindChild("Racket");
        FollowJoint& grip = *racket.GetComponent<FollowJoint>();
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            if (!drawn) grip.Place();
            EXPECT_TRUE(
                Near(racket.GetTransform().Position(), OnJoint(figure, anim::Joint::HandR, grip.offset), EPS))
                << "frame " << frame;
        }
    }
}

// The racket breaks where it was last seen: placed late, it still stands where the last frame left the
// hand, whatever the figure was told to play since.
TEST_F(Dressed, ARacketPlacedLateIsWhereTheLastFrameLeftTheHand) {
    Object& figure = Figure();
    Animator& anim = *figure.GetComponent<Animator>();
    anim.SetBool("Moving", true);
    Object& racket = *figure.FindChild("Racket");
    FollowJoint& grip = *racket.GetComponent<FollowJoint>();
    Step(20);
    const glm::vec3 lastFrame = OnJoint(figure, anim::Joint::HandR, grip.offset);
    anim.SetController("dance");  // other clips, shown at once
    ASSERT_FALSE(Near(OnJoint(figure, anim::Joint::HandR, grip.offset), lastFrame, EPS));
    grip.Place();
    EXPECT_TRUE(Near(racket.GetTransform().Position(), lastFrame, EPS));
}

TEST_F(Dressed, ASpectatorsHatAndEyesFollowItsHeadAndTheEyesBlink) {
    engine->SetDrawn(true);
    Object& visitor = Figure("Character prefabs/Visitor", {0.0f, 2.0f, -15.0f});
    Object& hat = *visitor.FindChild("Hat");
    hat.SetActive(true);
    Object& eyes = *visitor.FindChild("Eyes");
    Animator& body = *visitor.GetComponent<Animator>();
    body.SetFloat("CheeringType", 1.0f);  // standing up and jumping
    body.SetTrigger("Cheer");
    float lowest = 1.0f;
    float highestHat = -1.0f;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Step();
        const glm::vec3 head = OnJoint(visitor, anim::Joint::Head, {0, HEAD_CENTRE, 0});
        ASSERT_TRUE(Near(hat.GetTransform().Position(), head, EPS)) << "frame " << frame;
        ASSERT_TRUE(Near(eyes.GetTransform().Position(), head, EPS)) << "frame " << frame;
        lowest = std::min(lowest, eyes.GetTransform().LocalScale().y);
        highestHat = std::max(highestHat, hat.GetTransform().Position().y);
    }
    EXPECT_LT(lowest, 0.5f) << "a blink within four seconds";
    EXPECT_GT(highestHat, 2.0f + 1.5f) << "up on its feet";
}

// An animator without clips is left out of the frames nothing draws; handed clips later (a shop's
// mannequin), it steps them in those frames again.
TEST_F(Dressed, AFigureHandedClipsWhileNothingDrawsStepsThem) {
    Object& figure = Figure();
    Animator& anim = *figure.GetComponent<Animator>();
    anim.SetController("no clips");
    ASSERT_FALSE(anim.HasClips());
    Step(5);
    anim.SetController("mannequin");
    ASSERT_TRUE(anim.HasClips());
    Step(30);
    EXPECT_NEAR(anim.Playback()->Time(), 30.0f / 60.0f, 1e-3f);
}

// Nothing draws a headless run: spectators hold still, and so do their hats, and the players' hair and
// hats, while the players' figures move on and their rackets, which the game reads, are placed when asked.
TEST_F(Dressed, WhileNothingDrawsASpectatorStandsStillButAPlayerMovesOn) {
    Object& visitor = Figure("Character prefabs/Visitor", {0.0f, 2.0f, -15.0f});
    Object& player = Figure();
    Object& hat = *visitor.FindChild("Hat");
    hat.SetActive(true);
    Object& racket = *player.FindChild("Racket");
    Object& hair = *player.FindChild("Head joint");
    visitor.GetComponent<Animator>()->SetTrigger("Cheer");
    player.GetComponent<Animator>()->SetBool("Moving", true);
    Step();
    const glm::vec3 hatAt = hat.GetTransform().Position();
    const glm::vec3 racketAt = racket.GetTransform().Position();
    const glm::vec3 hairAt = hair.GetTransform().Position();
    Step(60);
    EXPECT_TRUE(Near(hat.GetTransform().Position(), hatAt, EPS));
    EXPECT_TRUE(Near(hair.GetTransform().Position(), hairAt, EPS));
    racket.GetComponent<FollowJoint>()->Place();
    EXPECT_FALSE(Near(racket.GetTransform().Position(), racketAt, EPS));
    EXPECT_TRUE(Near(racket.GetTransform().Position(),
                     OnJoint(player, anim::Joint::HandR, racket.GetComponent<FollowJoint>()->offset), EPS));

    engine->SetDrawn(true);
    Step(60);
    EXPECT_FALSE(Near(hat.GetTransform().Position(), hatAt, EPS)) << "cheering once it is drawn";
    EXPECT_TRUE(Near(hair.GetTransform().Position(), OnJoint(player, anim::Joint::Head, {0, 0, 0}), EPS))
        << "on the running player's head once it is drawn";
}

TEST_F(Dressed, AJointThatDoesNotExistIsReportedAndTheObjectStaysPut) {
    Object& figure = Figure();
    Object& other = engine->GetScene().CreateUnbuilt("Pin", &figure);
    other.GetTransform().SetLocalPosition({0.2f, 1.2f, 0.0f});
    other.AddComponent<FollowJoint>().joint = "Tail";
    engine->GetScene().Build(other);
    Step(3);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"FollowJoint on " + other.Path() + ": no joint 'Tail'"});
    EXPECT_TRUE(Near(other.GetTransform().LocalPosition(), {0.2f, 1.2f, 0.0f}, EPS));
}

}  // namespace kolibri::test
