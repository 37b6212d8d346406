#include "app/autoplay/AutoPlayer.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/tween/PathContainer.h"
#include "game/GameManager.h"
#include "game/MainMenuScript.h"
#include "player/PathFollower.h"
#include "player/PlayerCar.h"
#include "world/FatakScript.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

constexpr float kNever = 1e9f;
// Room kept around the car when predicting a touch: covers the frames between checks
// and the rounding of seen velocities.
constexpr float kMargin = 0.45f;
// Room kept either side of a lane when marking where not to wait.
constexpr float kStripMargin = 1.0f;
// A jump larger than this between two frames is a car handed back to the start of its
// lane, not motion.
constexpr float kMaxSpeed = 250.0f;
// How far the car covers before the player trusts the road to a waiting place.
constexpr float kMinLook = 0.15f;
// Frames between checks along a predicted travel.
constexpr int kCheckEvery = 3;
constexpr int kRefreshFrames = 20;

Vec3 absRotated(const Quat& q, Vec3 half) {
  const Vec3 ax = q * Vec3{half.x, 0, 0};
  const Vec3 ay = q * Vec3{0, half.y, 0};
  const Vec3 az = q * Vec3{0, 0, half.z};
  return {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
          std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
}

bool isHazardTag(const std::string& tag) { return tag == "Vehicle" || tag == "Obstacle"; }

float stateDuration(const AnimationController& anim, const std::string& name) {
  for (const auto& s : anim.states)
    if (s.name == name) return s.duration;
  return 0;
}

}  // namespace

void AutoPlayer::reset() {
  pathKey_ = nullptr;
  length_ = 0;
  s_ = 0;
  smooth_ = 0;
  held_ = false;
  hazards_.clear();
  unsafe_.clear();
  framesToRefresh_ = 0;
}

void AutoPlayer::learnLevel(World& world) {
  (void)world;
  reset();
  MainMenuScript* flow = MainMenuScript::instance.get();
  PathFollower* follower = flow && flow->pc ? flow->pc->get<PathFollower>() : nullptr;
  if (!follower || !follower->pathContainer) return;
  std::vector<Vec3> points = follower->pathContainer->waypoints(!follower->local);
  if (points.empty()) return;
  if (follower->reverse) std::reverse(points.begin(), points.end());
  for (auto& p : points) p.y += follower->sizeToAdd;
  path_ = PathGeometry(points, follower->pathType, follower->closeLoop);
  length_ = path_.length();
  pathKey_ = follower->pathContainer.get();
  unsafe_.assign(static_cast<std::size_t>(length_) + 2, 0);

  Entity& car = flow->pc->entity();
  for (const auto& component : car.components())
    if (auto* box = dynamic_cast<const BoxCollider*>(component.get()); box && !box->trigger) {
      const Vec3 scale = car.transform().lossyScale();
      carHalf_ = box->shape(scale).halfExtents;
      carLift_ = box->center.y * scale.y;
      break;
    }
}

void AutoPlayer::refreshHazards(World& world) {
  (void)world;
  MainMenuScript* flow = MainMenuScript::instance.get();
  if (!flow || !flow->levelContent) return;
  std::vector<Collider*> found;
  flow->levelContent->findAllInChildren<Collider>(found, true);
  std::vector<Hazard> next;
  for (Collider* c : found) {
    if (c->trigger) continue;
    auto known = std::find_if(hazards_.begin(), hazards_.end(), [&](const Hazard& h) { return h.collider == c; });
    if (known != hazards_.end()) {
      next.push_back(*known);
      continue;
    }
    Entity* owner = &c->entity();
    for (Entity* e = owner; e; e = e->parent())
      if (e->get<RigidBody>()) {
        owner = e;
        break;
      }
    Hazard h;
    h.collider = c;
    h.owner = owner;
    if (auto* fatak = c->entity().findInParents<FatakScript>()) h.gate = fatak->get<AnimationController>();
    next.push_back(std::move(h));
  }
  hazards_ = std::move(next);
}

