#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

namespace {

// The seeds of a world's effects, one after another from the same start in every
// world, so a run (and a test) sees the same particles whatever ran before it.
struct ParticleSeeds {
  std::uint32_t counter = 0x9e3779b9u;
  std::uint32_t next() { return counter += 0x6d2b79f5u; }
};

// A value in [0, 1) that depends only on the seed, the particle and the channel.
float hash01(std::uint32_t seed, std::uint32_t particle, std::uint32_t channel) {
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^ (static_cast<std::uint64_t>(particle) * 8 + channel);
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

void Particles::play() {
  played_ = true;
  time_ = 0;
  stopTime_ = -1;
  seed_ = world().service<ParticleSeeds>().next();
}

void Particles::stop() {
  if (played_ && stopTime_ < 0) stopTime_ = time_;
}

void Particles::onCreate() {
  if (playOnCreate) play();
}

void Particles::onUpdate() {
  if (played_) time_ += world().time().delta();
}

bool Particles::isEmitting() const {
  if (!played_ || stopTime_ >= 0) return false;
  return loop || time_ <= duration;
}

bool Particles::isAlive() const {
  if (!played_ || count <= 0) return false;
  if (isEmitting()) return true;
  const float lastBirth = loop ? stopTime_ : std::min(duration, stopTime_ >= 0 ? stopTime_ : duration);
  return time_ < lastBirth + lifetime;
}

void Particles::collect(std::vector<ParticleSample>& out) const {
  if (!played_ || count <= 0 || lifetime <= 0) return;
  const Transform& t = transform();
  const Vec3 origin = t.position();
  const Quat rotation = t.rotation();
  const float emitEnd = stopTime_ >= 0 ? stopTime_ : time_;

  // Birth time of particle k: loops emit evenly for ever (count per duration, or per
  // second without one), bursts all at once or evenly over `duration`.
  const float period = loop && duration <= 0 ? 1.0f : duration;
  const float step = period > 0 ? period / static_cast<float>(count) : 0;
  long first = 0, last = count - 1;
  if (loop) {
    first = std::max(0L, static_cast<long>(std::floor((time_ - lifetime) / step)));
    last = static_cast<long>(std::floor(emitEnd / step));
  }
  const float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * kPi / 180.0f);
  for (long k = first; k <= last; ++k) {
    const float birth = static_cast<float>(k) * step;
    if (birth > emitEnd) break;
    const auto id = static_cast<std::uint32_t>(k);
    const float life = lifetime * (0.7f + 0.3f * hash01(seed_, id, 0));
    const float age = time_ - birth;
    if (age < 0 || age >= life) continue;

    // A direction uniform over the cap within `spread` of +z.
    const float cz = 1 - hash01(seed_, id, 1) * (1 - cosSpread);
    const float phi = 2 * kPi * hash01(seed_, id, 2);
    const float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
    const Vec3 dir = rotation.rotate({sz * std::cos(phi), sz * std::sin(phi), cz});
    const float v0 = speed * (1 - speedJitter * hash01(seed_, id, 3));
    const float travel = drag > 0 ? v0 * (1 - std::exp(-drag * age)) / drag : v0 * age;
    Vec3 start = origin;
    if (radius > 0) {
      const float u = 2 * hash01(seed_, id, 4) - 1, a = 2 * kPi * hash01(seed_, id, 6);
      const float ru = std::sqrt(std::max(0.0f, 1 - u * u));
      start += Vec3{ru * std::cos(a), u, ru * std::sin(a)} * (radius * std::cbrt(hash01(seed_, id, 7)));
    }
    const float f = age / life;
    ParticleSample s;
    s.position = start + dir * travel + Vec3{0, -0.5f * gravity * age * age, 0};
    s.size = size + (endSize - size) * f;
    s.color = colors.empty()
                  ? color
                  : colors[static_cast<std::size_t>(hash01(seed_, id, 5) * static_cast<float>(colors.size())) %
                           colors.size()];
    // Full colour for most of a life, then gone over its last third: confetti and
    // sparks read as solid bits, not as a haze.
    if (fade) s.color.a *= std::clamp((1 - f) * 3, 0.0f, 1.0f);
    s.age = f;
    out.push_back(s);
  }
}

}  // namespace hd
