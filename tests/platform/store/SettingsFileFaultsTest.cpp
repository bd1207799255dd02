// The settings file when something is wrong with it: links in its place are refused and their targets left
// as they are, a broken file is moved aside and what can still be read carried into a fresh one, and a full
// disk is said in words while the writes wait.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "support/CaseName.h"
#include "support/FaultVfs.h"
#include "support/TempDir.h"

namespace kolibri::store_faults {

namespace fs = std::filesystem;

// Opens real stores on files in a temporary folder, sets up trouble with links, damaged bytes or a
// full disk, and checks both what the store says and what is left on disk. Trouble reaches a test
// in two ways: a store that cannot open throws StoreError from its constructor, while one that
// carries on sends a line to its observer. LineObserver gathers those lines in order and ignores
// writes and flushes, so a test can count the messages as well as read them. Small helpers write
// and read raw bytes behind the store's back.
struct LineObserver : StoreObserver {
    void OnWrite(std::string_view, const StoreValue&) override {}
    void OnFlush() override {}
    void OnError(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

// Binary mode keeps every byte as it is, so results can be compared exactly. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are written out before the caller opens a store on the file.
void Put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Follows links, so asking about a link gives the mode of its target.
fs::perms Mode(const fs::path& file) {
    return fs::status(file).permissions() & fs::perms::mask;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// --- Links ---

struct LinkCase {
    const char* name;
    const char* linked;  // which file of the store is the link: "" the database, or a companion's suffix
    // The target is not created, so the link points at nothing.
    bool dangling;
};

// The fixture is built anew for each case, so each one starts in its own folder.
class SettingsLink : public ::testing::TestWithParam<LinkCase> {
  protected:
    test::TempDir dir;
};

TEST_P(SettingsLink, IsRefusedAndItsTargetLeftAsItIs) {
    const LinkCase& c = GetParam();
    const fs::path file = dir.Path() / "settings.db";
    const fs::path target = dir.Path() / "someone-elses.txt";
    // The temporary store closes at the end of the statement, before the link is made. When the
    // database itself is the link, no store may be written first, since its file would already
    // occupy the link's path.
    if (*c.linked != '\0')
        SettingsStore(file).SetInt("Diamonds", 3);  // a real store beside its linked companion
    if (!c.dangling) {
        Put(target, "not yours");
        // Sets the mode outright, so the later comparison does not depend on the umask of whoever
        // runs the tests.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read);
    }
    // With an empty suffix the link takes the database's own path; with "-wal" it becomes
    // settings.db-wal. This throws if something already stands there.
    fs::create_symlink(target, file.string() + c.linked);

    try {
        SettingsStore store(file);
        // Records the failure without leaving the test, so the target is still checked below.
        ADD_FAILURE() << "opened through the link";
    } catch (const StoreError& error) {
        const std::string message = error.what();
        EXPECT_TRUE(Contains(message, file.string())) << message;
        EXPECT_TRUE(Contains(message, "symbolic link")) << message;
    }
    if (c.dangling) {
        // Creating a file through a dangling link would make its target, so the refusal has to
        // come before anything is created.
        EXPECT_FALSE(fs::exists(target)) << "nothing made at the link's target";
    } else {
        EXPECT_EQ(Contents(target), "not yours");
        // A change of mode made through the link would show here even if the bytes stayed the
        // same.
        EXPECT_EQ(Mode(target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsLink,
                         ::testing::Values(LinkCase{"TheDatabaseToAFile", "", false},
                                           LinkCase{"TheDatabaseToNothing", "", true},
                                           LinkCase{"ItsLogToAFile", "-wal", false},
                                           LinkCase{"ItsSharedMemoryToAFile", "-shm", false}),
                         test::CaseName());

TEST(SettingsLinkedFolder, AFolderReachedThroughALinkIsFine) {
    const test::TempDir dir;
    fs::create_directory(dir.Path() / "real");
    fs::create_directory_symlink(dir.Path() / "real", dir.Path() / "linked");
    // The first store is gone by the end of this line, so the next one reads through the real path
    // what was saved through the link.
    SettingsStore(dir.Path() / "linked" / "settings.db").SetInt("Match", 2);
    EXPECT_EQ(SettingsStore(dir.Path() / "real" / "settings.db").GetInt("Match"), 2);
}

// --- Broken files ---

constexpr int MANY_KEYS = 400;

// Starting at 1000 gives all names the same length, from "key 1000" to "key 1399", so their text
// order is also their number order.
std::string KeyNumber(int i) {
    return "key " + std::to_string(1000 + i);
}

// A store of many keys over several pages, closed so that all of it is in the main file.
void WriteManyKeys(const fs::path& file) {
    SettingsStore store(file);
    // Each value can be worked out again from its number, so a reader can check any surviving row:
    // key 27 holds forty times the letter b.
    for (int i = 0; i < MANY_KEYS; ++i) store.SetString(KeyNumber(i), std::string(40, 'a' + i % 26));
}

// SQLite's default page size. The damage below hits exactly one page only if the file uses it.
constexpr std::size_t PAGE = 4096;

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* words;  // what the line says is wrong
    // Both bounds are inclusive. They form a range because the number of rows lost depends on how
    // SQLite laid them out over the pages.
    int keptAtLeast;
    int keptAtMost;
};

class BrokenSettingsFile : public ::testing::TestWithParam<BrokenCase> {
  protected:
    test::TempDir dir;
};

TEST_P(BrokenSettingsFile, IsMovedAsideWhatCanBeReadIsKeptAndTheGameStarts) {
    const BrokenCase& c = GetParam();
    const fs::path file = dir.Path() / "settings.db";
    c.make(file);
    // Taken before the store opens, because opening moves this file away and puts a fresh one at
    // its path.
    const std::string original = Contents(file);

    SettingsStore store(file);
    LineObserver observer;
    // The recovery has already happened in the constructor, so its message must be held until an
    // observer is attached.
    store.SetObserver(&observer);

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (std::regex_match(entry.path().filename().string(),
                             std::regex(R"(settings\.db\.broken-\d{8}-\d{6})")))
            aside.push_back(entry.path());
    // Stops the test here if nothing was found, since the first entry is used below.
    ASSERT_EQ(aside.size(), 1u) << "moved aside beside itself, the time in its name";
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole file.
    EXPECT_TRUE(Contents(aside[0]) == original) << "the moved file is kept as it was";

    ASSERT_EQ(observer.lines.size(), 1u);
    const std::string& line = observer.lines[0];
    EXPECT_TRUE(Contains(line, file.string())) << line;
    EXPECT_TRUE(Contains(line, c.words)) << line;
    EXPECT_TRUE(Contains(line, aside[0].string())) << line;
    EXPECT_FALSE(Contains(line, "code")) << line;

    int kept = 0;
    for (int i = 0; i < MANY_KEYS; ++i) {
        // A lost row is allowed, but a row that is present must have its full value.
        if (!store.HasKey(KeyNumber(i))) continue;
        ++kept;
        EXPECT_EQ(store.GetString(KeyNumber(i)), std::string(40, 'a' + i % 26)) << KeyNumber(i);
    }
    EXPECT_GE(kept, c.keptAtLeast);
    EXPECT_LE(kept, c.keptAtMost);
    // The number told to the player must be the number of rows found. Leaving off the plural
    // ending accepts both "1 setting" and "12 settings".
    EXPECT_TRUE(Contains(line, std::to_string(kept) + " setting")) << line;

    // The fresh file works and holds the rows kept.
    store.SetInt("Diamonds", 7);
    EXPECT_TRUE(store.CommitPending());
    store.SetObserver(nullptr);
    // The first store is still open, so this one sees what was committed to the file, not what the
    // other holds in memory.
    const SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Diamonds"), 7);
    int keptAfterReopening = 0;
    for (int i = 0; i < MANY_KEYS; ++i) keptAfterReopening += reopened.HasKey(KeyNumber(i)) ? 1 : 0;
    // "Diamonds" is not one of the numbered keys, so the two counts compare the same set of rows.
    EXPECT_EQ(keptAfterReopening, kept);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSettingsFile,
    ::testing::Values(BrokenCase{"Garbage", [](const fs::path& f) { Put(f, std::string(2 * PAGE, 'Z')); },
                                 "not a settings database", 0, 0},
                      BrokenCase{"AText", [](const fs::path& f) { Put(f, "Diamonds=100\n"); },
                                 "not a settings database", 0, 0},
                      BrokenCase{"ADamagedPage",
                                 [](const fs::path& f) {
                                     WriteManyKeys(f);
                                     std::string bytes = Contents(f);
                                     // The third page is one of the table's leaves.
                                     bytes.replace(2 * PAGE, PAGE, std::string(PAGE, '\xff'));
                                     // One page was swapped for another of equal length, so the
                                     // file keeps its size and the other pages stay where they
                                     // were.
                                     Put(f, bytes);
                                 },
                                 "damaged", 1, MANY_KEYS - 1},
                      BrokenCase{"CutShort",
                                 [](const fs::path& f) {
                                     WriteManyKeys(f);
                                     // The header at the start survives, so the file still passes
                                     // for a database, but its later pages are gone. That is why
                                     // the expected word is "damaged", and why keeping no rows at
                                     // all is accepted.
                                     fs::resize_file(f, fs::file_size(f) / 2);
                                 },
                                 "damaged", 0, MANY_KEYS - 1},
                      BrokenCase{
                          "AnotherProgramsTable",
                          [](const fs::path& f) {
                              // Uses SQLite directly to make a sound database whose settings table
                              // has the wrong columns, so the fault lies in the layout and not in
                              // the bytes.
                              sqlite3* raw = nullptr;
                              sqlite3_open(f.c_str(), &raw);
                              sqlite3_exec(
                                  raw,
                                  "CREATE TABLE settings (name, colour); INSERT INTO settings VALUES (1, 2)",
                                  nullptr, nullptr, nullptr);
                              sqlite3_close(raw);
                          },
                          "no settings table", 0, 0}),
    test::CaseName());

TEST(SettingsFileFaults, AnEmptyFileIsAFreshStoreAndNothingIsMoved) {
    const test::TempDir dir;
    const fs::path file = dir.Path() / "settings.db";
    // SQLite takes a file of zero length as a new database, unlike the short text above, which has
    // no valid header.
    Put(file, "");
    SettingsStore store(file);
    LineObserver observer;
    store.SetObserver(&observer);
    store.SetInt("Match", 1);
    EXPECT_TRUE(store.CommitPending());
    EXPECT_TRUE(observer.lines.empty());
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        files += Contains(entry.path().filename().string(), "broken") ? 1 : 0;
    EXPECT_EQ(files, 0u);
}

// --- A full disk ---

TEST(SettingsFileFaults, AFullDiskIsSaidOnceInWordsAndTheWritesLandWhenThereIsRoomAgain) {
    const test::TempDir dir;
    const fs::path file = dir.Path() / "settings.db";
    // Declared before the store, so it is also destroyed after it.
    test::FaultVfs disk;
    SettingsStore store(file);
    LineObserver observer;
    store.SetObserver(&observer);

    disk.Arm(test::FaultVfs::Action::DiskFull, 0);
    constexpr int FULL_FRAMES = 3;
    for (int frame = 0; frame < FULL_FRAMES; ++frame) {
        store.SetInt("Diamonds", 10 + frame);
        EXPECT_FALSE(store.CommitPending());
        // The failed commit must not lose the value: reads keep giving the newest write while it
        // waits.
        EXPECT_EQ(store.GetInt("Diamonds"), 10 + frame);
    }
    // Three commits failed in a row, yet there is one line, so a full disk does not repeat its
    // message every frame.
    ASSERT_EQ(observer.lines.size(), 1u);
    EXPECT_TRUE(Contains(observer.lines[0], file.string())) << observer.lines[0];
    EXPECT_TRUE(Contains(observer.lines[0], "the disk is full")) << observer.lines[0];
    EXPECT_FALSE(Contains(observer.lines[0], "code")) << observer.lines[0];

    disk.Disarm();
    // Nothing is set again after the disk recovers, so this commit has to carry the writes left
    // waiting.
    EXPECT_TRUE(store.CommitPending());
    store.SetObserver(nullptr);
    // The frames wrote 10, 11 and 12 to the same key, and the last one, 12, is what must reach the
    // file.
    EXPECT_EQ(SettingsStore(file).GetInt("Diamonds"), 10 + FULL_FRAMES - 1);
}

TEST(SettingsFileFaults, AFullDiskAtTheFirstStartIsSaidInWords) {
    const test::TempDir dir;
    const fs::path file = dir.Path() / "settings.db";
    test::FaultVfs disk;
    // Armed before the store exists, so the constructor itself meets the full disk. No observer
    // can be attached yet, which leaves the exception to carry the message.
    disk.Arm(test::FaultVfs::Action::DiskFull, 0);
    try {
        SettingsStore store(file);
        ADD_FAILURE() << "opened on a full disk";
    } catch (const StoreError& error) {
        const std::string message = error.what();
        EXPECT_TRUE(Contains(message, file.string())) << message;
        EXPECT_TRUE(Contains(message, "the disk is full")) << message;
        EXPECT_FALSE(Contains(message, "code")) << message;
    }
}

}  // namespace kolibri::store_faults
