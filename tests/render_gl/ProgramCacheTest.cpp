// The program cache against a real GL context: a second run over the same folder links every program from
// its kept binary and draws the same pixels; a kept file that is damaged, made from other sources or for
// another driver is compiled again and written anew, never used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "platform/host/render/GlProgram.h"
#include "platform/host/render/ProgramCache.h"
#include "platform/render/MeshBuilders.h"
#include "support/TempDir.h"

namespace kolibri::render {
namespace {

// Corners pass straight through as clip-space positions. The tests using this source link programs
// from it and never draw with them.
constexpr std::string_view VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
void main() { gl_Position = vec4(aCorner, 0.0, 1.0); }
)";
// One text gives several programs through the defines passed to GlProgram. RED picks the red
// branch. BLUE names no branch, so that program still paints green, but its source text differs,
// and that is enough for a separate binary. The OtherSource damage searches for the green branch's
// "vec4(0.0, 1.0", so the two texts must change together.
constexpr std::string_view FRAGMENT = R"(#version 330 core
out vec4 fragColor;
void main() {
#ifdef RED
    fragColor = vec4(1.0, 0.0, 0.0, 1.0);
#else
    fragColor = vec4(0.0, 1.0, 0.0, 1.0);
#endif
}
)";

class ProgramCacheTest : public testing::GlFixture {
  protected:
    void SetUp() override {
        GlFixture::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it is checked again
        // before a cache is made.
        if (IsSkipped()) return;
        if (!ProgramCache(folder.Path()).Keeps()) GTEST_SKIP() << "this driver hands out no program binaries";
    }

    // Directory order is unspecified, so callers compare the count, or take the front after
    // asserting there is one file.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            files.push_back(entry.path());
        return files;
    }

    // A lit box and a lit, textured one, as a scene draws them, through a renderer whose programs come from
    // `cache`.
    std::vector<std::uint8_t> DrawBoxes(ProgramCache& cache) {
        // A renderer of its own, not the fixture's, so that its programs are built through `cache`
        // on each call.
        Renderer boxes({}, &cache);
        const MeshHandle box = boxes.CreateMesh(MakeBox());
        const std::uint8_t checker[] = {255, 255, 255, 255, 40,  40,  40,  255,
                                        40,  40,  40,  255, 255, 255, 255, 255};
        const TextureHandle texture = boxes.CreateTexture({2, 2, checker, true, false});
        FrameDesc frame;
        frame.cameraPos = {2.0f, 2.0f, 4.0f};
        frame.view = glm::lookAt(frame.cameraPos, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f});
        frame.proj = glm::perspective(0.8f, 1.0f, 0.1f, 20.0f);
        const glm::mat4 left = glm::translate(glm::mat4(1.0f), {-0.7f, 0.0f, 0.0f});
        const glm::mat4 right = glm::translate(glm::mat4(1.0f), {0.7f, 0.0f, 0.0f});
        // Both items share the mesh and are lit; the texture on the second is what calls for a
        // second program, hence the two binaries the caller expects.
        const std::vector<DrawItem> items{{box, left, Material{{0.9f, 0.4f, 0.2f, 1.0f}, {}, false}},
                                          {box, right, Material{{1.0f, 1.0f, 1.0f, 1.0f}, texture, false}}};
        const glm::ivec2 size{64, 64};
        const RenderTargetHandle target = boxes.CreateRenderTarget(size);
        boxes.Render(frame, items, target);
        return boxes.ReadPixels(target);
    }

    // GoogleTest makes a new fixture object for each test, so none sees another's binaries and the
    // file counts can be exact.
    test::TempDir folder;
};

TEST_F(ProgramCacheTest, ASecondRunLinksEveryProgramFromItsBinaryAndDrawsTheSame) {
    ProgramCache first(folder.Path());
    const std::vector<std::uint8_t> compiled = DrawBoxes(first);
    EXPECT_EQ(first.Counts().loaded, 0);
    EXPECT_EQ(first.Counts().stored, 2);  // lit, and lit with a texture
    EXPECT_EQ(Files().size(), 2u);

    // A new cache object over the same folder plays the second run: what it knows of the first
    // comes from the files.
    ProgramCache second(folder.Path());
    const std::vector<std::uint8_t> linked = DrawBoxes(second);
    EXPECT_EQ(second.Counts().loaded, 2);
    EXPECT_EQ(second.Counts().stored, 0);
    EXPECT_EQ(linked, compiled);
}

TEST_F(ProgramCacheTest, ProgramsOfOtherSourcesDoNotShareABinary) {
    ProgramCache cache(folder.Path());
    const GlProgram green(VERTEX, FRAGMENT, {}, &cache);
    const GlProgram red(VERTEX, FRAGMENT, "#define RED\n", &cache);
    EXPECT_EQ(cache.Counts().loaded, 0);
    EXPECT_EQ(cache.Counts().stored, 2);
    EXPECT_EQ(Files().size(), 2u);
}

