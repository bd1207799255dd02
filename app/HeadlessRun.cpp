#include "HeadlessRun.h"

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "Session.h"

namespace kolibri {

namespace {
constexpr long DEFAULT_FRAME_CAP = 60L * 60 * 10;  // ten minutes, for runs that never change scene

// Processor time of the whole process, all threads together; time spent sleeping does not count.
double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}  // namespace

int RunHeadless(const CommandLine& options) {
    Session session(options);
    session.Begin();
    // A recording lasts as long as the session it holds.
    const bool recorded = session.Script().Recorded();
    const bool limited = options.FrameLimit().has_value() || recorded;
    const long frames = options.FrameLimit().value_or(
        recorded ? static_cast<long>(session.Script().RecordedFrames()) : DEFAULT_FRAME_CAP);
    for (long i = 0; i < frames && !session.Quit(); ++i) {
        session.Frame();
        if (session.FollowsClock()) std::this_thread::sleep_for(std::chrono::duration<double>(STEP_SECONDS));
        if (!limited && session.HandedOver()) {
            session.Frame();  // the next scene's first frame: it starts and reads what it was handed
            session.End();
            return 0;
        }
    }
    // A run that was to end at the hand-over and did not has failed: a start-up check that never got its
    // answer, say.
    const bool stuck = !limited && !session.Quit();
    if (stuck) std::cerr << "kolibri: the scene did not hand over within " << frames << " frames\n";
    session.End();
    return stuck ? 1 : 0;
}

int RunBench(const CommandLine& options) {
    // Whole autoplayed matches on one core, no trace: the simulation's own cost.
    const auto dir = std::filesystem::temp_directory_path() / ("kolibri-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    constexpr int MATCHES = 20;
    long totalFrames = 0;
    double cpu = 0.0;
    // Said once here: each quiet match would otherwise say it for itself.
    std::cout << "kolibri bench: matches without a backend, so without ads\n";
    const auto wallStart = std::chrono::steady_clock::now();
    for (int m = 0; m < MATCHES; ++m) {
        CommandLine run = options;
        run.bench = false;
        run.autoplay = true;
        run.trace.reset();
        run.seed = options.seed + static_cast<std::uint64_t>(m);
        run.dataDir = (dir / std::to_string(m)).string();
        if (!run.scene) run.scene = "Match";
        Session session(run);
        session.GetEngine().SetQuiet(true);
        session.Begin();
        const double before = CpuSeconds();
        for (long i = 0; i < DEFAULT_FRAME_CAP && !session.HandedOver(); ++i) {
            session.Frame();
            ++totalFrames;
        }
        cpu += CpuSeconds() - before;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::filesystem::remove_all(dir);
    const double simulated = static_cast<double>(totalFrames) * STEP_SECONDS;
    std::cout << "headless matches:            " << MATCHES << " (" << totalFrames << " frames, " << simulated
              << " simulated s)\n";
    std::cout << "simulated s per CPU s:       " << simulated / cpu << "\n";
    std::cout << "simulated s per wall s:      " << simulated / wall << "\n";
    std::cout << "CPU us per frame:            " << cpu * 1e6 / static_cast<double>(totalFrames) << "\n";
    std::cout << "peak RSS:                    " << PeakRssKiB() << " KiB\n";
    return 0;
}

}  // namespace kolibri
