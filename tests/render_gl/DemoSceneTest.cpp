// A match-like scene through the whole renderer: court, lines, net, stands and crowd, two dressed
// figures with rackets, the ball and blob shadows. The picture is saved beside the build and checked
// loosely where things must show up: court colour on the court, figures and ball where they project.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "GlFixture.h"
#include "platform/host/render/HumanoidModel.h"
#include "platform/host/render/Screenshot.h"
#include "platform/render/MeshBuilders.h"

namespace kolibri::render {
namespace {

using anim::Joint;
using testing::Picture;

// Court measures in metres.
constexpr float COURT_LENGTH = 23.77f;
constexpr float DOUBLES_WIDTH = 10.97f;
constexpr float SINGLES_WIDTH = 8.23f;
constexpr float SERVICE_LINE = 6.40f;  // from the net
constexpr float LINE_WIDTH = 0.08f;
constexpr float NET_HEIGHT = 0.95f;
constexpr float NET_WIDTH = 12.8f;
constexpr float SURFACE = 0.01f;  // the court sits this far above the surround
// Surfaces are stacked at 0, 0.005, 0.01 and 0.02. Flat quads at the same height would compete in
// the depth buffer and flicker, so a new layer needs a height of its own.
constexpr float PAINT = 0.02f;    // and the lines above that

const glm::vec4 COURT_GREEN{0.35f, 0.7f, 0.38f, 1.0f};
const glm::vec4 RUN_OFF{0.27f, 0.58f, 0.33f, 1.0f};
const glm::vec4 SURROUND{0.2f, 0.52f, 0.55f, 1.0f};
const glm::vec4 LINE_WHITE{0.97f, 0.97f, 0.95f, 1.0f};
const glm::vec4 SHIRT_BLUE{0.14f, 0.42f, 0.95f, 1.0f};
const glm::vec4 SHIRT_RED{0.95f, 0.22f, 0.28f, 1.0f};
const glm::vec4 BALL_YELLOW{0.86f, 0.95f, 0.18f, 1.0f};

// The scale applies first and the move second, so the position is not multiplied by the scale.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// The yaw is in radians about the y axis and turns the figure on its own spot before it is moved.
glm::mat4 Facing(glm::vec3 position, float yaw) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), position), yaw, {0.0f, 1.0f, 0.0f});
}

// Knees bent, feet apart, racket held up in front: waiting for the ball.
anim::Pose ReadyPose() {
    const glm::vec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    const auto turn = [](float degrees, glm::vec3 axis) {
        return glm::angleAxis(glm::radians(degrees), axis);
    };
    anim::Pose pose;
    // Lowers the hips to go with the bent legs.
    pose.hipsOffset = {0.0f, -0.08f, 0.0f};
    pose[Joint::Spine] = turn(12.0f, x);
    pose[Joint::Head] = turn(-8.0f, x);
    // In a product the right-hand turn applies first: the leg is spread sideways, then swung by
    // the hip. The right side mirrors only the sign of the z turn.
    pose[Joint::HipL] = turn(-28.0f, x) * turn(8.0f, z);
    pose[Joint::HipR] = turn(-28.0f, x) * turn(-8.0f, z);
    for (const Joint knee : {Joint::KneeL, Joint::KneeR}) pose[knee] = turn(45.0f, x);
    // Hip -28, knee 45 and foot -17 add up to zero, so the feet stay about level. Changing one of
    // the three means adjusting another.
    for (const Joint foot : {Joint::FootL, Joint::FootR}) pose[foot] = turn(-17.0f, x);
    pose[Joint::ShoulderR] = turn(-20.0f, x) * turn(-8.0f, z);
    pose[Joint::ElbowR] = turn(-35.0f, x);
    pose[Joint::HandR] = turn(35.0f, y);
    pose[Joint::ShoulderL] = turn(-25.0f, x) * turn(-12.0f, z);
    pose[Joint::ElbowL] = turn(-65.0f, x);
    return pose;
}

