#include "platform/core/Engine.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsScene.h"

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
    if (audio) audio->SetListenerVolume(volume);
}

void Engine::SetTimeScale(float scale) {
    if (scale == time.TimeScale()) return;
    time.SetTimeScaleRaw(scale);
    trace.Write("timescale", {{"value", scale}});
}

void Engine::Log(const std::string& text) {
    if (!quiet) std::cerr << text << '\n';
    trace.Write("log", {{"text", text}});
    for (auto& listener : logListeners) listener(text);
}

void Engine::Step(double unscaledDt, const std::function<void()>& render) {
    time.BeginFrame(unscaledDt);
    input.BeginFrame();
    scene->RunStarts();
    scene->Physics().Step(time.DeltaTime());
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
