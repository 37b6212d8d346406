// Registration, taking in changes, stepping and writing poses back.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace hd::detail {

namespace {

// Small enough for tumbling bodies to look right on a 60 Hz desktop, and one sub-step
// for the 1/300 s headless frame.
constexpr float kMaxSubStep = 1.0f / 120.0f;
// A long hitch is stepped coarser rather than with ever more sub-steps.
constexpr int kMaxSubSteps = 8;
constexpr float kMinMass = 1e-3f;
constexpr float kMinExtent = 1e-4f;
// Children of a body whose offset changed by less than this are not rebuilt, so the
// rounding of a dynamic body's written-back pose does not touch its shape every frame.
constexpr float kOffsetTolerance = 1e-5f;

Vec3 absolute(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// The shape a collider asks for now: its own size at its entity's scale.
ColliderShape wantedShape(const Collider& c) { return c.shape(absolute(c.transform().lossyScale())); }

// True when the collider stands in Bullet as it asks to: on `owner`, with that shape and
// trigger switch.
bool builtAs(const ColliderState& c, const BodyState* owner, const ColliderShape& size, bool trigger) {
  return c.built && c.body == owner && c.trigger == trigger && c.size == size;
}

// True when only its shape or trigger switch asks for a rebuild, whoever owns it.
bool askedToChange(const ColliderState& c) {
  return !(c.trigger == c.component->trigger && c.size == wantedShape(*c.component));
}

Pose entityPose(const Entity& e) { return {e.transform().position(), e.transform().rotation()}; }

Pose colliderPose(const Collider& c) {
  const Transform& t = c.entity().transform();
  return {t.transformPoint(c.center), t.rotation()};
}

btTransform relative(const Pose& body, const Pose& part) { return toBt(body).inverseTimes(toBt(part)); }

bool nearlyEqual(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kOffsetTolerance * kOffsetTolerance) return false;
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) < kOffsetTolerance;
}

bool isIdentity(const btTransform& t) {
  return t.getOrigin() == btVector3(0, 0, 0) && t.getBasis() == btMatrix3x3::getIdentity();
}

// The inertia of the shape's bounding box, as Bullet works it out for a compound, so a
// body keeps the same feel whether or not its one part goes through one.
btVector3 boxInertia(const btCollisionShape& shape, float mass) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 l = hi - lo;
  return mass / 12.0f *
         btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(), l.x() * l.x() + l.y() * l.y());
}

btVector3 freeAxes(const AxisLocks& locks) {
  return {locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f};
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const btVector3 half(std::max(s.halfExtents.x, kMinExtent), std::max(s.halfExtents.y, kMinExtent),
                           std::max(s.halfExtents.z, kMinExtent));
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet keeps a margin inside a box; thin boxes need a thinner one to keep
      // their true size.
      const float thinnest = half[half.minAxis()];
      if (thinnest < 2 * box->getMargin()) box->setMargin(thinnest * 0.5f);
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
    case ColliderShape::Kind::Capsule: {
      const float r = std::max(s.radius, kMinExtent);
      const float between = std::max(s.height - 2 * r, 0.0f);  // Bullet measures centre to centre
      switch (s.axis) {
        case CapsuleAxis::X:
          return std::make_unique<btCapsuleShapeX>(r, between);
        case CapsuleAxis::Z:
          return std::make_unique<btCapsuleShapeZ>(r, between);
        case CapsuleAxis::Y:
          break;
      }
      return std::make_unique<btCapsuleShape>(r, between);
    }
  }
  return std::make_unique<btSphereShape>(kMinExtent);
}

BodySettings settingsOf(const RigidBody& rb) {
  return {rb.mass, rb.isKinematic, rb.useGravity, rb.freezePosition, rb.freezeRotation};
}

void noteLocal(ColliderState& part, const Entity& bodyEntity) {
  part.localOnBody = &part.component->entity() == &bodyEntity;
  part.localCenter = part.component->center;
  part.localScale = bodyEntity.transform().lossyScale();
}

template <typename T>
void eraseValue(std::vector<T>& list, const T& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

bool PhysicsScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const auto* ta = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
  const auto* tb = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
  if (!ta || !tb) return false;
  // The contact rule: at least one side belongs to a body, and never a body with itself.
  if (!ta->body && !tb->body) return false;
  return ta->body != tb->body;
}

