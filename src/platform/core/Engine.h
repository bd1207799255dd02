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
#include "platform/core/ConsoleLog.h"
#include "platform/core/EngineDefaults.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ScreenInsets.h"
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

    // The app is in the background (a pause event reached the input): frames leave the game alone, its
    // clocks stand still and the sound is silent until a resume event. Listeners hear each change, during
    // the frame that brings it (the host commits saved progress there).
    bool InBackground() const { return background; }
    using BackgroundListener = std::function<void(bool inBackground)>;
    void AddBackgroundListener(BackgroundListener listener) {
        backgroundListeners.push_back(std::move(listener));
    }

    void SetTimeScale(float scale);

    // What a banner (or a notch) takes of the screen; the UI lays out around it.
    void SetScreenInsets(ScreenInsets insets) { screenInsets = insets; }
    ScreenInsets GetScreenInsets() const { return screenInsets; }
    // Whether a banner can show in this run at all: canvases keep a band for one only while it can.
    void SetBannerOutlook(BannerOutlook outlook) { bannerOutlook = outlook; }
    BannerOutlook GetBannerOutlook() const { return bannerOutlook; }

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

    // Steps that run once the frame is over, after its destroys and its scene load: the settings store
    // commits the frame's writes here. What a step uses must outlive the engine's last Step.
    using FrameEndStep = std::function<void()>;
    void AddFrameEndStep(FrameEndStep step) { frameEndSteps.push_back(std::move(step)); }

    // One frame in frame order; `render` runs between the late update and the end-of-frame waits.
    void Step(double unscaledDt, const std::function<void()>& render = {});

  private:
    void SetBackground(bool inBackground);
    void ApplyVolume();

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
    bool background = false;
    std::vector<BackgroundListener> backgroundListeners;
    ScreenInsets screenInsets;
    BannerOutlook bannerOutlook = BannerOutlook::Unknown;
    bool quiet = false;
    bool drawn = false;
    std::vector<LogListener> logListeners;
    std::vector<EventSource> eventSources;
    std::shared_ptr<MainThreadQueue> mainThread = std::make_shared<MainThreadQueue>();
    std::vector<FrameSystem> frameSystems;
    std::vector<FrameEndStep> frameEndSteps;
    std::unordered_map<TypeId, void*> services;
    bool quitRequested = false;
    ConsoleLog console{*this};  // last: registered once the engine is whole, withdrawn first
};

}  // namespace kolibri
