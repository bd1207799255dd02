// The `kolibri` command: the game, its headless runner and its tools.
#include <chrono>
#include <fstream>
#include <iostream>

#include "BuildVersion.h"
#include "CommandLine.h"
#include "HeadlessRun.h"
#include "WindowRun.h"
#include "platform/data/DataError.h"
#include "platform/host/window/ProcessStart.h"
#include "platform/store/SettingsStore.h"

namespace {
// One line that says what cannot be done; the whole usage is one option away.
int Refused(const kolibri::UsageError& e) {
    std::cerr << "kolibri: " << e.what() << "; see --help\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // Start-up is timed from the process's own start, dynamic loading included.
    const auto started = kolibri::app::ProcessStart();
    kolibri::CommandLine options;
    try {
        options = kolibri::CommandLine::Parse(argc, argv);
    } catch (const kolibri::UsageError& e) {
        return Refused(e);
    }
    if (options.help) {
        std::cout << kolibri::CommandLine::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << kolibri::build::VersionLine("kolibri") << "\n";
        return 0;
    }
    try {
        if (options.bench) return kolibri::RunBench(options);
        return options.headless ? kolibri::RunHeadless(options) : kolibri::RunWindow(options, started);
    } catch (const kolibri::UsageError& e) {
        return Refused(e);
    } catch (const kolibri::DataError& e) {
        std::cerr << "kolibri: " << e.what() << "\n";
        return 1;
    } catch (const kolibri::StoreError& e) {
        std::cerr << "kolibri: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "kolibri: " << e.what() << "\n";
        return 1;
    }
}