// With a limit of 2, green and red fill the folder. Loading green makes it the more recent, so
// storing blue pushes red out. The last cache then loads both green and blue; had green gone
// instead, it would count one load and one store.
TEST_F(ProgramCacheTest, PastItsLimitTheLeastRecentlyUsedBinariesGo) {
    {
        ProgramCache cache(folder.Path(), 2);
        const GlProgram green(VERTEX, FRAGMENT, {}, &cache);
        const GlProgram red(VERTEX, FRAGMENT, "#define RED\n", &cache);
    }
    ProgramCache later(folder.Path(), 2);
    const GlProgram green(VERTEX, FRAGMENT, {}, &later);  // used again: red is now the oldest
    const GlProgram blue(VERTEX, FRAGMENT, "#define BLUE\n", &later);
    EXPECT_EQ(later.Counts().loaded, 1);
    EXPECT_EQ(Files().size(), 2u);

    ProgramCache last(folder.Path(), 2);
    const GlProgram greenAgain(VERTEX, FRAGMENT, {}, &last);
    const GlProgram blueAgain(VERTEX, FRAGMENT, "#define BLUE\n", &last);
    EXPECT_EQ(last.Counts().loaded, 2) << "the binaries in use stayed";
    EXPECT_EQ(last.Counts().stored, 0);
}

// Without a folder the cache is off, yet GlProgram must accept it and still link by compiling.
TEST_F(ProgramCacheTest, NoFolderKeepsNothing) {
    ProgramCache none{std::filesystem::path()};
    EXPECT_FALSE(none.Keeps());
    const GlProgram program(VERTEX, FRAGMENT, {}, &none);
    EXPECT_NE(program.Id(), 0u);
    EXPECT_EQ(none.Counts().stored, 0);
}

// One way to spoil a kept file, edited in place as raw bytes. The name becomes the test's suffix,
// so it must be unique and alphanumeric.
struct Damage {
    const char* name;
    void (*apply)(std::string& file);
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// The file holds a header line, the key (the driver's strings, then both sources) and the binary.
const Damage DAMAGES[] = {
    {"Truncated", [](std::string& file) { file.resize(file.size() / 2); }},
    {"Empty", [](std::string& file) { file.clear(); }},
    {"OtherHeader", [](std::string& file) { file[0] = 'K'; }},
    {"OtherDriver", [](std::string& file) { file[file.find("\n") + 8] ^= 0x20; }},
    {"OtherSource", [](std::string& file) { file.replace(file.find("vec4(0.0, 1.0"), 8, "vec4(0.5"); }},
    {"GarbledBinary",
     [](std::string& file) {
         // Inverts the last 64 bytes and keeps the length. The binary comes last in the file, so
         // if it is at least that long the header and key still match, and the damage has to be
         // noticed in the binary itself. A file under 64 bytes would wrap the start index.
         for (std::size_t i = file.size() - 64; i < file.size(); ++i) file[i] = static_cast<char>(~file[i]);
     }},
    {"TrailingBytes", [](std::string& file) { file += "more"; }},
};

class ProgramCacheDamageTest : public ProgramCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(ProgramCacheDamageTest, ADamagedFileIsCompiledAgainAndWrittenAnew) {
    {
        // The scope ends the first cache and its program before the file is touched.
        ProgramCache first(folder.Path());
        const GlProgram kept(VERTEX, FRAGMENT, {}, &first);
    }
    ASSERT_EQ(Files().size(), 1u);
    const std::filesystem::path file = Files().front();
    std::string bytes;
    {
        // Binary mode keeps the bytes free of newline translation, and the scope closes the file
        // before it is rewritten.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    GetParam().apply(bytes);
    // The temporary stream closes at the end of this statement, so the damaged bytes are on disk
    // before the second cache opens.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    ProgramCache second(folder.Path());
    const GlProgram program(VERTEX, FRAGMENT, {}, &second);
    GLint linked = GL_FALSE;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    EXPECT_EQ(second.Counts().loaded, 0);
    EXPECT_EQ(second.Counts().stored, 1);

    // A third cache proves the rewritten file is usable. The count staying at 1 shows that the new
    // binary replaced the damaged one instead of being added beside it.
    ProgramCache third(folder.Path());
    const GlProgram again(VERTEX, FRAGMENT, {}, &third);
    EXPECT_EQ(third.Counts().loaded, 1);
    EXPECT_EQ(Files().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramCacheDamageTest, ::testing::ValuesIn(DAMAGES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolibri::render
