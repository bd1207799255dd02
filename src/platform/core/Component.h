// Base of every behaviour. Lifecycle: Awake on creation, OnEnable/OnDisable, Start before the first Update,
// Update, LateUpdate, OnCollisionEnter, OnTriggerEnter, OnDestroy. Routines die with their owner.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Routine.h"
#include "platform/core/TypeId.h"

namespace kolibri {

class Engine;
class Object;
class Scene;
class Transform;
struct ComponentType;

using RoutineId = std::uint64_t;

class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;
    const ComponentType& Type() const { return *type; }
    // Whether this component is a T (or derives from one and says so): the lookups' test, without RTTI.
    bool IsA(TypeId id) const { return typeId == id || (derived && DerivesFrom(id)); }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Whether this component's LateUpdate only changes what is seen: while nothing draws the frames the scene
    // does not call it at all (a headless run then never visits the crowd's hundreds of animators). Asked
    // when the scene lists what to update, before the component may have woken.
    virtual bool LateUpdateOnlyWhenDrawn() const { return false; }
    virtual void OnCollisionEnter(Object& /*other*/) {}
    virtual void OnTriggerEnter(Object& /*other*/) {}
    virtual void OnDestroy() {}

  protected:
    Component() = default;

  private:
    friend class Object;
    friend class Scene;
    bool DerivesFrom(TypeId id) const;

    Object* object = nullptr;
    const ComponentType* type = nullptr;
    TypeId typeId;         // the type's id, kept here so that a lookup reads one field per component
    bool derived = false;  // its type derives from another component type
    bool updates = false;  // its type has an Update, a LateUpdate of its own
    bool lateUpdates = false;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
};

}  // namespace kolibri
