#include "engine/anim/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Cameras.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"

namespace hd {

void FieldCodec<AnimState>::read(const Json& j, AnimState& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
    ctx.fail(
        "a state is { \"name\": ..., \"duration\": s, \"alpha\": [from, to], \"scale\": [from, to], \"rotation\": [[x, "
        "y, z], [x, y, z]] }");
    return;
  }
  out.name = j["name"].get<std::string>();
  if (j.contains("duration")) FieldCodec<float>::read(j["duration"], out.duration, ctx);
  if (j.contains("alpha")) {
    out.fades = true;
    FieldCodec<Vec2>::read(j["alpha"], out.alpha, ctx);
  }
  if (j.contains("scale")) {
    out.scales = true;
    FieldCodec<Vec2>::read(j["scale"], out.scale, ctx);
  }
  if (j.contains("rotation")) {
    const Json& r = j["rotation"];
    if (!r.is_array() || r.size() != 2) {
      ctx.fail("a state's rotation is [[x, y, z], [x, y, z]]: from and to, in degrees");
    } else {
      out.turns = true;
      FieldCodec<Vec3>::read(r[0], out.rotationFrom, ctx);
      FieldCodec<Vec3>::read(r[1], out.rotationTo, ctx);
    }
  }
  if (j.contains("unscaledTime")) FieldCodec<bool>::read(j["unscaledTime"], out.unscaledTime, ctx);
  if (j.contains("delay")) FieldCodec<float>::read(j["delay"], out.delay, ctx);
  if (j.contains("show")) {
    const Json& list = j["show"];
    if (!list.is_array()) ctx.fail("a state's show is [[path, true|false], ...]");
    for (const Json& e : list.is_array() ? list : Json::array()) {
      if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_boolean()) {
        ctx.fail("a state's show is [[path, true|false], ...]");
        break;
      }
      out.show.emplace_back(e[0].get<std::string>(), e[1].get<bool>());
    }
  }
  if (j.contains("blink")) {
    const Json& list = j["blink"];
    if (!list.is_array()) ctx.fail("a state's blink is [{ \"child\": path, \"period\": s, \"offset\": s }, ...]");
    for (const Json& e : list.is_array() ? list : Json::array()) {
      if (!e.is_object() || !e.contains("child") || !e["child"].is_string()) {
        ctx.fail("a state's blink is [{ \"child\": path, \"period\": s, \"offset\": s }, ...]");
        break;
      }
      AnimState::Blink b;
      b.child = e["child"].get<std::string>();
      if (e.contains("period")) FieldCodec<float>::read(e["period"], b.period, ctx);
      if (e.contains("offset")) FieldCodec<float>::read(e["offset"], b.offset, ctx);
      if (b.period <= 0) ctx.fail("a blink's period is more than 0 seconds");
      out.blink.push_back(std::move(b));
    }
  }
  if (j.contains("roll")) {
    const Json& r = j["roll"];
    if (!r.is_object() || !r.contains("children") || !r.contains("radius")) {
      ctx.fail("a state's roll is { \"children\": [paths], \"radius\": units }");
    } else {
      FieldCodec<std::vector<std::string>>::read(r["children"], out.rollChildren, ctx);
      FieldCodec<float>::read(r["radius"], out.rollRadius, ctx);
      if (out.rollRadius <= 0) ctx.fail("a roll's radius is more than 0");
    }
  }
  if (j.contains("sound")) {
    const Json& v = j["sound"];
    if (v == "play")
      out.sound = AnimState::Sound::play;
    else if (v == "stop")
      out.sound = AnimState::Sound::stop;
    else
      ctx.fail("a state's sound is \"play\" or \"stop\"");
  }
}

void FieldCodec<AnimBool>::read(const Json& j, AnimBool& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
    ctx.fail("a bool parameter is { \"name\": ..., \"value\": false }");
    return;
  }
  out.name = j["name"].get<std::string>();
  if (j.contains("value")) FieldCodec<bool>::read(j["value"], out.value, ctx);
}

void FieldCodec<AnimTransition>::read(const Json& j, AnimTransition& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("bool") || !j.contains("to") || !j["bool"].is_string() || !j["to"].is_string()) {
    ctx.fail("a transition is { \"bool\": name, \"value\": true, \"to\": state }");
    return;
  }
  out.boolName = j["bool"].get<std::string>();
  out.to = j["to"].get<std::string>();
  if (j.contains("value")) FieldCodec<bool>::read(j["value"], out.value, ctx);
}

