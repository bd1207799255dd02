// The whole-file reader gives every byte of regular files, of files that report no size and of pipes, and
// nothing for what is not a readable file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "platform/data/ReadFile.h"
#include "support/TempDir.h"

namespace kolibri {
namespace {

TEST(ReadFile, GivesEveryByteOfARegularFile) {
    const test::TempDir dir;
    std::string bytes = std::string("line\r\nnul\0byte\xff", 15);
    bytes += std::string(100'000, 'x');  // past any stream buffer
    for (const std::string& text : {std::string(), std::string("a"), bytes}) {
        const auto file = dir.Write("f.bin", text);
        EXPECT_EQ(ReadFile(file), text) << text.size() << " bytes";
    }
}

TEST(ReadFile, ReadsFilesThatReportNoSizeAndPipes) {
    const auto status = ReadFile("/proc/self/status");  // size 0 to stat, text to read
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Name:"), std::string::npos);

    const test::TempDir dir;
    const auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text(70'000, 'p');
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
    const auto read = ReadFile(fifo);
    writer.join();
    EXPECT_EQ(read, text);
}

TEST(ReadFile, GivesNothingForAFolderOrAMissingFile) {
    const test::TempDir dir;
    EXPECT_EQ(ReadFile(dir.Path()), std::nullopt);
    EXPECT_EQ(ReadFile(dir / "missing.json"), std::nullopt);
}

}  // namespace
}  // namespace kolibri
