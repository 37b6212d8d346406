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
// velocity and its bounds at once (placeKinematic), while the body is in the cache.
#include <btBulletDynamicsCommon.h>

namespace hd::detail {

class SimulationWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Taken out again with removeRigidBody, as any body.
  void addKinematic(btRigidBody& body, int group, int mask) { addCollisionObject(&body, group, mask); }

  // A kinematic body moved to `pose` over `dt`: Bullet derives its velocity (which
  // pushes what it hits) from the step between its last pose and this one.
  void placeKinematic(btRigidBody& body, const btTransform& pose, btScalar dt, bool moved) {
    body.setWorldTransform(pose);
    body.saveKinematicState(dt);
    if (moved) updateSingleAabb(&body);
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
};

}  // namespace hd::detail