namespace {
btDefaultCollisionConstructionInfo collisionSetup() {
  btDefaultCollisionConstructionInfo info;
  // Bullet's default depth solver (EPA) hardly converges on round shapes sunk deep into
  // boxes, which is what triggers and kinematic cars do all the time. Sampling
  // directions costs a bounded amount; it only runs for overlaps deeper than the
  // collision margins, which bodies resting on each other do not reach.
  info.m_useEpaPenetrationAlgorithm = 0;
  // Bullet's pools start at 4096 contact manifolds and pair algorithms, 4.4 MB written
  // in full when the world is made; a level touches a few dozen pairs at once. Past the
  // pool Bullet allocates from the heap, so a busier level only costs a little speed.
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}
}  // namespace

PhysicsScene::PhysicsScene(const World& entities)
    : entities_(entities),
      config_(collisionSetup()),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_) {
  world_.setGravity(toBt(gravity_));
  // Static objects are placed by hand (updateSingleAabb) when they move; only active
  // ones need their bounds refreshed every sub-step.
  world_.setForceUpdateAllAabbs(false);
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  // A moved object is tested against both trees only when its bounds leave the room kept
  // around them (below), which a steadily driving car does once in many frames. Testing
  // the tree of moving bounds against both trees every step instead walks every moving
  // object's node each step, thousands with lane traffic and most of the level's static
  // tree on a large level. Both find the same pairs.
  broadphase_.m_deferedcollide = false;
  // A moving object's bounds in the tree reach this many of its half sizes ahead (Bullet
  // takes a half), so a car driving steadily is put back into the tree a quarter as
  // often. Objects passing closer than that pair up a little earlier; the narrow phase
  // still decides what touches.
  broadphase_.m_prediction = 2;
}

PhysicsScene::~PhysicsScene() {
  // The Bullet world must be empty before its objects go, and the components must
  // stop pointing here.
  flushParked();
  for (auto& c : colliders_) {
    if (!c) continue;
    if (c->object) world_.removeCollisionObject(c->object.get());
    c->component->scene_ = nullptr;
    c->component->state_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (!b) continue;
    takeOut(*b);
    b->component->scene_ = nullptr;
    b->component->state_ = nullptr;
  }
}

// --- registration ---

void PhysicsScene::add(Collider& c) {
  if (c.state_) return;
  if (const TypeInfo* type = c.typeInfo();
      type && std::find(colliderTypes_.begin(), colliderTypes_.end(), type) == colliderTypes_.end())
    colliderTypes_.push_back(type);
  auto st = std::make_unique<ColliderState>();
  st->component = &c;
  st->id = nextId_++;
  st->tag.collider = st.get();
  c.scene_ = this;
  c.state_ = st.get();
  colliderById_[st->id] = st.get();
  ownersChanged_ = true;
  st->slot = colliders_.size();
  colliders_.push_back(std::move(st));
}

void PhysicsScene::remove(Collider& c) {
  ColliderState* st = c.state_;
  if (!st) return;
  if (st->built && st->object && !st->body) park(*st);
  unbuild(*st);
  colliderById_.erase(st->id);
  c.scene_ = nullptr;
  c.state_ = nullptr;
  if (st->slot < colliders_.size() && colliders_[st->slot].get() == st) {
    colliders_[st->slot].reset();
    ++colliderHoles_;
  }
}

namespace {
// Closing holes renumbers every state after the first, so it waits until they are a
// good part of the list.
bool worthClosing(std::size_t holes, std::size_t size) { return holes > 0 && holes * 8 >= size; }
}  // namespace

void PhysicsScene::closeColliderHoles() {
  if (!worthClosing(colliderHoles_, colliders_.size())) return;
  std::erase_if(colliders_, [](const auto& c) { return !c; });
  for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot = i;
  colliderHoles_ = 0;
}

void PhysicsScene::closeBodyHoles() {
  if (!worthClosing(bodyHoles_, bodies_.size())) return;
  std::erase_if(bodies_, [](const auto& b) { return !b; });
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot = i;
  bodyHoles_ = 0;
}

