// What a player who starts the game from a terminal reads: on a machine without a sound card, one line of
// ours that says so, and none of the sound library's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kolibri::test {
namespace {

TEST(StartupLines, WithoutASoundCardStderrCarriesOurOneLineAndNoneOfTheSoundLibrarys) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kolibri-lines-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path err = dir / "stderr.txt";
    const std::string command = std::string(KOLIBRI_EXE) + " --frames 2 --data '" + (dir / "data").string() +
                                "' >/dev/null 2>'" + err.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove_all(dir);

    int ours = 0;
    std::string line;
    for (std::istringstream lines(text.str()); std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("ALSA lib", 0), std::string::npos) << line;
        if (line.find("the game runs without sound") == std::string::npos) continue;
        ++ours;
        EXPECT_EQ(line.rfind("kolibri: ", 0), 0u) << "our lines say whose they are: " << line;
    }
    // A machine with a sound card has nothing to say about it.
    EXPECT_LE(ours, 1) << text.str();
}

}  // namespace
}  // namespace kolibri::test
