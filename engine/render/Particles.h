#pragma once
// A particle effect: a burst (`count` particles at once, or spread over `duration`) or
// a loop (`count` particles every `duration` seconds until stopped). It keeps only a
// clock and a seed; where each particle is follows from those (a hashed direction and
// speed per particle, then drag and gravity in closed form), so headless runs pay
// nothing and the game's random source is never touched. Particles fly along the
// emitter's forward axis, within `spread` degrees of it, and move with the emitter.
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

struct ParticleSample {
  Vec3 position;  // world space
  float size;     // world units across
  Color color;
  float age;  // 0 at birth, 1 at the end of its life
};

class Particles : public Component {
 public:
  bool playOnCreate = true;
  bool loop = false;
  int count = 30;
  float duration = 0;        // loop: seconds per `count` particles; burst: seconds to emit them in
  float lifetime = 1.2f;     // seconds; each particle lives 70% to 100% of it
  float speed = 4;           // world units per second at birth
  float speedJitter = 0.5f;  // a particle's speed is speed × (1 − jitter × a random 0..1)
  float spread = 30;         // degrees off the forward axis; 180 sends them every way
  float radius = 0;          // particles start within this distance of the emitter
  float gravity = 0;         // world units per second², pulling down
  float drag = 0;            // fraction of the speed lost per second, smoothly
  float size = 0.25f;
  float endSize = 0.0f;  // size at the end of a life
  Color color{1, 1, 1, 1};
  std::vector<Color> colors;  // when given, each particle takes one of them
  bool fade = true;           // alpha falls to 0 over the last third of a life
  bool square = false;        // confetti squares instead of soft dots

  void play();
  // No new particles; the ones in flight finish their lives.
  void stop();
  [[nodiscard]] bool isEmitting() const;
  // A particle is still in flight.
  [[nodiscard]] bool isAlive() const;
  [[nodiscard]] float elapsed() const { return time_; }
  [[nodiscard]] std::uint32_t seed() const { return seed_; }

  // The particles in flight now, in world space, from the entity's current pose.
  void collect(std::vector<ParticleSample>& out) const;

 protected:
  void onCreate() override;
  void onUpdate() override;

 private:
  bool played_ = false;
  float time_ = 0;
  float stopTime_ = -1;  // when emission was stopped, or -1
  std::uint32_t seed_ = 0;
};

}  // namespace hd
