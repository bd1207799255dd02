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
    if (audio) audio->SetListenerVolume(audioMuted ? 0.0f : volume);
}

void Engine::SetAudioMuted(bool muted) {
    if (muted == audioMuted) return;
    audioMuted = muted;
    if (audio) audio->SetListenerVolume(muted ? 0.0f : listenerVolume);
}

void Engine::SetTimeScale(float scale) {
    if (scale == time.TimeScale()) return;
    time.SetTimeScaleRaw(scale);
    trace.Write("timescale", {{"value", scale}});
}

void Engine::Log(const std::string& text) {
    const std::string line = trace.FilterText(text);
    if (!quiet) std::cerr << line << '\n';
    trace.Write("log", {{"text", line}});
    for (auto& listener : logListeners) listener(line);
}

void Engine::Step(double unscaledDt, const std::function<void()>& render) {
    time.BeginFrame(unscaledDt);
    input.BeginFrame();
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
}

}  // namespace kolibri
