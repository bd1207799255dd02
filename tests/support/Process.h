// Runs a program to completion with its standard output and error captured, for tests of command-line tools.
#pragma once

#include <string>
#include <vector>

namespace kolibri::test {

struct ProcessResult {
    int exitCode = -1;  // -1 when the process did not exit normally (a signal)
    std::string out;
    std::string err;
};

// Throws std::runtime_error when the program cannot be started.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);

}  // namespace kolibri::test
