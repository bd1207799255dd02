// PhysicsWorld on top of Bullet: handle bookkeeping, stepping, and reading touching pairs from the manifolds.
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/SlotMap.h"
#include "platform/physics/BulletBody.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ContactTracker.h"

namespace kolibri::physics {

// Owns the Bullet side of one world. Bodies are held by pointer, so a BulletBody keeps its address
// however the map stores its slots.
struct PhysicsWorld::Impl {
    explicit Impl(glm::vec3 gravity) : bullet(gravity) {}

    // Unwraps the map's pointer to a unique_ptr, giving null for a stale or invalid id; the public
    // methods rely on that null to ignore such calls or answer with a default.
    BulletBody* Find(BodyId id) {
        std::unique_ptr<BulletBody>* body = bodies.Find(id);
        return body != nullptr ? body->get() : nullptr;
    }
    const BulletBody* Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }

    std::vector<Contact> Touching();

    BulletWorld bullet;
    kolibri::SlotMap<std::unique_ptr<BulletBody>, BodyId>
        bodies;  // after the world: bodies leave it before it goes
    ContactTracker contacts;
};

namespace {

// The deepest point of a manifold: its separation (negative when penetrating) and where it lies.
struct DeepestPoint {
    float distance;
    glm::vec3 position;
};

// Needs at least one contact point, since the scan starts from point 0; Touching() skips empty
// manifolds first. Distances 0.01, -0.03, -0.02 pick index 1, and on a tie the earlier point
// stays.
DeepestPoint Deepest(const btPersistentManifold& manifold) {
    int best = 0;
    for (int i = 1; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() < manifold.getContactPoint(best).getDistance())
            best = i;
    const btManifoldPoint& point = manifold.getContactPoint(best);
    // The two surfaces' points differ by the separation, so their midpoint favours neither body.
    return {point.getDistance(), ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f)};
}

}  // namespace

std::vector<Contact> PhysicsWorld::Impl::Touching() {
    std::vector<Contact> touching;
    btCollisionDispatcher& dispatcher = bullet.Dispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while two bodies are merely near each other, so one without
        // points is no touch.
        if (manifold.getNumContacts() == 0) continue;
        const btCollisionObject& objectA = *manifold.getBody0();
        const btCollisionObject& objectB = *manifold.getBody1();
        const bool trigger = !objectA.hasContactResponse() || !objectB.hasContactResponse();
        const DeepestPoint deepest = Deepest(manifold);
        // At a separation of 0.01 a solid pair still counts but a trigger pair is dropped; at
        // -0.01 both count.
        if (trigger && !(deepest.distance < 0.0f)) continue;

        Contact contact{.a = BulletBody::IdOf(objectA),
                        .b = BulletBody::IdOf(objectB),
                        .trigger = trigger,
                        .point = deepest.position};
        // Both ids must be live here, which holds because erasing a body also takes its manifolds
        // out of the dispatcher.
        contact.userA = Find(contact.a)->User();
        contact.userB = Find(contact.b)->User();
        touching.push_back(contact);
    }
    return touching;
}

// Construction, destruction and moves are defined here because unique_ptr needs the complete Impl.
// A moved-from world holds no Impl, so it may only be destroyed or assigned to.
PhysicsWorld::PhysicsWorld(glm::vec3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

BodyId PhysicsWorld::Add(const BodyDesc& desc) {
    auto body = std::make_unique<BulletBody>(impl_->bullet.Dynamics(), desc);
    // Taken before the move empties the pointer; the body itself stays put on the heap.
    BulletBody& added = *body;
    const BodyId id = impl_->bodies.Insert(std::move(body));
    // The id exists only after insertion, and Touching() reads it back from Bullet's objects, so
    // it must be set before the next Step.
    added.Tag(id);
    return id;
}

void PhysicsWorld::Remove(BodyId id) {
    // Entered() holds plain values and the tracker's memory of the body's pairs lapses at the next Step, as
    // Bullet drops its manifolds now: nothing else to tidy.
    impl_->bodies.Erase(id);
}

bool PhysicsWorld::Contains(BodyId id) const {
    return impl_->Find(id) != nullptr;
}

void PhysicsWorld::SetTransform(BodyId id, glm::vec3 position, glm::quat rotation) {
    if (BulletBody* body = impl_->Find(id)) body->SetTransform(position, rotation);
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
    const BulletBody* body = impl_->Find(id);
    return body != nullptr ? body->Position() : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::Rotation(BodyId id) const {
    const BulletBody* body = impl_->Find(id);
    // glm::quat takes w first, so this is the identity.
    return body != nullptr ? body->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const BulletBody* body = impl_->Find(id);
    return body != nullptr ? body->Velocity() : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    if (BulletBody* body = impl_->Find(id)) body->SetVelocity(velocity);
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    if (BulletBody* body = impl_->Find(id)) body->SetKinematic(kinematic);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BulletBody* body = impl_->Find(id);
    return body != nullptr && body->IsKinematic();
}

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN is turned away too. Entered() then still lists the pairs
    // of the last real step.
    if (!(dt > 0.0f)) return;
    impl_->bullet.Step(dt);
    // Must follow the Bullet step, whose manifolds it reads. The tracker gets every touching pair,
    // not just new ones, and works out the entries from them.
    impl_->contacts.Update(impl_->Touching());
}

const std::vector<Contact>& PhysicsWorld::Entered() const {
    // A reference into the tracker, so copy the list to keep it past the next Step.
    return impl_->contacts.Entered();
}

}  // namespace kolibri::physics