const AnimState* AnimationController::find(std::string_view name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimState* AnimationController::activeState() {
  if (!state_ || statesSeen_ != states.data() || statesCount_ != states.size()) {
    state_ = find(current_);
    statesSeen_ = states.data();
    statesCount_ = states.size();
  }
  return state_;
}

Entity* AnimationController::target(std::string_view path) const {
  if (!path.empty() && path.front() == '/') return world().find(path.substr(1));
  return entity().findChild(path);
}

Entity* AnimationController::childAt(Ref<Entity>& kept, const std::string& path) const {
  // What was found stands while it is still below this entity under the name the path
  // ends in; otherwise the path is looked up again, as it would be without the cache.
  Entity* e = kept.get();
  // Most often a child of this very entity under the whole path: that settles it.
  if (e && e->parent() == &entity() && !e->isBeingDestroyed() && e->name == path) return e;
  const std::string_view p = path;
  const bool named =
      e && p.ends_with(e->name) && (p.size() == e->name.size() || p[p.size() - e->name.size() - 1] == '/');
  if (!named || e->isBeingDestroyed() || !e->isDescendantOf(entity())) {
    e = entity().findChild(path);
    kept.reset(e);
  }
  return e;
}

void AnimationController::onCreate() {
  if (current_.empty() && !initial.empty()) {
    if (const AnimState* s = find(initial)) {
      current_ = initial;
      state_ = nullptr;
      time_ = 0;
      start(*s);
      // An object switched on in its first state shows that state's first pose now,
      // not one frame late.
      apply();
    }
  }
}

void AnimationController::start(const AnimState& s) {
  for (const auto& [path, on] : s.show) {
    if (Entity* e = target(path))
      e->setActive(on);
    else
      Log::errorf("'{}': animation state '{}' shows '{}', which is not there", entity().path(), s.name, path);
  }
  if (s.sound != AnimState::Sound::keep)
    if (auto* source = get<AudioSource>()) {
      if (s.sound == AnimState::Sound::stop)
        source->stop();
      else if (!source->isPlaying())
        source->play();
    }
  rollBase_.clear();
  rollSameAs_.clear();
  rollTargets_.clear();
  rollReach_ = 0;
  rollBase_.reserve(s.rollChildren.size());
  rollTargets_.reserve(s.rollChildren.size());
  for (const auto& path : s.rollChildren) {
    Entity* e = entity().findChild(path);
    rollBase_.push_back(e ? e->transform().localRotation() : Quat::identity());
    // By bits, so that a shared product is the very one each child would get.
    std::size_t same = rollBase_.size() - 1;
    for (std::size_t j = 0; j + 1 < rollBase_.size(); ++j)
      if (std::memcmp(&rollBase_[j], &rollBase_.back(), sizeof(Quat)) == 0) {
        same = j;
        break;
      }
    rollSameAs_.push_back(same);
    rollTargets_.emplace_back(e);
    if (e)
      rollReach_ = std::max(rollReach_, distance(e->transform().position(), transform().position()) +
                                            e->transform().lossyScale().length());
  }
  wheelsBehind_ = false;
  blinkTargets_.clear();
  for (const auto& b : s.blink) blinkTargets_.emplace_back(entity().findChild(b.child));
  rolled_ = 0;
  hasLastPosition_ = false;
}

void AnimationController::play(std::string_view state) {
  if (!find(state)) {
    Log::errorf("'{}' has no animation state '{}'", entity().path(), state);
    return;
  }
  // The state that ends leaves its wheels as its last frame turned them.
  catchUpWheels();
  current_ = std::string(state);
  state_ = nullptr;
  time_ = 0;
  ++plays_;
  start(*activeState());
  apply();
}

void AnimationController::setBool(std::string_view name, bool value) {
  auto it = std::find_if(bools.begin(), bools.end(), [&](const AnimBool& b) { return b.name == name; });
  if (it == bools.end()) {
    bools.push_back({std::string(name), value});
  } else if (it->value == value) {
    return;
  } else {
    it->value = value;
  }
  for (const auto& t : transitions)
    if (t.boolName == name && t.value == value) {
      play(t.to);
      break;
    }
}

bool AnimationController::getBool(std::string_view name) const {
  for (const auto& b : bools)
    if (b.name == name) return b.value;
  return false;
}

void AnimationController::onUpdate() {
  const AnimState* s = activeState();
  if (!s) return;
  time_ += s->unscaledTime ? world().time().unscaledDelta() : world().time().delta();
  roll(*s);
  apply(*s);
}

void AnimationController::roll(const AnimState& s) {
  if (s.rollRadius <= 0) return;
  const Vec3 now = transform().position();
  if (hasLastPosition_) {
    // Signed along the heading, so a car pushed backwards turns its wheels back.
    const Quat rotation = transform().rotation();
    if (!headingKnown_ || std::memcmp(&rotation, &headingFrom_, sizeof rotation) != 0) {
      headingFrom_ = rotation;
      heading_ = rotation * Vec3::forward();
      headingKnown_ = true;
    }
    const float along = dot(now - lastPosition_, heading_);
    rolled_ = std::fmod(rolled_ + along / s.rollRadius * 57.29578f, 360.0f);
  }
  lastPosition_ = now;
  hasLastPosition_ = true;
  // Wheels only show when drawn, so with cameras about they are turned just before a
  // draw that may show them (or when this controller stops or changes state): their
  // angle is kept every frame and the turn depends on nothing else, so they come out as
  // if turned all along. A world that is never drawn never turns them. Without a camera
  // nothing tells, and they turn every frame.
  if (!cameras_) cameras_ = &world().service<Cameras>();
  if (cameras_->live().empty()) {
    turnWheels(s);
    return;
  }
  wheelsBehind_ = true;
  if (!waiting_) {
    cameras_->wait(*this);
    waiting_ = true;
  }
}

bool AnimationController::catchUpForDraw() {
  // The cameras stand where the frame is drawn from: the wheels' own reach is margin
  // enough.
  if (wheelsBehind_ && !cameras_->mayShow(transform().position(), rollReach_)) return false;
  waiting_ = false;
  catchUpWheels();
  return true;
}

AnimationController::~AnimationController() {
  if (waiting_) cameras_->stopWaiting(*this);
}

void AnimationController::turnWheels(const AnimState& s) {
  wheelsBehind_ = false;
  const Quat turn = Quat::axisAngle({1, 0, 0}, rolled_);
  rollTargets_.resize(s.rollChildren.size());
  const std::size_t n = std::min(s.rollChildren.size(), rollBase_.size());
  rollTurns_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t same = rollSameAs_[i];
    rollTurns_[i] = same == i ? turn * rollBase_[i] : rollTurns_[same];
    if (Entity* e = childAt(rollTargets_[i], s.rollChildren[i])) e->transform().setLocalRotation(rollTurns_[i]);
  }
}

