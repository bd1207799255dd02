// The console log of the running engine for static callers that hold no component (the backend layer's
// Logger.Log before a Logger has started, or in a scene without one), so that their lines reach the trace
// and keep quiet mode like every other. The first engine of the process registers its console and
// withdraws it when it goes.
#pragma once

#include <string>

#include "platform/core/Singleton.h"

namespace kolibri {

class Engine;

class ConsoleLog : public Singleton<ConsoleLog> {
  public:
    explicit ConsoleLog(Engine& engine) : engine(engine) { Claim(); }
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    // As Engine::Log.
    void Log(const std::string& text);

  private:
    Engine& engine;
};

}  // namespace kolibri
