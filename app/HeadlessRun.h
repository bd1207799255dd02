// Headless runs of the game (fixed 1/60 s frames, deterministic for a seed and an input file) and the
// `kolibri bench` figures.
#pragma once

namespace kolibri {
struct CommandLine;
int RunHeadless(const CommandLine& options);
int RunBench(const CommandLine& options);
}  // namespace kolibri
