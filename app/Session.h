// One run of the game, with or without a window: engine, settings store, backend, trace, and the
// scripted or automatic player.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BackendBootstrap.h"
#include "CommandLine.h"
#include "frontend/Autoplay.h"
#include "platform/adsdk/AdSandbox.h"
#include "platform/app/AppPause.h"
#include "platform/app/AppServices.h"
#include "platform/app/FieldOverride.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceIdentity.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreTracer.h"

namespace kolibri {

std::filesystem::path DataDir(const CommandLine& options);
std::filesystem::path AssetDir(const CommandLine& options);

class Session {
  public:
    // `app` serves open-URL and quit requests; the session's own headless one when null.
    Session(const CommandLine& options, AppServices* app = nullptr);
    // Saves the last writes on quit, while the trace and the log still listen.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Begin();
    // One frame of `dt` seconds (a recording's own step while one is replayed); `render` runs at the
    // engine's render point.
    void Frame(double dt = STEP_SECONDS, const std::function<void()>& render = {});

    // A window turns the script's input events into its own events and hands over the rest, so that both
    // take the path a player's input takes.
    std::vector<InputScript::Line> TakeScriptLines();
    // An event of the host for the engine's input queue, and a click or message of the script; both are
    // recorded with --record.
    void Queue(const InputEvent& event);
    void Deliver(const InputScript::Line& line);
    const InputScript& Script() const { return script; }
    // The run's clock: the sum of the frames' steps, time in the background included.
    double Clock() const { return clock; }

    bool HandedOver() const { return engine.Scenes().CurrentName() != start; }
    bool Quit() const { return engine.QuitRequested(); }
    // The frame just stepped should take a step of wall time: transfers are in flight and this run
    // follows the clock with them (it does not repeat, or gave up waiting for a backend that did not
    // answer), so that time-outs mean real seconds.
    bool FollowsClock() const;
    Engine& GetEngine() { return engine; }
    adsdk::AdSandbox& Ads() { return *ads; }
    // A --set that found no object in any scene the run has loaded so far, as a one-line message.
    std::optional<std::string> Unmatched() const;
    // At the end of a run: throws UsageError for a --set that never found its object.
    void End() const;

  private:
    class HeadlessApp : public AppServices {
      public:
        explicit HeadlessApp(Engine& engine) : engine(engine) {}
        void OpenUrl(const std::string& url) override { engine.Log("Open URL-> " + url); }
        void Quit() override { engine.RequestQuit(); }

      private:
        Engine& engine;
    };

    struct Override {
        FieldOverride change;
        bool matched;
    };

    enum class Pacing {
        RealFrames,   // a player's frames: their own times, never held
        Repeat,       // each frame waits for the transfers in flight
        FollowClock,  // a wait ran out: frames keep step with the clock while transfers are in flight
    };

    // Checks everything a run may be refused for (its scene, its --set targets, its input file, --server's
    // settings) and gives the settings store's file: the store opens after it, so a refused run writes
    // nothing into the data folder.
    std::filesystem::path CheckedStorePath(const CommandLine& options);
    void OpenTrace(const std::string& target);
    void AwaitBackend();
    // Throws UsageError, naming the build list's scenes, for a scene that does not exist.
    void CheckScene(const std::string& name);

    // Stopped last: the game's connections to it close first.
    std::optional<BackendBootstrap> backend;
    AppPause pause;  // outlives the engine: components leave it as they are destroyed
    Engine engine;
    // Filled by CheckedStorePath, before the store opens.
    std::vector<Override> overrides;
    InputScript script;
    std::string start;
    SettingsStore store;
    StoreTracer tracer;
    HeadlessApp headlessApp;
    std::ofstream traceFile;
    std::vector<std::string> loaded;  // scene names in the order the run loaded them
    bool hostTakesScript = false;
    std::optional<InputRecorder> recorder;
    double clock = 0.0;
    // The same clock for the embedded backend's thread.
    std::shared_ptr<std::atomic<double>> sharedClock = std::make_shared<std::atomic<double>>(0.0);
    Pacing pacing = Pacing::RealFrames;
    std::optional<adsdk::AdSandbox> ads;
    std::optional<device::SeededDeviceIds> deviceIds;
    std::optional<Autoplay> bot;
};

}  // namespace kolibri