// The body materials are indexed by humanoid slot, with skin first and the shirt second. The
// racket frame is kept apart because it is drawn by a separate call.
struct Outfit {
    std::array<Material, anim::HUMANOID_SLOT_COUNT> slots;
    Material racketFrame;
};

// The position is on the ground. A yaw of 0 faces positive z and pi faces negative z, so the two
// figures of the scene look at each other across the net.
struct Figure {
    glm::vec3 position;
    float yaw;
    Outfit outfit;
};

// Owns the scene's meshes and turns its fixed measures into draw items and shadows. Items carry
// mesh handles, so the scene has to stay alive until they have been rendered.
class DemoScene {
  public:
    explicit DemoScene(Renderer& renderer)
        : renderer_(renderer),
          plane_(renderer.CreateMesh(MakePlane())),
          box_(renderer.CreateMesh(MakeBox())),
          ball_(renderer.CreateMesh(MakeSphere(1.0f, 24, 16))),
          post_(renderer.CreateMesh(MakeCylinder(0.5f, 1.0f, 16))),
          head_(renderer.CreateMesh(MakeSphere(0.5f, 12, 8))),
          humanoid_(renderer, MakeHumanoid(), MakeRacket()) {}

    ~DemoScene() {
        // Releases the five handles created directly by this class; the humanoid model is a member
        // with its own lifetime.
        for (const MeshHandle mesh : {plane_, box_, ball_, post_, head_}) renderer_.DestroyMesh(mesh);
    }

    const std::vector<Figure> figures = {
        {{1.2f, 0.0f, 10.6f},
         glm::pi<float>(),
         {{Material{{0.96f, 0.76f, 0.6f, 1}}, Material{SHIRT_BLUE}, Material{{0.96f, 0.96f, 0.98f, 1}},
           Material{{0.98f, 0.45f, 0.2f, 1}}},
          Material{{1.0f, 0.62f, 0.1f, 1}}}},
        {{-1.6f, 0.0f, -10.2f},
         0.0f,
         {{Material{{0.58f, 0.38f, 0.26f, 1}}, Material{SHIRT_RED}, Material{{0.12f, 0.15f, 0.32f, 1}},
           Material{{0.98f, 0.98f, 0.98f, 1}}},
          Material{{0.15f, 0.15f, 0.18f, 1}}}},
    };
    const glm::vec3 ball{-0.6f, 1.5f, 2.5f};
    // The ball mesh is built with radius 1, so this value serves directly as its scale.
    const float ballRadius = 0.14f;

    // World position of a figure's chest, to look for its shirt in the picture.
    glm::vec3 ChestOf(const Figure& figure) const {
        // Must use the same pose and facing as Items, or the tests would look for the shirt where
        // the figure is not. The result is a point 0.05 above the chest joint in the joint's own
        // space.
        const JointMatrices joints = humanoid_.Pose(ReadyPose(), Facing(figure.position, figure.yaw));
        return glm::vec3(joints[static_cast<std::size_t>(Joint::Chest)] * glm::vec4(0.0f, 0.05f, 0.0f, 1.0f));
    }

    std::vector<DrawItem> Items() const {
        std::vector<DrawItem> items;
        AddCourt(items);
        AddNet(items);
        AddStands(items);
        // An alpha of 0.45 lets what is behind the strings show through.
        const Material strings{{1.0f, 1.0f, 1.0f, 0.45f}};
        for (const Figure& figure : figures) {
            // Body and racket share one set of joints, which keeps the racket in the hand.
            const JointMatrices joints = humanoid_.Pose(ReadyPose(), Facing(figure.position, figure.yaw));
            humanoid_.AppendBody(joints, figure.outfit.slots, items);
            humanoid_.AppendRacket(joints, figure.outfit.racketFrame, strings, items);
        }
        items.push_back({ball_, Place(ball, glm::vec3(ballRadius)), Material{BALL_YELLOW}});
        return items;
    }

