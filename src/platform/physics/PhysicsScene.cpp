/*
 * Keeps scene objects and the physics world in step. Add and Remove tie each collider to a body
 * through a user number, which contacts carry back so that Find can recover the collider. Every
 * fixed step copies transforms changed by code into the world, turns pending forces into
 * velocities, advances the simulation, writes the dynamic bodies' poses back and then calls the
 * contact handlers. The collider's syncedVersion tells the two directions apart: a transform whose
 * version differs was moved from outside.
 */
#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace kolibri {

PhysicsScene::PhysicsScene(Scene&) : world(std::make_unique<physics::PhysicsWorld>()) {}

PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::Add(Collider& c) {
    Object& o = c.GetObject();
    const Transform& t = o.GetTransform();
    Rigidbody* rb = o.GetComponent<Rigidbody>();
    c.rigidbody = rb;
    physics::BodyDesc desc;
    desc.shape = c.MakeShape();
    desc.trigger = c.isTrigger;
    desc.restitution = c.restitution;
    desc.friction = c.friction;
    // The body sits at the collider's centre, so the local offset is turned into world space
    // first. SyncOut undoes this.
    desc.position = t.Position() + t.Rotation() * c.center;
    desc.rotation = t.Rotation();
    if (rb) {
        desc.kind = physics::BodyKind::Dynamic;
        desc.mass = rb->mass;
        desc.useGravity = rb->useGravity;
        desc.continuous = rb->continuous;
        desc.linearDamping = rb->drag;
        desc.angularDamping = rb->angularDrag;
        desc.freezeRotation = rb->freezeRotation;
    }
    // Numbers only grow and entries are appended, so colliders stays sorted by user, as the binary
    // search in Find requires.
    desc.user = nextUser++;
    c.body = world->Add(desc);
    c.syncedVersion = t.Version();
    colliders.emplace_back(desc.user, &c);
    if (rb && rb->isKinematic) world->SetKinematic(c.body, true);
}

void PhysicsScene::Remove(Collider& c) {
    world->Remove(c.body);
    std::erase_if(colliders, [&](const auto& entry) { return entry.second == &c; });
    c.body = {};
}

// Returns null once the collider has been removed, which Dispatch relies on for contacts that
// outlive their bodies.
Collider* PhysicsScene::Find(std::uint64_t user) const {
    const auto it = std::lower_bound(colliders.begin(), colliders.end(), user,
                                     [](const auto& entry, std::uint64_t u) { return entry.first < u; });
    return it != colliders.end() && it->first == user ? it->second : nullptr;
}

// The order matters: SyncOut runs before Dispatch so that handlers see the poses of this step, and
// whatever they move is picked up by the next SyncIn.
void PhysicsScene::FixedStep(double dt) {
    SyncIn();
    ApplyForces(dt);
    world->Step(static_cast<float>(dt));
    SyncOut();
    Dispatch();
}

void PhysicsScene::SyncIn() {
    // Objects moved by code since the last step are placed where the code put them.
    for (auto& [user, c] : colliders) {
        const Transform& t = c->GetTransform();
        if (t.Version() == c->syncedVersion) continue;
        world->SetTransform(c->body, t.Position() + t.Rotation() * c->center, t.Rotation());
        c->syncedVersion = t.Version();
    }
}

void PhysicsScene::ApplyForces(double dt) {
    // A force held for one step is the velocity change it causes; setting that before the step integrates
    // the same as handing the force to the solver.
    for (auto& [user, c] : colliders) {
        Rigidbody* rb = c->rigidbody;
        if (!rb || rb->pendingForce == glm::vec3(0.0f)) continue;
        // The force is cleared even for a kinematic body, so it cannot build up and burst out once
        // the body turns dynamic.
        const glm::vec3 force = std::exchange(rb->pendingForce, glm::vec3(0.0f));
        if (world->IsKinematic(c->body)) continue;
        // For example, a force of 10 on a mass of 2 over 0.02 seconds adds 0.1 to the velocity.
        world->SetVelocity(c->body, world->Velocity(c->body) + force * static_cast<float>(dt) / rb->mass);
    }
}

void PhysicsScene::SyncOut() {
    for (auto& [user, c] : colliders) {
        // Static and kinematic bodies take their pose from the transform, so nothing is written
        // back for them.
        if (!c->rigidbody || world->IsKinematic(c->body)) continue;
        Transform& t = c->GetTransform();
        const glm::quat rotation = world->Rotation(c->body);
        t.SetRotation(rotation);
        t.SetPosition(world->Position(c->body) - rotation * c->center);
        // Read after both setters, so that the next SyncIn does not mistake the simulation's own
        // writes for a move by code.
        c->syncedVersion = t.Version();
    }
}

void PhysicsScene::Dispatch() {
    // Copy first: handlers may add or remove bodies.
    const std::vector<physics::Contact> entered = world->Entered();
    for (const physics::Contact& contact : entered) {
        // Looked up anew for each contact, because a handler of an earlier one may have removed
        // either collider.
        Collider* a = Find(contact.userA);
        Collider* b = Find(contact.userB);
        if (!a || !b) continue;
        Object& oa = a->GetObject();
        Object& ob = b->GetObject();
        auto deliver = [&](Object& self, Object& other) {
            // Checked on each delivery, since the first of the two may destroy or deactivate an
            // object.
            if (self.IsDestroyed() || other.IsDestroyed() || !self.ActiveInHierarchy()) return;
            // Indexing with a fresh size each round tolerates handlers that add components, which
            // could invalidate iterators.
            for (std::size_t i = 0; i < self.Components().size(); ++i) {
                Component& comp = *self.Components()[i];
                if (!comp.IsActiveAndEnabled()) continue;
                if (contact.trigger)
                    comp.OnTriggerEnter(other);
                else
                    comp.OnCollisionEnter(other);
            }
        };
        deliver(oa, ob);
        deliver(ob, oa);
    }
}

}  // namespace kolibri
