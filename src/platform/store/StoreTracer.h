// Puts settings writes and flushes into the trace and store failures into the log.
#pragma once

#include "platform/store/SettingsStore.h"

namespace kolibri {

class Engine;

class StoreTracer : public StoreObserver {
  public:
    explicit StoreTracer(Engine& engine) : engine(engine) {}
    void OnWrite(std::string_view key, const StoreValue& value) override;
    void OnFlush() override;
    void OnError(std::string_view message) override;

  private:
    Engine& engine;
};

}  // namespace kolibri