    std::vector<BlobShadow> Shadows() const {
        std::vector<BlobShadow> shadows;
        for (const Figure& figure : figures)
            shadows.push_back({figure.position + glm::vec3(0, PAINT, 0), 0.55f, 0.45f});
        // The ball's shadow lies straight below it, at line height so that the court does not
        // cover it. Its radius is 2 * 0.14 = 0.28.
        shadows.push_back({glm::vec3(ball.x, PAINT, ball.z), 2.0f * ballRadius, 0.5f});
        return shadows;
    }

  private:
    // The second size component runs along z. The plane has no thickness, so its y scale stays 1.
    void Flat(std::vector<DrawItem>& items, glm::vec3 centre, glm::vec2 size, glm::vec4 color) const {
        items.push_back({plane_, Place(centre, {size.x, 1.0f, size.y}), Material{color}});
    }
    // Takes the centre, so a block that stands on the ground needs half its height as y.
    void Block(std::vector<DrawItem>& items, glm::vec3 centre, glm::vec3 size, glm::vec4 color) const {
        items.push_back({box_, Place(centre, size), Material{color}});
    }

    void AddCourt(std::vector<DrawItem>& items) const {
        Flat(items, {0, 0, 0}, {60.0f, 80.0f}, SURROUND);
        // Leaves 3.5 m beside each doubles line and 6 m behind each baseline.
        Flat(items, {0, 0.5f * SURFACE, 0}, {DOUBLES_WIDTH + 7.0f, COURT_LENGTH + 12.0f}, RUN_OFF);
        Flat(items, {0, SURFACE, 0}, {DOUBLES_WIDTH, COURT_LENGTH}, COURT_GREEN);
        const float halfLength = 0.5f * COURT_LENGTH;
        // Each pass draws the lines of one half or one side, mirrored by the sign.
        for (const float side : {-1.0f, 1.0f}) {
            Flat(items, {0, PAINT, side * halfLength}, {DOUBLES_WIDTH, LINE_WIDTH}, LINE_WHITE);  // baseline
            Flat(items, {side * 0.5f * DOUBLES_WIDTH, PAINT, 0}, {LINE_WIDTH, COURT_LENGTH},
                 LINE_WHITE);  // doubles
            Flat(items, {side * 0.5f * SINGLES_WIDTH, PAINT, 0}, {LINE_WIDTH, COURT_LENGTH},
                 LINE_WHITE);  // singles
            Flat(items, {0, PAINT, side * SERVICE_LINE}, {SINGLES_WIDTH, LINE_WIDTH}, LINE_WHITE);
            // The mark is centred 0.15 inside the baseline and 0.3 long, so it runs inward from
            // 11.885 to 11.585.
            Flat(items, {0, PAINT, side * (halfLength - 0.15f)}, {LINE_WIDTH, 0.3f},
                 LINE_WHITE);  // centre mark
        }
        // Twice 6.4 long, it joins the two service lines across the net and is drawn once, outside
        // the mirrored loop.
        Flat(items, {0, PAINT, 0}, {LINE_WIDTH, 2.0f * SERVICE_LINE}, LINE_WHITE);  // centre service line
    }

    void AddNet(std::vector<DrawItem>& items) const {
        // A thin box with an alpha of 0.6, so the court behind it shows through darkened, which
        // the scene test measures.
        items.push_back({box_, Place({0, 0.5f * NET_HEIGHT, 0}, {NET_WIDTH, NET_HEIGHT, 0.02f}),
                         Material{{0.08f, 0.1f, 0.12f, 0.6f}}});
        // The band is centred on the net's top edge and covers heights 0.915 to 0.985.
        Block(items, {0, NET_HEIGHT, 0}, {NET_WIDTH, 0.07f, 0.04f}, LINE_WHITE);
        for (const float side : {-1.0f, 1.0f})
            items.push_back(
                {post_,
                 Place({side * 0.5f * NET_WIDTH, 0.5f * NET_HEIGHT, 0}, {0.1f, NET_HEIGHT + 0.1f, 0.1f}),
                 Material{{0.2f, 0.25f, 0.3f, 1}}});
    }

