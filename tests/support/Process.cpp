// posix_spawn with the child's standard output and error sent to files in a temporary folder.
#include "support/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/TempDir.h"

namespace kolibri::test {

// Runs one child process and blocks until it ends, then returns its exit code and what it wrote.
// Output goes to files instead of pipes, so a child that writes a lot cannot stall on a full pipe
// while the parent sits in waitpid.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args) {
    const TempDir capture;
    const std::string outFile = (capture.Path() / "out").string();
    const std::string errFile = (capture.Path() / "err").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // raw points into the strings of argv, so argv must stay unchanged until posix_spawn returns.
    // The null entry after the loop marks the end of the list.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    pid_t pid = 0;
    // program is taken as a path, without a PATH search, and the child inherits this process's
    // environment.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("lost the child process of " + program);

    auto slurp = [](const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Both files are read before capture goes out of scope and deletes them.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outFile), slurp(errFile)};
}

}  // namespace kolibri::test
