#pragma once
// Bullet's collision dispatcher with one test in front of the narrow phase. Only
// engine/physics/*.cpp include this header.
//
// A pair stays in the broadphase while the roomy bounds kept in its trees overlap, which
// for lane traffic is every car with the next one in its lane and its neighbours in the
// lanes beside it: dozens of pairs on a large level that never touch, each run through
// Bullet's box-against-box test every step. Where neither side is simulated, a pair whose
// shapes' bounds lie further apart than any contact point can reach skips that test:
// Bullet would find no new point and drop every old one, so its points are dropped here
// instead. Simulated bodies keep Bullet's own path, so what they are pushed by, and in
// what order, is Bullet's.
#include <btBulletDynamicsCommon.h>

namespace hd::detail {

class PairDispatcher final : public btCollisionDispatcher {
 public:
  explicit PairDispatcher(btCollisionConfiguration* config);

  // How far from its shape's bounds a contact point of `shape` may lie, as Bullet keeps
  // and makes them; negative when the quick test must not be used for it (a compound,
  // whose child pairs Bullet keeps and drops by itself).
  static float reachOf(const btCollisionShape& shape);

 private:
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  btManifoldArray manifolds_;  // scratch, kept to spare an allocation a pair
};

}  // namespace hd::detail
