/*
 * Connects a component to its entity, its world and its registered type. Routines and delayed
 * calls are handed to the world, which runs them. Stopping or cancelling without a world does
 * nothing, whereas starting either one requires a world.
 */
#include "engine/scene/Component.h"

#include <cassert>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace hd {

Transform& Component::transform() const { return entity_->transform(); }

World& Component::world() const {
  assert(entity_ && entity_->world() && "a component reaches its world once its entity is in one");
  return *entity_->world();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Outside a world only the flag changes and nobody is notified.
  if (entity_ && entity_->world()) entity_->world()->onEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && entity_ && entity_->activeInHierarchy() && !destroying_;
}

const TypeInfo* Component::typeInfo() const {
  // typeid(*this) gives the most derived type, so a subclass finds its own entry, not its base's.
  if (!type_) type_ = Registry::global().find(std::type_index(typeid(*this)));
  return type_;
}

void Component::startRoutine(Routine routine) {
  if (routine.done()) return;
  world().addRoutine(*this, std::move(routine));
}

void Component::stopAllRoutines() {
  if (entity_ && entity_->world()) entity_->world()->stopRoutines(*this);
}

void Component::callLater(std::string_view operation, float delaySeconds) {
  const TypeInfo* type = typeInfo();
  // Checked now, so an unknown name is logged at the call and not after the delay.
  if (!type || !type->operation(operation)) {
    Log::errorf("callLater: '{}' is not an operation of {}", operation, type ? type->name : "this component");
    return;
  }
  world().addCall(*this, std::string(operation), delaySeconds);
}

void Component::cancelCalls(std::string_view operation) {
  if (entity_ && entity_->world()) entity_->world()->cancelCalls(*this, operation);
}

}  // namespace hd