void PhysicsScene::add(RigidBody& rb) {
  if (rb.state_) return;
  auto st = std::make_unique<BodyState>();
  st->component = &rb;
  st->id = nextId_++;
  st->tag.body = st.get();
  rb.scene_ = this;
  rb.state_ = st.get();
  bodyOf_[&rb] = st.get();
  ownersChanged_ = true;
  st->slot = bodies_.size();
  bodies_.push_back(std::move(st));
  // Colliders below it join it at the next step.
  forgetOwnersBelow(rb.entity());
}

void PhysicsScene::remove(RigidBody& rb) {
  BodyState* st = rb.state_;
  if (!st) return;
  takeOut(*st);
  // Its colliders are rebuilt at the next step: static, or parts of a body further up.
  // After a step every collider that names this body as its owner is one of these.
  // The lists are taken, not copied: the body is going, and unbuild would only take
  // each collider out of them.
  for (ColliderState* p : std::exchange(st->parts, {})) {
    p->ownerKnown = false;
    unbuild(*p);
  }
  for (ColliderState* t : std::exchange(st->triggers, {})) {
    t->ownerKnown = false;
    unbuild(*t);
  }
  bodyOf_.erase(&rb);
  ownersChanged_ = true;
  rb.scene_ = nullptr;
  rb.state_ = nullptr;
  rb.pendingVelocity_ = {};
  rb.pendingAngularVelocity_ = {};
  if (st->slot < bodies_.size() && bodies_[st->slot].get() == st) {
    bodies_[st->slot].reset();
    ++bodyHoles_;
  }
}

std::size_t PhysicsScene::objectCount() const {
  // Parked objects stand for no collider.
  return static_cast<std::size_t>(world_.getNumCollisionObjects()) - parkedAt_.size();
}

// --- taking in changes ---

const Collider* PhysicsScene::asRegisteredCollider(const Component& comp) const {
  // Every collider with a state came through add(Collider&), which noted its type, so a
  // component of any other registered type holds nothing to forget. A body enters with
  // its whole car below it, and a cast per component of the car cost more than the
  // rest of the body's set-up.
  const TypeInfo* type = comp.typeInfo();
  if (!type) return dynamic_cast<const Collider*>(&comp);
  for (const TypeInfo* t : colliderTypes_)
    if (t == type) return static_cast<const Collider*>(&comp);
  return nullptr;
}

void PhysicsScene::forgetOwnersBelow(const Entity& top) {
  for (const auto& comp : top.components())
    if (const Collider* c = asRegisteredCollider(*comp); c && c->state_) c->state_->ownerKnown = false;
  for (const auto& child : top.children()) forgetOwnersBelow(*child);
}

BodyState* PhysicsScene::ownerOf(ColliderState& c) {
  // No entity of the world changed parents since the last look: nothing above this one
  // did either.
  const std::uint64_t parents = entities_.parentsChanged();
  if (c.ownerKnown && c.parentsSeen == parents) return c.owner;
  c.parentsSeen = parents;
  const Entity& entity = c.component->entity();
  if (c.ownerKnown) {
    std::size_t i = 0;
    const Entity* e = &entity;
    for (; e && i < c.ancestry.size() && c.ancestry[i] == e; e = e->parent()) ++i;
    if (!e && i == c.ancestry.size()) return c.owner;
  }
  c.owner = nullptr;
  c.ancestry.clear();
  // Most colliders sit a few levels down: room for those at once, not by doubling.
  c.ancestry.reserve(8);
  for (const Entity* e = &entity; e; e = e->parent()) {
    c.ancestry.push_back(e);
    if (c.owner) continue;
    for (const auto& comp : e->components())
      if (auto it = bodyOf_.find(comp.get()); it != bodyOf_.end()) {
        c.owner = it->second;
        break;
      }
  }
  c.ownerKnown = true;
  return c.owner;
}

void PhysicsScene::takeOut(BodyState& b) {
  if (b.inWorld) {
    world_.removeRigidBody(b.body.get());
    --bodiesInWorld_;
  }
  b.inWorld = false;
  b.dirty = true;
}

void PhysicsScene::unbuild(ColliderState& c) {
  if (!c.built) return;
  if (c.object && !c.body) staticsChanged_ = true;
  if (c.object) {
    world_.removeCollisionObject(c.object.get());
    c.object.reset();
  }
  if (BodyState* b = c.body) {
    if (c.trigger) {
      --bodyTriggers_;
      eraseValue(b->triggers, &c);
    } else {
      // The compound still points at this shape: the body leaves Bullet until it is
      // rebuilt without it.
      takeOut(*b);
      eraseValue(b->parts, &c);
    }
  }
  c.body = nullptr;
  c.tag.body = nullptr;
  c.built = false;
}

