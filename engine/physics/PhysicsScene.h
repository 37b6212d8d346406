#pragma once
// Bullet behind PhysicsWorld, RigidBody and Collider. Only engine/physics/*.cpp include
// this header; nothing outside the engine sees a Bullet type.
//
// Layout in Bullet:
//   - a body is one btRigidBody with a compound shape made of its solid colliders, or,
//     when it has one solid collider and is kinematic or has it at its own origin,
//     with that collider's shape itself, its frame `offset` from the entity's;
//   - every static collider and every trigger is a btCollisionObject of its own
//     (triggers must not push anything, and Bullet decides that per object); a trigger
//     of a body follows the body.
// Bullet filters kinematic-static and kinematic-kinematic pairs out by default and lets
// resting kinematic bodies fall asleep; the game needs both kinds of contact, so the
// pair filter below encodes the contact rule itself and kinematic objects never sleep.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/AxisLocks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairDispatcher.h"
#include "engine/physics/SimulationWorld.h"
#include "engine/scene/Contact.h"
#include "engine/scene/Entity.h"

namespace hd {
class Entity;
class RigidBody;
struct TypeInfo;
class World;
}  // namespace hd

namespace hd::detail {

struct BodyState;
struct ColliderState;

// The user pointer of every Bullet object: what it stands for.
struct ObjectTag {
  BodyState* body = nullptr;          // the body it belongs to; null for static colliders
  ColliderState* collider = nullptr;  // null for a body's own object (see BodyState::parts)
  float reach = -1;                   // PairDispatcher::reachOf its shape
  // Its bounds as last given to the broadphase (or worked out when it was added), while
  // it is not simulated: Bullet bounds simulated bodies itself.
  bool boundsKnown = false;
  btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
};

struct Pose {
  Vec3 position{};
  Quat rotation{};
  bool operator==(const Pose&) const = default;
};

// The fields every step reads come first, so a pass over thousands of colliders reads
// one or two cache lines of each.
struct ColliderState {
  Collider* component = nullptr;

  // The body it belongs to, found again only when a body came on its entity or one
  // above it, its body went, or the entity's line of parents changed. A body coming or
  // going elsewhere says nothing about this one, so a scene where cars recycle all the
  // time does not look every collider's body up again every frame.
  BodyState* owner = nullptr;
  std::uint64_t parentsSeen = 0;  // the world's count of parent changes when `ancestry` held
  bool ownerKnown = false;

  bool built = false;  // placed in Bullet as below
  bool trigger = false;
  BodyState* body = nullptr;
  ColliderShape size{};

  // The entity's pose version and the centre when `local` or `placed` was worked out:
  // while both hold, nothing about where it sits has changed.
  std::uint64_t poseSeen = 0;
  Vec3 centerSeen{};
  // A part on its body's own entity: the centre and world scale `local` was worked out
  // for. The entity moving does not move the part within the body, and working the
  // offset out again from two world poses far from the origin only adds rounding.
  bool localOnBody = false;
  Vec3 localCenter{}, localScale{};

  std::uint32_t id = 0;  // new for every registration, so a re-enabled collider starts afresh
  std::size_t slot = 0;  // index in the scene's list of colliders
  std::vector<const Entity*, pool::Allocator<const Entity*>> ancestry;
  std::unique_ptr<btCollisionShape> shape;

  // A solid part of a body: a child of its compound, at `local` in the body's frame.
  // A static collider or a trigger: an object of its own; a body's trigger sits at
  // `local` in the body's frame, a static one where its entity is.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  btTransform local = btTransform::getIdentity();
  Pose placed{};  // static: the entity pose it was last placed at
};

struct BodySettings {
  float mass = 1;
  bool kinematic = false;
  bool gravity = true;
  AxisLocks position, rotation;
  bool operator==(const BodySettings&) const = default;
};

// As for colliders, what the passes of every step read comes first.
struct BodyState {
  RigidBody* component = nullptr;
  bool inWorld = false;
  bool dirty = true;  // parts or settings changed: rebuilt at the next step
  bool wasDynamic = false;
  BodySettings applied{};
  std::uint64_t poseSeen = 0;            // the entity's pose version at the last look
  std::vector<ColliderState*> parts;     // solid colliders, in compound child order
  std::vector<ColliderState*> triggers;  // trigger colliders that follow the body
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // null when the body is its one part's shape

