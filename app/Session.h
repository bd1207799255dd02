// One run of the game, with or without a window: engine, settings store, backend, trace, and the
// scripted or automatic player.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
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
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreTracer.h"

namespace kolibri {

std::filesystem::path DataDir(const CommandLine& options);
std::filesystem::path AssetDir(const CommandLine& options);

class Session {
  public:
    // `app` serves open-URL and quit requests; the session's own headless one when null.
    Session(const CommandLine& options, AppServices* app = nullptr);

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
    bool WaitingForBackend() const;
    Engine& GetEngine() { return engine; }
    adsdk::AdSandbox& Ads() { return *ads; }

  private:
    class HeadlessApp : public AppServices {
      public:
        explicit HeadlessApp(Engine& engine) : engine(engine) {}
        void OpenUrl(const std::string& url) override { engine.Log("Open URL-> " + url); }
        void Quit() override { engine.RequestQuit(); }

      private:
        Engine& engine;
    };

    void OpenTrace(const std::string& target);

    // Stopped last: the game's connections to it close first.
    std::optional<BackendBootstrap> backend;
    AppPause pause;  // outlives the engine: components leave it as they are destroyed
    Engine engine;
    SettingsStore store;
    StoreTracer tracer;
    HeadlessApp headlessApp;
    std::ofstream traceFile;
    std::vector<FieldOverride> overrides;
    InputScript script;
    bool hostTakesScript = false;
    std::optional<InputRecorder> recorder;
    double clock = 0.0;
    std::optional<adsdk::AdSandbox> ads;
    std::optional<Autoplay> bot;
    std::string start;
};

}  // namespace kolibri
