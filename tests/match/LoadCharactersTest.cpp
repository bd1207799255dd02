// Building the two figures of the match scene from their templates: where they stand, how they are wired
// to each other, to the manager, the camera and the UI, pairing with a scene's own opponent, and a match
// that goes on when a template is missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "match/CameraMovement.h"
#include "match/EncouragingText.h"
#include "match/GameManager.h"
#include "match/LoadCharacters.h"
#include "match/MatchFixture.h"
#include "match/Opponent.h"
#include "match/Player.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace kolibri::test {

namespace {
// Checks what a loaded scene holds once its two figures are built, by comparing pointers,
// positions and recorded log events. One fixture loads the stock match and inspects it, a second
// assembles a small scene by hand around a ready-made opponent, and a third deletes a template
// from a copy of the assets and plays a match to its end. The helpers below count live components
// and compare directions on the ground plane, so height differences between a head and its target
// don't matter.
constexpr float EPS = 1e-4f;

// Counts objects, not components: an object adds one when GetComponent finds a T on it. Objects
// marked destroyed but still in the list are left out, so a discarded figure doesn't raise the
// count.
template <class T>
int CountComponents(const Scene& scene) {
    int n = 0;
    for (auto& o : scene.Objects())
        if (!o->IsDestroyed() && o->GetComponent<T>()) ++n;
    return n;
}

// The direction a head looks in, flattened onto the ground.
glm::vec3 FlatForward(const Object& o) {
    // Needs a head that isn't looking straight up or down. With x and z both zero, normalize
    // yields NaN, and the EXPECT_GT on the dot product then fails instead of passing by accident.
    glm::vec3 f = o.GetTransform().Forward();
    f.y = 0.0f;
    return glm::normalize(f);
}
// The two objects must differ in x or z, or there is no ground direction to normalize. The result
// points from the first argument to the second, so swapping them flips the sign.
glm::vec3 FlatToward(const Object& from, const Object& to) {
    glm::vec3 d = to.GetTransform().Position() - from.GetTransform().Position();
    d.y = 0.0f;
    return glm::normalize(d);
}
}  // namespace

class MatchFigures : public MatchFixture {
  protected:
    // Load's default argument picks the "Match" scene, so the tests of this class start on a scene
    // that is already built.
    void SetUp() override { Load(); }
    Object& PlayerFigure() { return ThePlayer().GetObject(); }
    Object& OpponentFigure() { return TheOpponent().GetObject(); }
    CameraMovement& Camera() { return *Find("Main Camera").GetComponent<CameraMovement>(); }
};

TEST_F(MatchFigures, AreBuiltOnceEachAtTheirPlacesAndNamedAtTheSceneRoot) {
    const Scene& scene = engine->GetScene();
    EXPECT_EQ(CountComponents<Player>(scene), 1);
    EXPECT_EQ(CountComponents<Opponent>(scene), 1);
    // Comparing addresses proves that the object found by name is the very one carrying the Player
    // component, not a namesake.
    EXPECT_EQ(&Find("Player"), &PlayerFigure());
    EXPECT_EQ(&Find("Opponent"), &OpponentFigure());
    EXPECT_EQ(PlayerFigure().Parent(), nullptr);

    const Transform& p = PlayerFigure().GetTransform();
    const Transform& o = OpponentFigure().GetTransform();
    // One distance covers all three axes. The figures stand 9 units either side of z = 0, on the
    // centre line.
    EXPECT_NEAR(glm::distance(p.Position(), glm::vec3(0, 0, 9)), 0.0f, EPS);
    EXPECT_NEAR(glm::distance(o.Position(), glm::vec3(0, 0, -9)), 0.0f, EPS);
    // A unit vector with z = -1 has nothing left for x or y, so this single component fixes the
    // whole direction. The player at z = 9 looks toward -z, and the opponent at z = -9 looks the
    // other way.
    EXPECT_NEAR(p.Forward().z, -1.0f, EPS) << "the player faces the net";
    EXPECT_NEAR(o.Forward().z, 1.0f, EPS) << "the opponent faces the net";
    EXPECT_TRUE(Events("log").empty()) << "a complete scene loads without any warning";
}

TEST_F(MatchFigures, ManagerPlayerOpponentAndCameraReferenceEachOther) {
    GameManager& gm = Manager();
    Player& player = ThePlayer();
    Opponent& opponent = TheOpponent();
    // The manager refers to the components, while the figures below refer to each other's Object.
    // Keep the two kinds apart when adding a reference, because the addresses of a component and
    // its object differ.
    EXPECT_EQ(gm.player.Get(), &player);
    EXPECT_EQ(gm.opponent.Get(), &opponent);
    EXPECT_EQ(player.opponent.Get(), &OpponentFigure());
    EXPECT_EQ(player.lookAt.Get(), &OpponentFigure());
    EXPECT_EQ(opponent.player.Get(), &PlayerFigure());
    EXPECT_EQ(opponent.lookAt.Get(), &PlayerFigure());
    EXPECT_EQ(Camera().camTarget.Get(), &PlayerFigure());
    EXPECT_EQ(opponent.servePoint.Get(), &Find("Serve point"));
}