void AutoPlayer::observe(float dt) {
  for (Hazard& h : hazards_) {
    Collider* c = h.collider.get();
    Entity* owner = h.owner.get();
    if (!c || !owner || !c->isActiveAndEnabled() || !isHazardTag(owner->tag)) {
      h.active = false;
      h.seenLastFrame = false;
      continue;
    }
    const Transform& tr = c->transform();
    const Vec3 scale = tr.lossyScale();
    const ColliderShape shape = c->shape(scale);
    Vec3 half = shape.halfExtents;
    if (shape.kind == ColliderShape::Kind::Sphere) half = {shape.radius, shape.radius, shape.radius};
    if (shape.kind == ColliderShape::Kind::Capsule) {
      const float r = shape.radius, a = std::max(r, shape.height * 0.5f);
      half = shape.axis == CapsuleAxis::X ? Vec3{a, r, r} : shape.axis == CapsuleAxis::Y ? Vec3{r, a, r} : Vec3{r, r, a};
    }
    const Quat rot = tr.rotation();
    Box box{tr.position() + rot * Vec3{c->center.x * scale.x, c->center.y * scale.y, c->center.z * scale.z},
            absRotated(rot, half)};
    if (h.seenLastFrame && dt > 0) {
      const Vec3 v = (box.center - h.box.center) / dt;
      h.velocity = v.length() < kMaxSpeed ? v : Vec3{};
    } else {
      h.velocity = {};
    }
    h.box = box;
    h.seenLastFrame = true;
    h.active = true;

    if (const AnimationController* gate = h.gate.get()) {
      // The arm sweeps while it turns; what matters is where it lies when down, and
      // whether the animator shows it up.
      if (!h.hasClosedBox && gate->currentState() == gate->initial && !gate->getBool("isOpen")) {
        h.closedBox = box;
        h.hasClosedBox = true;
        markBox(box);
      }
      const bool fullyOpen = gate->getBool("isOpen") && gate->currentState() != gate->initial &&
                             gate->stateTime() >= stateDuration(*gate, gate->currentState());
      // An open arm may start down at any moment; it reaches the car's roof near the
      // end of its turn, so an open gate is passed only if it is passed soon.
      h.blockFrom = fullyOpen ? 0.8f * stateDuration(*gate, gate->currentState()) : 0.0f;
      h.velocity = {};
      if (h.hasClosedBox) h.box = h.closedBox;
      continue;
    }
    const Vec3 flat{h.velocity.x, 0, h.velocity.z};
    if (flat.length() > 1.0f) {
      const Vec3 dir = flat.normalized();
      if (h.stripDir.lengthSquared() == 0 || std::fabs(dir.x * h.stripDir.x + dir.z * h.stripDir.z) < 0.998f) {
        h.stripDir = dir;
        markStrip(h);
      }
    }
  }
}

void AutoPlayer::markStrip(Hazard& h) {
  if (unsafe_.empty()) return;
  const Vec3 n{-h.stripDir.z, 0, h.stripDir.x};
  const float reach = std::sqrt(carHalf_.x * carHalf_.x + carHalf_.z * carHalf_.z);
  const float w = std::fabs(n.x) * h.box.half.x + std::fabs(n.z) * h.box.half.z + reach + kStripMargin;
  int hint = 0;
  for (std::size_t i = 0; i < unsafe_.size(); ++i) {
    const Vec3 p = path_.positionAt(static_cast<float>(i), &hint);
    const float across = n.x * (p.x - h.box.center.x) + n.z * (p.z - h.box.center.z);
    if (std::fabs(across) < w) unsafe_[i] = 1;
  }
}

void AutoPlayer::markBox(const Box& b) {
  for (std::size_t i = 0; i < unsafe_.size(); ++i) {
    const Box car = carBoxAt(static_cast<float>(i));
    const Vec3 d = car.center - b.center;
    if (std::fabs(d.x) < car.half.x + b.half.x + kStripMargin && std::fabs(d.z) < car.half.z + b.half.z + kStripMargin)
      unsafe_[i] = 1;
  }
}

