/*
 * Polls isGameStart every frame and closes the popup only while its animation is in the opened
 * state, so the closing animation is not restarted each frame.
 */
#include "game/flow/PopupClosesOnPlay.h"

#include "engine/anim/AnimationController.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/flow/Popup.h"

namespace hd {

void PopupClosesOnPlay::onUpdate() {
  if (!GameManager::of(world()).isGameStart) return;
  auto* anim = get<AnimationController>();
  if (anim && anim->currentState() == "PopupFader")
    if (auto* popup = get<Popup>()) popup->ClosePopup();
}

}  // namespace hd
