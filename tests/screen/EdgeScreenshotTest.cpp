// Smooth edges in the window: a court line drawn at a slant across the screen fades into the court through
// colours between the two, whether the screen is multisampled or the renderer's edge filter does the work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <string>

#include "screen/SceneReplay.h"
#include "screen/ScreenPicture.h"

namespace kolibri::test {
namespace {

TEST(EdgeScreenshot, ASlantedCourtLineBlendsIntoTheCourt) {
    // The start screen: the camera holds the scene's own view, so a headless replay knows it exactly.
    constexpr double AT = 0.5;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kolibri-edges-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "edges.png").string();
    const std::string command = std::string(KOLIBRI_EXE) + " --scene Match --seconds " + std::to_string(AT) +
                                " --data '" + (dir / "data").string() + "' --screenshot '" + png +
                                "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const ScreenPicture shot = ScreenPicture::Load(png);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(shot.pixels);
    const SceneReplay replay({.scene = "Match", .seconds = AT});

    // Across a sideline's far half, row by row: the grass on one side, the line's white, the court on the
    // other, and on either edge of the line pixels between its white and the ground beside it.
    constexpr int REACH = 9;
    constexpr float LEAST_CONTRAST = 0.1f;  // squared colour distance; less is something else on the line
    int rows = 0, blended = 0;
    for (const float x : {4.5f, -4.5f})
        for (float z = -9.0f; z <= -1.5f; z += 0.5f) {
            const glm::vec2 at = replay.Project({x, 0.0f, z});
            const int y = static_cast<int>(at.y);
            const int left = static_cast<int>(at.x) - REACH;
            const int right = static_cast<int>(at.x) + REACH;
            int brightest = left;
            for (int p = left; p <= right; ++p)
                if (glm::length(shot.At(p, y)) > glm::length(shot.At(brightest, y))) brightest = p;
            const glm::vec3 line = shot.At(brightest, y);
            const glm::vec3 sides[] = {shot.At(left, y), shot.At(right, y)};
            if (glm::dot(line - sides[0], line - sides[0]) < LEAST_CONTRAST ||
                glm::dot(line - sides[1], line - sides[1]) < LEAST_CONTRAST)
                continue;
            ++rows;
            bool between = false;
            for (int p = left; p <= right; ++p) {
                const glm::vec3 ground = sides[p < brightest ? 0 : 1];
                const glm::vec3 span = line - ground;
                const float t = glm::dot(shot.At(p, y) - ground, span) / glm::dot(span, span);
                between = between || (t > 0.2f && t < 0.8f);
            }
            blended += between ? 1 : 0;
        }
    ASSERT_GE(rows, 16) << "the sidelines are in view";
    EXPECT_GE(blended, rows * 3 / 4) << blended << " of " << rows << " rows blend the line into the court";
}

}  // namespace
}  // namespace kolibri::test
