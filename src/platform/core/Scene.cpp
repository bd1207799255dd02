#include "platform/core/Scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace kolibri {

Scene::Scene(Engine& engine) : engine(engine) {}

Scene::~Scene() {
    // Components may still reach their systems (the physics world) from their destructors; drop objects
    // first.
    routines.clear();
    objects.clear();
    systems.clear();
}

void Scene::RunFixedSteps(double scaledDt) {
    fixedTime += scaledDt;
    while (fixedTime + 1e-9 >= STEP_SECONDS) {
        fixedTime -= STEP_SECONDS;
        // By index: a step may make the first object that needs another system.
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i].system->FixedStep(STEP_SECONDS);
    }
}

Object& Scene::CreateUnbuilt(std::string name, Object* parent) {
    TreeChanged();
    objects.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects.back();
    if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
}

Object& Scene::CreateObject(std::string name, Object* parent) {
    Object& o = CreateUnbuilt(std::move(name), parent);
    Build(o);
    return o;
}

void Scene::Build(Object& root) {
    root.built = true;
    if (root.ActiveInHierarchy())
        for (std::size_t i = 0; i < root.components.size(); ++i) Activated(*root.components[i]);
    for (Transform* child : std::vector<Transform*>(root.GetTransform().Children()))
        Build(child->GetObject());
}

void Scene::Activated(Component& c) {
    if (!c.started) startsPending = true;
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
    }
    if (c.enabled && c.object->ActiveInHierarchy()) c.OnEnable();
}

void Scene::Deactivated(Component& c, bool objectDeactivated) {
    if (c.awoken && c.enabled) c.OnDisable();
    if (objectDeactivated) StopRoutines(c);
}

void Scene::Destroy(Object& object) {
    if (object.destroyed) return;
    object.destroyed = true;
    TreeChanged();
    destroyQueue.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) Destroy(child->GetObject());
}

void Scene::DontDestroyOnLoad(Object& object) {
    // Only whole trees travel: the root of the object is kept.
    Object* root = &object;
    while (root->Parent()) root = root->Parent();
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->persistent = true;
        for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->GetObject());
    }
}

Object* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& o : objects) {
        if (o->destroyed || o->Parent() || o->Name() != head) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Object* found = o->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Object* Scene::FindTarget(std::string_view target) const {
    if (target.empty() || target[0] != '@') return Find(target);
    const std::string type(target.substr(1));
    for (auto& o : objects)
        if (!o->destroyed && o->GetComponent(type)) return o.get();
    return nullptr;
}

namespace {
// Counts running routines even when one throws, so finished frames are still freed afterwards.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};
}  // namespace

template <class Fn>
void Scene::ForEachLive(Fn&& fn) {
    // Index walk: objects created meanwhile are appended and wait for the next frame.
    const std::size_t count = objects.size();
    for (std::size_t i = 0; i < count && i < objects.size(); ++i) {
        Object& o = *objects[i];
        if (o.destroyed || !o.built || !o.ActiveInHierarchy()) continue;
        for (std::size_t k = 0; k < o.components.size(); ++k) {
            Component& c = *o.components[k];
            if (c.enabled && !o.destroyed) fn(c);
        }
    }
}

void Scene::RunStarts() {
    // Only a component that was just activated can be waiting for its Start.
    if (!startsPending) return;
    startsPending = false;
    ForEachLive([](Component& c) {
        if (!c.started) {
            c.started = true;
            c.Start();
        }
    });
}

void Scene::ComponentsChanged() {
    UpdatersChanged();
    TreeChanged();
}

void Scene::RefreshUpdaters() {
    if (!updatersStale) return;
    updatersStale = false;
    updaters.clear();
    lateUpdaters.clear();
    undrawnLateUpdaters.clear();
    for (const auto& o : objects)
        for (const auto& c : o->components) {
            if (c->updates) updaters.push_back(c.get());
            if (!c->lateUpdates) continue;
            lateUpdaters.push_back(c.get());
            if (!c->LateUpdateOnlyWhenDrawn()) undrawnLateUpdaters.push_back(c.get());
        }
}

template <class Fn>
void Scene::ForEachListed(const std::vector<Component*>& list, Fn&& fn) {
    // The same visits in the same order as a walk over every object (see ForEachLive), over only the
    // components that have something to run. The list is not rebuilt while it is walked: what is created
    // meanwhile waits for the next frame, as it would there.
    const std::uint64_t freed = freedObjects;
    const Object* current = nullptr;
    bool objectLive = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        Object& o = *c.object;
        // Whether the object is live is judged once, when the walk reaches it.
        if (&o != current) {
            current = &o;
            objectLive = !o.destroyed && o.built && o.activeInHierarchy;
        }
        if (objectLive && c.enabled && !o.destroyed && c.started) fn(c);
        // A scene loaded from inside a component frees the objects this list points at.
        if (freedObjects != freed) return;
    }
}