    // Boards round the court and a stand with a cheerful crowd behind the far end.
    void AddStands(std::vector<DrawItem>& items) const {
        const glm::vec4 boards{0.1f, 0.2f, 0.45f, 1.0f};
        const glm::vec4 stand{0.78f, 0.82f, 0.9f, 1.0f};
        Block(items, {0, 0.5f, -19.0f}, {30.0f, 1.0f, 0.3f}, boards);
        for (const float side : {-1.0f, 1.0f})
            Block(items, {side * 10.5f, 0.5f, 0}, {0.3f, 1.0f, 38.0f}, boards);
        const glm::vec4 shirts[] = {{0.95f, 0.3f, 0.3f, 1}, {0.2f, 0.55f, 0.95f, 1},  {1.0f, 0.8f, 0.2f, 1},
                                    {0.3f, 0.8f, 0.45f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.7f, 0.4f, 0.85f, 1}};
        const glm::vec4 skins[] = {{0.96f, 0.76f, 0.6f, 1}, {0.58f, 0.38f, 0.26f, 1}, {0.8f, 0.6f, 0.45f, 1}};
        for (int row = 0; row < 6; ++row) {
            const float rowF = static_cast<float>(row);
            // The step back of 1.2 equals the depth of each block, so the rows join without gaps.
            // Row 5 is at z -26.5.
            const float z = -20.5f - 1.2f * rowF;
            const float top = 1.0f + 0.8f * rowF;
            // Each block reaches from the ground to its top, from 1.0 for row 0 up to 5.0 for row
            // 5.
            Block(items, {0, 0.5f * top, z}, {30.0f, top, 1.2f}, stand);
            for (int seat = 0; seat < 22; ++seat) {
                // Varies the colours without random numbers, so the picture is the same on every
                // run. Seat 5 in row 1 gives 38, which picks shirt 2 and skin 2. Row steps of 3
                // shift the shirts but not the skins.
                const int pick = seat * 7 + row * 3;
                const float x =
                    -13.0f + 1.24f * static_cast<float>(seat) + 0.3f * static_cast<float>(row % 2);
                // The body is 0.7 high and stands on the step. The head is centred at 0.9 with a
                // radius of 0.21, so its lower edge at 0.69 just meets the body.
                Block(items, {x, top + 0.35f, z}, {0.5f, 0.7f, 0.35f}, shirts[pick % 6]);
                items.push_back(
                    {head_, Place({x, top + 0.9f, z}, glm::vec3(0.42f)), Material{skins[pick % 3]}});
            }
        }
    }

    // Held by reference and used by the destructor, so the renderer must outlive the scene.
    Renderer& renderer_;
    MeshHandle plane_, box_, ball_, post_, head_;
    HumanoidModel humanoid_;
};

// Looks down the court from behind the near end. The size must be that of the target drawn to,
// because it sets the aspect ratio.
FrameDesc DemoFrame(glm::ivec2 size) {
    FrameDesc frame;
    frame.cameraPos = {0.0f, 8.0f, 19.5f};
    frame.view = glm::lookAt(frame.cameraPos, glm::vec3(0.0f, 0.0f, -2.5f), {0.0f, 1.0f, 0.0f});
    frame.proj = glm::perspective(glm::radians(52.0f),
                                  static_cast<float>(size.x) / static_cast<float>(size.y), 0.5f, 200.0f);
    frame.lightDir = glm::normalize(glm::vec3(-0.35f, -1.0f, -0.45f));
    frame.lightColor = glm::vec3(1.0f, 0.96f, 0.88f) * 0.8f;
    frame.ambient = {0.46f, 0.52f, 0.62f};
    frame.fogColor = {0.78f, 0.88f, 0.98f, 1.0f};
    frame.fogStart = 25.0f;
    frame.fogEnd = 110.0f;
    frame.background = {0.55f, 0.78f, 0.97f, 1.0f};
    return frame;
}

