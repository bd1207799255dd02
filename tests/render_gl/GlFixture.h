// A real window and renderer for rendering tests; without a display every test skips with the reason.
#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/host/render/Renderer.h"
#include "platform/host/window/Window.h"

namespace kolibri::render::testing {

// Opens one window and one renderer per test suite, hands them to the tests, and checks the GL
// error queue before and after each one. The same header defines a CPU-side picture for sampling
// pixels that were read back. The suite hooks fill static members that tests reach through
// window() and renderer(), so renderer state carries over between the tests of a suite. A derived
// SetUp has to call this one first and return if it skipped, because the accessors dereference
// pointers that stay null without a display.
class GlFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        try {
            app::WindowDesc desc;
            desc.title = "Kolibri render test";
            desc.vsync = false;
            desc.allowOffscreen = true;  // lets the binary run without Xvfb too
            window_ = std::make_unique<app::Window>(desc);
            // Created after the window, whose GL context it draws with. If the window throws,
            // renderer_ stays null, and that is what SetUp tests for.
            renderer_ = std::make_unique<Renderer>();
        } catch (const app::WindowError& error) {
            skipReason_ = error.what();
        }
    }
    static void TearDownTestSuite() {
        // Reverse order of creation, so that the renderer goes while the window still exists.
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!renderer_) {
            GTEST_SKIP() << "no GL display: " << skipReason_;
        }
        renderer_->SetBackbuffer(window_->DrawableSize());
        // glGetError hands back one recorded error per call, so the queue is drained until it
        // reports none; otherwise this test would be blamed for old errors in TearDown.
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
            ADD_FAILURE() << "GL error left over from an earlier test: " << error;
        }
    }
    void TearDown() override {
        if (renderer_) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }

    app::Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }

  private:
    static inline std::unique_ptr<app::Window> window_;
    static inline std::unique_ptr<Renderer> renderer_;
    static inline std::string skipReason_;
};

// An RGBA8 picture, top row first, read as colours in 0..1.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    glm::vec3 At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        // Four bytes per pixel, rows packed without padding: in a picture 64 wide, (32, 24) starts
        // at byte (24 * 64 + 32) * 4 = 6272.
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }

    // Share of the pixels within `radius` of (x, y) that pass `test`.
    template <class Test>
    float Share(glm::ivec2 centre, int radius, Test test) const {
        // The area is a square of side 2 * radius + 1, cut off at the picture's edges, so only
        // real pixels count: radius 1 around (1, 1) gives 9, around (0, 0) just 4.
        int hits = 0, total = 0;
        for (int y = std::max(0, centre.y - radius); y <= std::min(height - 1, centre.y + radius); ++y)
            for (int x = std::max(0, centre.x - radius); x <= std::min(width - 1, centre.x + radius); ++x) {
                ++total;
                hits += test(At(x, y)) ? 1 : 0;
            }
        return total == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(total);
    }
};

}  // namespace kolibri::render::testing
