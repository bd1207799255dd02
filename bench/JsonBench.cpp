// Turning a scene file's text into nlohmann's json value: nlohmann's own parser against ParseJsonText, which
// reads with simdjson and fills the same value. Each pass also frees the value.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/data/JsonReader.h"
#include "platform/data/ReadFile.h"

namespace {

std::string SceneText(const std::string& scene) {
    const std::string file = std::string(KOLIBRI_ASSETS_DIR) + "/scenes/" + scene + ".json";
    const std::optional<std::string> text = kolibri::ReadFile(file);
    if (!text) throw std::runtime_error("cannot read " + file);
    return *text;
}

void BM_JsonNlohmannParse(benchmark::State& state, const std::string& scene) {
    const std::string text = SceneText(scene);
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_JsonNlohmannParse, Match, std::string("Match"));
BENCHMARK_CAPTURE(BM_JsonNlohmannParse, Menu, std::string("Menu"));

void BM_JsonParseJsonText(benchmark::State& state, const std::string& scene) {
    const std::string text = SceneText(scene);
    for (auto _ : state) benchmark::DoNotOptimize(kolibri::ParseJsonText(text, scene));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_JsonParseJsonText, Match, std::string("Match"));
BENCHMARK_CAPTURE(BM_JsonParseJsonText, Menu, std::string("Menu"));

}  // namespace