  btTransform from = btTransform::getIdentity();    // kinematic: Bullet's pose at the frame's start
  btTransform to = btTransform::getIdentity();      // kinematic: the transform's pose, in Bullet's frame
  btTransform offset = btTransform::getIdentity();  // the shape's frame in the entity's
  // Kinematic: where it was last placed and how fast, with what bounding it takes.
  // Bullet's body holds the same in cache lines of its own, which few bodies need in a
  // step (a pair's narrow phase, a contact, a velocity asked for): settle brings it up
  // to date for those, so placing thousands of cars touches this state alone.
  KinematicPlace place;
  bool unsettled = false;
  const btCollisionShape* shape = nullptr;
  btBroadphaseProxy* proxy = nullptr;
  SteadyTurn turn;
  ObjectTag tag;

  std::uint32_t id = 0;
  std::size_t slot = 0;  // index in the scene's list of bodies
  Pose written{};        // dynamic: the pose last written to the transform
};

// Bullet's body of `b` as it stands after the latest placing, for a reader of it.
inline btRigidBody& settled(BodyState& b) {
  if (b.unsettled) {
    SimulationWorld::settle(*b.body, b.place);
    b.unsettled = false;
  }
  return *b.body;
}

class PhysicsScene {
 public:
  explicit PhysicsScene(const World& entities);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  void add(Collider& c);
  void remove(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);

  void step(float delta);
  // Takes what is parked out of Bullet now rather than at the next step.
  void letParkedGo() { flushParked(); }

  [[nodiscard]] Vec3 velocity(const RigidBody& b) const;
  void setVelocity(RigidBody& b, Vec3 v);
  [[nodiscard]] Vec3 angularVelocity(const RigidBody& b) const;
  void setAngularVelocity(RigidBody& b, Vec3 w);
  void sleep(RigidBody& b);
  void wakeUp(RigidBody& b);
  [[nodiscard]] bool isSleeping(const RigidBody& b) const;

  [[nodiscard]] Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  [[nodiscard]] std::size_t bodyCount() const { return bodies_.size() - bodyHoles_; }
  [[nodiscard]] std::size_t colliderCount() const { return colliders_.size() - colliderHoles_; }
  [[nodiscard]] std::size_t objectCount() const;

 private:
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };
  // A pair that started touching, gathered before any hook runs. Hooks may remove
  // colliders, so an event holds handles, not the states.
  struct ContactSide {
    Ref<Collider> collider;
    std::uint32_t id = 0;
    Ref<Entity> entity;      // the collider's
    Ref<Entity> bodyEntity;  // its body's, when it has one
    Vec3 velocity{};         // at the contact point
  };
  struct ContactEvent {
    ContactSide a, b;  // the side with the lower id first
    bool trigger = false;
    Vec3 point{}, normal{};  // normal from b towards a
  };

