// Behaviour of the SQLite settings store: typed reads, persistence, observer reports,
// opening failures, locks, and that a writer killed at any moment leaves every committed frame of writes and
// no part of the next.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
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

// The observer keeps its own copies, because keys and messages arrive as views that need not
// outlive the call. The vectors also preserve the order of the reports, which the tests compare.
struct RecordingObserver : StoreObserver {
    void OnWrite(std::string_view key, const StoreValue& value) override { writes.emplace_back(key, value); }
    void OnFlush() override { ++flushes; }
    void OnError(std::string_view message) override { errors.emplace_back(message); }

    std::vector<std::pair<std::string, StoreValue>> writes;
    int flushes = 0;
    std::vector<std::string> errors;
};

// The order must match the alternatives of StoreValue: KindOf casts the variant index straight to
// this enum, and the tests use a Kind as an index into their defaults arrays.
enum class Kind { Int, Float, Text };

// Reads a key as the alternative `kind`, passing that alternative of `defaults` as the default.
StoreValue ReadAs(const SettingsStore& store, std::string_view key, Kind kind,
                  const std::array<StoreValue, 3>& defaults) {
    // Each slot of `defaults` has to hold the type of its position (int, float, text); std::get
    // throws std::bad_variant_access otherwise.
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

// Picks the setter from the alternative held. The last branch takes text for granted, so a fourth
// alternative in StoreValue would make std::get throw here rather than be written wrongly.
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
    // The fixture does not create the "saves" folder, so the first store opened on this path has
    // to make it.
    fs::path StorePath() const { return dir.Path() / "saves" / "settings.db"; }

    TempDir dir;
};

// Checks the full grid: three stored types, two readers and three read types make 18 combinations.
// A stored 3.0f read as an int must give the default 7, not a converted 3, and the text "12" must
// not turn into a number.
TEST_F(SettingsStoreFileTest, ReadingAKeyAsAnotherTypeGivesTheDefaultAndKeepsTheValue) {
    const std::array<StoreValue, 3> defaults{std::int32_t{7}, 2.5f, std::string("fallback")};
    // Each value looks like another type: an integral float, a number in text, an int that fits a float.
    const std::array<StoreValue, 3> stored{std::int32_t{3}, 3.0f, std::string("12")};
    const std::array<Kind, 3> kinds{Kind::Int, Kind::Float, Kind::Text};

    SettingsStore store(StorePath());
    for (const StoreValue& value : stored) {
        // Puts a text under the key first, so the value under test replaces an existing one inside
        // the same commit and the later write has to win.
        store.SetString("k", "unrelated");
        WriteValue(store, "k", value);
        store.CommitPending();
        // The same answers from the live store and from a fresh one that reads the file.
        const SettingsStore reopened(StorePath());
        for (const SettingsStore* reader : std::array<const SettingsStore*, 2>{&store, &reopened}) {
            for (const Kind readKind : kinds) {
                SCOPED_TRACE("stored alternative " + std::to_string(value.index()) + ", read alternative " +
                             std::to_string(static_cast<int>(readKind)) +
                             (reader == &store ? " from the writer" : " from the file"));
                // The value itself is expected only when the read type equals the stored one.
                // Otherwise the expectation is the default in the slot of the type that was read.
                const StoreValue expected =
                    readKind == KindOf(value) ? value : defaults[static_cast<int>(readKind)];
                EXPECT_EQ(ReadAs(*reader, "k", readKind, defaults), expected);
                // Reading with the right type straight after a read with possibly the wrong one
                // shows that the mismatch did not convert or erase what is stored.
                EXPECT_EQ(ReadAs(*reader, "k", KindOf(value), defaults), value);
                EXPECT_TRUE(reader->HasKey("k"));
            }
        }
    }
}