void PhysicsScene::build(ColliderState& c, BodyState* owner, const ColliderShape& size, bool trigger) {
  if (!c.shape || !(size == c.size)) {
    c.shape = makeShape(size);
    c.size = size;
  }
  c.trigger = trigger;
  c.body = owner;
  c.tag.body = owner;
  c.built = true;
  c.poseSeen = 0;
  if (owner && !trigger) {
    takeOut(*owner);
    owner->parts.push_back(&c);
    return;
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c.shape.get());
  obj->setUserPointer(&c.tag);
  c.tag.reach = PairDispatcher::reachOf(*c.shape);
  int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (owner) {
    // A trigger of a body is moved with it, like a kinematic object, and must stay
    // awake to keep reporting.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->forceActivationState(DISABLE_DEACTIVATION);
    owner->triggers.push_back(&c);
    ++bodyTriggers_;
    const Pose bodyPose = entityPose(owner->component->entity());
    c.local = relative(bodyPose, colliderPose(*c.component));
    obj->setWorldTransform(toBt(bodyPose) * c.local);
  } else {
    staticsChanged_ = true;
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    obj->forceActivationState(ISLAND_SLEEPING);
    c.placed = colliderPose(*c.component);
    obj->setWorldTransform(toBt(c.placed));
  }
  obj->setCollisionFlags(flags);
  world_.addCollisionObject(obj.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  noteBounds(*obj, c.tag);
  c.object = std::move(obj);
}

void PhysicsScene::configure(BodyState& b) {
  if (b.body) settled(b);
  takeOut(b);
  RigidBody& rb = *b.component;
  const BodySettings s = settingsOf(rb);
  const Pose pose = entityPose(rb.entity());

  b.poseSeen = 0;
  for (ColliderState* p : b.parts) {
    p->poseSeen = 0;
    p->local = relative(pose, colliderPose(*p->component));
    noteLocal(*p, rb.entity());
  }
  // One solid part needs no compound: Bullet then tests its shape directly. A dynamic
  // body keeps its centre of mass at its entity, so its part must sit there.
  const bool single = b.parts.size() == 1 && (s.kinematic || isIdentity(b.parts.front()->local));
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = nullptr;
  if (single) {
    b.offset = b.parts.front()->local;
    shape = b.parts.front()->shape.get();
  } else {
    b.offset = btTransform::getIdentity();
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    for (ColliderState* p : b.parts) compound->addChildShape(p->local, p->shape.get());
    shape = compound.get();
  }

  float mass = 0;
  btVector3 inertia(0, 0, 0);
  if (!s.kinematic) {
    mass = s.mass;
    if (!(mass >= kMinMass)) {
      Log::warningf("RigidBody on '{}': mass {} is not above 0; using {}", rb.entity().path(), s.mass, kMinMass);
      mass = kMinMass;
    }
    if (!b.parts.empty()) inertia = boxInertia(*shape, mass);
  }
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.tag);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
  }
  b.compound = std::move(compound);
  b.shape = shape;
  b.tag.reach = PairDispatcher::reachOf(*shape);
  b.turn = {};
  const btTransform placed = toBt(pose) * b.offset;

  btRigidBody& body = *b.body;
  // After setMassProps, which marks a massless body static.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (s.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);  // gravity is per body here
  body.setLinearFactor(s.kinematic ? btVector3(1, 1, 1) : freeAxes(s.position));
  body.setAngularFactor(s.kinematic ? btVector3(1, 1, 1) : freeAxes(s.rotation));
  body.setGravity(s.gravity && !s.kinematic ? toBt(gravity_) : btVector3(0, 0, 0));
  body.setCenterOfMassTransform(placed);
  body.setInterpolationWorldTransform(placed);
  if (s.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (!b.wasDynamic) {
      body.setLinearVelocity(toBt(rb.pendingVelocity_));
      body.setAngularVelocity(toBt(rb.pendingAngularVelocity_));
      rb.pendingVelocity_ = {};
      rb.pendingAngularVelocity_ = {};
    }
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  body.updateInertiaTensor();

  if (s.kinematic) {
    world_.addKinematic(body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    noteBounds(body, b.tag);
    SimulationWorld::noteKinematic(body, b.place);
    b.proxy = body.getBroadphaseHandle();
  } else {
    world_.addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.tag.boundsKnown = false;
    b.proxy = nullptr;
  }
  b.inWorld = true;
  ++bodiesInWorld_;
  b.dirty = false;
  b.applied = s;
  b.wasDynamic = !s.kinematic;
  b.from = b.to = placed;
  b.written = pose;
}

bool PhysicsScene::rebuildIfChanged(ColliderState& c, BodyState* owner) {
  const ColliderShape size = wantedShape(*c.component);
  const bool trigger = c.component->trigger;
  if (builtAs(c, owner, size, trigger)) return false;
  unbuild(c);
  build(c, owner, size, trigger);
  return true;
}

void PhysicsScene::sync() {
  closeColliderHoles();
  closeBodyHoles();
  if (!parked_.empty()) dropParkedPairs();
  // A body (or a trigger that follows one) already in Bullet would not meet a
  // handed-back object again until one of them moved, so with bodies about parked
  // objects are only taken out.
  if (bodiesInWorld_ > 0 || bodyTriggers_ > 0) flushParked();
  const std::uint64_t parents = entities_.parentsChanged();
  if (!parked_.empty()) {
    // Parked objects go to their colliders first and the rest leave Bullet before
    // anything new is built, so the objects of two levels are never held at once.
    std::vector<std::size_t> toBuild;
    for (auto& c : colliders_) {
      if (!c) continue;
      BodyState* owner = ownerOf(*c);
      const ColliderShape size = wantedShape(*c->component);
      const bool trigger = c->component->trigger;
      if (builtAs(*c, owner, size, trigger)) continue;
      unbuild(*c);
      if (!owner && reclaim(*c, size, trigger)) continue;
      toBuild.push_back(c->slot);
    }
    flushParked();
    buildEach(toBuild);
    ownersChanged_ = false;
    parentsSynced_ = parents;
  } else if (ownersChanged_ || parents != parentsSynced_) {
    for (auto& c : colliders_)
      if (c) rebuildIfChanged(*c, ownerOf(*c));
    ownersChanged_ = false;
    parentsSynced_ = parents;
  } else {
    // Every collider is built with the owner it has; only a shape or the trigger switch
    // can have changed. A body's colliders are looked at as its pose is taken in, while
    // they are in the cache, rather than in a pass over thousands of them here.
    findStatics();  // a static collider may have gone since the last step
    for (std::size_t i = 0; i < statics_.size(); ++i) rebuildIfChanged(*statics_[i], nullptr);
  }
  findStatics();
}

void PhysicsScene::findStatics() {
  if (!staticsChanged_) return;
  statics_.clear();
  for (auto& c : colliders_)
    if (c && c->built && c->object && !c->body) statics_.push_back(c.get());
  staticsChanged_ = false;
}

void PhysicsScene::buildEach(const std::vector<std::size_t>& slots) {
  for (std::size_t slot : slots) {
    ColliderState& c = *colliders_[slot];
    build(c, ownerOf(c), wantedShape(*c.component), c.component->trigger);
  }
}

namespace {
template <typename T>
void mixBits(std::uint64_t& h, const T& v) {
  static_assert(sizeof(T) == 4);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, 4);
  h = (h ^ bits) * 0x100000001b3ull;
}

// Equal shapes and poses give equal keys; the key only narrows the search, a match is
// still compared in full.
std::uint64_t parkKey(const ColliderShape& size, bool trigger, const Pose& pose) {
  std::uint64_t h = 0xcbf29ce484222325ull ^ (trigger ? 1u : 0u) ^ (static_cast<std::uint64_t>(size.kind) << 1);
  for (float f : {size.halfExtents.x, size.halfExtents.y, size.halfExtents.z, size.radius, size.height, pose.position.x,
                  pose.position.y, pose.position.z, pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w})
    mixBits(h, f);
  return h;
}
}  // namespace

