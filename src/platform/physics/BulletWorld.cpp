// Bullet world set-up for PhysicsWorld: single-threaded, deterministic, clamped continuous collision.
#include "platform/physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

namespace kolibri::physics {

namespace {

// Bullet's default pools hold 4 096 contact manifolds and collision algorithms, 4.4 MB written through at
// start-up. A court has a few dozen bodies; past the pool Bullet allocates each one on its own, which
// changes where a manifold lives and nothing it computes.
constexpr int POOLED_CONTACTS = 128;

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = POOLED_CONTACTS;
    info.m_defaultMaxCollisionAlgorithmPoolSize = POOLED_CONTACTS;
    return info;
}

class ClampedCcdDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

}  // namespace

BulletWorld::BulletWorld(glm::vec3 gravity)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<ClampedCcdDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())) {
    dynamics_->setGravity(ToBullet(gravity));
    // Sorted pairs make the narrowphase order independent of hashing details.
    dynamics_->getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Static bodies' bounds move only when the game places them, and placing a body updates its bounds.
    dynamics_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::Step(float dt) {
    // maxSubSteps = 0 selects Bullet's variable-step mode: one internal step of exactly dt.
    dynamics_->stepSimulation(dt, 0, dt);
}

}  // namespace kolibri::physics
