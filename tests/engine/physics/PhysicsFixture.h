#pragma once
// Helpers for physics tests: a component that records the contacts it hears, and
// builders for boxes of each kind.
#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

namespace hd::test {

struct HeardContact {
  bool trigger;
  Ref<Entity> other;
  Ref<Component> otherCollider;
  Vec3 normal;
  long frame;
  Vec3 point;
  Vec3 relativeVelocity;
};

class Recorder : public Component {
 public:
  std::vector<HeardContact> heard;
  // Runs inside the hook, for tests that react to a contact.
  std::function<void(Contact&)> react;

  void onTriggerBegin(Contact& c) override { note(true, c); }
  void onCollisionBegin(Contact& c) override { note(false, c); }

  [[nodiscard]] int triggers() const { return count(true); }
  [[nodiscard]] int collisions() const { return count(false); }

 private:
  void note(bool trigger, Contact& c) {
    heard.push_back({trigger, c.other, c.otherCollider, c.normal, world().time().frame(), c.point, c.relativeVelocity});
    if (react) react(c);
  }
  [[nodiscard]] int count(bool trigger) const {
    int n = 0;
    for (const auto& h : heard) n += h.trigger == trigger ? 1 : 0;
    return n;
  }
};

enum class Kind { Static, Kinematic, Dynamic };

// A unit-free box: `size` in world units, a Recorder, and a body unless static.
// Dynamic bodies float (no gravity) so they stay where the test put them.
inline Entity& makeBox(World& world, const char* name, Kind kind, bool trigger, Vec3 position, Vec3 size = {1, 1, 1}) {
  Entity& e = world.createEntity(name);
  e.transform().setLocalPosition(position);
  if (kind != Kind::Static) {
    auto& rb = e.add<RigidBody>();
    rb.isKinematic = kind == Kind::Kinematic;
    rb.useGravity = false;
  }
  auto& box = e.add<BoxCollider>();
  box.size = size;
  box.trigger = trigger;
  e.add<Recorder>();
  return e;
}

inline Recorder& heard(Entity& e) { return *e.get<Recorder>(); }

}  // namespace hd::test