void PhysicsScene::park(ColliderState& c) {
  // The filter keeps a parked object out of new pairs; the pairs it is in already go
  // all at once at the next step (dropParkedPairs), before anything reads them. On a
  // retry its bodies have taken every one of them with them by then.
  c.object->setUserPointer(nullptr);
  Parked p;
  p.size = c.size;
  p.trigger = c.trigger;
  p.placed = c.placed;
  p.shape = std::move(c.shape);
  p.object = std::move(c.object);
  p.tag = c.tag;
  // A level's colliders go together: room for all of them at once, not by doubling.
  if (parked_.empty()) {
    parked_.reserve(statics_.size());
    parkedAt_.reserve(statics_.size());
  }
  parkedAt_.emplace(parkKey(p.size, p.trigger, p.placed), parked_.size());
  parked_.push_back(std::move(p));
  staticsChanged_ = true;
}

bool PhysicsScene::reclaim(ColliderState& c, const ColliderShape& size, bool trigger) {
  const Pose pose = colliderPose(*c.component);
  const auto [from, to] = parkedAt_.equal_range(parkKey(size, trigger, pose));
  for (auto it = from; it != to; ++it) {
    Parked& p = parked_[it->second];
    if (!p.object || p.trigger != trigger || !(p.size == size) || !(p.placed == pose)) continue;
    c.shape = std::move(p.shape);
    c.size = size;
    c.trigger = trigger;
    c.body = nullptr;
    c.built = true;
    c.poseSeen = 0;
    c.placed = pose;
    c.tag.body = nullptr;
    c.tag.reach = p.tag.reach;
    c.tag.boundsKnown = p.tag.boundsKnown;
    c.tag.boundsMin = p.tag.boundsMin;
    c.tag.boundsMax = p.tag.boundsMax;
    c.object = std::move(p.object);
    c.object->setUserPointer(&c.tag);
    parkedAt_.erase(it);
    staticsChanged_ = true;
    return true;
  }
  return false;
}