// Uses the frame's own matrices, so the checks follow the camera. The point must be in front of
// the camera, as the divide by w means nothing otherwise. Rows count from the top, so y is
// flipped: at 540 by 960, (0, 0.5) in normalized coordinates becomes pixel (270, 240).
glm::ivec2 Project(const FrameDesc& frame, glm::ivec2 size, glm::vec3 world) {
    const glm::vec4 clip = frame.proj * frame.view * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
            static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y))};
}

// Compares channels with each other, so shading matters less than with fixed levels. The court's
// 0.7 clears 0.35 + 0.1 and 0.38 + 0.05, while the surround fails because its blue exceeds its
// green.
bool Greenish(glm::vec3 c) {
    return c.g > c.r + 0.1f && c.g > c.b + 0.05f;
}
bool Bluish(glm::vec3 c) {
    return c.b > c.r + 0.25f && c.b > c.g + 0.1f;
}
bool Reddish(glm::vec3 c) {
    return c.r > c.g + 0.3f && c.r > c.b + 0.25f;
}
// The upper limit on blue is what keeps white lines out, since they pass the red and green tests.
bool Yellowish(glm::vec3 c) {
    return c.r > 0.55f && c.g > 0.6f && c.b < 0.45f;
}
// A plain sum of the channels, so white is 3, not 1.
float Brightness(glm::vec3 c) {
    return c.r + c.g + c.b;
}

class DemoSceneTest : public testing::GlFixture {};

TEST_F(DemoSceneTest, MatchSceneShowsCourtFiguresAndBallWhereTheyStand) {
    const glm::ivec2 size = window().DrawableSize();
    const DemoScene scene(renderer());
    const std::vector<DrawItem> items = scene.Items();
    const std::vector<BlobShadow> shadows = scene.Shadows();
    FrameDesc frame = DemoFrame(size);
    frame.shadows = shadows;
    renderer().Render(frame, items);
    // Read before Swap, because the back buffer's contents are undefined afterwards.
    const Picture picture{size.x, size.y, renderer().ReadPixels()};
    window().Swap();

    const std::filesystem::path png = std::filesystem::path(KOLIBRI_RENDER_OUTPUT_DIR) / "demo_match.png";
    // Written before the colour checks, so the picture is there to look at when one of them fails.
    EXPECT_TRUE(WritePng(png.string(), picture.width, picture.height, picture.rgba)) << png;
    RecordProperty("picture", png.string());
    RecordProperty("drawCalls", renderer().Stats().drawCalls);

    // Court: in the service boxes on both sides, away from players and lines.
    for (const glm::vec3 onCourt : {glm::vec3(2.0f, 0.0f, 4.0f), glm::vec3(-2.2f, 0.0f, -3.5f)})
        EXPECT_GT(picture.Share(Project(frame, size, onCourt), 6, Greenish), 0.9f);
    // Lines: the near service line shows white.
    const glm::ivec2 serviceLine = Project(frame, size, {-1.5f, PAINT, SERVICE_LINE});
    // The line is only 0.08 m wide, so much of the sampled patch is court and a fifth is enough.
    EXPECT_GT(
        picture.Share(serviceLine, 2, [](glm::vec3 c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.75f; }),
        0.2f);
    // Figures: their shirts around their chests.
    EXPECT_GT(picture.Share(Project(frame, size, scene.ChestOf(scene.figures[0])), 5, Bluish), 0.4f);
    // The far figure is smaller in the picture, hence the smaller patch and the lower share.
    EXPECT_GT(picture.Share(Project(frame, size, scene.ChestOf(scene.figures[1])), 3, Reddish), 0.3f);
    // Ball: yellow where it flies, and its shadow darkens the court under it.
    EXPECT_GT(picture.Share(Project(frame, size, scene.ball), 2, Yellowish), 0.5f);
    const glm::vec3 underBall(scene.ball.x, PAINT, scene.ball.z);
    // One metre nearer the camera is well outside the shadow's radius of 0.28 but on the same
    // court surface.
    const glm::vec3 besideBall = underBall + glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_LT(Brightness(picture.At(Project(frame, size, underBall).x, Project(frame, size, underBall).y)),
              0.85f * Brightness(picture.At(Project(frame, size, besideBall).x,
                                            Project(frame, size, besideBall).y)));
    // The net darkens the court seen through it.
    const glm::ivec2 net = Project(frame, size, {3.5f, 0.4f, 0.0f});
    // The sampled point is 0.4 up, below the net's top at 0.95. Rows grow downward, so the
    // comparison pixel lies 40 rows lower, toward the camera.
    EXPECT_LT(Brightness(picture.At(net.x, net.y)), 0.75f * Brightness(picture.At(net.x, net.y + 40)));
    // Sky at the top.
    EXPECT_GT(picture.Share({size.x / 2, 4}, 3, [](glm::vec3 c) { return c.b > c.r + 0.15f; }), 0.9f);
}

