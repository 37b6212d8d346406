#pragma once
// Bullet's dynamics world with kinematic bodies kept out of its per-body passes. Only
// engine/physics/*.cpp include this header.
//
// Bullet walks every object of the world several times a step (forces, integration,
// sleeping, velocities, bounds), whether it is simulated or only moved by code. Lane
// traffic is thousands of kinematic cars: those walks over objects scattered in memory
// grew faster than the number of cars once they no longer fitted in the cache. Here a
// kinematic body is in the collision world only (addKinematic), so the dynamics passes
// see the simulated bodies alone, and whoever moves a kinematic body works out its
// velocity and its bounds at once (placeKinematic, placeBounds) into a record of its own,
// which is handed to Bullet's body (settle) only where Bullet reads it.
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <cstring>

namespace hd::detail {

// The turn rate worked out for a kinematic body that kept its heading through a step.
// Bullet derives it from the two rotations, which costs the most of placing a body and
// gives the same (not quite zero) answer for the same rotation and step, so a car that
// drives straight on reuses it.
struct SteadyTurn {
  btMatrix3x3 basis = btMatrix3x3::getIdentity();
  btScalar dt = 0;
  btVector3 velocity{0, 0, 0};
  bool known = false;
};

// A kinematic body's pose and velocity as last placed.
struct KinematicPlace {
  btTransform at = btTransform::getIdentity();
  btVector3 linear{0, 0, 0}, angular{0, 0, 0};
};

inline bool sameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
  for (int r = 0; r < 3; ++r)
    if (std::memcmp(static_cast<const btScalar*>(a[r]), static_cast<const btScalar*>(b[r]), 3 * sizeof(btScalar)) != 0)
      return false;
  return true;
}

class SimulationWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Taken out again with removeRigidBody, as any body. It is never part of an island,
  // and holds what Bullet's island pass would give it.
  void addKinematic(btRigidBody& body, int group, int mask) {
    addCollisionObject(&body, group, mask);
    body.setIslandTag(-1);
    body.setCompanionId(-2);
    body.setHitFraction(1);
  }

  // A kinematic body moved to `pose` over `dt`: its velocity (which pushes what it hits)
  // comes from the step between its last pose and this one, worked out as Bullet does.
  // It goes into `k` alone; settle hands it to the body when something reads it there.
  static void placeKinematic(KinematicPlace& k, const btTransform& pose, btScalar dt, SteadyTurn& turn) {
    const btTransform& from = k.at;
    const bool steady = sameBits(from.getBasis(), pose.getBasis());
    if (steady && turn.known && turn.dt == dt && sameBits(turn.basis, pose.getBasis())) {
      k.linear = (pose.getOrigin() - from.getOrigin()) / dt;
      k.angular = turn.velocity;
    } else {
      btTransformUtil::calculateVelocity(from, pose, dt, k.linear, k.angular);
      if (steady) turn = {pose.getBasis(), dt, k.angular, true};
    }
    k.at = pose;
  }
  // What Bullet's own kinematic pass would have left in the body.
  static void settle(btRigidBody& body, const KinematicPlace& k) {
    body.setWorldTransform(k.at);
    body.setLinearVelocity(k.linear);
    body.setAngularVelocity(k.angular);
    body.setInterpolationWorldTransform(k.at);
    body.setInterpolationLinearVelocity(k.linear);
    body.setInterpolationAngularVelocity(k.angular);
  }
  static void noteKinematic(const btRigidBody& body, KinematicPlace& k) {
    k.at = body.getInterpolationWorldTransform();
    k.linear = body.getLinearVelocity();
    k.angular = body.getAngularVelocity();
  }

  // Bullet's updateSingleAabb for an object that is not simulated, handing back the
  // bounds it gave the broadphase; false when Bullet refused them (far too large).
  bool placeBounds(btCollisionObject& o, btVector3& min, btVector3& max) {
    boundsOf(*o.getCollisionShape(), o.getWorldTransform(), min, max);
    if (!o.isStaticObject() && !fits(min, max)) {
      updateSingleAabb(&o);
      return false;
    }
    getBroadphase()->setAabb(o.getBroadphaseHandle(), min, max, getDispatcher());
    return true;
  }
  // The same for a kinematic body placed at `at`, from what its owner keeps of it
  // (its shape and its proxy), so that the body itself is not read; false, and nothing
  // given, when the bounds are far too large (the caller settles the body and takes the
  // path above).
  bool placeBounds(btBroadphaseProxy* proxy, const btCollisionShape& shape, const btTransform& at, btVector3& min,
                   btVector3& max) {
    boundsOf(shape, at, min, max);
    if (!fits(min, max)) return false;
    getBroadphase()->setAabb(proxy, min, max, getDispatcher());
    return true;
  }
  static void boundsOf(const btCollisionShape& shape, const btTransform& at, btVector3& min, btVector3& max) {
    shape.getAabb(at, min, max);
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= reach;
    max += reach;
  }

 protected:
  // Done by placeKinematic.
  void saveKinematicState(btScalar) override {}
  // Only simulated bodies are left for Bullet to bound: kinematic bodies and the
  // triggers that follow bodies are bounded where they are moved, and static objects
  // where code moves them.
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isActive()) updateSingleAabb(body);
    }
  }

  // Bullet's island pass walks every object of the world three times a step to mark the
  // static and kinematic ones as out of every island, which they stay from the moment
  // they are added (a static object is made so, a kinematic body by addKinematic). From
  // the islands' building to the solver, the world's list of objects holds the
  // simulated bodies alone, in the same order, so the islands, their numbers and the
  // solver's order are Bullet's own.
  void calculateSimulationIslands() override {
    all_ = m_collisionObjects;
    simulated_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) simulated_.push_back(m_nonStaticRigidBodies[i]);
    simulated_.quickSort([](const btCollisionObject* a, const btCollisionObject* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    m_collisionObjects = simulated_;
    narrowed_ = true;
    btDiscreteDynamicsWorld::calculateSimulationIslands();
  }
  void solveConstraints(btContactSolverInfo& info) override {
    btDiscreteDynamicsWorld::solveConstraints(info);
    if (narrowed_) m_collisionObjects = all_;
    narrowed_ = false;
  }

 private:
  static bool fits(const btVector3& min, const btVector3& max) { return (max - min).length2() < btScalar(1e12); }
  btAlignedObjectArray<btCollisionObject*> all_, simulated_;
  bool narrowed_ = false;
};

}  // namespace hd::detail