void AnimationController::catchUpWheels() {
  if (waiting_) {
    cameras_->stopWaiting(*this);
    waiting_ = false;
  }
  if (!wheelsBehind_) return;
  wheelsBehind_ = false;
  if (const AnimState* s = activeState()) turnWheels(*s);
}

void AnimationController::onDisable() {
  // Wheels are found below this entity only, so when it goes they go with it and
  // nothing could show them turned.
  if (!entity().isBeingDestroyed()) catchUpWheels();
}

void AnimationController::apply() {
  if (const AnimState* s = activeState()) apply(*s);
}

void AnimationController::apply(const AnimState& state) {
  const AnimState* s = &state;
  // A state that only rolls wheels (every car of the traffic) has nothing to apply.
  if (!s->fades && !s->scales && !s->turns && s->blink.empty()) return;
  const float t =
      s->duration > 0 ? std::clamp((time_ - s->delay) / s->duration, 0.0f, 1.0f) : (time_ >= s->delay ? 1.0f : 0.0f);
  if (s->fades)
    if (auto* group = get<CanvasGroup>()) group->alpha = s->alpha.x + (s->alpha.y - s->alpha.x) * t;
  if (s->scales) {
    const float k = s->scale.x + (s->scale.y - s->scale.x) * t;
    transform().setLocalScale({k, k, k});
  }
  if (s->turns) transform().setLocalRotation(slerp(Quat::euler(s->rotationFrom), Quat::euler(s->rotationTo), t));
  blinkTargets_.resize(s->blink.size());
  for (std::size_t i = 0; i < s->blink.size(); ++i) {
    const auto& b = s->blink[i];
    Entity* e = childAt(blinkTargets_[i], b.child);
    if (!e) continue;
    const float into = time_ - b.offset;
    const bool on = into >= 0 && std::fmod(into, b.period) < b.period * 0.5f;
    if (e->activeSelf() != on) e->setActive(on);
  }
}

}  // namespace hd
