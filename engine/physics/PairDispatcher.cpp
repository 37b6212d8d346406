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

float reachOfObject(const btCollisionObject& o) {
  const auto* tag = static_cast<const ObjectTag*>(o.getUserPointer());
  return tag ? tag->reach : -1.0f;
}

bool farApart(const btCollisionObject& a, const btCollisionObject& b) {
  const float ra = reachOfObject(a), rb = reachOfObject(b);
  if (ra < 0 || rb < 0) return false;
  btVector3 minA, maxA, minB, maxB;
  a.getCollisionShape()->getAabb(a.getWorldTransform(), minA, maxA);
  b.getCollisionShape()->getAabb(b.getWorldTransform(), minB, maxB);
  const btVector3 gapAB = minB - maxA, gapBA = minA - maxB;
  float gap = 0;
  for (int i = 0; i < 3; ++i) gap = std::max({gap, gapAB[i], gapBA[i]});
  return gap > kReachFactor * std::max(ra, rb);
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
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (!pair.m_algorithm) return;
  auto& self = static_cast<PairDispatcher&>(dispatcher);
  self.manifolds_.resize(0);
  pair.m_algorithm->getAllContactManifolds(self.manifolds_);
  for (int i = 0; i < self.manifolds_.size(); ++i)
    if (self.manifolds_[i]->getNumContacts() > 0) self.manifolds_[i]->clearManifold();
}

}  // namespace hd::detail
