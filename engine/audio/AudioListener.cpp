/*
 * Remembers the last enabled listener in a slot held by the world and reads its position on
 * request.
 */
#include "engine/audio/AudioListener.h"

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

namespace {
struct ListenerSlot {
  Ref<AudioListener> live;
};
}  // namespace

void AudioListener::onEnable() { world().service<ListenerSlot>().live = this; }

std::optional<Vec3> AudioListener::positionIn(World& world) {
  // Disabling leaves the slot filled, so activity is checked here.
  AudioListener* l = world.service<ListenerSlot>().live.get();
  if (!l || !l->isActiveAndEnabled()) return std::nullopt;
  return l->transform().position();
}

}  // namespace hd
