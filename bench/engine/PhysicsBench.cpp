// One physics step of a busy level: 200 static colliders (kerbs and a few props in
// the lanes), 50 kinematic cars driving past them with a solid body and a trigger each, and
// coin and wall triggers along the lanes. Run at the headless delta (1/300 s) and at
// a desktop frame (1/60 s, two sub-steps).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

namespace {

using namespace hd;

class ContactCounter : public Component {
 public:
  long contacts = 0;
  void onTriggerBegin(Contact&) override { ++contacts; }
  void onCollisionBegin(Contact&) override { ++contacts; }
};

struct Level {
  World world{WorldConfig{}};
  std::vector<Entity*> cars;

  Level() {
    Entity& statics = world.createEntity("Statics");
    // Kerbs between the ten lanes, and every tenth prop standing in a lane.
    for (int i = 0; i < 200; ++i) {
      Entity& e = world.createEntity("Prop", &statics);
      const float lane = static_cast<float>(i / 20) * 6.0f;
      e.transform().setLocalPosition({static_cast<float>(i % 20) * 5.0f - 50.0f, 0, i % 10 == 0 ? lane : lane + 3});
      e.add<BoxCollider>().size = {1.5f, 1, 1.5f};
    }
    for (int i = 0; i < 40; ++i) {
      Entity& coin = world.createEntity("Coin", &statics);
      coin.transform().setLocalPosition(
          {static_cast<float>(i / 10) * 9.0f - 45.0f, 0, static_cast<float>(i % 10) * 6.0f});
      auto& s = coin.add<SphereCollider>();
      s.trigger = true;
      s.radius = 0.6f;
    }
    for (int lane = 0; lane < 10; ++lane)
      for (float x : {-60.0f, 60.0f}) {
        Entity& wall = world.createEntity("Wall", &statics);
        wall.transform().setLocalPosition({x, 0, static_cast<float>(lane) * 6.0f});
        auto& b = wall.add<BoxCollider>();
        b.trigger = true;
        b.size = {1, 3, 4};
      }
    for (int i = 0; i < 50; ++i) {
      Entity& car = world.createEntity("Car");
      car.transform().setLocalPosition(
          {static_cast<float>(i / 10) * 24.0f - 55.0f, 0, static_cast<float>(i % 10) * 6.0f});
      car.transform().setLocalRotation(Quat::euler(0, 90, 0));
      auto& rb = car.add<RigidBody>();
      rb.isKinematic = true;
      rb.useGravity = false;
      auto& trigger = car.add<SphereCollider>();
      trigger.trigger = true;
      trigger.radius = 1.2f;
      car.add<ContactCounter>();
      Entity& model = world.createEntity("Model", &car);
      model.add<BoxCollider>().size = {1, 1, 2};
      cars.push_back(&car);
    }
  }

  void drive(float delta) {
    for (Entity* car : cars) {
      Transform& t = car->transform();
      t.translate({0, 0, 12.0f * delta});
      if (t.localPosition().x > 58) t.setLocalPosition(t.localPosition() - Vec3{116, 0, 0});
    }
  }
};

void PhysicsStep(benchmark::State& state) {
  Level level;
  const float delta = 1.0f / static_cast<float>(state.range(0));
  PhysicsWorld& physics = PhysicsWorld::of(level.world);
  physics.step(delta);  // the first step builds everything
  for (auto _ : state) {
    level.drive(delta);
    physics.step(delta);
  }
  long contacts = 0;
  for (Entity* car : level.cars) contacts += car->get<ContactCounter>()->contacts;
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
}
BENCHMARK(PhysicsStep)->Arg(300)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
