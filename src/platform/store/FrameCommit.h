// The store's part of the engine's frame: every frame's settings writes are committed together, as one
// transaction, once the frame is over.
#pragma once

namespace kolibri {

class Engine;
class SettingsStore;

// Registers the commit as a frame-end step; the store must outlive the engine's last frame.
void CommitAtFrameEnd(Engine& engine, SettingsStore& store);

}  // namespace kolibri