// Close to the near figure, from the front: every slot's colour shows on the body.
TEST_F(DemoSceneTest, CloseUpShowsEverySlotOfTheOutfit) {
    // A fixed portrait size, drawn to its own target so that the window's size does not matter.
    const glm::ivec2 size(540, 960);
    const DemoScene scene(renderer());
    const Figure& figure = scene.figures[0];
    FrameDesc frame = DemoFrame(size);
    // This figure faces negative z, so the camera goes to that side of it. The view must be
    // rebuilt as well, since DemoFrame computed it from the old position.
    frame.cameraPos = figure.position + glm::vec3(1.2f, 1.5f, -3.2f);
    frame.view =
        glm::lookAt(frame.cameraPos, figure.position + glm::vec3(0.0f, 0.9f, 0.0f), {0.0f, 1.0f, 0.0f});
    const std::vector<DrawItem> items = scene.Items();
    const std::vector<BlobShadow> shadows = scene.Shadows();
    frame.shadows = shadows;
    const RenderTargetHandle target = renderer().CreateRenderTarget(size);
    renderer().Render(frame, items, target);
    // The pixels must be read before the target is destroyed.
    const Picture picture{size.x, size.y, renderer().ReadPixels(target)};
    renderer().DestroyRenderTarget(target);
    const std::filesystem::path png = std::filesystem::path(KOLIBRI_RENDER_OUTPUT_DIR) / "demo_figure.png";
    EXPECT_TRUE(WritePng(png.string(), picture.width, picture.height, picture.rgba)) << png;

    for (const Material& slot : figure.outfit.slots) {
        // Normalizing drops brightness, so lit and shaded parts of a slot both match. A dot
        // product above 0.99 allows about 8 degrees between the two colour directions.
        const glm::vec3 hue = glm::normalize(glm::vec3(slot.color));
        const float share = picture.Share({size.x / 2, size.y / 2}, size.y / 2, [&](glm::vec3 c) {
            // The brightness test comes first because near-black pixels have no dependable hue,
            // and a black one cannot be normalized.
            return Brightness(c) > 0.3f && glm::dot(glm::normalize(c), hue) > 0.99f;
        });
        // A small share suffices, since a slot may cover only a little of the picture.
        EXPECT_GT(share, 0.002f) << slot.color.r << " " << slot.color.g << " " << slot.color.b;
    }
}

}  // namespace
}  // namespace kolibri::render