void Scene::RunUpdate() {
    RefreshUpdaters();
    ForEachListed(updaters, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
    RefreshUpdaters();
    ForEachListed(engine.Drawn() ? lateUpdaters : undrawnLateUpdaters, [](Component& c) { c.LateUpdate(); });
}

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid() || owner.GetObject().IsDestroyed() || !owner.GetObject().ActiveInHierarchy())
        return 0;
    const RoutineId id = nextRoutine++;
    routines.push_back(std::make_unique<RoutineEntry>(RoutineEntry{id, &owner, std::move(routine)}));
    RoutineEntry& entry = *routines.back();
    {
        const DepthGuard running(routineDepth);
        entry.routine.Begin(engine.GetTime());
    }
    if (entry.routine.Done()) entry.dead = true;
    return id;
}

std::size_t Scene::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines.begin(), routines.end(), [](const auto& r) { return !r->dead; }));
}

void Scene::StopRoutine(RoutineId id) {
    for (auto& r : routines)
        if (r->id == id) r->dead = true;
}

void Scene::StopRoutines(const Component& owner) {
    for (auto& r : routines)
        if (r->owner == &owner) r->dead = true;
}

void Scene::RunRoutines(bool endOfFrame) {
    const Time& time = engine.GetTime();
    const std::size_t count = routines.size();
    {
        const DepthGuard running(routineDepth);
        for (std::size_t i = 0; i < count; ++i) {
            RoutineEntry& r = *routines[i];
            if (r.dead || !r.routine.Ready(time, endOfFrame)) continue;
            r.routine.Resume();
            if (r.routine.Done()) r.dead = true;
        }
    }
    CompactRoutines();
}

void Scene::CompactRoutines() {
    // Coroutine frames are freed only when none is running.
    if (routineDepth > 0) return;
    std::erase_if(routines, [](const auto& r) { return r->dead; });
}

void Scene::DestroyNow(Object& object) {
    if (!unloading && engine.GetTrace().Enabled())
        engine.GetTrace().Write("destroy", {{"obj", object.Path()}});
    for (auto& c : object.components) {
        if (object.built && object.ActiveInHierarchy() && c->awoken && c->enabled) c->OnDisable();
        StopRoutines(*c);
        if (c->awoken) c->OnDestroy();
    }
}

void Scene::FlushDestroys() {
    while (!destroyQueue.empty()) {
        std::vector<Object*> batch;
        batch.swap(destroyQueue);
        // Children were queued after their parents; tear down children first.
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) DestroyNow(**it);
        for (auto it = batch.rbegin(); it != batch.rend(); ++it)
            (*it)->GetTransform().SetParent(nullptr, false);
        std::erase_if(objects, [](const auto& o) { return o->destroyed; });
        ++freedObjects;
        updatersStale = true;
        TreeChanged();
    }
    CompactRoutines();
}

void Scene::UnloadForSceneChange() {
    for (auto& o : objects)
        if (!o->persistent && !o->Parent()) Destroy(*o);
    unloading = true;
    FlushDestroys();
    unloading = false;
}

}  // namespace kolibri