TEST_F(MatchFigures, PlayerIsHandedTheScenesUi) {
    const Player& p = ThePlayer();
    // Void pointers let one table mix Object, Animator, Image and other types. They compare as
    // bare addresses, so both sides of a row must name the same kind of thing: gamePanel,
    // scoreTexts and matchLabel are objects, the other fields are components.
    struct Handed {
        const char* field;
        const void* got;
        const void* want;
    };
    const Handed handed[] = {
        {"swipeLabel", p.swipeLabel.Get(), Find("Canvas/Swipe hint").GetComponent<Animator>()},
        {"startPanel", p.startPanel.Get(), Find("Canvas/Start panel").GetComponent<Animator>()},
        {"gamePanel", p.gamePanel.Get(), &Find("Canvas/Game panel")},
        {"scoreTexts", p.scoreTexts.Get(), &Find("Canvas/Score")},
        {"matchLabel", p.matchLabel.Get(), &Find("Canvas/Match label")},
        {"cameraMovement", p.cameraMovement.Get(), &Camera()},
        {"indicator", p.indicator.Get(), Find("Canvas/Power bar").GetComponent<Animator>()},
        {"indicatorFill", p.indicatorFill.Get(), Find("Canvas/Power bar/Fill").GetComponent<Image>()},
        {"diamondEffect", p.diamondEffect.Get(), Find("Canvas/Diamond effect").GetComponent<Animator>()},
        {"encouragingTexts", p.encouragingTexts.Get(), Find("Canvas/Praise").GetComponent<EncouragingText>()},
    };
    for (const Handed& h : handed) {
        // Without this check, a component missing from the scene would give null on both sides and
        // the next line would pass.
        EXPECT_NE(h.want, nullptr) << h.field;
        EXPECT_EQ(h.got, h.want) << h.field;
    }
}

TEST_F(MatchFigures, HeadsFollowEachOthersFigure) {
    // Both figures start at x = 0, where a head that never turned would already look at the other.
    // Moved to x = 3 and x = -2 they are 5 apart sideways and 18 in depth, about 15 degrees off
    // straight ahead. That gives a dot product near 0.96, well short of the limit below.
    PlayerFigure().GetTransform().SetPosition({3.0f, 0.0f, 9.0f});
    OpponentFigure().GetTransform().SetPosition({-2.0f, 0.0f, -9.0f});
    Step();
    const Object& playerHead = *ThePlayer().head;
    const Object& opponentHead = *TheOpponent().head;
    // A dot product of 0.9999 between unit vectors allows an error of about 0.8 degrees.
    EXPECT_GT(glm::dot(FlatForward(opponentHead), FlatToward(opponentHead, PlayerFigure())), 0.9999f);
    EXPECT_GT(glm::dot(FlatForward(playerHead), FlatToward(playerHead, OpponentFigure())), 0.9999f);
}

// A scene that holds its own opponent (the bonus round's target figure) builds only the player.
class PlayerOnlyScene : public MatchFixture {
  protected:
    // Stands in for a scene file: manager, opponent and place are created first, then the loader
    // that has to find them. The order matters, since the loader is built last with its fields
    // already pointing at the others.
    void SetUp() override {
        Scene& scene = engine->GetScene();
        Object& managerObject = scene.CreateObject("GameManager");
        manager = &managerObject.AddComponent<GameManager>();
        sceneOpponent =
            engine->Scenes().Instantiate({LoadCharacters::OPPONENT_PREFAB_PATH}, {1.0f, 0.0f, -7.0f});
        // A fatal failure in SetUp makes gtest skip the test body, so sceneOpponent can be used
        // there without another null check.
        ASSERT_NE(sceneOpponent, nullptr);
        // Set before the loader is built, so the test can tell that building the player leaves
        // this reference alone.
        manager->opponent = sceneOpponent->GetComponent<Opponent>();
        Object& place = scene.CreateObject("Player position");
        // Here z is 8, not the 9 of the match scene, so the position test shows that the place
        // object is really read.
        place.GetTransform().SetPosition({0.0f, 0.0f, 8.0f});

        // Created unbuilt so that playerOnly and playerPosition can be filled in before Build. Set
        // after it, they would come too late for the work done while building.
        Object& loader = scene.CreateUnbuilt("Characters", nullptr);
        // The registry lookup is by name and AddComponent returns the general component type, so
        // the cast holds only while "LoadCharacters" is registered for this class.
        auto& load =
            static_cast<LoadCharacters&>(loader.AddComponent(*engine->Registry().Find("LoadCharacters")));
        load.playerOnly = true;
        load.playerPosition = &place;
        scene.Build(loader);
        Step();
    }
    GameManager* manager = nullptr;
    Object* sceneOpponent = nullptr;
};

