// The kolibri-backend executable as a separate process: help, bad flags, and serving a configuration with
// generated certificate and secrets until SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "BackendSecrets.h"
#include "BackendTestClient.h"
#include "BuildVersion.h"
#include "SlowClients.h"
#include "platform/net/AtomicFileWriter.h"
#include "support/Process.h"
#include "support/TempDir.h"

#ifdef KOLIBRI_BACKEND_EXE

// POSIX leaves the declaration of environ to the program. Passing it to posix_spawn gives the
// child the environment of the test.
extern char** environ;

namespace kolibri::devbackend {
namespace {

using test::TempDir;

// An upper bound for a slow machine. The waits poll for the port file and go on as soon as it
// exists, so a large value costs time only when a start fails.
constexpr auto PORT_FILE_WAIT = std::chrono::seconds(30);
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(10);

// A file that cannot be opened reads as an empty string, so checks that expect text fail with a
// plain comparison and not an exception.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One child process of the backend executable, with standard output and error sent to files.
class BackendProcess {
  public:
    // args is taken by value because argv needs writable pointers into its strings. The program
    // name is inserted before the pointers are collected, since growing the vector later could
    // move the strings. The pointers must stay valid until posix_spawn returns.
    BackendProcess(std::vector<std::string> args, const std::filesystem::path& out,
                   const std::filesystem::path& err) {
        args.insert(args.begin(), KOLIBRI_BACKEND_EXE);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        // The argument list has to end with a null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_TRUNC matters where one test starts several processes with the same two files: each
        // start empties them, so the text read afterwards belongs to the latest process.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // posix_spawn returns the error number itself and leaves pid unspecified on failure, so
        // pid is reset to the value that Started() and the destructor treat as no process.
        const int spawned = posix_spawn(&pid, KOLIBRI_BACKEND_EXE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid = -1;
        }
    }

    ~BackendProcess() {
        // A test that stops at a failed ASSERT still ends its child here. The guard matters
        // because kill with pid -1 signals all processes the user may signal. Waiting after the
        // kill collects the child so that no zombie stays behind.
        if (pid > 0) {
            kill(pid, SIGKILL);
            (void)Wait();
        }
    }

    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    [[nodiscard]] bool Started() const { return pid > 0; }
    // Call it while the process is started and not yet waited for, as pid is -1 otherwise. It just
    // sends the signal; Wait() tells how the process ended.
    void Terminate() const { kill(pid, SIGTERM); }

