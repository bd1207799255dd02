// The same moment of a match drawn on desktop OpenGL 3.3 core and on OpenGL ES 3.0 (--gles): the scene and
// the UI come out alike, pixel by pixel within a loose tolerance (rasterisation may differ at edges), and
// area by area closely.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "screen/ScreenPicture.h"

namespace kolibri::test {

namespace {
constexpr const char* GLES_SEED = "3";
constexpr const char* GLES_SECONDS = "2";
// Distance between two RGB colours as vectors, so black against white gives sqrt(3), about 1.73.
constexpr float GLES_PIXEL_TOLERANCE = 0.1f;    // colour distance, 0..sqrt(3)
// The comparison is strict: of 100,000 pixels, 1,999 may differ, 2,000 fail.
constexpr float GLES_DIFFERING_PIXELS = 0.02f;  // share allowed beyond GLES_PIXEL_TOLERANCE
constexpr int GLES_TILES = 8;                   // per side, for the area comparison
constexpr float GLES_TILE_TOLERANCE = 0.03f;

class GlesScreenshot : public ::testing::Test {
  protected:
    // The game runs once per context for the whole suite. Exit codes are only stored here, so a
    // failed run shows up in the tests' own assertions.
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("kolibri-gles-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        desktopExit = Shoot("desktop", "");
        esExit = Shoot("es", " --gles");
        desktop = std::make_unique<ScreenPicture>(ScreenPicture::Load(dir / "desktop.png"));
        es = std::make_unique<ScreenPicture>(ScreenPicture::Load(dir / "es.png"));
    }
    static void TearDownTestSuite() {
        desktop.reset();
        es.reset();
        std::filesystem::remove_all(dir);
    }
    // Each run has its own data folder, so neither starts from settings the other saved. `extra`
    // follows a closing quote directly and must bring its own leading space.
    static int Shoot(const std::string& name, const std::string& extra) {
        const std::string command = std::string(KOLIBRI_EXE) + " --scene Match --autoplay --seed " +
                                    GLES_SEED + " --seconds " + GLES_SECONDS + " --data '" +
                                    (dir / name).string() + "' --screenshot '" +
                                    (dir / (name + ".png")).string() + "'" + extra + " 2>/dev/null";
        return std::system(command.c_str());
    }
    // The right and bottom bounds are exclusive; an empty rectangle gives black instead of a
    // division by zero.
    static glm::vec3 Mean(const ScreenPicture& p, int x0, int y0, int x1, int y1) {
        glm::vec3 sum(0.0f);
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++count) sum += p.At(x, y);
        return count ? sum / static_cast<float>(count) : sum;
    }
    // Multiplying before dividing lets neighbouring tiles share their bounds and cover the full
    // picture. With a width of 100, the tiles start at 0, 12, 25 and so on, and the last ends at
    // 100.
    static glm::vec3 TileMean(const ScreenPicture& p, int tx, int ty) {
        return Mean(p, tx * p.w / GLES_TILES, ty * p.h / GLES_TILES, (tx + 1) * p.w / GLES_TILES,
                    (ty + 1) * p.h / GLES_TILES);
    }

    static inline std::filesystem::path dir;
    // Starts at -1 so that a run that never happened can't pass for a success.
    static inline int desktopExit = -1;
    static inline int esExit = -1;
    static inline std::unique_ptr<ScreenPicture> desktop;
    static inline std::unique_ptr<ScreenPicture> es;
};
}  // namespace

TEST_F(GlesScreenshot, BothContextsOpenAndDrawAFrameOfTheSameSize) {
    ASSERT_EQ(desktopExit, 0);
    ASSERT_EQ(esExit, 0) << "no OpenGL ES 3.0 context, or the game failed on it";
    ASSERT_TRUE(desktop->pixels);
    ASSERT_TRUE(es->pixels);
    EXPECT_EQ(es->w, desktop->w);
    EXPECT_EQ(es->h, desktop->h);
}

TEST_F(GlesScreenshot, DrawsTheSameSceneAndUiWithinALooseTolerance) {
    ASSERT_TRUE(desktop->pixels && es->pixels);
    // Both pictures are read at the same coordinates below, so a size mismatch has to stop the
    // test here.
    ASSERT_EQ(es->w, desktop->w);
    ASSERT_EQ(es->h, desktop->h);
    long differing = 0;
    for (int y = 0; y < es->h; ++y)
        for (int x = 0; x < es->w; ++x)
            differing += glm::length(es->At(x, y) - desktop->At(x, y)) > GLES_PIXEL_TOLERANCE ? 1 : 0;
    EXPECT_LT(static_cast<float>(differing) / static_cast<float>(es->w * es->h), GLES_DIFFERING_PIXELS)
        << differing << " pixels differ";
    for (int ty = 0; ty < GLES_TILES; ++ty)
        for (int tx = 0; tx < GLES_TILES; ++tx)
            EXPECT_LT(glm::length(TileMean(*es, tx, ty) - TileMean(*desktop, tx, ty)), GLES_TILE_TOLERANCE)
                << "tile " << tx << "," << ty;
}

// Two equally blank frames would pass the comparison, so this checks the content of the ES frame
// by itself.
TEST_F(GlesScreenshot, TheEsFrameShowsTheCourtAndTheUiNotAnEmptyScreen) {
    ASSERT_TRUE(es->pixels);
    // The score numbers and button icons are white over the stands; the court, below the net, is blue.
    EXPECT_GT(es->Share(0, 0, es->w, es->h / 4, glm::vec3(1.0f), 0.12f), 0.003f);
    // Averages a patch left of the middle. Black, white or grey has equal red and blue and fails
    // the 0.3 margin.
    const glm::vec3 court = Mean(*es, es->w * 3 / 10, es->h * 7 / 20, es->w / 2, es->h * 2 / 5);
    EXPECT_GT(court.b, court.r + 0.3f) << "court blue expected below the net";
}

}  // namespace kolibri::test
