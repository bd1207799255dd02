// Behaviour of the SQLite settings store: typed reads, persistence, observer reports,
// opening failures, and that a writer killed at any moment leaves every acknowledged write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "support/TempDir.h"

namespace kolibri {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

struct RecordingObserver : StoreObserver {
    void OnWrite(std::string_view key, const StoreValue& value) override { writes.emplace_back(key, value); }
    void OnFlush() override { ++flushes; }
    void OnError(std::string_view message) override { errors.emplace_back(message); }

    std::vector<std::pair<std::string, StoreValue>> writes;
    int flushes = 0;
    std::vector<std::string> errors;
};

enum class Kind { Int, Float, Text };

// Reads a key as the alternative `kind`, passing that alternative of `defaults` as the default.
StoreValue ReadAs(const SettingsStore& store, std::string_view key, Kind kind,
                  const std::array<StoreValue, 3>& defaults) {
    switch (kind) {
        case Kind::Int:
            return store.GetInt(key, std::get<std::int32_t>(defaults[0]));
        case Kind::Float:
            return store.GetFloat(key, std::get<float>(defaults[1]));
        case Kind::Text:
            return store.GetString(key, std::get<std::string>(defaults[2]));
    }
    return {};
}

void WriteValue(SettingsStore& store, std::string_view key, const StoreValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        store.SetInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        store.SetFloat(key, *f);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

Kind KindOf(const StoreValue& value) {
    return static_cast<Kind>(value.index());
}

class SettingsStoreFileTest : public ::testing::Test {
  protected:
    fs::path StorePath() const { return dir.Path() / "saves" / "settings.db"; }

    TempDir dir;
};

TEST_F(SettingsStoreFileTest, ReadingAKeyAsAnotherTypeGivesTheDefaultAndKeepsTheValue) {
    const std::array<StoreValue, 3> defaults{std::int32_t{7}, 2.5f, std::string("fallback")};
    // Each value looks like another type: an integral float, a number in text, an int that fits a float.
    const std::array<StoreValue, 3> stored{std::int32_t{3}, 3.0f, std::string("12")};
    const std::array<Kind, 3> kinds{Kind::Int, Kind::Float, Kind::Text};

    SettingsStore store(StorePath());
    for (const StoreValue& value : stored) {
        store.SetString("k", "unrelated");
        WriteValue(store, "k", value);
        // The same answers from the live store and from a fresh one that reads the file.
        const SettingsStore reopened(StorePath());
        for (const SettingsStore* reader : std::array<const SettingsStore*, 2>{&store, &reopened}) {
            for (const Kind readKind : kinds) {
                SCOPED_TRACE("stored alternative " + std::to_string(value.index()) + ", read alternative " +
                             std::to_string(static_cast<int>(readKind)) +
                             (reader == &store ? " from the writer" : " from the file"));
                const StoreValue expected =
                    readKind == KindOf(value) ? value : defaults[static_cast<int>(readKind)];
                EXPECT_EQ(ReadAs(*reader, "k", readKind, defaults), expected);
                EXPECT_EQ(ReadAs(*reader, "k", KindOf(value), defaults), value);
                EXPECT_TRUE(reader->HasKey("k"));
            }
        }
    }
}

TEST_F(SettingsStoreFileTest, ValuesOfNoneOfTheThreeTypesInTheFileReadAsDefaults) {
    SettingsStore{StorePath()}.SetInt("created", 1);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
    ASSERT_EQ(
        sqlite3_exec(other.get(),
                     "INSERT INTO settings VALUES ('wide', 4294967296), ('blob', x'0102'), ('null', NULL)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);

    const SettingsStore store(StorePath());
    for (const std::string_view key : {"wide", "blob", "null"}) {
        SCOPED_TRACE(std::string(key));
        EXPECT_TRUE(store.HasKey(key));
        EXPECT_EQ(store.GetInt(key, -1), -1);
        EXPECT_EQ(store.GetFloat(key, -1.0f), -1.0f);
        EXPECT_EQ(store.GetString(key, "d"), "d");
    }
}

TEST(SettingsStoreTest, AnAbsentKeyReadsAsTheDefaultOfEveryType) {
    const SettingsStore store{SettingsStore::IN_MEMORY};
    EXPECT_FALSE(store.HasKey("Diamonds"));
    EXPECT_EQ(store.GetInt("Diamonds"), 0);
    EXPECT_EQ(store.GetInt("Diamonds", -3), -3);
    EXPECT_EQ(store.GetFloat("Diamonds"), 0.0f);
    EXPECT_EQ(store.GetFloat("Diamonds", 1.25f), 1.25f);
    EXPECT_EQ(store.GetString("Diamonds"), "");
    EXPECT_EQ(store.GetString("Diamonds", "none"), "none");
}

TEST(SettingsStoreTest, WritingAnotherTypeReplacesTheValue) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    store.SetInt("k", 5);
    store.SetString("k", "five");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");
    store.SetFloat("k", 5.5f);
    EXPECT_EQ(store.GetString("k", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("k"), 5.5f);
    store.SetInt("k", 6);
    EXPECT_EQ(store.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("k"), 6);
}

TEST_F(SettingsStoreFileTest, ValuesReadBackExactlyBeforeAndAfterReopening) {
    struct Case {
        std::string key;
        StoreValue value;
    };
    const std::vector<Case> cases{
        {"Diamonds", std::numeric_limits<std::int32_t>::max()},
        {"Match", std::numeric_limits<std::int32_t>::min()},
        {"Audio", std::int32_t{0}},
        {"ad.tel", 0.1f},
        {"ad_tel", std::numeric_limits<float>::max()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"infinite", std::numeric_limits<float>::infinity()},
        {"email", std::string("player@example.org")},
        {"empty text", std::string()},
        {"with nul", std::string("a\0b", 3)},
        {"unicode", std::string("Zo\xC3\xAB \xE2\x9C\x93")},
        {"long", std::string(100000, 'x')},
        {"", std::int32_t{42}},
        {"Opponent 3", std::int32_t{17}},
    };
    const std::array<StoreValue, 3> defaults{std::int32_t{-9}, -9.0f, std::string("default")};

    {
        SettingsStore store(StorePath());
        for (const Case& c : cases) {
            WriteValue(store, c.key, c.value);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE("key '" + c.key + "' before reopening");
            EXPECT_EQ(ReadAs(store, c.key, KindOf(c.value), defaults), c.value);
        }
    }
    const SettingsStore reopened(StorePath());
    for (const Case& c : cases) {
        SCOPED_TRACE("key '" + c.key + "' after reopening");
        EXPECT_TRUE(reopened.HasKey(c.key));
        EXPECT_EQ(ReadAs(reopened, c.key, KindOf(c.value), defaults), c.value);
    }
}

TEST(SettingsStoreTest, NotANumberIsRefusedAndTheOldValueKept) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    RecordingObserver observer;
    store.SetFloat("ad.tel", 1.5f);
    store.SetObserver(&observer);
    store.SetFloat("ad.tel", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.GetFloat("ad.tel"), 1.5f);
    EXPECT_TRUE(observer.writes.empty());
    ASSERT_EQ(observer.errors.size(), 1u);
    EXPECT_NE(observer.errors[0].find("ad.tel"), std::string::npos) << observer.errors[0];
}

TEST(SettingsStoreTest, ObserverSeesEveryWriteAndFlushUntilDetached) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    RecordingObserver observer;
    store.SetObserver(&observer);
    store.SetInt("Diamonds", 12);
    store.SetFloat("ad.tel", 30.0f);
    store.SetString("email", "a@b.c");
    store.Flush();
    store.SetObserver(nullptr);
    store.SetInt("Diamonds", 13);
    store.Flush();

    const std::vector<std::pair<std::string, StoreValue>> expected{
        {"Diamonds", std::int32_t{12}}, {"ad.tel", 30.0f}, {"email", std::string("a@b.c")}};
    EXPECT_EQ(observer.writes, expected);
    EXPECT_EQ(observer.flushes, 1);
    EXPECT_TRUE(observer.errors.empty());
    EXPECT_EQ(store.GetInt("Diamonds"), 13);
}

TEST_F(SettingsStoreFileTest, FlushMovesTheLogIntoTheDatabaseFile) {
    SettingsStore store(StorePath());
    RecordingObserver observer;
    store.SetObserver(&observer);
    store.SetInt("Diamonds", 40);
    store.SetString("email", "a@b.c");
    const fs::path wal = StorePath().string() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_GT(fs::file_size(wal), 0u);

    store.Flush();

    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(observer.flushes, 1);
    EXPECT_TRUE(observer.errors.empty());
    EXPECT_EQ(store.GetInt("Diamonds"), 40);
}

TEST_F(SettingsStoreFileTest, TheFileHoldingTheEmailIsCreatedOwnerOnlyAndAnOpenOneNarrowed) {
    const fs::path open = dir.Path() / "open.db";
    std::ofstream(open).close();
    fs::permissions(open, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    for (const fs::path& file : {StorePath(), open}) {
        {
            SettingsStore store(file);
            store.SetString("email", "jo@x.com");
            store.Flush();
        }
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::owner_write)
            << file;
    }
}

TEST_F(SettingsStoreFileTest, OpeningFailureNamesThePathAndTheCause) {
    const fs::path notADirectory = dir.Path() / "plain-file";
    std::ofstream(notADirectory) << "x";
    const fs::path garbage = dir.Path() / "garbage.db";
    std::ofstream(garbage) << std::string(4096, '\x5a');
    const fs::path directory = dir.Path() / "a-directory";
    fs::create_directory(directory);

    struct Case {
        fs::path path;
        std::string cause;
    };
    const std::vector<Case> cases{
        {notADirectory / "sub" / "settings.db", "folder"},
        {garbage, "not a database"},
        {directory, "is a folder where a file should be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            SettingsStore store(c.path);
            ADD_FAILURE() << "opened without error";
        } catch (const StoreError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        }
    }
}

TEST_F(SettingsStoreFileTest, ALockedDatabaseIsReportedToTheObserverAndNotThrown) {
    SettingsStore store(StorePath(), std::chrono::milliseconds{0});
    RecordingObserver observer;
    store.SetObserver(&observer);
    store.SetInt("Diamonds", 1);

    // A second connection holding the write lock, as another process might.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_NO_THROW(store.SetInt("Diamonds", 2));
    EXPECT_NO_THROW(store.Flush());
    EXPECT_EQ(store.GetInt("Diamonds"), 1);
    ASSERT_EQ(observer.errors.size(), 2u);
    EXPECT_NE(observer.errors[0].find("Diamonds"), std::string::npos) << observer.errors[0];
    EXPECT_NE(observer.errors[0].find("locked"), std::string::npos) << observer.errors[0];
    EXPECT_NE(observer.errors[1].find("flush"), std::string::npos) << observer.errors[1];
    EXPECT_EQ(observer.writes.size(), 1u);
    EXPECT_EQ(observer.flushes, 0);

    ASSERT_EQ(sqlite3_exec(other.get(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("Diamonds", 3);
    EXPECT_EQ(store.GetInt("Diamonds"), 3);
    EXPECT_EQ(observer.errors.size(), 2u);
}

TEST_F(SettingsStoreFileTest, AMovedStoreKeepsWorkingAndReplacesTheOneItIsAssignedTo) {
    SettingsStore first(StorePath());
    first.SetInt("Match", 4);
    SettingsStore second{SettingsStore::IN_MEMORY};
    second.SetInt("Match", 99);

    second = std::move(first);
    EXPECT_EQ(second.GetInt("Match"), 4);
    SettingsStore third(std::move(second));
    third.SetInt("Match", 5);
    EXPECT_EQ(third.GetInt("Match"), 5);
}

TEST(SettingsStoreTest, AnInMemoryStoreLeavesNoFileBehind) {
    {
        SettingsStore store{SettingsStore::IN_MEMORY};
        store.SetInt("Diamonds", 3);
        store.Flush();
        EXPECT_EQ(store.GetInt("Diamonds"), 3);
    }
    EXPECT_FALSE(fs::exists(SettingsStore::IN_MEMORY));
}

// --- A writer killed with SIGKILL at a random moment ---

constexpr std::array<std::string_view, 3> KILL_TEST_KEYS{"Diamonds", "ad.tel", "email"};
constexpr std::int32_t VALUES_PER_ROUND = 100000;  // keeps every value exact as a float
using Snapshot = std::array<std::optional<StoreValue>, KILL_TEST_KEYS.size()>;

// Write number `index` of round `round`: the keys take turns, each value one higher than its last.
std::pair<std::size_t, StoreValue> NthWrite(int round, std::uint32_t index) {
    const std::size_t key = index % KILL_TEST_KEYS.size();
    const std::int32_t number =
        round * VALUES_PER_ROUND + static_cast<std::int32_t>(index / KILL_TEST_KEYS.size());
    switch (key) {
        case 0:
            return {key, number};
        case 1:
            return {key, static_cast<float>(number)};
        default:
            return {key, std::to_string(number)};
    }
}

[[noreturn]] void RunWriter(const fs::path& file, int round, int reportFd) {
    SettingsStore store(file);
    for (std::uint32_t index = 0;; ++index) {
        const auto [key, value] = NthWrite(round, index);
        WriteValue(store, KILL_TEST_KEYS[key], value);
        if (write(reportFd, &index, sizeof index) != sizeof index) {
            _exit(EXIT_FAILURE);
        }
    }
}

Snapshot ReadSnapshot(const SettingsStore& store) {
    const std::array<StoreValue, 3> defaults{std::int32_t{-1}, -1.0f, std::string("absent")};
    const std::array<Kind, 3> kinds{Kind::Int, Kind::Float, Kind::Text};
    Snapshot snapshot;
    for (std::size_t key = 0; key < KILL_TEST_KEYS.size(); ++key) {
        if (store.HasKey(KILL_TEST_KEYS[key])) {
            snapshot[key] = ReadAs(store, KILL_TEST_KEYS[key], kinds[key], defaults);
        }
    }
    return snapshot;
}

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    std::string result;
    const auto collect = [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "null";
        return 0;
    };
    if (sqlite3_exec(db.get(), "PRAGMA integrity_check", collect, &result, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db.get());
    }
    return result;
}

struct KillOutcome {
    std::uint32_t acknowledged = 0;
    bool killedBySignal = false;
};

// Starts a writer, kills it after `delay` (counted from its first acknowledged write when
// `afterFirstWrite`), and returns how many writes it had acknowledged.
KillOutcome KillWriter(const fs::path& file, int round, std::chrono::microseconds delay,
                       bool afterFirstWrite) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        close(fds[0]);
        RunWriter(file, round, fds[1]);
    }
    close(fds[1]);

    std::vector<char> received;
    std::array<char, 4096> buffer{};
    if (afterFirstWrite) {
        const ssize_t n = read(fds[0], buffer.data(), sizeof(std::uint32_t));
        received.insert(received.end(), buffer.data(), buffer.data() + std::max<ssize_t>(n, 0));
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (ssize_t n; (n = read(fds[0], buffer.data(), buffer.size())) > 0;) {
        received.insert(received.end(), buffer.data(), buffer.data() + n);
    }
    close(fds[0]);
    return {static_cast<std::uint32_t>(received.size() / sizeof(std::uint32_t)),
            WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL};
}

TEST_F(SettingsStoreFileTest, AWriterKilledAtAnyMomentLeavesEveryAcknowledgedWrite) {
    constexpr int ROUNDS = 40;
    constexpr int MAX_DELAY_US = 15000;
    constexpr unsigned SEED = 20240611;
    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> delayUs(0, MAX_DELAY_US);

    Snapshot before;  // what the store held when the previous writer died
    std::uint32_t totalAcknowledged = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto delay = std::chrono::microseconds(delayUs(random));
        // Odd rounds may kill the writer while it opens or recovers the file.
        const bool afterFirstWrite = round % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + ", delay " + std::to_string(delay.count()) + " us" +
                     (afterFirstWrite ? " after the first write" : " after starting"));

        const KillOutcome outcome = KillWriter(StorePath(), round, delay, afterFirstWrite);
        ASSERT_TRUE(outcome.killedBySignal) << "the writer ended on its own";
        totalAcknowledged += outcome.acknowledged;

        ASSERT_EQ(IntegrityCheck(StorePath()), "ok");
        // Every acknowledged write must be there; only the one write in flight may or may not be.
        Snapshot committed = before;
        for (std::uint32_t index = 0; index < outcome.acknowledged; ++index) {
            auto [key, value] = NthWrite(round, index);
            committed[key] = std::move(value);
        }
        Snapshot withWriteInFlight = committed;
        auto [key, value] = NthWrite(round, outcome.acknowledged);
        withWriteInFlight[key] = std::move(value);

        const SettingsStore store(StorePath());
        const Snapshot actual = ReadSnapshot(store);
        ASSERT_TRUE(actual == committed || actual == withWriteInFlight)
            << "acknowledged writes: " << outcome.acknowledged;
        before = actual;
    }
    EXPECT_GT(totalAcknowledged, 0u);
}

}  // namespace
}  // namespace kolibri