AutoPlayer::Box AutoPlayer::carBoxAt(float s) const {
  const Vec3 p = path_.positionAt(s);
  const Vec3 d = path_.directionAt(s);
  const float fx = std::fabs(d.x), fz = std::fabs(d.z);
  return {{p.x, p.y + carLift_, p.z}, {fz * carHalf_.x + fx * carHalf_.z, carHalf_.y, fx * carHalf_.x + fz * carHalf_.z}};
}

bool AutoPlayer::safeToWait(float s) const {
  if (unsafe_.empty()) return true;
  const auto last = static_cast<long>(unsafe_.size()) - 1;
  const long i = std::clamp(static_cast<long>(std::lround(s)), 0L, last);
  for (long k = std::max(0L, i - 1); k <= std::min(last, i + 1); ++k)
    if (unsafe_[static_cast<std::size_t>(k)]) return false;
  return true;
}

float AutoPlayer::firstTouch(bool holding, float horizon, float dt, bool untilSafe) const {
  float smooth = smooth_, s = s_;
  const int frames = static_cast<int>(horizon / dt);
  Box car = carBoxAt(s);
  for (int k = 1; k <= frames; ++k) {
    if (holding) {
      const float speed = smooth * 100.0f;
      if (smooth < 1) smooth += 0.2f;
      s = std::min(length_, s + speed * dt);
    }
    if (k % kCheckEvery != 0 && k != frames) continue;
    const float t = static_cast<float>(k) * dt;
    if (holding) car = carBoxAt(s);
    for (int idx : near_) {
      const Hazard& h = hazards_[static_cast<std::size_t>(idx)];
      if (t < h.blockFrom) continue;
      const Vec3 c = h.box.center + h.velocity * t;
      const float m = kMargin + 0.03f * h.velocity.length();
      if (std::fabs(car.center.x - c.x) < car.half.x + h.box.half.x + m &&
          std::fabs(car.center.z - c.z) < car.half.z + h.box.half.z + m &&
          std::fabs(car.center.y - c.y) < car.half.y + h.box.half.y + 0.1f)
        return t;
    }
    if (untilSafe && holding && t >= kMinLook && (safeToWait(s) || s >= length_)) return kNever;
  }
  return kNever;
}

bool AutoPlayer::decide(World& world, float dt) {
  MainMenuScript* flow = MainMenuScript::instance.get();
  PathFollower* follower = flow && flow->pc ? flow->pc->get<PathFollower>() : nullptr;
  const bool canDrive = follower && GameManager::isGameStart && !GameManager::isGameOver &&
                        !GameManager::isGameComplete && !follower->stop;
  if (!canDrive) {
    smooth_ = 0;
    held_ = false;
    return false;
  }
  if (!follower->pathContainer || follower->pathContainer.get() != pathKey_) learnLevel(world);
  if (length_ <= 0) return held_ = true;  // no road to read: just drive
  if (--framesToRefresh_ <= 0) {
    refreshHazards(world);
    framesToRefresh_ = kRefreshFrames;
  }
  observe(dt);
  s_ = follower->tween ? follower->tween.progress() * length_ : 0.0f;

  const Vec3 carPos = flow->pc->transform().position();
  near_.clear();
  for (std::size_t i = 0; i < hazards_.size(); ++i) {
    const Hazard& h = hazards_[i];
    if (!h.active) continue;
    const float reach = (100.0f + h.velocity.length()) * kHorizon + h.box.half.x + h.box.half.z + 10.0f;
    const Vec3 d = h.box.center - carPos;
    if (d.x * d.x + d.z * d.z < reach * reach) near_.push_back(static_cast<int>(i));
  }

  bool hold = firstTouch(true, kHorizon, dt, true) >= kNever;
  if (!hold && !safeToWait(s_)) {
    // Caught where traffic runs: whichever choice is hit later, or not at all.
    hold = firstTouch(true, kHorizon, dt, false) > firstTouch(false, 2.0f, dt, false);
  }
  if (hold) {
    if (smooth_ < 1) smooth_ += 0.2f;
  } else {
    smooth_ = 0;
  }
  held_ = hold;
  return hold;
}

}  // namespace hd
