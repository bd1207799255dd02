// The engine: clock, random, input, trace, resources, component types, the live scene and scene changes.
// One instance per run; everything a component needs is reached through it, so there is no global state.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/EngineDefaults.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeId.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"

namespace kolibri {

class AudioOutput;
class SettingsStore;

class Engine {
  public:
    explicit Engine(std::filesystem::path assetRoot, std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Random& GetRandom() { return random; }
    Input& GetInput() { return input; }
    Trace& GetTrace() { return trace; }
    Resources& GetResources() { return resources; }
    ComponentRegistry& Registry() { return registry; }
    const ComponentRegistry& Registry() const { return registry; }
    Scene& GetScene() { return *scene; }
    SceneManager& Scenes() { return scenes; }
    const SceneManager& Scenes() const { return scenes; }

    // The settings store outlives the engine; it may be absent in tests that do not need it.
    void SetStore(SettingsStore* s) { store = s; }
    SettingsStore& Store();
    bool HasStore() const { return store != nullptr; }

    void SetAudio(AudioOutput* a) { audio = a; }
    AudioOutput* Audio() const { return audio; }
    float ListenerVolume() const { return listenerVolume; }
    void SetListenerVolume(float volume);
    // Silences the output without touching the listener volume the game chose (a full-screen ad is up).
    void SetAudioMuted(bool muted);
    bool AudioMuted() const { return audioMuted; }

    void SetTimeScale(float scale);

    // Services the host provides for this run (deployment settings, app services, ...), found by type.
    template <class T>
    void Provide(T* service) {
        services[TypeIdOf<T>()] = service;
    }
    template <class T>
    T* Service() const {
        auto it = services.find(TypeIdOf<T>());
        return it == services.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Asked by the game (quit button, back key); the host ends its loop after this frame.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Console log: stderr (unless quiet), the trace, and any listener such as the on-screen log panel, all
    // through the trace's text filter.
    void Log(const std::string& text);
    void SetQuiet(bool q) { quiet = q; }
    bool Quiet() const { return quiet; }
    using LogListener = std::function<void(const std::string&)>;
    void AddLogListener(LogListener listener) { logListeners.push_back(std::move(listener)); }

    // Whether a host draws this engine's frames (a window does, a headless run does not). Animation that is
    // only there to be seen, such as the crowd's, is skipped while nothing draws.
    void SetDrawn(bool d) { drawn = d; }
    bool Drawn() const { return drawn; }

    // Sources of platform events (ad SDK callbacks) delivered at the start of each frame, after input.
    using EventSource = std::function<void()>;
    void AddEventSource(EventSource source) { eventSources.push_back(std::move(source)); }
    // Reports from other threads, drained after the event sources (which may post to it too). Shared, so
    // that a callback an SDK still holds can post safely after the engine has gone.
    const std::shared_ptr<MainThreadQueue>& MainThread() const { return mainThread; }

    // Systems that run after LateUpdate each frame (animation, particles, tweens).
    using FrameSystem = std::function<void(double dt)>;
    void AddFrameSystem(FrameSystem system) { frameSystems.push_back(std::move(system)); }

    // One frame in frame order; `render` runs between the late update and the end-of-frame waits.
    void Step(double unscaledDt, const std::function<void()>& render = {});

  private:
    Time time;
    Random random;
    Input input{DESIGN_SIZE};
    Trace trace{time};
    Resources resources;
    ComponentRegistry registry;
    std::unique_ptr<Scene> scene;
    SceneManager scenes;
    SettingsStore* store = nullptr;
    AudioOutput* audio = nullptr;
    float listenerVolume = 1.0f;
    bool audioMuted = false;
    bool quiet = false;
    bool drawn = false;
    std::vector<LogListener> logListeners;
    std::vector<EventSource> eventSources;
    std::shared_ptr<MainThreadQueue> mainThread = std::make_shared<MainThreadQueue>();
    std::vector<FrameSystem> frameSystems;
    std::unordered_map<TypeId, void*> services;
    bool quitRequested = false;
};

}  // namespace kolibri
