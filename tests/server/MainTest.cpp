// The kolibri-backend executable as a separate process: help, bad flags, and serving a configuration with
// generated certificate and secrets until SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "BackendSecrets.h"
#include "BackendTestClient.h"
#include "platform/net/AtomicFileWriter.h"
#include "support/TempDir.h"

#ifdef KOLIBRI_BACKEND_EXE

// Runs the backend as a child process and judges it by its exit code, its two output files and,
// for a full run, a real request. The fixture supplies a temporary folder, BackendProcess starts
// the child with its output redirected there, and Wait collects the exit code. Expected output is
// checked after Wait, when the child has written everything. Without KOLIBRI_BACKEND_EXE no test
// is built.
extern char** environ;

namespace kolibri::devbackend {
namespace {

using test::TempDir;

constexpr auto PORT_FILE_WAIT = std::chrono::seconds(30);
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(10);

// A file that cannot be opened reads as an empty string, so a search in it fails instead of
// throwing.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One child process of the backend executable, with standard output and error sent to files.
class BackendProcess {
  public:
    BackendProcess(std::vector<std::string> args, const std::filesystem::path& out,
                   const std::filesystem::path& err) {
        // The program name must go in before the pointers are gathered, because the insertion
        // moves the strings. argv points into args, which lives until the spawn has returned.
        args.insert(args.begin(), KOLIBRI_BACKEND_EXE);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const int spawned = posix_spawn(&pid, KOLIBRI_BACKEND_EXE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // On failure posix_spawn returns an error number and leaves pid unspecified, so it goes
        // back to the value that means no child.
        if (spawned != 0) {
            pid = -1;
        }
    }

    ~BackendProcess() {
        // True when an assertion leaves the test before Wait. SIGKILL cannot be ignored, so the
        // wait ends and the child does not outlive the test.
        if (pid > 0) {
            kill(pid, SIGKILL);
            (void)Wait();
        }
    }

    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    [[nodiscard]] bool Started() const { return pid > 0; }
    void Terminate() const { kill(pid, SIGTERM); }

    // Exit code, or -1 when the process did not exit normally.
    int Wait() {
        int status = 0;
        const pid_t waited = waitpid(pid, &status, 0);
        // Once collected, the id may be reused by the system; clearing it keeps the destructor
        // from killing a stranger.
        pid = -1;
        return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid = -1;
};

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

TEST_F(BackendExecutableTest, RefusesAnUnknownFlagWithUsage) {
    BackendProcess process({"--verbose"}, out, err);
    ASSERT_TRUE(process.Started());
    EXPECT_EQ(process.Wait(), 2);
    EXPECT_NE(ReadFile(err).find("unknown option --verbose"), std::string::npos);
}

TEST_F(BackendExecutableTest, ServesItsConfigurationWithGeneratedFilesUntilTerminated) {
    const std::filesystem::path config = dir / "config.json";
    kolibri::net::WriteFileAtomically(config, R"({"game_info": {"maintenance": true, "info": "Back soon"}})",
                                      kolibri::net::FileAccess::WORLD_READABLE);
    const std::filesystem::path portFile = dir / "port";
    // Of the files named here only the configuration exists yet, so the child has to make its own
    // certificate, key and secrets.
    BackendProcess process({"--config", config.string(), "--state", (dir / "state.sqlite").string(), "--cert",
                            (dir / "cert.pem").string(), "--key", (dir / "key.pem").string(), "--secrets",
                            (dir / "secrets.json").string(), "--port-file", portFile.string()},
                           out, err);
    ASSERT_TRUE(process.Started());
    const auto deadline = std::chrono::steady_clock::now() + PORT_FILE_WAIT;
    // The port is known once this file appears. A child that dies early is not noticed until the
    // 30 seconds are up; its error output then goes into the failure.
    while (!std::filesystem::exists(portFile) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    ASSERT_TRUE(std::filesystem::exists(portFile)) << ReadFile(err);
    const auto port = static_cast<std::uint16_t>(std::stoi(ReadFile(portFile)));
    EXPECT_EQ(std::filesystem::status(dir / "key.pem").permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);

    // Comes after the port file, so that it loads the secrets the child wrote; run much earlier,
    // it could create a different set.
    const BackendSecrets secrets = LoadOrCreateBackendSecrets(dir / "secrets.json");
    testing::BackendTestClient client(port, dir / "cert.pem", secrets);
    const Vantor::LoadData data = Vantor::DecodeLoadData(client.Call("game_info").value()).value();
    EXPECT_EQ(data.mantain, "yes");
    EXPECT_EQ(data.info, "Back soon");

    process.Terminate();
    // Zero shows that the child handled SIGTERM: one killed by the signal would make Wait return
    // -1.
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_NE(ReadFile(out).find("listening on https://127.0.0.1:" + std::to_string(port) + "/api/"),
              std::string::npos);
    EXPECT_NE(ReadFile(err).find("GET /api/game_info.php 200 game_info maintenance"), std::string::npos)
        << ReadFile(err);
}

}  // namespace
}  // namespace kolibri::devbackend

#endif  // KOLIBRI_BACKEND_EXE