  // Taking in changes (PhysicsScene.cpp).
  // Colliders rebuilt where they now belong; bodies are set up as placePoses comes to them.
  void sync();
  BodyState* ownerOf(ColliderState& c);
  // True when it was rebuilt: its shape, its trigger switch or its owner had changed.
  bool rebuildIfChanged(ColliderState& c, BodyState* owner);
  void rebuildChangedParts(BodyState& b);
  void findStatics();
  void forgetOwnersBelow(const Entity& top);
  [[nodiscard]] const Collider* asRegisteredCollider(const Component& comp) const;
  void unbuild(ColliderState& c);
  void build(ColliderState& c, BodyState* owner, const ColliderShape& size, bool trigger);
  // A retry takes a level's static colliders out and puts the same ones back where they
  // were. Their Bullet objects are parked (still in the broadphase, part of no pair and
  // of no contact) when they go, handed to a static collider of the same shape, kind and
  // pose that is built before any body is in Bullet again, and taken out for good at
  // that step otherwise: nothing of a level is kept past the first step of the next.
  void park(ColliderState& c);
  bool reclaim(ColliderState& c, const ColliderShape& size, bool trigger);
  void dropParkedPairs();
  void flushParked();
  void buildEach(const std::vector<std::size_t>& slots);
  void configure(BodyState& b);
  void takeOut(BodyState& b);
  // Takes in every body's pose and, with one sub-step of `dt`, places it (moveBody).
  void placePoses(float dt, bool placeNow);
  void takeIn(BodyState& b);
  void moveKinematics(float t, float dt);
  // Moves a kinematic body `t` of the way through the step, and a body's triggers with it.
  void moveBody(BodyState& b, float t, float dt);
  void placeBounds(btCollisionObject& o, ObjectTag& tag);
  void placeBounds(BodyState& b);  // a kinematic body, where it was last placed
  static void noteBounds(const btCollisionObject& o, ObjectTag& tag);
  void writeBack();

  // Contacts (PhysicsContacts.cpp).
  std::vector<ContactEvent> findNewContacts();
  void dispatch(const std::vector<ContactEvent>& events);
  ContactSide sideOf(ColliderState& c, Vec3 point) const;
  static bool stillIn(const ContactSide& side);
  static void deliver(const ContactSide& self, const ContactSide& other, const ContactEvent& e, Vec3 normal);

  const World& entities_;  // the world whose entities these are
  Vec3 gravity_{0, -9.81f, 0};
  btDefaultCollisionConfiguration config_;
  PairDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  PairFilter filter_;
  SimulationWorld world_;

  struct Parked {
    ColliderShape size{};
    bool trigger = false;
    Pose placed{};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;  // what the object's last collider knew of it
  };
  std::vector<Parked> parked_;
  std::unordered_multimap<std::uint64_t, std::size_t, std::hash<std::uint64_t>, std::equal_to<std::uint64_t>,
                          pool::Allocator<std::pair<const std::uint64_t, std::size_t>>>
      parkedAt_;  // by parkKey, into parked_
  int bodiesInWorld_ = 0;
  int bodyTriggers_ = 0;  // triggers built to follow a body, in Bullet whether or not it is

  std::uint32_t nextId_ = 1;
  std::vector<const TypeInfo*> colliderTypes_;  // the registered types of the colliders added
  // In the order they came; a removed one leaves a hole, closed all at once at a step
  // where holes have piled up, so taking a level's colliders out one by one costs no
  // shuffling, and cars recycling every frame do not renumber every collider each step.
  std::vector<std::unique_ptr<ColliderState>> colliders_;
  std::size_t colliderHoles_ = 0;
  void closeColliderHoles();
  // The static colliders among them, in the same order, found again after a step that
  // built or took out one.
  std::vector<ColliderState*> statics_;
  bool staticsChanged_ = true;
  // A body or collider came or a body went since the last look at every collider's
  // owner; with that and the world's count of parent changes unchanged, every owner is.
  bool ownersChanged_ = true;
  std::uint64_t parentsSynced_ = 0;
  std::vector<ColliderState*> changed_;  // scratch for rebuildChangedParts
  // The simulated bodies, found as poses are taken in, for writing theirs back without
  // a second look at thousands of kinematic ones.
  std::vector<BodyState*> dynamic_;
  // Bodies the same way.
  std::vector<std::unique_ptr<BodyState>> bodies_;
  std::size_t bodyHoles_ = 0;
  void closeBodyHoles();
  template <typename K, typename V>
  using PooledMap = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, pool::Allocator<std::pair<const K, V>>>;
  PooledMap<const Component*, BodyState*> bodyOf_;
  PooledMap<std::uint32_t, ColliderState*> colliderById_;
  // Pairs touching after the last step, with the step at which they were last seen so.
  std::unordered_map<std::uint64_t, std::uint64_t> touching_;
  std::uint64_t contactFrame_ = 0;
};

// Conversions between engine and Bullet types.
inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace hd::detail
