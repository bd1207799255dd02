// A file layer for SQLite that sits between the database and the disk and, when armed, acts at a chosen
// write, truncate or sync: the process dies there (SIGKILL, as a killed app does), or the call fails the
// way a full disk fails it. While it lives it is SQLite's default layer, so code under test needs no change.
#pragma once

#include <atomic>

struct sqlite3_vfs;

namespace kolibri::test {

class FaultVfs {
  public:
    enum class Action { Kill, DiskFull };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // `action` happens at the call that follows `callsBefore` more writes, truncates and syncs.
    void Arm(Action action, int callsBefore);
    void Disarm();
    // Writes, truncates and syncs seen so far.
    int Calls() const { return calls.load(); }

  private:
    friend struct FaultVfsFile;
    // Whether the call now being made must fail (a kill never returns).
    bool Strike();

    std::atomic<int> calls{0};
    std::atomic<int> armedAt{-1};
    Action action = Action::Kill;
    sqlite3_vfs* inner = nullptr;
};

}  // namespace kolibri::test
