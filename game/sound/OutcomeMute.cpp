/*
 * Checks the game state on every update, so a source unmuted by other code after the outcome is
 * muted again on the next one.
 */
#include "game/sound/OutcomeMute.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"

namespace hd {

void OutcomeMute::onUpdate() {
  const auto& game = GameManager::of(world());
  if (!game.isGameOver && !game.isGameComplete) return;
  if (auto* source = get<AudioSource>(); source && !source->mute) source->setMute(true);
}

}  // namespace hd
