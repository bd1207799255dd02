// InstallTree: share/kolibri/ beside the program's folder, wherever the tree sits, and the build folder laid
// out the same way for the programs and tests run from it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/InstallTree.h"
#include "support/CaseName.h"

namespace kolibri::test {

namespace fs = std::filesystem;

struct TreeCase {
    const char* name;
    const char* programFolder;
    const char* share;
};

class InstallTreeLayout : public ::testing::TestWithParam<TreeCase> {};

TEST_P(InstallTreeLayout, FindsTheShareFolderBesideTheProgramsFolder) {
    const InstallTree tree{fs::path(GetParam().programFolder)};
    EXPECT_EQ(tree.Share(), fs::path(GetParam().share));
    EXPECT_EQ(tree.Assets(), fs::path(GetParam().share) / "assets");
    EXPECT_EQ(tree.UiFont(), fs::path(GetParam().share) / "fonts/DejaVuSans-Bold.ttf");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InstallTreeLayout,
    ::testing::Values(TreeCase{"Installed", "/opt/kolibri/bin", "/opt/kolibri/share/kolibri"},
                      TreeCase{"TrailingSlash", "/opt/kolibri/bin/", "/opt/kolibri/share/kolibri"},
                      TreeCase{"SystemWide", "/usr/bin", "/usr/share/kolibri"},
                      TreeCase{"BuildFolder", "/src/build/default/app", "/src/build/default/share/kolibri"},
                      TreeCase{"Relative", "tree/bin", "tree/share/kolibri"},
                      TreeCase{"DotsInThePath", "/a/./b/../tree/bin", "/a/tree/share/kolibri"}),
    CaseName());

TEST(InstallTree, TheBuildFolderHoldsTheAssetsAndTheFontForItsPrograms) {
    // This test binary sits one folder below the build folder's root, as the programs do.
    const InstallTree tree = InstallTree::OfThisProgram();
    EXPECT_TRUE(fs::is_regular_file(tree.Assets() / "build.json")) << tree.Assets();
    EXPECT_TRUE(fs::is_regular_file(tree.UiFont())) << tree.UiFont();
    EXPECT_TRUE(fs::is_regular_file(tree.Share() / "fonts/DejaVu-LICENSE.txt"));
    EXPECT_TRUE(fs::equivalent(tree.Assets(), KOLIBRI_ASSETS_DIR));
}

}  // namespace kolibri::test
