#include "engine/physics/PairDispatcher.h"

#include <algorithm>

#include "engine/physics/PhysicsScene.h"

namespace hd::detail {

namespace {

// A manifold keeps a point until its two ends are further apart than the breaking
// threshold along the normal or across it, and the narrow phase makes none further
// apart than that; so no point survives bounds this far apart (√2 with room to spare
// for rounding).
constexpr float kReachFactor = 1.5f;

// The bounds are the ones the broadphase holds (the shapes' own, and a margin more).
bool farApart(const btCollisionObject& a, const btCollisionObject& b) {
  const auto* ta = static_cast<const ObjectTag*>(a.getUserPointer());
  const auto* tb = static_cast<const ObjectTag*>(b.getUserPointer());
  if (!ta || !tb || ta->reach < 0 || tb->reach < 0 || !ta->boundsKnown || !tb->boundsKnown) return false;
  const btVector3 gapAB = tb->boundsMin - ta->boundsMax, gapBA = ta->boundsMin - tb->boundsMax;
  float gap = 0;
  for (int i = 0; i < 3; ++i) gap = std::max({gap, gapAB[i], gapBA[i]});
  return gap > kReachFactor * std::max(ta->reach, tb->reach);
}

// A kinematic body's own object is placed in Bullet only when a pair needs it.
void settle(const btCollisionObject& o) {
  const auto* tag = static_cast<const ObjectTag*>(o.getUserPointer());
  if (tag && tag->body && !tag->collider) settled(*tag->body);
}

}  // namespace

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&PairDispatcher::nearCallback);
}

float PairDispatcher::reachOf(const btCollisionShape& shape) {
  if (shape.isCompound()) return -1.0f;
  return std::max(shape.getContactBreakingThreshold(gContactBreakingThreshold), gContactBreakingThreshold);
}

void PairDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject() || !farApart(a, b)) {
    settle(a);
    settle(b);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // The pair's algorithm (and its manifold) still comes into being when Bullet would make
  // it, so the manifolds stay in Bullet's order for the solver once a side is simulated.
  if (!pair.m_algorithm) {
    if (!dispatcher.needsCollision(&a, &b)) return;
    settle(a);
    settle(b);
    const btCollisionObjectWrapper wa(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wb(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    pair.m_algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    return;
  }
  auto& self = static_cast<PairDispatcher&>(dispatcher);
  self.manifolds_.resize(0);
  pair.m_algorithm->getAllContactManifolds(self.manifolds_);
  for (int i = 0; i < self.manifolds_.size(); ++i)
    if (self.manifolds_[i]->getNumContacts() > 0) self.manifolds_[i]->clearManifold();
}

}  // namespace hd::detail