    // Exit code, or -1 when the process did not exit normally.
    int Wait() {
        int status = 0;
        // Blocks without a time limit until the child ends. pid is then cleared, because the
        // system may give the number to another process once the child has been collected.
        const pid_t waited = waitpid(pid, &status, 0);
        pid = -1;
        // An exit with code 2 gives 2. A child ended by a signal, or a failed waitpid, gives -1,
        // which no process can return as its exit code.
        return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid = -1;
};

// A new fixture is made for each test, so the folder and the output files are not shared between
// tests. dir comes first because the two paths are built from it.
class BackendExecutableTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::filesystem::path out = dir / "stdout.txt";
    std::filesystem::path err = dir / "stderr.txt";
};

TEST_F(BackendExecutableTest, HelpDocumentsTheFlagsAndExitsWithZero) {
    BackendProcess process({"--help"}, out, err);
    ASSERT_TRUE(process.Started());
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_NE(ReadFile(out).find("--config FILE"), std::string::npos);
}

TEST_F(BackendExecutableTest, RefusesAnUnknownFlagWithOneLine) {
    BackendProcess process({"--verbose"}, out, err);
    ASSERT_TRUE(process.Started());
    // Code 2 stands for a wrong command line, in contrast to the 1 that the tests below expect
    // when a start fails.
    EXPECT_EQ(process.Wait(), 2);
    EXPECT_EQ(ReadFile(err), "kolibri-backend: unknown option --verbose; see --help\n");
    EXPECT_EQ(ReadFile(out), "");
}

TEST_F(BackendExecutableTest, SaysInOneLineWhenItCannotCreateTheDataFolder) {
    // A path below a plain file cannot be created, which makes the failure certain without relying
    // on permissions that a privileged user would bypass.
    const std::filesystem::path file = dir / "plain.txt";
    kolibri::net::WriteFileAtomically(file, "not a folder", kolibri::net::FileAccess::WORLD_READABLE);
    BackendProcess process({"--data", (file / "data").string()}, out, err);
    ASSERT_TRUE(process.Started());
    EXPECT_EQ(process.Wait(), 1);
    EXPECT_EQ(ReadFile(err), "kolibri-backend: cannot create the data folder " + (file / "data").string() +
                                 ": Not a directory\n");
    // The failed start must leave the file that was in the way as it was, and not replace it with
    // a folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST_F(BackendExecutableTest, ServesItsConfigurationWithGeneratedFilesUntilTerminated) {
    const std::filesystem::path config = dir / "config.json";
    kolibri::net::WriteFileAtomically(config, R"({"game_info": {"maintenance": true, "info": "Back soon"}})",
                                      kolibri::net::FileAccess::WORLD_READABLE);
    const std::filesystem::path portFile = dir / "port";
    // All files the backend generates are directed into the test's folder. The port is learned
    // from the port file, whose appearance also signals that the start got that far.
    BackendProcess process({"--config", config.string(), "--state", (dir / "state.sqlite").string(), "--cert",
                            (dir / "cert.pem").string(), "--key", (dir / "key.pem").string(), "--secrets",
                            (dir / "secrets.json").string(), "--port-file", portFile.string()},
                           out, err);
    ASSERT_TRUE(process.Started());
    const auto deadline = std::chrono::steady_clock::now() + PORT_FILE_WAIT;
    while (!std::filesystem::exists(portFile) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    ASSERT_TRUE(std::filesystem::exists(portFile)) << ReadFile(err);
    const auto port = static_cast<std::uint16_t>(std::stoi(ReadFile(portFile)));
    // The private key must give other users no access at all, so the mask of their three
    // permission bits has to be empty.
    EXPECT_EQ(std::filesystem::status(dir / "key.pem").permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);

    // Loaded after the port file has appeared, when the backend has already written its secrets.
    // The client then works with the same values, and does not create a second set.
    const BackendSecrets secrets = LoadOrCreateBackendSecrets(dir / "secrets.json");
    testing::BackendTestClient client(port, dir / "cert.pem", secrets);
    // value() throws when the call or the decoding gives nothing, which fails the test before the
    // fields are compared. The boolean maintenance of the configuration arrives at the client as
    // the text "yes".
    const Vantor::LoadData data = Vantor::DecodeLoadData(client.Call("game_info").value()).value();
    EXPECT_EQ(data.mantain, "yes");
    EXPECT_EQ(data.info, "Back soon");

    process.Terminate();
    // A SIGTERM must lead to a normal exit with 0, where an unhandled one would give -1. The
    // output is read after the wait, when the process can write no more.
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_NE(ReadFile(out).find("listening on https://127.0.0.1:" + std::to_string(port) + "/api/"),
              std::string::npos);
    EXPECT_NE(ReadFile(err).find("GET /api/game_info.php 200 game_info maintenance"), std::string::npos)
        << ReadFile(err);
}

TEST_F(BackendExecutableTest, PrintsItsVersion) {
    BackendProcess process({"--version"}, out, err);
    ASSERT_TRUE(process.Started());
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_TRUE(ReadFile(out).starts_with("kolibri-backend " + std::string(kolibri::build::VERSION)))
        << ReadFile(out);
}

// Waits for a backend started with --port-file to accept requests; its port, or 0.
std::uint16_t AwaitPort(const std::filesystem::path& portFile) {
    const auto deadline = std::chrono::steady_clock::now() + PORT_FILE_WAIT;
    while (!std::filesystem::exists(portFile) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    // Port 0 cannot be connected to, so it can stand for a start that did not succeed in time.
    // stoi ignores a line end after the number.
    return std::filesystem::exists(portFile) ? static_cast<std::uint16_t>(std::stoi(ReadFile(portFile))) : 0;
}

// Everything the start needs is checked before it writes a file, and what a failed start wrote is gone.
TEST_F(BackendExecutableTest, AFailedStartLeavesNoFileBehind) {
    const std::filesystem::path holding = dir / "holding";
    std::filesystem::create_directory(holding);
    // A running backend whose port the last case then asks for. Its files go into a folder of
    // their own so that they cannot be mistaken for leftovers, and ":memory:" keeps its SQLite
    // state off the disk.
    BackendProcess holder(
        {"--cert", (holding / "c.pem").string(), "--key", (holding / "k.pem").string(), "--secrets",
         (holding / "s.json").string(), "--state", ":memory:", "--port-file", (holding / "port").string()},
        holding / "out", holding / "err");
    const std::uint16_t busyPort = AwaitPort(holding / "port");
    ASSERT_NE(busyPort, 0) << ReadFile(holding / "err");
    const std::filesystem::path settingsFolder = dir / "settings-folder";
    // Creates deployment.json itself as a folder, so the --data start further down finds a folder
    // where its settings file belongs.
    std::filesystem::create_directories(settingsFolder / "deployment.json");

    const std::filesystem::path work = dir / "work";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {"missing config", {"--config", "/nonexistent.json"}, "/nonexistent.json: does not exist"},
        {"config is a folder", {"--config", holding.string()}, "is a folder where a file should be"},
        {"state folder missing", {"--state", (work / "none" / "state.db").string()}, "does not exist"},
        {"port in use", {"--port", std::to_string(busyPort)}, "cannot listen"},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(work);
        // The usual paths come first and the arguments of the case are appended. In the state case
        // --state appears twice, and the expected message shows that the later one, below the
        // absent folder "none", is used.
        std::vector<std::string> args{
            "--cert",    (work / "cert.pem").string(),     "--key",   (work / "key.pem").string(),
            "--secrets", (work / "secrets.json").string(), "--state", (work / "state.db").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        BackendProcess process(args, out, err);
        ASSERT_TRUE(process.Started());
        EXPECT_EQ(process.Wait(), 1) << c.name;
        EXPECT_NE(ReadFile(err).find(c.says), std::string::npos) << c.name << ": " << ReadFile(err);
        // Stands for the certificate, key, secrets and state alike, and also shows that the absent
        // state folder was not created. The folder is thus empty again for the next case.
        EXPECT_TRUE(std::filesystem::is_empty(work)) << c.name;
    }

    BackendProcess data({"--data", settingsFolder.string()}, out, err);
    EXPECT_EQ(data.Wait(), 1);
    EXPECT_NE(ReadFile(err).find("is a folder where a file should be"), std::string::npos) << ReadFile(err);
    // The one entry is the deployment.json folder made above, so the failed start added nothing
    // next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(settingsFolder), {}), 1);
    // Stopped last, since it has to occupy the port through all the cases. Its own exit code shows
    // that the failed starts did not disturb it.
    holder.Terminate();
    EXPECT_EQ(holder.Wait(), 0);
}

#ifdef KOLIBRI_EXE
// The one-step set-up as the README gives it, then the game played against that backend while 64 slow
// clients drip at it: the start-up check and every request of a minute of autoplay still get through.
TEST_F(BackendExecutableTest, SetsUpADataFolderInOneStepAndServesTheGameWhileSlowClientsDripAtIt) {
    // The folder does not exist yet: creating and filling it is part of the single step.
    const std::filesystem::path data = dir / "data";
    BackendProcess backend({"--data", data.string(), "--port-file", (dir / "port").string()}, out, err);
    const std::uint16_t port = AwaitPort(dir / "port");
    ASSERT_NE(port, 0) << ReadFile(err);
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/api/";
    // The printed command must carry the same data folder and address that the game is started
    // with below.
    EXPECT_NE(ReadFile(out).find("play with: kolibri --data " + data.string() + " --server " + url),
              std::string::npos)
        << ReadFile(out);
    std::ifstream settings(data / "deployment.json");
    EXPECT_EQ(nlohmann::json::parse(settings)["SERVER_URL"], url);

    constexpr std::size_t SLOW_CLIENTS = 64;
    // Uses the certificate that the set-up generated. The object lives to the end of the test, so
    // the slow clients are connected during the whole game.
    const testing::SlowClients slow(port, data / "dev-backend-cert.pem", SLOW_CLIENTS,
                                    std::chrono::seconds(1));
    EXPECT_EQ(slow.Started(), SLOW_CLIENTS);
    const std::filesystem::path trace = dir / "trace.jsonl";
    // Returns once the game has ended, so the trace is complete when it is read. The fixed seed
    // keeps the choice of random numbers the same from run to run.
    const test::ProcessResult game =
        test::RunProcess(KOLIBRI_EXE, {"--headless", "--autoplay", "--seed", "3", "--seconds", "60", "--data",
                                       data.string(), "--server", url, "--trace", trace.string()});
    ASSERT_EQ(game.exitCode, 0) << game.err;
    std::ifstream lines(trace);
    int done = 0, failed = 0, matches = 0;
    // The trace holds one JSON object per line. A line that does not parse throws and fails the
    // test.
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["ev"] == "http_done") {
            ++done;
            failed += event["ok"] == true ? 0 : 1;
        }
        // Reading a key with [] from a const json requires it to exist, so name is looked up only
        // after ev has shown that this is a scene event.
        if (event["ev"] == "scene" && event["name"] == "Match") ++matches;
    }
    // Guards the next check, which a game that made no requests at all would pass with 0 failures.
    EXPECT_GE(done, 2) << "the start-up check and the ad configuration at least";
    EXPECT_EQ(failed, 0) << game.err;
    EXPECT_GE(matches, 1) << "the start-up check let the game through";
    backend.Terminate();
    EXPECT_EQ(backend.Wait(), 0);
}
#endif

}  // namespace
}  // namespace kolibri::devbackend

#endif  // KOLIBRI_BACKEND_EXE
