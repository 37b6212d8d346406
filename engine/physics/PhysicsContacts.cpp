// Which pairs started touching in a step, and telling both sides.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"

namespace hd::detail {

namespace {

// A pair starts touching when its closest points are this near (overlap is negative),
// and stops when they are further apart than kSeparateDistance. Resting bodies jitter
// around zero distance and must not report again each time they do.
constexpr float kTouchDistance = 1e-3f;
constexpr float kSeparateDistance = 0.02f;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

struct Hit {
  std::uint64_t key;
  ColliderState* a;  // lower id
  ColliderState* b;
  float distance;
  Vec3 point;
  Vec3 normal;  // from b towards a
};

ColliderState* colliderOf(const btCollisionObject* o, int childIndex) {
  const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  // A body's own object: Bullet names the compound child that touched.
  const auto& parts = tag->body->parts;
  if (childIndex >= 0 && childIndex < static_cast<int>(parts.size()))
    return parts[static_cast<std::size_t>(childIndex)];
  return parts.size() == 1 ? parts.front() : nullptr;
}

btTransform worldPose(const ColliderState& c) {
  if (c.object) return c.object->getWorldTransform();
  const btTransform& body = settled(*c.body).getWorldTransform();
  return c.body->compound ? body * c.local : body;
}

// The distance between two colliders' surfaces, negative when they overlap.
float gapBetween(const ColliderState& a, const ColliderState& b) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;
  btGjkPairDetector gjk(static_cast<const btConvexShape*>(a.shape.get()),
                        static_cast<const btConvexShape*>(b.shape.get()), &simplex, &penetration);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = worldPose(a);
  input.m_transformB = worldPose(b);
  btPointCollector result;
  gjk.getClosestPoints(input, result, nullptr);
  return result.m_hasResult ? result.m_distance : BT_LARGE_FLOAT;
}

bool isPlaced(const ColliderState& c) { return c.built && (c.object || (c.body && c.body->body)); }

}  // namespace

PhysicsScene::ContactSide PhysicsScene::sideOf(ColliderState& c, Vec3 point) const {
  ContactSide side;
  side.collider.reset(c.component);
  side.id = c.id;
  side.entity.reset(&c.component->entity());
  if (c.body) {
    side.bodyEntity.reset(&c.body->component->entity());
    const btRigidBody& body = settled(*c.body);
    side.velocity = fromBt(body.getVelocityInLocalPoint(toBt(point) - body.getCenterOfMassPosition()));
  }
  return side;
}

std::vector<PhysicsScene::ContactEvent> PhysicsScene::findNewContacts() {
  // Pairs already touching only need to be seen again; only the others are gathered,
  // and they are few, so a frame of standing contacts costs a look-up per point.
  ++contactFrame_;
  std::vector<Hit> fresh;
  std::uint64_t lastKey = 0;
  bool lastWasTouching = false;
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderState* a = colliderOf(m->getBody0(), p.m_index0);
      ColliderState* b = colliderOf(m->getBody1(), p.m_index1);
      if (!a || !b || a == b) continue;
      const std::uint64_t key = pairKey(a->id, b->id);
      if (key != lastKey || j == 0) {
        lastKey = key;
        const auto it = touching_.find(key);
        lastWasTouching = it != touching_.end();
        if (lastWasTouching) it->second = contactFrame_;
      }
      if (lastWasTouching) continue;
      // Bullet's normal points from body 1 towards body 0.
      Vec3 normal = fromBt(p.m_normalWorldOnB);
      if (a->id > b->id) {
        std::swap(a, b);
        normal = -normal;
      }
      const Vec3 point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      fresh.push_back({key, a, b, p.getDistance(), point, normal});
    }
  }

  // Bullet drops the contact points of a compound's child as soon as the two bounding
  // boxes stop overlapping, which a resting or tipping body does for a frame now and
  // then. A pair that was touching and has no points left is measured instead.
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->second == contactFrame_) {
      ++it;
      continue;
    }
    const auto a = colliderById_.find(static_cast<std::uint32_t>(it->first >> 32));
    const auto b = colliderById_.find(static_cast<std::uint32_t>(it->first & 0xffffffffu));
    const bool still = a != colliderById_.end() && b != colliderById_.end() && isPlaced(*a->second) &&
                       isPlaced(*b->second) && gapBetween(*a->second, *b->second) <= kSeparateDistance;
    if (still) {
      it->second = contactFrame_;
      ++it;
    } else {
      it = touching_.erase(it);
    }
  }

  // By pair, deepest point first; pair order makes the dispatch order independent of
  // Bullet's internal one.
  std::sort(fresh.begin(), fresh.end(),
            [](const Hit& x, const Hit& y) { return x.key != y.key ? x.key < y.key : x.distance < y.distance; });
  std::vector<ContactEvent> events;
  for (std::size_t i = 0; i < fresh.size();) {
    const Hit& deepest = fresh[i];
    std::size_t next = i + 1;
    while (next < fresh.size() && fresh[next].key == deepest.key) ++next;
    if (deepest.distance <= kTouchDistance) {
      touching_.emplace(deepest.key, contactFrame_);
      ContactEvent e;
      e.a = sideOf(*deepest.a, deepest.point);
      e.b = sideOf(*deepest.b, deepest.point);
      e.trigger = deepest.a->trigger || deepest.b->trigger;
      e.point = deepest.point;
      e.normal = deepest.normal;
      events.push_back(std::move(e));
    }
    i = next;
  }
  return events;
}

bool PhysicsScene::stillIn(const ContactSide& side) {
  const Collider* c = side.collider.get();
  return c && c->state_ && c->state_->id == side.id;
}

void PhysicsScene::deliver(const ContactSide& self, const ContactSide& other, const ContactEvent& e, Vec3 normal) {
  Contact contact;
  contact.other = other.bodyEntity ? other.bodyEntity : other.entity;
  contact.otherCollider = Ref<Component>(other.collider.get());
  contact.point = e.point;
  contact.normal = normal;
  contact.relativeVelocity = other.velocity - self.velocity;

  // The collider's entity, then its body's entity when that is another one.
  Entity* receivers[2] = {self.entity.get(), self.bodyEntity.get()};
  if (receivers[1] == receivers[0]) receivers[1] = nullptr;
  for (Entity* r : receivers) {
    if (!r) continue;
    const Ref<Entity> guard(r);
    std::vector<Ref<Component>> listeners;
    listeners.reserve(r->components().size());
    for (const auto& c : r->components()) listeners.emplace_back(c.get());
    for (const auto& ref : listeners) {
      // An earlier listener may have switched the entity off or removed this one.
      if (!guard || !guard->activeInHierarchy()) break;
      Component* c = ref.get();
      if (!c || c->isBeingDestroyed()) continue;
      Contact copy = contact;
      if (e.trigger)
        c->onTriggerBegin(copy);
      else
        c->onCollisionBegin(copy);
    }
  }
}

void PhysicsScene::dispatch(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    // A hook of an earlier event may have disabled, switched off or re-enabled one of
    // these colliders; then this pair is no longer the one that touched.
    if (!stillIn(e.a) || !stillIn(e.b)) continue;
    // The side made later hears first. Things spawned into a scene (a level's traffic)
    // come after the scene's standing objects (the player's car), so a hazard's own
    // reaction to being hit runs before the car's reaction can end the level and
    // freeze every mover.
    deliver(e.b, e.a, e, -e.normal);
    deliver(e.a, e.b, e, e.normal);
  }
}

}  // namespace hd::detail
