/*
 * Hooks settings commits into the engine's frame end.
 */
#include "platform/store/FrameCommit.h"

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace kolibri {

void CommitAtFrameEnd(Engine& engine, SettingsStore& store) {
    // The default Wait::Never keeps a locked file from stalling frames.
    engine.AddFrameEndStep([&store] { store.CommitPending(); });
}

}  // namespace kolibri