void PhysicsScene::dropParkedPairs() {
  struct ParkedPairs final : btOverlapCallback {
    static bool parked(const btBroadphaseProxy* p) {
      return !static_cast<const btCollisionObject*>(p->m_clientObject)->getUserPointer();
    }
    bool processOverlap(btBroadphasePair& pair) override { return parked(pair.m_pProxy0) || parked(pair.m_pProxy1); }
  } drop;
  btOverlappingPairCache& pairs = *broadphase_.getOverlappingPairCache();
  if (pairs.getNumOverlappingPairs() > 0) pairs.processAllOverlappingPairs(&drop, &dispatcher_);
}

void PhysicsScene::flushParked() {
  for (Parked& p : parked_)
    if (p.object) world_.removeCollisionObject(p.object.get());
  // Their room goes too: what the largest level needed is not kept through the rest.
  decltype(parked_)().swap(parked_);
  decltype(parkedAt_)().swap(parkedAt_);
}

namespace {
// True when neither the collider's entity nor its centre moved since the last look,
// which then becomes this one.
bool unchangedSince(ColliderState& c) {
  const std::uint64_t version = c.component->entity().transform().poseVersion();
  if (c.poseSeen == version && c.centerSeen == c.component->center) return true;
  c.poseSeen = version;
  c.centerSeen = c.component->center;
  return false;
}
}  // namespace

void PhysicsScene::placePoses(float dt, bool placeNow) {
  dynamic_.clear();
  for (auto& bp : bodies_) {
    if (!bp) continue;
    takeIn(*bp);
    if (!bp->applied.kinematic) dynamic_.push_back(bp.get());
    // With one sub-step, a body is placed in Bullet while it is still in the cache.
    if (placeNow) moveBody(*bp, 1.0f, dt);
  }
  for (ColliderState* c : statics_) {
    if (unchangedSince(*c)) continue;
    const Pose pose = colliderPose(*c->component);
    if (pose == c->placed) continue;
    c->placed = pose;
    c->object->setWorldTransform(toBt(pose));
    placeBounds(*c->object, c->tag);
  }
}

void PhysicsScene::rebuildChangedParts(BodyState& b) {
  changed_.clear();
  for (ColliderState* p : b.parts)
    if (askedToChange(*p)) changed_.push_back(p);
  for (ColliderState* t : b.triggers)
    if (askedToChange(*t)) changed_.push_back(t);
  if (changed_.empty()) return;
  // In the order of the scene's list, as a pass over it would have rebuilt them.
  std::sort(changed_.begin(), changed_.end(),
            [](const ColliderState* x, const ColliderState* y) { return x->slot < y->slot; });
  for (ColliderState* c : changed_) rebuildIfChanged(*c, &b);
}

