#include "app/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/AnimationController.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/tween/PathContainer.h"
#include "game/core/GameManager.h"
#include "game/core/PathFollower.h"
#include "game/flow/MainMenuScript.h"
#include "game/hazards/FatakScript.h"
#include "game/player/PlayerCar.h"

namespace hd {

namespace {

constexpr float kNever = 1e9f;
// Room kept around the car when predicting a touch: covers the frames between checks
// and the rounding of seen velocities.
constexpr float kMargin = 0.45f;
// Room kept either side of a lane when marking where not to wait.
constexpr float kStripMargin = 1.0f;
// How far along its heading a vehicle's lane is marked: a road or track seen on the
// screen ends somewhere, and the same line far across the level is open road.
constexpr float kStripReach = 250.0f;
// A jump larger than this between two frames is a car handed back to the start of its
// lane, not motion.
constexpr float kMaxSpeed = 250.0f;
// Share of a gate arm's turn down after which it reaches a car's roof.
constexpr float kArmDownShare = 0.8f;
// How far the car covers before the player trusts the road to a waiting place.
constexpr float kMinLook = 0.15f;
// Frames between checks along a predicted travel.
constexpr int kCheckEvery = 3;
// Frames between walks of the level for hazards that came or went (an aircraft spawned
// at its stand). The walk is the dearest part of a decision on a busy level, but a
// longer gap sees a spawned aircraft too late to stop for it.
constexpr int kRefreshFrames = 20;
// Metres of road per culling chunk.
constexpr float kChunkLength = 8.0f;
// The car's top speed (its throttle times 100) bounds how far ahead it can get.
constexpr float kTopSpeed = 100.0f;

Vec3 flatUnit(Vec3 v, Vec3 fallback) {
  const Vec3 f{v.x, 0, v.z};
  const float l = f.length();
  return l > 1e-6f ? f / l : fallback;
}

// Half the width of an upright box's footprint along the unit direction `l`.
float extentAlong(Vec3 axis, Vec3 half, Vec3 l) {
  return half.x * std::fabs(axis.x * l.x + axis.z * l.z) + half.z * std::fabs(axis.z * l.x - axis.x * l.z);
}

// Whether two upright boxes, each grown by `margin` all round in plan, overlap seen from
// above (separating axes: the two boxes' own sides).
template <class B>
bool overlapInPlan(const B& a, const B& b, float margin) {
  const Vec3 d{b.center.x - a.center.x, 0, b.center.z - a.center.z};
  const Vec3 axes[4] = {a.axis, {-a.axis.z, 0, a.axis.x}, b.axis, {-b.axis.z, 0, b.axis.x}};
  for (const Vec3& l : axes)
    if (std::fabs(d.x * l.x + d.z * l.z) > extentAlong(a.axis, a.half, l) + extentAlong(b.axis, b.half, l) + margin)
      return false;
  return true;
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
  narrowestWindow_ = kWindowLook;
  windowAt_ = -1;
  windowOpenedAt_ = -1;
  goUntil_ = 0;
  hazards_.clear();
  unsafe_.clear();
  chunks_.clear();
  framesToRefresh_ = 0;
  hint_ = 0;
}

void AutoPlayer::learnLevel(World& world) {
  (void)world;
  reset();
  MainMenuScript* flow = MainMenuScript::instance(world).get();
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
  int hint = 0;
  for (float from = 0; from < length_ || chunks_.empty(); from += kChunkLength) {
    const float to = std::min(length_, from + kChunkLength);
    Chunk c{path_.positionAt(0.5f * (from + to), &hint), 0};
    for (float x = from; x <= to + 0.5f; x += 1.0f) {
      const Vec3 p = path_.positionAt(std::min(x, to), &hint);
      c.radius = std::max(c.radius, std::hypot(p.x - c.center.x, p.z - c.center.z));
    }
    chunks_.push_back(c);
  }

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
  MainMenuScript* flow = MainMenuScript::instance(world).get();
  if (!flow || !flow->levelContent) return;
  std::vector<Collider*> found;
  flow->levelContent->findAllInChildren<Collider>(found, true);
  // Looked up by collider: a search through the list per collider costs more than all
  // the rest of a frame's decision on a busy level.
  std::unordered_map<const Collider*, std::size_t> known;
  known.reserve(hazards_.size());
  for (std::size_t i = 0; i < hazards_.size(); ++i)
    if (const Collider* c = hazards_[i].collider.get()) known.emplace(c, i);
  std::vector<Hazard> next;
  next.reserve(found.size());
  for (Collider* c : found) {
    if (c->trigger) continue;
    if (auto it = known.find(c); it != known.end()) {
      next.push_back(std::move(hazards_[it->second]));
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
    h.still = !h.gate && !owner->get<RigidBody>();
    next.push_back(std::move(h));
  }
  hazards_ = std::move(next);
  // Sizes change seldom (never, in the shipped levels): they are read again only here.
  for (Hazard& h : hazards_)
    if (h.collider) h.shape = shapeHalf(*h.collider);
  // A still hazard that has moved after all (a script carried it) is watched every frame
  // from now on.
  for (Hazard& h : hazards_)
    if (h.still && h.active && h.collider && h.collider->isActiveAndEnabled()) {
      const Box now = readBox(*h.collider, shapeHalf(*h.collider));
      const Vec3 d = now.center - h.box.center;
      if (d.lengthSquared() > 1e-6f || (now.half - h.box.half).lengthSquared() > 1e-6f) h.still = false;
    }
}

Vec3 AutoPlayer::shapeHalf(const Collider& c) {
  const ColliderShape shape = c.shape(c.transform().lossyScale());
  Vec3 half = shape.halfExtents;
  if (shape.kind == ColliderShape::Kind::Sphere) half = {shape.radius, shape.radius, shape.radius};
  if (shape.kind == ColliderShape::Kind::Capsule) {
    const float r = shape.radius, a = std::max(r, shape.height * 0.5f);
    half = shape.axis == CapsuleAxis::X ? Vec3{a, r, r} : shape.axis == CapsuleAxis::Y ? Vec3{r, a, r} : Vec3{r, r, a};
  }
  return half;
}

AutoPlayer::Box AutoPlayer::readBox(const Collider& c, Vec3 half) {
  const Transform& tr = c.transform();
  const Quat rot = tr.rotation();
  Box box;
  box.center = tr.transformPoint(c.center);
  // Seen from above the box turns about the vertical by its heading; any tilt is taken
  // into its extents in that turned frame, which keeps them exact for a box that only
  // turns about the vertical and covering for one that tilts.
  box.axis = flatUnit(rot * Vec3{1, 0, 0}, {1, 0, 0});
  const Vec3 fwd{-box.axis.z, 0, box.axis.x};
  const Vec3 ex = rot * Vec3{half.x, 0, 0}, ey = rot * Vec3{0, half.y, 0}, ez = rot * Vec3{0, 0, half.z};
  auto along = [](Vec3 a, Vec3 v) { return std::fabs(a.x * v.x + a.y * v.y + a.z * v.z); };
  box.half = {along(box.axis, ex) + along(box.axis, ey) + along(box.axis, ez),
              std::fabs(ex.y) + std::fabs(ey.y) + std::fabs(ez.y), along(fwd, ex) + along(fwd, ey) + along(fwd, ez)};
  box.reach = {extentAlong(box.axis, box.half, {1, 0, 0}), box.half.y, extentAlong(box.axis, box.half, {0, 0, 1})};
  return box;
}

bool AutoPlayer::nearChunk(const Box& b, float reach, int chunk) const {
  const Chunk& c = chunks_[static_cast<std::size_t>(chunk)];
  const float r = c.radius + reach + b.reach.x + b.reach.z;
  const float dx = b.center.x - c.center.x, dz = b.center.z - c.center.z;
  return dx * dx + dz * dz < r * r;
}

void AutoPlayer::placeStill(Hazard& h) {
  const float reach = std::hypot(carHalf_.x, carHalf_.z) + kMargin + 1.0f;
  h.chunkFrom = 0;
  h.chunkTo = -1;
  for (int i = 0; i < static_cast<int>(chunks_.size()); ++i)
    if (nearChunk(h.box, reach, i)) {
      if (h.chunkTo < h.chunkFrom) h.chunkFrom = i;
      h.chunkTo = i;
    }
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
    if (h.still && h.active) {
      h.seenLastFrame = true;
      continue;
    }
    const Box box = readBox(*c, h.shape);
    if (h.still) {
      h.box = box;
      h.velocity = {};
      h.seenLastFrame = true;
      h.active = true;
      placeStill(h);
      continue;
    }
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
      const bool open = gate->getBool("isOpen");
      const bool turned =
          gate->currentState() != gate->initial && gate->stateTime() >= stateDuration(*gate, gate->currentState());
      // The arm's far end comes down to a car's roof near the end of its turn down. Up,
      // it may start down at any moment, so an open gate is passed only if it is passed
      // within that; on its way down, a car already under it drives on out while one
      // still short of it waits.
      const float armDown = kArmDownShare * stateDuration(*gate, gate->currentState());
      if (open) {
        h.closingFor = -1;
        h.blockFrom = turned ? armDown : 0.0f;
      } else {
        if (h.wasOpen)
          h.closingFor = 0;
        else if (h.closingFor >= 0)
          h.closingFor += dt;
        h.blockFrom = h.closingFor >= 0 ? std::max(0.0f, armDown - h.closingFor) : 0.0f;
      }
      h.wasOpen = open;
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
  const float w = extentAlong(h.box.axis, h.box.half, n) + reach + kStripMargin;
  int hint = 0;
  for (std::size_t i = 0; i < unsafe_.size(); ++i) {
    const Vec3 p = path_.positionAt(static_cast<float>(i), &hint);
    const float across = n.x * (p.x - h.box.center.x) + n.z * (p.z - h.box.center.z);
    const float along = h.stripDir.x * (p.x - h.box.center.x) + h.stripDir.z * (p.z - h.box.center.z);
    if (std::fabs(across) < w && std::fabs(along) < kStripReach) unsafe_[i] = 1;
  }
}

void AutoPlayer::markBox(const Box& b) {
  for (std::size_t i = 0; i < unsafe_.size(); ++i)
    if (overlapInPlan(carBoxAt(static_cast<float>(i)), b, kStripMargin)) unsafe_[i] = 1;
}

AutoPlayer::Box AutoPlayer::carBoxAt(float s) const {
  // The car's own box turned to its heading along the road, not the square around it:
  // on a diagonal that square is far wider than the car.
  const Vec3 p = path_.positionAt(s, &hint_);
  const Vec3 d = flatUnit(path_.directionAt(s, &hint_), {0, 0, 1});
  Box b;
  b.center = {p.x, p.y + carLift_, p.z};
  b.half = carHalf_;
  b.axis = {d.z, 0, -d.x};  // the car's right: its forward turned a quarter to the side
  b.reach = {extentAlong(b.axis, b.half, {1, 0, 0}), b.half.y, extentAlong(b.axis, b.half, {0, 0, 1})};
  return b;
}

bool AutoPlayer::safeToWait(float s) const {
  if (unsafe_.empty()) return true;
  const auto last = static_cast<long>(unsafe_.size()) - 1;
  const long i = std::clamp(static_cast<long>(std::lround(s)), 0L, last);
  for (long k = std::max(0L, i - 1); k <= std::min(last, i + 1); ++k)
    if (unsafe_[static_cast<std::size_t>(k)]) return false;
  return true;
}

float AutoPlayer::firstTouch(bool holding, float horizon, float dt, bool untilSafe, float untilS, float* safeAt) const {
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
      Box moved = h.box;
      moved.center = h.box.center + h.velocity * t;
      if (std::fabs(car.center.y - moved.center.y) >= car.half.y + h.box.half.y + 0.1f) continue;
      if (overlapInPlan(car, moved, kMargin + 0.03f * h.velocity.length())) return t;
    }
    if (holding && untilS >= 0) {
      if (s >= untilS || s >= length_) return kNever;
    } else if (untilSafe && holding && t >= kMinLook && (safeToWait(s) || s >= length_)) {
      if (safeAt) *safeAt = s;
      return kNever;
    }
  }
  if (safeAt) *safeAt = s;
  return kNever;
}

void AutoPlayer::timeWindow(bool hold, float dt) {
  if (windowAt_ >= 0) {
    windowAt_ += dt;
    bool covered = false;
    for (std::size_t i = 0; i < hazards_.size() && !covered; ++i) {
      const Hazard& h = hazards_[i];
      if (!h.active || h.still || h.gate || h.velocity.lengthSquared() < 1.0f) continue;
      // Most of a busy level's traffic is nowhere near the stretch.
      const float r = windowReach_.radius + h.box.reach.x + h.box.reach.z;
      const float dx = h.box.center.x - windowReach_.center.x, dz = h.box.center.z - windowReach_.center.z;
      if (dx * dx + dz * dz >= r * r) continue;
      for (std::size_t k = 0; k < windowBoxes_.size() && !covered; ++k)
        covered = overlapInPlan(windowBoxes_[k], h.box, 0.0f);
    }
    // The window opens when the last vehicle has left the stretch and closes when the
    // next one comes onto it.
    if (windowOpenedAt_ < 0 && !covered) windowOpenedAt_ = windowAt_;
    const float open = windowOpenedAt_ >= 0 ? windowAt_ - windowOpenedAt_ : 0.0f;
    if ((windowOpenedAt_ >= 0 && covered) || open >= kWindowLook || windowAt_ >= 2 * kWindowLook) {
      if (windowOpenedAt_ >= 0) narrowestWindow_ = std::min(narrowestWindow_, std::min(open, kWindowLook));
      windowAt_ = -1;
    }
  }
  // Setting off from a stand short of a stretch where it may not wait: time how long
  // that stretch stays clear of traffic.
  if (hold && !held_ && smooth_ == 0 && goUntil_ > s_ + 1.0f && windowAt_ < 0) {
    windowFrom_ = s_;
    windowTo_ = goUntil_;
    windowAt_ = 0;
    windowOpenedAt_ = -1;
    // The car's boxes along the stretch stay the same while it is timed: worked out once.
    windowBoxes_.clear();
    for (float s = windowFrom_; s <= windowTo_; s += 1.0f) windowBoxes_.push_back(carBoxAt(s));
    windowReach_ = {};
    for (const Box& b : windowBoxes_) windowReach_.center = windowReach_.center + b.center;
    windowReach_.center = windowReach_.center / static_cast<float>(windowBoxes_.size());
    for (const Box& b : windowBoxes_)
      windowReach_.radius = std::max(
          windowReach_.radius,
          std::hypot(b.center.x - windowReach_.center.x, b.center.z - windowReach_.center.z) + b.reach.x + b.reach.z);
  }
}

bool AutoPlayer::decide(World& world, float dt) {
  MainMenuScript* flow = MainMenuScript::instance(world).get();
  PathFollower* follower = flow && flow->pc ? flow->pc->get<PathFollower>() : nullptr;
  const bool canDrive = follower && GameManager::of(world).isGameStart && !GameManager::of(world).isGameOver &&
                        !GameManager::of(world).isGameComplete && !follower->stop;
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

  // Only hazards that can reach the road the car may cover before the horizon are
  // swept: still ones by the stretch of road they lie by, moving ones by how far they
  // can go in that time.
  near_.clear();
  const int chunkCount = static_cast<int>(chunks_.size());
  const int fromChunk = std::clamp(static_cast<int>((s_ - carHalf_.z) / kChunkLength), 0, chunkCount - 1);
  const int toChunk =
      std::clamp(static_cast<int>((s_ + kTopSpeed * kHorizon + carHalf_.z) / kChunkLength), 0, chunkCount - 1);
  const float carReach = std::hypot(carHalf_.x, carHalf_.z) + kMargin + 1.0f;
  // One circle around the whole stretch ahead rules most far hazards out at once.
  Chunk window{};
  if (chunkCount > 0) {
    const Vec3 a = chunks_[static_cast<std::size_t>(fromChunk)].center;
    const Vec3 b = chunks_[static_cast<std::size_t>(toChunk)].center;
    window.center = (a + b) * 0.5f;
    for (int k = fromChunk; k <= toChunk; ++k) {
      const Chunk& c = chunks_[static_cast<std::size_t>(k)];
      window.radius =
          std::max(window.radius, std::hypot(c.center.x - window.center.x, c.center.z - window.center.z) + c.radius);
    }
  }
  for (std::size_t i = 0; i < hazards_.size(); ++i) {
    const Hazard& h = hazards_[i];
    if (!h.active) continue;
    if (h.still) {
      if (h.chunkFrom <= toChunk && h.chunkTo >= fromChunk) near_.push_back(static_cast<int>(i));
      continue;
    }
    const float speed = h.velocity.length();
    const float reach = carReach + speed * (kHorizon + 0.03f);
    const float wr = window.radius + reach + h.box.reach.x + h.box.reach.z;
    const float wx = h.box.center.x - window.center.x, wz = h.box.center.z - window.center.z;
    if (wx * wx + wz * wz >= wr * wr) continue;
    for (int k = fromChunk; k <= toChunk; ++k)
      if (nearChunk(h.box, reach, k)) {
        near_.push_back(static_cast<int>(i));
        break;
      }
  }

  // A decision to go holds until the car reaches the place to wait it was made for.
  // Asked afresh each frame, the question "is the road clear to the next place to wait
  // after a short look" moves its own goal on as the car creeps, and the answer flips
  // between go and stop frame after frame; on the way only a touch predicted before
  // that place (something new, or faster than seen) lets go.
  bool hold = false;
  if (held_ && s_ < goUntil_) {
    hold = firstTouch(true, kHorizon, dt, true, goUntil_) >= kNever;
  } else {
    float safeAt = s_;
    hold = firstTouch(true, kHorizon, dt, true, -1, &safeAt) >= kNever;
    goUntil_ = hold ? safeAt : 0;
  }
  if (!hold) goUntil_ = 0;
  if (!hold && !safeToWait(s_)) {
    // Caught where traffic runs: whichever choice is hit later, or not at all.
    hold = firstTouch(true, kHorizon, dt, false) > firstTouch(false, 2.0f, dt, false);
  }
  timeWindow(hold, dt);
  if (hold) {
    if (smooth_ < 1) smooth_ += 0.2f;
  } else {
    smooth_ = 0;
  }
  held_ = hold;
  return hold;
}

}  // namespace hd
