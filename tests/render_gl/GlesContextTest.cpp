// The renderer on an OpenGL ES 3.0 context, as phones have: the window asks for one and gets one, every
// shader compiles as GLSL ES 3.00, and a frame drawn into a target reads back as on desktop GL.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "platform/host/render/AntiAliasPass.h"
#include "platform/host/render/Renderer.h"
#include "platform/host/window/Window.h"
#include "platform/render/MeshBuilders.h"

namespace kolibri::render {
namespace {

// Runs the renderer and the anti-aliasing pass on an OpenGL ES context, checking the context
// itself, pixels read back from a target, and the GL error state. One window is opened for the
// whole suite and shared by the tests, each of which makes its own GL objects on that window's
// context. Where no such window can be opened, every test is skipped with the reason kept from the
// attempt.
class GlesContext : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        try {
            app::WindowDesc desc;
            desc.title = "Kolibri GLES test";
            desc.vsync = false;
            desc.allowOffscreen = true;
            desc.gles = true;
            window = std::make_unique<app::Window>(desc);
        } catch (const app::WindowError& error) {
            skipReason = error.what();
        }
    }
    // Closes the window when the suite ends rather than leaving it to static destruction at exit.
    static void TearDownTestSuite() { window.reset(); }
    void SetUp() override {
        if (!window) GTEST_SKIP() << "no GLES display: " << skipReason;
    }

    static inline std::unique_ptr<app::Window> window;
    static inline std::string skipReason;
};

TEST_F(GlesContext, IsAnEsContextWithEsShaders) {
    EXPECT_TRUE(window->Gles());
    EXPECT_FALSE(epoxy_is_desktop_gl());
    // epoxy encodes the version as ten times the major plus the minor, so 30 means 3.0.
    EXPECT_GE(epoxy_gl_version(), 30);
    EXPECT_STREQ(window->GlslVersion(), "#version 300 es");
}

TEST_F(GlesContext, RendererDrawsIntoATargetAsOnDesktopGl) {
    Renderer renderer;
    renderer.CompileAllPrograms();  // a desktop-only construct in any variant fails here
    renderer.SetBackbuffer(window->DrawableSize());
    const MeshHandle box = renderer.CreateMesh(MakeBox());
    const glm::vec4 orange{1.0f, 0.5f, 0.0f, 1.0f};
    const glm::vec4 background{0.2f, 0.4f, 0.6f, 1.0f};
    FrameDesc frame;
    frame.cameraPos = {0.0f, 0.0f, 5.0f};
    frame.view = glm::lookAt(frame.cameraPos, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f});
    // The view spans -1 to 1 both ways, so pixel (32, 24) of the 64 by 48 target is its centre, on
    // the box, and (1, 1) lies close to a corner, on the background.
    frame.proj = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 20.0f);
    frame.background = background;
    const std::vector<DrawItem> items = {{box, glm::mat4(1.0f), Material{orange, {}, true}}};
    const RenderTargetHandle target = renderer.CreateRenderTarget({64, 48});
    renderer.Render(frame, items, target);

    const testing::Picture picture{64, 48, renderer.ReadPixels(target)};
    // Three steps of an 8-bit channel: 0.5 falls on 127.5 and cannot be stored exactly.
    const float tolerance = 3.0f / 255.0f;
    EXPECT_TRUE(
        glm::all(glm::lessThanEqual(glm::abs(picture.At(32, 24) - glm::vec3(orange)), glm::vec3(tolerance))));
    EXPECT_TRUE(glm::all(
        glm::lessThanEqual(glm::abs(picture.At(1, 1) - glm::vec3(background)), glm::vec3(tolerance))));
    renderer.DestroyRenderTarget(target);
    renderer.DestroyMesh(box);
    // Checked after the handles are released, so an error raised while freeing them counts too.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlesContext, TheAntiAliasPassCompilesAndCopiesInBothModes) {
    // Zero samples selects the edge filter, four asks for multisampling.
    for (const int samples : {0, 4}) {
        AntiAliasPass pass(samples);
        const glm::ivec2 size = window->DrawableSize();
        // Framebuffer 0 is the window's own, so any other value shows that drawing goes through
        // the pass. Target comes before Resolve, which copies what it holds to the window.
        EXPECT_NE(pass.Target(size), 0u);  // its shader compiles as GLSL ES 3.00, or this throws
        pass.Resolve();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << samples << " samples";
    }
}

}  // namespace
}  // namespace kolibri::render
