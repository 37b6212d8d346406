// The frame loop, top to bottom. Tests call step() directly.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace hd {

namespace {
// Waits measured in seconds end on the first frame at which the whole delay has
// passed; the tolerance keeps sums of small fixed steps from missing it by a hair.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

void World::step(float unscaledDelta) {
  time_.advance(unscaledDelta);                                            // 1 time
  pointer_.beginFrame();                                                   // 2 input
  runStarts();                                                             // 3 pending onStarts
  if (time_.scale() > 0) stepSystems(FramePhase::Physics, time_.delta());  // 4 physics
  runUpdates(false);                                                       // 5 onUpdate
  runCalls();                                                              // 6 delayed calls,
  stepSystems(FramePhase::Web, unscaledDelta);                             //   web requests,
  runRoutines();                                                           //   then routines
  stepSystems(FramePhase::Tweens, time_.delta());                          // 7 tweens,
  stepSystems(FramePhase::Services, unscaledDelta);                        //   then the services
  runUpdates(true);                                                        // 8 onAfterUpdate
  stepSystems(FramePhase::Render, unscaledDelta);                          // 9 render
  endOfFrame();                                                            // 10 destroys, then a scene load
}

void World::stepSystems(FramePhase phase, float delta) {
  // Each module of the phase steps once, lowest order first, then in the order added. A
  // module may be added while the phase steps (a service first asked for from another's
  // delivery): it joins the phase in this very frame.
  stepped_.clear();
  while (true) {
    FrameSystem* next = nullptr;
    int nextOrder = 0;
    for (const auto& s : systems_)
      if (s.phase == phase && (!next || s.order < nextOrder) &&
          std::find(stepped_.begin(), stepped_.end(), s.system.get()) == stepped_.end()) {
        next = s.system.get();
        nextOrder = s.order;
      }
    if (!next) return;
    stepped_.push_back(next);
    next->step(delta);
  }
}

void World::runStarts() {
  // Components that come into being during these onStarts wait for the next frame.
  auto pending = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (auto& r : pending) {
    Component* c = r.get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || c->destroying_) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again when it is next enabled
    c->started_ = true;
    c->onStart();
  }
}

void World::runUpdates(bool after) {
  // Components added during the loop are not visited: they have not started yet.
  const int k = after ? 1 : 0;
  auto& list = hooked_[k];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->enabled_ || c->destroying_ || !c->entity_->activeInHierarchy_) continue;
    if (after)
      c->onAfterUpdate();
    else
      c->onUpdate();
    // The base hook ran: the type has none, and the loop need not come back to it.
    if (i < list.size() && list[i] == c && (after ? c->lacksAfterUpdate_ : c->lacksUpdate_)) {
      if (const TypeInfo* type = c->typeInfo()) type->lacksHook[k] = true;
      list[i] = nullptr;
      c->hookSlots_[k] = static_cast<std::size_t>(-1);
      ++hookHoles_[k];
    }
  }
}

void World::runCalls() {
  const long frame = time_.frame();
  const double dt = time_.delta();
  const std::size_t n = calls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!calls_[i].owner || calls_[i].scheduledFrame == frame) continue;
    calls_[i].remaining -= dt;
    if (calls_[i].remaining > kTimeTolerance) continue;
    Ref<Component> owner = calls_[i].owner;
    const std::string operation = calls_[i].operation;
    calls_[i].owner.reset();
    if (const TypeInfo* type = owner->typeInfo())
      if (const auto* fn = type->operation(operation)) (*fn)(*owner);
  }
  std::erase_if(calls_, [](const PendingCall& c) { return !c.owner; });
}

void World::runRoutines() {
  const long frame = time_.frame();
  const double dt = time_.delta();
  const double realDt = time_.unscaledDelta();
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Routine::Handle h = routines_[i].handle;
    if (!h) continue;
    Component* owner = routines_[i].owner.get();
    if (!owner || owner->destroying_ || !owner->entity().activeInHierarchy()) {
      h.destroy();
      routines_[i].handle = {};
      continue;
    }
    if (routines_[i].startedFrame == frame) continue;
    auto& p = h.promise();
    bool resume = false;
    switch (p.wait) {
      case Routine::Wait::None:
      case Routine::Wait::NextFrame:
        resume = true;
        break;
      case Routine::Wait::GameSeconds:
        p.remaining -= dt;
        resume = p.remaining <= kTimeTolerance;
        break;
      case Routine::Wait::RealSeconds:
        p.remaining -= realDt;
        resume = p.remaining <= kTimeTolerance;
        break;
      case Routine::Wait::Until:
        resume = !p.until || p.until();
        break;
    }
    if (!resume) continue;
    p.wait = Routine::Wait::None;
    h.resume();
    // The routine may have stopped itself (or its owner) while it ran.
    if (i < routines_.size() && routines_[i].handle == h && h.done()) {
      h.destroy();
      routines_[i].handle = {};
    }
  }
  std::erase_if(routines_, [](const RoutineSlot& s) { return !s.handle; });
}

void World::endOfFrame() {
  const long frame = time_.frame();
  const double dt = time_.delta();
  for (auto& d : delayedDestroys_) {
    if (!d.target || d.scheduledFrame == frame) continue;
    d.remaining -= dt;
    if (d.remaining > kTimeTolerance) continue;
    Object* target = d.target.get();
    d.target.reset();
    if (auto* e = dynamic_cast<Entity*>(target))
      destroy(*e);
    else if (auto* c = dynamic_cast<Component*>(target))
      destroy(*c);
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
  flushDestroys();

  if (pendingScene_) {
    const std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    std::string error;
    if (!loadSceneNow(name, &error)) Log::error(error);
  }
  compactComponents();
}

}  // namespace hd