TEST_F(SettingsStoreFileTest, ValuesOfNoneOfTheThreeTypesInTheFileReadAsDefaults) {
    // The temporary store is destroyed at the end of this statement, which leaves a closed file
    // with its settings table for the raw connection to add rows to.
    SettingsStore{StorePath()}.SetInt("created", 1);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
    // 4294967296 is 2^32, so cutting it to 32 bits would give 0. Expecting -1 below therefore
    // tells a refused value from a truncated one. The rows go in through plain SQL because the
    // store's setters take only the three types.
    ASSERT_EQ(
        sqlite3_exec(other.get(),
                     "INSERT INTO settings VALUES ('wide', 4294967296), ('blob', x'0102'), ('null', NULL)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);

    const SettingsStore store(StorePath());
    for (const std::string_view key : {"wide", "blob", "null"}) {
        SCOPED_TRACE(std::string(key));
        // A key whose value fits no type still counts as present; only the typed reads fall back
        // to the default.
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

// After each change of type the old type must read as the default passed in, so no value of the
// earlier type may linger beside the new one.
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
    // The cases sit at the edges where a round trip could lose something: both ends of the int
    // range, the smallest and largest floats, infinity, an empty text and an empty key. The text
    // with a nul is built with an explicit length of 3, since the constructor would otherwise stop
    // at "a". The keys "ad.tel" and "ad_tel" must stay apart.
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
        // No commit is asked for in this block. The first round of reads sees writes that are
        // still waiting, and closing the store at the end of the block is what puts them in the
        // file for the second round.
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

// SQLite stores a NaN as NULL, and a NULL reads back as the default, so accepting one would lose
// the old value.
TEST(SettingsStoreTest, NotANumberIsRefusedAndTheOldValueKept) {
    SettingsStore store{SettingsStore::IN_MEMORY};
    RecordingObserver observer;
    store.SetFloat("ad.tel", 1.5f);
    // The observer is attached after the valid write, so the list of writes must stay empty and
    // the single error can only come from the NaN.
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

    // Holds only what happened while the observer was attached. The later write of 13 and the
    // second flush must be missing from its record, although the store itself did take the 13.
    const std::vector<std::pair<std::string, StoreValue>> expected{
        {"Diamonds", std::int32_t{12}}, {"ad.tel", 30.0f}, {"email", std::string("a@b.c")}};
    EXPECT_EQ(observer.writes, expected);
    EXPECT_EQ(observer.flushes, 1);
    EXPECT_TRUE(observer.errors.empty());
    EXPECT_EQ(store.GetInt("Diamonds"), 13);
}

// What another program reading the file sees: the number stored under `key`, or nothing.
std::optional<std::int64_t> ReadFromOutside(const fs::path& file, std::string_view key) {
    // A connection of its own sees only what has been committed to the file, never the writes
    // still waiting in the store under test.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    sqlite3_stmt* rawStatement = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT value FROM settings WHERE key = ?1", -1, &rawStatement, nullptr);
    // Declared after the connection so that it is destroyed before it: sqlite3_close refuses to
    // close a connection that still has unfinalized statements.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(rawStatement, sqlite3_finalize);
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Whatever is not a row, be it an absent key or a statement that could not be prepared, comes
    // back as nullopt.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

TEST_F(SettingsStoreFileTest, WritesReachTheFileTogetherAtTheCommitAndReadsSeeThemAtOnce) {
    SettingsStore store(StorePath());
    RecordingObserver observer;
    store.SetObserver(&observer);
    // Three writes to two keys: the observer is told of all three, while the file must end up with
    // the last value of "Match", 5.
    store.SetInt("Match", 4);
    store.SetInt("Tournament Match Number", 1);
    store.SetInt("Match", 5);

    EXPECT_EQ(store.GetInt("Match"), 5);
    EXPECT_TRUE(store.HasKey("Tournament Match Number"));
    EXPECT_TRUE(store.HasPending());
    // Reads through the store already give 5, yet the file shows nothing, which proves that the
    // writes are held back until the commit.
    EXPECT_EQ(ReadFromOutside(StorePath(), "Match"), std::nullopt);
    EXPECT_EQ(observer.writes.size(), 3u) << "every write is told when it is made";

    EXPECT_TRUE(store.CommitPending());
    EXPECT_FALSE(store.HasPending());
    EXPECT_EQ(store.Commits(), 1u);
    EXPECT_EQ(ReadFromOutside(StorePath(), "Match"), 5);
    EXPECT_EQ(ReadFromOutside(StorePath(), "Tournament Match Number"), 1);
    EXPECT_TRUE(store.CommitPending()) << "nothing left";
    EXPECT_EQ(store.Commits(), 1u) << "no empty transactions";
    EXPECT_TRUE(observer.errors.empty());
}

TEST_F(SettingsStoreFileTest, FlushCommitsAtOnceAndClosingCommitsWhatIsLeft) {
    {
        SettingsStore store(StorePath());
        RecordingObserver observer;
        store.SetObserver(&observer);
        store.SetString("email", "a@b.c");
        store.SetInt("Diamonds", 40);
        store.Flush();
        // Looks at the file while the store is still open, so the 40 can only have got there
        // through the flush and not through closing.
        EXPECT_EQ(ReadFromOutside(StorePath(), "Diamonds"), 40);
        EXPECT_EQ(observer.flushes, 1);
        store.SetInt("Diamonds", 41);
        // The observer is declared after the store and so is destroyed before it. Detaching it
        // keeps the closing store from reporting to an object that is gone.
        store.SetObserver(nullptr);
    }
    // The 41 was never committed or flushed by hand; the destructor at the end of the block has to
    // save it.
    EXPECT_EQ(ReadFromOutside(StorePath(), "Diamonds"), 41);
    EXPECT_EQ(SettingsStore(StorePath()).GetString("email"), "a@b.c");
}

TEST_F(SettingsStoreFileTest, TheFileHoldingTheEmailIsCreatedOwnerOnlyAndAnOpenOneNarrowed) {
    const fs::path open = dir.Path() / "open.db";
    std::ofstream(open).close();
    // Adds read rights for group and others to the existing file, so the store must take rights
    // away here, while for the other path it must create the file narrow from the start.
    fs::permissions(open, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    for (const fs::path& file : {StorePath(), open}) {
        {
            SettingsStore store(file);
            store.SetString("email", "jo@x.com");
            store.Flush();
        }
        // Compares all permission bits for equality, so a missing owner right fails just as an
        // extra one for group or others does.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::owner_write)
            << file;
    }
}

// How often `part` occurs in `text`.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    // Counts without overlap, as each search resumes behind the last match: "aa" occurs twice in
    // "aaaa", at 0 and at 2. `part` must not be empty, or the search would stay in place and the
    // loop would never end.
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(SettingsStoreFileTest, OpeningFailureNamesThePathOnceAndTheCauseInWords) {
    const fs::path notADirectory = dir.Path() / "plain-file";
    std::ofstream(notADirectory) << "x";
    const fs::path directory = dir.Path() / "a-directory";
    fs::create_directory(directory);
    const fs::path folderForLog = dir.Path() / "log-is-a-folder.db";
    // SQLite keeps its write-ahead log beside the database under the same name plus "-wal". A
    // folder of that name blocks the log although the database path itself is free.
    fs::create_directory(folderForLog.string() + "-wal");
    const fs::path readOnlyFolder = dir.Path() / "read-only";
    fs::create_directory(readOnlyFolder);
    // Read and execute without write: the folder can be entered, but no file can be created in it.
    fs::permissions(readOnlyFolder, fs::perms::owner_read | fs::perms::owner_exec);

    struct Case {
        fs::path path;
        std::string cause;
    };
    std::vector<Case> cases{
        {notADirectory / "sub" / "settings.db", "a file stands where a folder should be"},
        {directory, "a folder stands where the file should be"},
        {folderForLog, "a folder stands where the file should be"},
        // Longer than a file name may be: the file cannot be created, whoever asks.
        {dir.Path() / std::string(300, 'n'), "cannot create: the name is too long"},
    };
    // The superuser writes anywhere, so the mode means nothing to it.
    if (geteuid() != 0) cases.push_back({readOnlyFolder / "settings.db", "permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            SettingsStore store(c.path);
            ADD_FAILURE() << "opened without error";
        } catch (const StoreError& error) {
            const std::string message = error.what();
            // The path may appear once only, so a message that wraps another one must not repeat
            // it. No "code" may appear either, since the cause has to be given in words.
            EXPECT_EQ(Occurrences(message, c.path.string()), 1u) << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
            EXPECT_EQ(message.find("code"), std::string::npos) << message;
        }
    }
    fs::permissions(readOnlyFolder, fs::perms::owner_all);
}

// Another program holding the write lock on the file from its own thread until it is told to let go (or,
// should the store under test wait for it, until its patience ends: then that store's commit lands late).
class LockHolder {
  public:
    // Returns only once the thread has either taken the lock or failed to, so a caller can check
    // Holding() straight away.
    explicit LockHolder(const fs::path& file) : thread([this, file] { Hold(file); }) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return state != State::Starting; });
    }
    ~LockHolder() {
        Release();
        thread.join();
    }
    bool Holding() const { return state == State::Holding; }
    // Blocks until the thread has rolled back, so the file is free once this returns. Failed ends
    // the wait as well, because a thread that never got the lock will not reach Done. A second
    // call, such as the destructor's after a test has released by hand, returns at once.
    void Release() {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return state == State::Done || state == State::Failed; });
    }

  private:
    enum class State { Starting, Holding, Failed, Done };
    // Bounds a test whose store wrongly waits for the lock. The holder then gives up after a
    // minute and its state becomes Done, so the check of Holding() after the commit fails instead
    // of the test hanging for the store's own timeout.
    static constexpr std::chrono::seconds PATIENCE{60};

    void Hold(const fs::path& file) {
        sqlite3* raw = nullptr;
        sqlite3_open(file.c_str(), &raw);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
        // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the
        // first write before locking anything.
        const bool holding =
            sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        std::unique_lock lock(mutex);
        state = holding ? State::Holding : State::Failed;
        changed.notify_all();
        if (!holding) return;
        // The wait gives up the mutex while it sleeps, which lets Release set the flag. The
        // rollback comes before Done is set, so nobody sees Done while the file is still locked.
        changed.wait_for(lock, PATIENCE, [this] { return released; });
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        state = State::Done;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Starting;
    bool released = false;
    // Must stay the last member: the thread starts during construction and uses the mutex, the
    // condition variable and the flags, which have to be initialised before it.
    std::thread thread;
};

TEST_F(SettingsStoreFileTest, ALockedFileNeverHoldsAFrameAndItsWritesLandOnceTheLockGoes) {
    // Opening and closing would wait a long time; a frame's commit must not wait at all.
    SettingsStore store(StorePath(), std::chrono::hours{1});
    RecordingObserver observer;
    store.SetObserver(&observer);
    store.SetInt("Diamonds", 1);
    ASSERT_TRUE(store.CommitPending());

    LockHolder other(StorePath());
    ASSERT_TRUE(other.Holding());
    constexpr int LOCKED_FRAMES = 5;
    for (int frame = 0; frame < LOCKED_FRAMES; ++frame) {
        // The frames write 2 to 6, so the last value is 1 + LOCKED_FRAMES, which the reopened
        // store is checked for at the end.
        store.SetInt("Diamonds", 2 + frame);
        store.SetString("email", "frame" + std::to_string(frame) + "@x.org");
        // Returning while the other program still holds the lock is the proof that the commit did not wait.
        EXPECT_FALSE(store.CommitPending()) << "frame " << frame;
        EXPECT_TRUE(other.Holding());
        EXPECT_TRUE(store.HasPending());
        EXPECT_EQ(store.GetInt("Diamonds"), 2 + frame) << "reads see the waiting writes";
    }
    // A flush during the lock must not be reported as done. It stays owed until a commit succeeds,
    // and the count of 1 after the release shows that it is then reported once.
    store.Flush();
    EXPECT_EQ(observer.flushes, 0) << "the flush waits with the writes";
    ASSERT_EQ(observer.errors.size(), 1u) << "one line, not one per frame";
    EXPECT_NE(observer.errors[0].find(StorePath().string()), std::string::npos) << observer.errors[0];
    EXPECT_NE(observer.errors[0].find("another program holds a lock on the file"), std::string::npos)
        << observer.errors[0];
    // The one report comes from the first locked frame, when exactly two writes were waiting: one
    // to "Diamonds" and one to "email".
    EXPECT_NE(observer.errors[0].find("2 writes wait in memory"), std::string::npos) << observer.errors[0];
    EXPECT_EQ(ReadFromOutside(StorePath(), "Diamonds"), 1);

    other.Release();
    // One commit after the release has to bring in what all five refused frames left waiting.
    EXPECT_TRUE(store.CommitPending());
    EXPECT_FALSE(store.HasPending());
    EXPECT_EQ(observer.flushes, 1);
    EXPECT_EQ(observer.errors.size(), 1u);
    const SettingsStore reopened(StorePath());
    EXPECT_EQ(reopened.GetInt("Diamonds"), 1 + LOCKED_FRAMES);
    EXPECT_EQ(reopened.GetString("email"), "frame4@x.org");
}

TEST_F(SettingsStoreFileTest, WritesThatStillCannotLandWhenTheStoreClosesAreSaidToBeLost) {
    RecordingObserver observer;
    // The optional lets the test close the store at a chosen moment by reset(), and the timeout of
    // zero keeps that close from waiting for the lock. The observer is declared first, so it is
    // still alive to hear the closing report.
    std::optional<SettingsStore> store(std::in_place, StorePath(), std::chrono::milliseconds{0});
    store->SetObserver(&observer);
    store->SetInt("Diamonds", 1);
    store->CommitPending();
    {
        const LockHolder other(StorePath());
        store->SetInt("Diamonds", 2);
        EXPECT_FALSE(store->CommitPending());
        // Closes the store while the other program still holds the lock, so its last attempt to
        // save has to fail.
        store.reset();
    }
    // The first error comes from the refused commit and the second from closing. The file keeps
    // the 1 that was committed before the lock.
    ASSERT_EQ(observer.errors.size(), 2u);
    EXPECT_NE(observer.errors[1].find("1 write could not be saved"), std::string::npos) << observer.errors[1];
    EXPECT_EQ(SettingsStore(StorePath()).GetInt("Diamonds"), 1);
}

TEST_F(SettingsStoreFileTest, AMovedStoreKeepsWorkingAndReplacesTheOneItIsAssignedTo) {
    SettingsStore first(StorePath());
    // Left uncommitted on purpose of the check: the waiting write has to travel with the store
    // through both moves, and the 99 of the replaced store must not show up.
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
    // Looks for a file named like the special in-memory path, which would exist if that name had
    // been opened as an ordinary file.
    EXPECT_FALSE(fs::exists(SettingsStore::IN_MEMORY));
}

// --- A writer killed with SIGKILL at a random moment ---

constexpr std::array<std::string_view, 3> KILL_TEST_KEYS{"Diamonds", "ad.tel", "email"};
// Floats hold every whole number up to 2^24 = 16777216. With 40 rounds the values stay below
// 4000000, provided a round has fewer than 100000 frames, which also keeps the values of different
// rounds from overlapping.
constexpr std::int32_t VALUES_PER_ROUND = 100000;  // keeps every value exact as a float
using Snapshot = std::array<std::optional<StoreValue>, KILL_TEST_KEYS.size()>;

// Write number `index` of round `round`: the keys take turns, each value one higher than its last.
std::pair<std::size_t, StoreValue> NthWrite(int round, std::uint32_t index) {
    // Round 2, index 7 gives key 7 % 3 = 1 and number 200000 + 7 / 3 = 200002, written as a float.
    // As the result depends on the arguments alone, the parent can work out what the child wrote
    // without being told.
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

// Frames of one write to each key, each frame committed and then acknowledged.
[[noreturn]] void RunWriter(const fs::path& file, int round, int reportFd) {
    SettingsStore store(file);
    for (std::uint32_t frame = 0;; ++frame) {
        // Frame 4 covers the indices 12, 13 and 14, which all carry the same number, so a torn
        // frame would show as keys that disagree.
        for (std::uint32_t k = 0; k < KILL_TEST_KEYS.size(); ++k) {
            const auto [key, value] = NthWrite(round, frame * KILL_TEST_KEYS.size() + k);
            WriteValue(store, KILL_TEST_KEYS[key], value);
        }
        // The report follows the commit, so the parent never counts a frame that was not
        // committed. A frame can, however, be committed and not yet reported when the kill
        // arrives.
        if (!store.CommitPending() || write(reportFd, &frame, sizeof frame) != sizeof frame) {
            // Ends the child without running the exit handlers it inherited from the test process
            // through fork.
            _exit(EXIT_FAILURE);
        }
    }
}

Snapshot ReadSnapshot(const SettingsStore& store) {
    // A present key of the wrong type shows up as -1 or "absent", which no writer produces, so the
    // comparison fails. An absent key stays nullopt.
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
    // SQLite calls this once per result row: a sound database gives the single row "ok", a damaged
    // one a row per problem, all joined here. Returning 0 lets the query go on.
    const auto collect = [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "null";
        return 0;
    };
    if (sqlite3_exec(db.get(), "PRAGMA integrity_check", collect, &result, nullptr) != SQLITE_OK) {
        // Returns the reason in place of a result, so the caller's comparison with "ok" fails and
        // prints it.
        return sqlite3_errmsg(db.get());
    }
    return result;
}

struct KillOutcome {
    std::uint32_t acknowledged = 0;
    bool killedBySignal = false;
};

// Starts a writer, kills it after `delay` (counted from its first acknowledged frame when
// `afterFirstWrite`), and returns how many frames it had acknowledged.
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
        // Never returns, so the child cannot run on into the parent's part of the test.
        RunWriter(file, round, fds[1]);
    }
    // The parent has to drop its copy of the write end, or the reading loop below would never see
    // the end of the pipe after the child's death.
    close(fds[1]);

    std::vector<char> received;
    std::array<char, 4096> buffer{};
    if (afterFirstWrite) {
        // Blocks until the writer has acknowledged one frame. If the writer ends first, the read
        // gives 0 bytes and nothing is added; an error of -1 is raised to 0 for the same effect.
        const ssize_t n = read(fds[0], buffer.data(), sizeof(std::uint32_t));
        received.insert(received.end(), buffer.data(), buffer.data() + std::max<ssize_t>(n, 0));
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports written before the kill stay in the pipe after the writer is gone, so they can be
    // collected now. Only their number matters: 12 bytes make 3 frames.
    for (ssize_t n; (n = read(fds[0], buffer.data(), buffer.size())) > 0;) {
        received.insert(received.end(), buffer.data(), buffer.data() + n);
    }
    close(fds[0]);
    return {static_cast<std::uint32_t>(received.size() / sizeof(std::uint32_t)),
            WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL};
}

TEST_F(SettingsStoreFileTest, AWriterKilledAtAnyMomentLeavesEveryCommittedFrameAndNoPartOfAnother) {
    constexpr int ROUNDS = 40;
    constexpr int MAX_DELAY_US = 15000;
    // A fixed seed repeats the same delays from run to run, though where in its work the writer is
    // hit still varies.
    constexpr unsigned SEED = 20240611;
    std::mt19937 random(SEED);
    std::uniform_int_distribution<int> delayUs(0, MAX_DELAY_US);

    Snapshot before;  // what the store held when the previous writer died
    std::uint32_t totalAcknowledged = 0;
    // Round 0 is even and so waits for an acknowledged frame, which means the file exists with all
    // three keys before an odd round may kill a writer during opening.
    for (int round = 0; round < ROUNDS; ++round) {
        const auto delay = std::chrono::microseconds(delayUs(random));
        // Odd rounds may kill the writer while it opens or recovers the file.
        const bool afterFirstWrite = round % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + ", delay " + std::to_string(delay.count()) + " us" +
                     (afterFirstWrite ? " after the first write" : " after starting"));

        const KillOutcome outcome = KillWriter(StorePath(), round, delay, afterFirstWrite);
        ASSERT_TRUE(outcome.killedBySignal) << "the writer ended on its own";
        totalAcknowledged += outcome.acknowledged;

        // Runs on the file as the killed writer left it, before a store opens it.
        ASSERT_EQ(IntegrityCheck(StorePath()), "ok");
        // Every acknowledged frame must be there; the frame in flight wholly or not at all.
        const auto framesUpTo = [&](std::uint32_t frames) {
            // Starts from the state before the round, because a writer killed before its first
            // commit must leave the previous values in place.
            Snapshot snapshot = before;
            for (std::uint32_t index = 0; index < frames * KILL_TEST_KEYS.size(); ++index) {
                auto [key, value] = NthWrite(round, index);
                snapshot[key] = std::move(value);
            }
            return snapshot;
        };
        const Snapshot committed = framesUpTo(outcome.acknowledged);
        // Covers a kill between the commit and its report, when the file is one frame ahead of the
        // count.
        const Snapshot withFrameInFlight = framesUpTo(outcome.acknowledged + 1);

        const SettingsStore store(StorePath());
        const Snapshot actual = ReadSnapshot(store);
        // Whole snapshots are compared, so a mix of two frames matches neither and fails.
        ASSERT_TRUE(actual == committed || actual == withFrameInFlight)
            << "acknowledged frames: " << outcome.acknowledged;
        // Takes what was really found, not the acknowledged state, since a frame in flight may
        // have landed and is then the base of the next round.
        before = actual;
    }
    // Keeps the test from passing without any writer having committed a frame.
    EXPECT_GT(totalAcknowledged, 0u);
}

}  // namespace
}  // namespace kolibri