void PhysicsScene::takeIn(BodyState& b) {
  rebuildChangedParts(b);
  // Set up here rather than in a pass of its own: with thousands of bodies, one look at
  // each while it is in the cache costs less than two.
  if (b.dirty || !b.inWorld || !(settingsOf(*b.component) == b.applied)) configure(b);
  btRigidBody& body = *b.body;
  const Transform& transform = b.component->entity().transform();
  // Parts are looked at one by one so that each records what it saw.
  bool partsStill = true;
  for (ColliderState* p : b.parts) partsStill = unchangedSince(*p) && partsStill;
  for (ColliderState* t : b.triggers) partsStill = unchangedSince(*t) && partsStill;
  if (partsStill && b.poseSeen == transform.poseVersion()) {
    // Nothing moved: a kinematic body stays where it is for the whole step.
    if (b.applied.kinematic) b.from = b.to;
    return;
  }
  b.poseSeen = transform.poseVersion();
  const Pose pose = entityPose(b.component->entity());
  bool reshaped = false;
  for (std::size_t i = 0; i < b.parts.size(); ++i) {
    ColliderState& p = *b.parts[i];
    if (p.localOnBody && p.localCenter == p.component->center && p.localScale == transform.lossyScale()) continue;
    const btTransform local = relative(pose, colliderPose(*p.component));
    const bool same = nearlyEqual(local, p.local);
    noteLocal(p, b.component->entity());
    if (same) continue;
    p.local = local;
    if (b.compound) {
      b.compound->updateChildTransform(static_cast<int>(i), local, false);
    } else if (b.applied.kinematic) {
      b.offset = local;
    } else {
      reshaped = false;
      configure(b);  // the part left a dynamic body's origin: it needs a compound now
      break;
    }
    reshaped = true;
  }
  if (b.applied.kinematic) {
    b.from = b.to;  // where the last step (or the set-up) left the body
    b.to = toBt(pose) * b.offset;
  } else if (!(pose == b.written)) {
    // Code moved a dynamic body: it goes where it was put, keeping its velocity.
    body.setCenterOfMassTransform(toBt(pose));
    body.activate(true);
    b.written = pose;
  }
  if (reshaped) {
    if (b.compound) b.compound->recalculateLocalAabb();
    if (b.applied.kinematic)
      placeBounds(b);
    else {
      body.activate(true);
      world_.updateSingleAabb(&body);
    }
  }
  for (ColliderState* t : b.triggers) t->local = relative(pose, colliderPose(*t->component));
}

void PhysicsScene::placeBounds(btCollisionObject& o, ObjectTag& tag) {
  tag.boundsKnown = world_.placeBounds(o, tag.boundsMin, tag.boundsMax);
}

void PhysicsScene::placeBounds(BodyState& b) {
  if (world_.placeBounds(b.proxy, *b.shape, b.place.at, b.tag.boundsMin, b.tag.boundsMax)) {
    b.tag.boundsKnown = true;
    return;
  }
  placeBounds(settled(b), b.tag);
}

void PhysicsScene::noteBounds(const btCollisionObject& o, ObjectTag& tag) {
  SimulationWorld::boundsOf(*o.getCollisionShape(), o.getWorldTransform(), tag.boundsMin, tag.boundsMax);
  tag.boundsKnown = true;
}

void PhysicsScene::moveKinematics(float t, float dt) {
  for (auto& bp : bodies_)
    if (bp) moveBody(*bp, t, dt);
}

