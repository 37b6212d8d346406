// The game's component table: every behaviour type, its fields in their documented
// order, and the operations buttons and delayed calls may name.
#include "game/GameRegistry.h"

#include "audio/PlayButtonClick.h"
#include "audio/audiomanager.h"
#include "engine/EngineRegistry.h"
#include "engine/scene/Registry.h"
#include "game/FinishPointSc.h"
#include "game/LandScript.h"
#include "game/Level.h"
#include "game/Popup.h"
#include "game/MainMenuScript.h"
#include "garage/PlayerDataManager.h"
#include "garage/ShopManager.h"
#include "player/CameraFollow.h"
#include "player/FrameRate.h"
#include "player/ObjectShake.h"
#include "player/WorldCurver.h"

namespace hd {

void registerGameComponents() {
  registerEngineComponents();
  auto& r = Registry::global();

  // game/
  r.add<MainMenuScript>("MainMenuScript").field("cointxt", &MainMenuScript::cointxt);
  r.add<FinishPointSc>("FinishPointSc");
  r.add<Level>("Level")
      .field("LightColor", &Level::LightColor)
      .field("DarkColor", &Level::DarkColor)
      .field("TreeColor", &Level::TreeColor);
  r.add<LandScript>("LandScript");
  r.add<Popup>("Popup").op("OpenPopup", &Popup::OpenPopup).op("ClosePopup", &Popup::ClosePopup);

  // player/
  r.add<CameraFollow>("CameraFollow")
      .field("playercar", &CameraFollow::playercar)
      .field("Speed", &CameraFollow::Speed)
      .field("offset", &CameraFollow::offset)
      .field("stop", &CameraFollow::stop);
  r.add<ObjectShake>("ObjectShake")
      .field("shake_decay", &ObjectShake::shake_decay)
      .field("shake_intensity", &ObjectShake::shake_intensity)
      .op("Shake", &ObjectShake::Shake);
  r.add<FrameRate>("FrameRate").field("frameRateVal", &FrameRate::frameRateVal);
  r.add<WorldCurver>("WorldCurver").field("curveStrength", &WorldCurver::curveStrength);

  // audio/
  r.add<audiomanager>("audiomanager")
      .field("AS", &audiomanager::AS)
      .field("hit", &audiomanager::hit)
      .field("Horns", &audiomanager::Horns)
      .field("coin", &audiomanager::coin)
      .field("Break", &audiomanager::Break)
      .field("win", &audiomanager::win)
      .field("Alarm", &audiomanager::Alarm)
      .field("trainHorn", &audiomanager::trainHorn)
      .field("btnSound", &audiomanager::btnSound)
      .field("WinParticle", &audiomanager::WinParticle)
      .op("PlayHorn", &audiomanager::PlayHorn)
      .op("PlayCoin", &audiomanager::PlayCoin)
      .op("playhit", &audiomanager::playhit)
      .op("PlayBreak", &audiomanager::PlayBreak)
      .op("Playwin", &audiomanager::Playwin);
  r.add<PlayButtonClick>("PlayButtonClick");

  // garage/
  r.add<PlayerDataManager>("PlayerDataManager")
      .field("_PlayerData", &PlayerDataManager::_PlayerData)
      .op("RetrivePlayerData", &PlayerDataManager::RetrivePlayerData)
      .op("UpdatePlayerData", &PlayerDataManager::UpdatePlayerData);
  r.add<ShopManager>("ShopManager").field("AvailableCoinsText", &ShopManager::AvailableCoinsText).op("UpdateCoinsText", &ShopManager::UpdateCoinsText);
}

}  // namespace hd
