// Creation, filtering and kinematic switching of a single Bullet rigid body.
#include "platform/physics/BulletBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>

#include "platform/physics/BulletMath.h"

namespace kolibri::physics {

namespace {

// Continuous bodies are swept once a step would carry them further than this share of their inscribed radius;
// shorter moves cannot skip a wall, because the discrete pass sees the overlap before the centre gets past
// it.
constexpr float CCD_MOTION_FRACTION = 0.5f;

// Who meets whom. Triggers watch moving bodies only, so zones laid on the court or touching the net stay
// quiet; static and kinematic bodies never collide with each other, as nothing could respond.
enum Group : int {
    DYNAMIC = btBroadphaseProxy::DefaultFilter,
    STATIC = btBroadphaseProxy::StaticFilter,
    KINEMATIC = btBroadphaseProxy::KinematicFilter,
    TRIGGER = btBroadphaseProxy::SensorTrigger,
};

int MaskOf(int group) {
    switch (group) {
        case DYNAMIC:
            return DYNAMIC | STATIC | KINEMATIC | TRIGGER;
        case STATIC:
            return DYNAMIC;
        case KINEMATIC:
            return DYNAMIC | TRIGGER;
        case TRIGGER:
            return DYNAMIC | KINEMATIC;
    }
    return 0;
}

std::unique_ptr<btCollisionShape> MakeShape(const Shape& shape) {
    switch (shape.type) {
        case Shape::Type::Box:
            if (!(std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z}) > 0.0f))
                throw std::invalid_argument("box half extents must be positive");
            // The box keeps its outer size; Bullet shrinks its margin to fit thin boxes such as a net.
            return std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        case Shape::Type::Sphere:
        case Shape::Type::Capsule:
            break;
    }
    if (!(shape.radius > 0.0f)) throw std::invalid_argument("radius must be positive");
    const float cylinder = shape.type == Shape::Type::Capsule ? shape.height - 2.0f * shape.radius : 0.0f;
    if (cylinder > 0.0f) return std::make_unique<btCapsuleShape>(shape.radius, cylinder);
    return std::make_unique<btSphereShape>(shape.radius);
}

float InscribedRadius(const Shape& shape) {
    if (shape.type == Shape::Type::Box)
        return std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
    return shape.radius;
}

float CheckedMass(const BodyDesc& desc) {
    if (desc.kind != BodyKind::Static && !(desc.mass > 0.0f))
        throw std::invalid_argument("dynamic and kinematic bodies need a positive mass");
    return desc.mass;
}

btVector3 InertiaOf(const btCollisionShape& shape, const BodyDesc& desc) {
    btVector3 inertia(0, 0, 0);
    if (desc.kind != BodyKind::Static) shape.calculateLocalInertia(desc.mass, inertia);
    return inertia;
}

std::unique_ptr<btRigidBody> MakeRigidBody(btCollisionShape& shape, const BodyDesc& desc,
                                           const btVector3& inertia) {
    const bool dynamic = desc.kind == BodyKind::Dynamic;
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? desc.mass : 0.0f, nullptr, &shape,
                                                  dynamic ? inertia : btVector3(0, 0, 0));
    info.m_startWorldTransform = ToBullet(desc.position, desc.rotation);
    info.m_restitution = desc.restitution;
    info.m_friction = desc.friction;
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    auto body = std::make_unique<btRigidBody>(info);

    int flags = body->getCollisionFlags();
    if (desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (desc.kind == BodyKind::Kinematic)
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);

    if (!desc.useGravity) {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    if (desc.freezeRotation) body->setAngularFactor(0.0f);
    if (desc.continuous) {
        const float radius = InscribedRadius(desc.shape);
        body->setCcdMotionThreshold(radius * CCD_MOTION_FRACTION);
        body->setCcdSweptSphereRadius(radius);
    }
    return body;
}

}  // namespace

BulletBody::BulletBody(btDiscreteDynamicsWorld& world, const BodyDesc& desc)
    : world_(world),
      shape_(MakeShape(desc.shape)),
      isStatic_(desc.kind == BodyKind::Static),
      trigger_(desc.trigger),
      mass_(CheckedMass(desc)),
      inertia_(InertiaOf(*shape_, desc)),
      user_(desc.user),
      kinematic_(desc.kind == BodyKind::Kinematic),
      body_(MakeRigidBody(*shape_, desc, inertia_)) {
    Join();
}

BulletBody::~BulletBody() {
    Leave();
}

void BulletBody::Tag(BodyId id) {
    body_->setUserIndex(static_cast<int>(id.index));
    body_->setUserIndex2(static_cast<int>(id.generation));
}

BodyId BulletBody::IdOf(const btCollisionObject& object) {
    return BodyId{static_cast<std::uint32_t>(object.getUserIndex()),
                  static_cast<std::uint32_t>(object.getUserIndex2())};
}

void BulletBody::SetTransform(glm::vec3 position, glm::quat rotation) {
    const btTransform transform = ToBullet(position, rotation);
    body_->setWorldTransform(transform);
    // A kinematic body keeps its previous pose as reference, so the move becomes a velocity that pushes what
    // it meets; everything else is simply put there.
    if (!kinematic_) body_->setInterpolationWorldTransform(transform);
    if (!isStatic_) body_->activate(true);
    world_.updateSingleAabb(body_.get());
}

glm::vec3 BulletBody::Position() const {
    return ToGlm(body_->getWorldTransform().getOrigin());
}

glm::quat BulletBody::Rotation() const {
    return ToGlm(body_->getWorldTransform().getRotation());
}

glm::vec3 BulletBody::Velocity() const {
    return ToGlm(body_->getLinearVelocity());
}

void BulletBody::SetVelocity(glm::vec3 velocity) {
    if (isStatic_) return;
    if (kinematic_) {
        releaseVelocity_ = velocity;
        return;
    }
    body_->setLinearVelocity(ToBullet(velocity));
    body_->activate(true);
}

void BulletBody::SetKinematic(bool kinematic) {
    if (isStatic_ || kinematic == kinematic_) return;
    Leave();
    if (kinematic)
        Freeze();
    else
        Release();
    Join();
}

void BulletBody::Join() {
    const int group = trigger_ ? TRIGGER : isStatic_ ? STATIC : kinematic_ ? KINEMATIC : DYNAMIC;
    world_.addRigidBody(body_.get(), group, MaskOf(group));
    // Small worlds gain nothing from sleeping, and a body the game sets moving must never stay asleep.
    if (!isStatic_) body_->forceActivationState(DISABLE_DEACTIVATION);
}

void BulletBody::Leave() {
    world_.removeRigidBody(body_.get());
}

void BulletBody::Freeze() {
    const btVector3 zero(0, 0, 0);
    body_->setLinearVelocity(zero);
    body_->setAngularVelocity(zero);
    body_->clearForces();
    body_->setMassProps(0.0f, zero);
    body_->setCollisionFlags((body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    body_->setInterpolationLinearVelocity(zero);
    body_->setInterpolationAngularVelocity(zero);
    body_->updateInertiaTensor();
    kinematic_ = true;
}

void BulletBody::Release() {
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(mass_, inertia_);  // clears the static flag again, world gravity returns on Join
    body_->updateInertiaTensor();
    body_->setLinearVelocity(ToBullet(releaseVelocity_.value_or(glm::vec3(0.0f))));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    releaseVelocity_.reset();
    kinematic_ = false;
}

}  // namespace kolibri::physics
