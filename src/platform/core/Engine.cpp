#include "platform/core/Engine.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/core/AudioOutput.h"
#include "platform/core/Scene.h"

namespace kolibri {

Engine::Engine(std::filesystem::path assetRoot, std::uint64_t seed)
    : random(seed), resources(std::move(assetRoot)), scene(std::make_unique<Scene>(*this)), scenes(*this) {}

Engine::~Engine() = default;

SettingsStore& Engine::Store() {
    if (!store) throw std::logic_error("no settings store attached to the engine");
    return *store;
}

void Engine::SetListenerVolume(float volume) {
    listenerVolume = volume;
    ApplyVolume();
}

void Engine::SetAudioMuted(bool muted) {
    if (muted == audioMuted) return;
    audioMuted = muted;
    ApplyVolume();
}

void Engine::ApplyVolume() {
    if (audio) audio->SetListenerVolume(audioMuted || background ? 0.0f : listenerVolume);
}

void Engine::SetBackground(bool inBackground) {
    background = inBackground;
    ApplyVolume();
    const auto listeners = backgroundListeners;
    for (const auto& listener : listeners) listener(inBackground);
}

void Engine::SetTimeScale(float scale) {
    if (scale == time.TimeScale()) return;
    time.SetTimeScaleRaw(scale);
    trace.Write("timescale", {{"value", scale}});
}

void ConsoleLog::Log(const std::string& text) {
    engine.Log(text);
}

void Engine::Log(const std::string& text) {
    // Filtered once, so stderr, the trace and listeners all get the same text.
    const std::string line = trace.FilterText(text);
    if (!quiet) std::cerr << line << '\n';
    trace.Write("log", {{"text", line}});
    for (auto& listener : logListeners) listener(line);
}

void Engine::Step(double unscaledDt, const std::function<void()>& render) {
    // Time spent in the background is no time for the game, nor for its real-time waits.
    const bool wasInBackground = background;
    time.BeginFrame(wasInBackground ? 0.0 : unscaledDt);
    input.BeginFrame();
    if (input.InBackground() != background) SetBackground(input.InBackground());
    // The frame that brings the pause still runs (what came before it happened in the foreground), and so
    // does the one that brings the resume; frames wholly in the background leave the game standing, as a
    // phone suspends it.
    if (wasInBackground && background) return;
    for (auto& source : eventSources) source();
    mainThread->Drain();
    scene->RunStarts();
    scene->RunFixedSteps(time.DeltaTime());
    scene->RunUpdate();
    scene->RunRoutines(false);
    scene->RunLateUpdate();
    for (auto& system : frameSystems) system(time.DeltaTime());
    if (render) render();
    scene->RunRoutines(true);
    scene->FlushDestroys();
    scenes.ApplyPending();
    for (auto& step : frameEndSteps) step();
}

}  // namespace kolibri