TEST_F(PlayerOnlyScene, BuildsNoOpponentAndPairsThePlayerWithTheScenesOwn) {
    // The one opponent counted is the figure from SetUp. A loader that ignored playerOnly would
    // bring the count to 2.
    EXPECT_EQ(CountComponents<Opponent>(engine->GetScene()), 1);
    EXPECT_EQ(CountComponents<Player>(engine->GetScene()), 1);
    Player& player = ThePlayer();
    Opponent& opponent = *sceneOpponent->GetComponent<Opponent>();
    EXPECT_NEAR(glm::distance(player.GetTransform().Position(), glm::vec3(0, 0, 8)), 0.0f, EPS);
    EXPECT_EQ(manager->player.Get(), &player);
    EXPECT_EQ(manager->opponent.Get(), &opponent) << "left as the scene data set it";
    EXPECT_EQ(player.opponent.Get(), sceneOpponent);
    EXPECT_EQ(player.lookAt.Get(), sceneOpponent);
    // The wiring also runs back: the opponent that was there first now watches and plays against
    // the new player, though it was created before that player existed.
    EXPECT_EQ(opponent.lookAt.Get(), &player.GetObject());
    EXPECT_EQ(opponent.player.Get(), &player.GetObject());
}

// The match assets with one figure template taken away.
class MissingTemplate : public MatchFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    // The order is fixed: copy the assets, delete the template in the copy, restart the engine on
    // the copy, then load. The real assets stay untouched, and the restart is needed because the
    // fixture's constructor opened the engine on them.
    void SetUp() override {
        assets.CopyFrom(KOLIBRI_ASSETS_DIR);
        // The parameter is a resource path without its extension, hence the added ".json". Remove
        // reports a file that isn't there by returning false, without failing, so a wrong path
        // would surface as a missing warning in the test.
        std::filesystem::remove(assets / "resources" / (std::string(GetParam()) + ".json"));
        Restart(GameOnScratch());
        Load();
    }
};

TEST_P(MissingTemplate, WarnsOnceAndTheMatchIsPlayedWithoutFigures) {
    const auto logs = Events("log");
    // Fatal because logs[0] is read next, which needs at least one entry.
    ASSERT_EQ(logs.size(), 1u) << "nothing but the one warning";
    EXPECT_EQ(logs[0]["text"], LoadCharacters::MISSING_PREFAB_WARNING);
    // Both counts are zero whichever template was removed: one missing template means neither
    // figure is built, not half a pair.
    EXPECT_EQ(CountComponents<Player>(engine->GetScene()), 0);
    EXPECT_EQ(CountComponents<Opponent>(engine->GetScene()), 0);
    GameManager& gm = Manager();
    EXPECT_EQ(gm.player.Get(), nullptr);
    EXPECT_EQ(gm.opponent.Get(), nullptr);
    EXPECT_EQ(Find("Main Camera").GetComponent<CameraMovement>()->camTarget.Get(), nullptr);

    // A touch and swipe with nobody to strike, then the two kinds of wind-up and their serves.
    Pointer(PointerEvent::Kind::Down, {270.0f, 800.0f});
    // A frame between pointer events lets press, move and release be handled one after the other.
    Step();
    Pointer(PointerEvent::Kind::Move, {340.0f, 700.0f});
    Step();
    Pointer(PointerEvent::Kind::Up, {340.0f, 700.0f});
    gm.LosePoint();
    RunFor(8.0);  // the opponent's serve comes and goes without an opponent
    gm.WinPoint();
    RunFor(8.0);
    gm.Pause();
    RunFor(1.0);
    gm.Pause();
    RunFor(1.0);
    // One point to each side shows that scoring works without figures, as LosePoint and WinPoint
    // were called once each.
    EXPECT_EQ(gm.playerPoints, 1);
    EXPECT_EQ(gm.opponentPoints, 1);
    gm.Serve();
    RunFor(6.0);                             // a ball in play with nobody to return it
    const int pointsToWin = gm.pointsToWin;  // the manager is gone once the result scene loads
    // The scene name is tested before each use of gm, which refers to an object that goes away
    // with the match scene. The counter caps the loop, so a match that never ended would fail
    // below instead of hanging. One point is already on the board, so the loop has turns to spare.
    for (int i = 0; i < pointsToWin && engine->Scenes().CurrentName() == "Match"; ++i) {
        gm.WinPoint();
        RunFor(8.0);
    }
    // The sum accepts either result but insists on exactly one, so a match that ended twice would
    // fail too.
    EXPECT_EQ(CountCalls("Done(true)") + CountCalls("Done(false)"), 1u);
    EXPECT_EQ(engine->Scenes().CurrentName(), "Dance scene");
}

// The case names go by index, so the order of the values must stay player first, opponent second.
INSTANTIATE_TEST_SUITE_P(Templates, MissingTemplate,
                         ::testing::Values(LoadCharacters::PLAYER_PREFAB_PATH,
                                           LoadCharacters::OPPONENT_PREFAB_PATH),
                         [](const auto& info) { return info.index == 0 ? "Player" : "Opponent"; });

}  // namespace kolibri::test
