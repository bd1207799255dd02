// Component types for engine tests: a lifecycle recorder, a component that runs the test's code, one with a
// field of every kind, one with references, and one with a method table.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/data/Prefab.h"

namespace kolibri::test {

// Logs each lifecycle call as "<object>.<call>" to the engine log, so the trace shows order and frame.
class Recorder : public Component {
  public:
    bool everyFrame = true;  // false leaves Update and LateUpdate out of the log

    template <class F>
    void Fields(F& f) {
        f("everyFrame", everyFrame);
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (everyFrame) Note("Update");
    }
    void LateUpdate() override {
        if (everyFrame) Note("LateUpdate");
    }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) { GetEngine().Log(GetObject().Name() + "." + what); }
};

// Runs what the test hands it in Start, Update and LateUpdate.
class Scripted : public Component {
  public:
    using Hook = std::function<void(Scripted&)>;
    Hook onStart, onUpdate, onLateUpdate;
    bool onlyWhenDrawn = false;
    bool LateUpdateOnlyWhenDrawn() const override { return onlyWhenDrawn; }

    template <class F>
    void Fields(F&) {}

    void Start() override {
        if (onStart) onStart(*this);
    }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate(*this);
    }
};

struct Record {
    int depth = 0;
    std::string note;

    template <class F>
    void Fields(F& f) {
        f("depth", depth);
        f("note", note);
    }
};

// One field of each kind scene data can set.
class Tuning : public Component {
  public:
    int count = 0;
    float speed = 0.0f;
    bool on = false;
    std::string label;
    glm::vec3 offset{0.0f};
    std::vector<int> steps;
    Record rec;

    template <class F>
    void Fields(F& f) {
        f("count", count);
        f("speed", speed);
        f("on", on);
        f("label", label);
        f("offset", offset);
        f("steps", steps);
        f("rec", rec);
    }
};

// References by path: an object, a component on an object, a template.
class Linker : public Component {
  public:
    Ref<Object> target;
    Ref<Tuning> tuning;
    Prefab spawn;

    template <class F>
    void Fields(F& f) {
        f("target", target);
        f("tuning", tuning);
        f("spawn", spawn);
    }
};

// Takes messages by name; each setter keeps the argument as it arrived.
class Listener : public Component {
  public:
    MsgArg got;
    int pings = 0;

    template <class F>
    void Fields(F&) {}

    void Ping() { ++pings; }
    void SetCount(int v) { got = v; }
    void SetSpeed(float v) { got = v; }
    void SetFlag(bool v) { got = v; }
    void SetLabel(std::string v) { got = std::move(v); }

    static void Methods(MethodTable<Listener>& m) {
        m("Ping", &Listener::Ping);
        m("SetCount", &Listener::SetCount);
        m("SetSpeed", &Listener::SetSpeed);
        m("SetFlag", &Listener::SetFlag);
        m("SetLabel", &Listener::SetLabel);
    }
};

// Has a Ping of its own but no method table: messages must pass it by.
class Deaf : public Component {
  public:
    int pings = 0;

    template <class F>
    void Fields(F&) {}

    void Ping() { ++pings; }
};

void RegisterTestComponents(ComponentRegistry& registry);

}  // namespace kolibri::test
