// The live scene: every object of the loaded scene plus those kept across loads. Runs the lifecycle phases,
// the routines and the end-of-frame destroys. Objects created or destroyed while the tree is walked are
// picked up (Start next frame) or removed (end of frame) without disturbing the walk.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneSystem.h"

namespace kolibri {

class Engine;

class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine; }
    // The scene's fixed-step system of type T (physics), made from this scene on first use.
    template <class T>
    T& System() {
        for (auto& entry : systems)
            if (entry.kind == &SystemKind<T>) return static_cast<T&>(*entry.system);
        auto made = std::make_unique<T>(*this);
        T& system = *made;
        systems.push_back({&SystemKind<T>, std::move(made)});
        return system;
    }

    // An empty object whose lifecycle starts at once (Awake/OnEnable as components are added).
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Builds objects without running their lifecycle; the scene loader and templates use this.
    Object& CreateUnbuilt(std::string name, Object* parent);
    // Runs Awake/OnEnable over a freshly built tree, parents first.
    void Build(Object& root);

    void Destroy(Object& object);
    void DontDestroyOnLoad(Object& object);

    Object* Find(std::string_view path) const;
    // A path, or "@Type" for the first object that carries a component of that type.
    Object* FindTarget(std::string_view target) const;
    template <class T>
    T* FindComponent() const {
        for (auto& o : objects)
            if (!o->destroyed && o->ActiveInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects; }

    RoutineId StartRoutine(Component& owner, Routine routine);
    // Routines not yet finished or stopped.
    std::size_t RoutineCount() const;
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);

    // Frame phases, called by the engine in frame order.
    void RunStarts();
    // As many fixed steps of every system as the scaled time allows (none while the time scale is 0).
    void RunFixedSteps(double scaledDt);
    void RunUpdate();
    void RunRoutines(bool endOfFrame);
    void RunLateUpdate();
    void FlushDestroys();
    // Scene change: destroys every object not kept across loads.
    void UnloadForSceneChange();

    // An object gained a component: the lists of what to update are rebuilt before the next pass.
    void ComponentsChanged();
    // A component changed when it wants its updates: only the lists are rebuilt.
    void UpdatersChanged() { updatersStale = true; }
    // Counts changes to the tree: objects created, destroyed, renamed, switched on or off, moved to another
    // parent; components added, enabled or disabled. Work derived from the tree (the UI layout) is redone
    // only when it moves.
    std::uint64_t Revision() const { return revision; }
    void TreeChanged() { ++revision; }

    // Lifecycle transitions, used by Object and Component.
    void Activated(Component& c);
    // The object left the active hierarchy (routines stop) or just the component was disabled (they go on).
    void Deactivated(Component& c, bool objectDeactivated);

  private:
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine routine;
        bool dead = false;
    };
    struct SystemEntry {
        const void* kind;
        std::unique_ptr<SceneSystem> system;
    };
    // One address per system type, so finding a system compares pointers.
    template <class T>
    static inline const char SystemKind = 0;

    template <class Fn>
    void ForEachLive(Fn&& fn);
    template <class Fn>
    void ForEachListed(const std::vector<Component*>& list, Fn&& fn);
    void RefreshUpdaters();
    void DestroyNow(Object& object);
    void CompactRoutines();

    Engine& engine;
    std::vector<SystemEntry> systems;
    double fixedTime = 0.0;  // scaled time not yet run as fixed steps
    std::vector<std::unique_ptr<Object>> objects;
    std::vector<Object*> destroyQueue;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    RoutineId nextRoutine = 1;
    int routineDepth = 0;
    // The components whose types have an Update or a LateUpdate, in scene order; the late updaters once
    // more without those that only change what is seen, for frames that nothing draws.
    std::vector<Component*> updaters;
    std::vector<Component*> lateUpdaters;
    std::vector<Component*> undrawnLateUpdaters;
    bool updatersStale = true;
    std::uint64_t revision = 0;
    std::uint64_t freedObjects = 0;  // counts frees, so that a walk notices objects going away under it
    bool unloading = false;          // a scene change says it all: no destroy line per object
    bool startsPending = false;      // a component was activated that has not started yet
};

}  // namespace kolibri
