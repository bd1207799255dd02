// Settings store throughput: committed writes per second on a real file and in memory,
// cached reads per second, and the cost of a first (uncached) read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A store file of its own in the temp folder, removed with its log when the benchmark ends.
class BenchStoreFile {
  public:
    BenchStoreFile()
        : dir_(fs::temp_directory_path() / ("kolibri-store-bench-" + std::to_string(getpid()))) {}
    ~BenchStoreFile() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    BenchStoreFile(const BenchStoreFile&) = delete;
    BenchStoreFile& operator=(const BenchStoreFile&) = delete;

    fs::path Path() const { return dir_ / "settings.db"; }

  private:
    fs::path dir_;
};

void BM_StoreSetIntOnFile(benchmark::State& state) {
    const BenchStoreFile file;
    kolibri::SettingsStore store(file.Path());
    std::int32_t value = 0;
    for (auto _ : state) {
        store.SetInt("Diamonds", ++value);
    }
    state.SetItemsProcessed(state.iterations());
}
// Committed writes wait for the disk, so count them against wall time.
BENCHMARK(BM_StoreSetIntOnFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreSetStringOnFile(benchmark::State& state) {
    const BenchStoreFile file;
    kolibri::SettingsStore store(file.Path());
    // Alternate two values: SQLite skips the commit of a write that changes nothing.
    const std::array<std::string, 2> emails{"player@example.org", "other@example.org"};
    std::size_t next = 0;
    for (auto _ : state) {
        store.SetString("email", emails[next]);
        next = 1 - next;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetStringOnFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreSetIntInMemory(benchmark::State& state) {
    kolibri::SettingsStore store{kolibri::SettingsStore::IN_MEMORY};
    std::int32_t value = 0;
    for (auto _ : state) {
        store.SetInt("Diamonds", ++value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetIntInMemory);

void BM_StoreGetIntOnFile(benchmark::State& state) {
    const BenchStoreFile file;
    kolibri::SettingsStore store(file.Path());
    store.SetInt("Diamonds", 42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt("Diamonds"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetIntOnFile);

void BM_StoreGetStringOnFile(benchmark::State& state) {
    const BenchStoreFile file;
    kolibri::SettingsStore store(file.Path());
    store.SetString("email", "player@example.org");
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetString("email"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetStringOnFile);

void BM_StoreHasKeyAbsent(benchmark::State& state) {
    const BenchStoreFile file;
    const kolibri::SettingsStore store(file.Path());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.HasKey("ad.banner"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreHasKeyAbsent);

// The first read of a key after opening goes to the file; later reads are cached.
void BM_StoreFirstReadAfterOpening(benchmark::State& state) {
    const BenchStoreFile file;
    kolibri::SettingsStore{file.Path()}.SetInt("Diamonds", 42);
    std::optional<kolibri::SettingsStore> store;
    for (auto _ : state) {
        state.PauseTiming();
        store.reset();
        store.emplace(file.Path());
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->GetInt("Diamonds"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreFirstReadAfterOpening);

}  // namespace