void PhysicsScene::moveBody(BodyState& b, float t, float dt) {
  if (b.applied.kinematic) {
    // A body that stands still keeps its bounds; its velocity still drops to zero.
    const bool moved = !(b.from == b.to);
    if (t >= 1.0f || !moved) {
      SimulationWorld::placeKinematic(b.place, b.to, dt, b.turn);
    } else {
      btTransform x;
      x.setOrigin(b.from.getOrigin().lerp(b.to.getOrigin(), t));
      x.setRotation(b.from.getRotation().slerp(b.to.getRotation(), t));
      SimulationWorld::placeKinematic(b.place, x, dt, b.turn);
    }
    b.unsettled = true;
    if (moved) placeBounds(b);
  }
  if (b.triggers.empty()) return;
  const btTransform& bodyPose = b.applied.kinematic ? b.place.at : b.body->getWorldTransform();
  const btTransform entityPose = b.compound ? bodyPose : bodyPose * b.offset.inverse();
  for (ColliderState* tr : b.triggers) {
    tr->object->setWorldTransform(entityPose * tr->local);
    placeBounds(*tr->object, tr->tag);
  }
}

void PhysicsScene::writeBack() {
  for (BodyState* bp : dynamic_) {
    BodyState& b = *bp;
    if (!b.body->isActive()) continue;
    const btTransform& x = b.body->getWorldTransform();
    Transform& t = b.component->entity().transform();
    t.setPosition(fromBt(x.getOrigin()));
    t.setRotation(fromBt(x.getRotation()));
    b.written = {t.position(), t.rotation()};
    // What the physics wrote is no change to take in at the next step.
    if (b.poseSeen != 0) b.poseSeen = t.poseVersion();
  }
}

void PhysicsScene::step(float delta) {
  if (!(delta > 0)) return;
  // Clamped before the conversion: a huge delta would not fit an int.
  const float wanted = std::ceil(delta / kMaxSubStep - 1e-3f);
  const int steps = wanted >= static_cast<float>(kMaxSubSteps) ? kMaxSubSteps : std::max(1, static_cast<int>(wanted));
  const float dt = delta / static_cast<float>(steps);
  sync();
  placePoses(dt, steps == 1);
  for (int i = 0; i < steps; ++i) {
    if (steps > 1) moveKinematics(static_cast<float>(i + 1) / static_cast<float>(steps), dt);
    // One fixed step of exactly dt: no interpolation, and detection runs every frame.
    world_.stepSimulation(dt, 0);
  }
  writeBack();
  dispatch(findNewContacts());
}

// --- body access ---

Vec3 PhysicsScene::velocity(const RigidBody& rb) const {
  const BodyState* b = rb.state_;
  if (!b || !b->body) return rb.pendingVelocity_;
  return fromBt(b->unsettled ? b->place.linear : b->body->getLinearVelocity());
}

Vec3 PhysicsScene::angularVelocity(const RigidBody& rb) const {
  const BodyState* b = rb.state_;
  if (!b || !b->body) return rb.pendingAngularVelocity_;
  return fromBt(b->unsettled ? b->place.angular : b->body->getAngularVelocity());
}

void PhysicsScene::setVelocity(RigidBody& rb, Vec3 v) {
  BodyState* b = rb.state_;
  if (b && b->body && b->wasDynamic) {
    b->body->setLinearVelocity(toBt(v));
    b->body->activate(true);
  } else {
    rb.pendingVelocity_ = v;
  }
}

void PhysicsScene::setAngularVelocity(RigidBody& rb, Vec3 w) {
  BodyState* b = rb.state_;
  if (b && b->body && b->wasDynamic) {
    b->body->setAngularVelocity(toBt(w));
    b->body->activate(true);
  } else {
    rb.pendingAngularVelocity_ = w;
  }
}

void PhysicsScene::sleep(RigidBody& rb) {
  BodyState* b = rb.state_;
  if (!b || !b->body || !b->wasDynamic) return;
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  b->body->setActivationState(ISLAND_SLEEPING);
  // Bullet wakes a sleeping body whose deactivation clock reads zero.
  b->body->setDeactivationTime(1.0f);
}

void PhysicsScene::wakeUp(RigidBody& rb) {
  BodyState* b = rb.state_;
  if (b && b->body && b->wasDynamic) b->body->activate(true);
}

bool PhysicsScene::isSleeping(const RigidBody& rb) const {
  const BodyState* b = rb.state_;
  return b && b->body && b->wasDynamic && b->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsScene::setGravity(Vec3 g) {
  gravity_ = g;
  world_.setGravity(toBt(g));
  for (auto& b : bodies_)
    if (b && b->body && b->wasDynamic && b->applied.gravity) {
      b->body->setGravity(toBt(g));
      b->body->activate(true);
    }
}

}  // namespace hd::detail
