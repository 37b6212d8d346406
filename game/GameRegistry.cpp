// The game's component table: every behaviour type, its fields in their documented
// order, and the operations buttons and delayed calls may name.
#include "game/GameRegistry.h"

#include "engine/EngineRegistry.h"
#include "engine/scene/Registry.h"
#include "game/ads/CacheAdsController.h"
#include "game/ads/MediationAdsScript.h"
#include "game/ads/SocialAds.h"
#include "game/core/FinishPointSc.h"
#include "game/core/PathFollower.h"
#include "game/core/PriceButtonLook.h"
#include "game/flow/LandScript.h"
#include "game/flow/Level.h"
#include "game/flow/MainMenuScript.h"
#include "game/flow/ObjectShake.h"
#include "game/flow/Popup.h"
#include "game/flow/PopupClosesOnPlay.h"
#include "game/garage/CarLockLook.h"
#include "game/garage/PlayerDataManager.h"
#include "game/garage/ShopButtonScript.h"
#include "game/garage/ShopManager.h"
#include "game/hazards/AirPortScript.h"
#include "game/hazards/AircraftMoving.h"
#include "game/hazards/FatakScript.h"
#include "game/hazards/Horn.h"
#include "game/hazards/LaneManager.h"
#include "game/hazards/RightCar.h"
#include "game/hazards/Train.h"
#include "game/hazards/TrainManager.h"
#include "game/hazards/VehicleMovement.h"
#include "game/player/CameraFollow.h"
#include "game/player/FrameRate.h"
#include "game/player/PlayerCar.h"
#include "game/player/WorldCurver.h"
#include "game/promo/CorvantaAdsManager.h"
#include "game/promo/WaitsForOutcomePanel.h"
#include "game/social/SocialManager.h"
#include "game/sound/EngineSound.h"
#include "game/sound/OutcomeMute.h"
#include "game/sound/PlayButtonClick.h"
#include "game/sound/audiomanager.h"

namespace hd {

// Fills the shared component registry that turns type names in scene data into game behaviours.
// Each chain opens with a type and its name, then ties text keys to member pointers: fields hold
// values, ops are methods called by name. The compiler checks the pointers but not the keys, so a
// member can be renamed freely while a changed key no longer matches data that uses the old one.
// Registration has to come before loading, as in fuzz_scene.cpp, which does it once behind a
// static before its first scene.
void registerGameComponents() {
  // The engine's own types go in first, so a caller of this function gets both tables from one
  // call. fuzz_scene.cpp also calls the engine function itself just before this one, so it runs
  // twice in that process and has to stand being repeated.
  registerEngineComponents();
  // Bound by reference, so each chain below adds to the one global registry and the entries
  // outlive this function.
  auto& r = Registry::global();

  // game/
  r.add<MainMenuScript>("MainMenuScript")
      .field("totalLastApkLevel", &MainMenuScript::totalLastApkLevel)
      .field("virtualCamera", &MainMenuScript::virtualCamera)
      .field("hudpanel", &MainMenuScript::hudpanel)
      .field("gameoverpanel", &MainMenuScript::gameoverpanel)
      .field("levlcompltepanel", &MainMenuScript::levlcompltepanel)
      .field("mainPanle", &MainMenuScript::mainPanle)
      .field("settingPanle", &MainMenuScript::settingPanle)
      .field("rateUsPopup", &MainMenuScript::rateUsPopup)
      .field("pc", &MainMenuScript::pc)
      .field("Levels", &MainMenuScript::Levels)
      .field("levelContent", &MainMenuScript::levelContent)
      .field("LevelText", &MainMenuScript::LevelText)
      .field("lightMat", &MainMenuScript::lightMat)
      .field("darkMat", &MainMenuScript::darkMat)
      .field("treeMat", &MainMenuScript::treeMat)
      .field("grassMat", &MainMenuScript::grassMat)
      .field("cointxt", &MainMenuScript::cointxt)
      .field("CurrentLevelCoinText", &MainMenuScript::CurrentLevelCoinText)
      .field("SoundImg", &MainMenuScript::SoundImg)
      .field("SoundOff", &MainMenuScript::SoundOff)
      .field("SoundOn", &MainMenuScript::SoundOn)
      .field("WinParticle", &MainMenuScript::WinParticle)
      .field("RewardParticle", &MainMenuScript::RewardParticle)
      .field("rewaredAdbtn", &MainMenuScript::rewaredAdbtn)
      .field("SkipLevelAdBtn", &MainMenuScript::SkipLevelAdBtn)
      .field("HomeReardBtn", &MainMenuScript::HomeReardBtn)
      .field("toastView", &MainMenuScript::toastView)
      .field("skipCoinPrice", &MainMenuScript::skipCoinPrice)
      .field("skipButtonLook", &MainMenuScript::skipButtonLook)
      .op("btnPlay", &MainMenuScript::btnPlay)
      .op("HudPanel", &MainMenuScript::HudPanel)
      .op("GameOverPanelActive", &MainMenuScript::GameOverPanelActive)
      .op("OnPauseGameButton", &MainMenuScript::OnPauseGameButton)
      .op("OnResumeGameButton", &MainMenuScript::OnResumeGameButton)
      .op("OnClickPlayButton", &MainMenuScript::OnClickPlayButton)
      .op("OnClickExitButton", &MainMenuScript::OnClickExitButton)
      .op("LevelFailed", &MainMenuScript::LevelFailed)
      .op("LevelComplete", &MainMenuScript::LevelComplete)
      .op("onRetry", &MainMenuScript::onRetry)
      .op("OnClickRetryButton", &MainMenuScript::OnClickRetryButton)
      .op("onNextLevel", &MainMenuScript::onNextLevel)
      .op("SkipLevelCoins", &MainMenuScript::SkipLevelCoins)
      .op("skipLevel", &MainMenuScript::skipLevel)
      .op("On2xClaim", &MainMenuScript::On2xClaim)
      .op("OnShowAds", &MainMenuScript::OnShowAds)
      .op("skipLevelWithAds", &MainMenuScript::skipLevelWithAds)
      .op("ShowHomeReWardAds", &MainMenuScript::ShowHomeReWardAds)
      .op("onSoundClick", &MainMenuScript::onSoundClick)
      .op("onRateUsClick", &MainMenuScript::onRateUsClick)
      .op("OnCancleRateUs", &MainMenuScript::OnCancleRateUs)
      .op("OnOurGamesClick", &MainMenuScript::OnOurGamesClick);
  // Registered by name alone: the type has nothing to set, and its trigger handler changes
  // nothing. It still needs an entry so that a level can carry the marker that other code looks
  // for.
  r.add<FinishPointSc>("FinishPointSc");
  // Three colours and no ops, so a button or delayed call has nothing to name on a Level; its data
  // can only be set.
  r.add<Level>("Level")
      .field("LightColor", &Level::LightColor)
      .field("DarkColor", &Level::DarkColor)
      .field("TreeColor", &Level::TreeColor);
  // With neither fields nor ops, the name is all this table offers: an object can carry the
  // component, but data cannot tune it here.
  r.add<LandScript>("LandScript");
  // The reverse of Level: no fields, only the two ops, so a button can open or close a popup
  // without any setting being exposed.
  r.add<Popup>("Popup").op("OpenPopup", &Popup::OpenPopup).op("ClosePopup", &Popup::ClosePopup);

  // player/
  r.add<CameraFollow>("CameraFollow")
      .field("playercar", &CameraFollow::playercar)
      .field("Speed", &CameraFollow::Speed)
      .field("offset", &CameraFollow::offset)
      .field("stop", &CameraFollow::stop);
  // The section headings do not follow the source folders. This type sits under player/ but its
  // header is in game/flow, and the hazards are listed under world/. Use the include list to find
  // a header.
  r.add<ObjectShake>("ObjectShake")
      .field("shake_decay", &ObjectShake::shake_decay)
      .field("shake_intensity", &ObjectShake::shake_intensity)
      .op("Shake", &ObjectShake::Shake);
  // The key "onStart" is bound to the member onStartMove, the one entry in this table whose key
  // and member names differ, so a search for the key alone does not lead to the member. Case
  // matters too: "stop" is a field, while "Stop" is an op and "stopmovement" another. animEaseType
  // and easeType are also separate members with a key each, so setting one through this table does
  // not set the other.
  r.add<PathFollower>("PathFollower")
      .field("pathContainer", &PathFollower::pathContainer)
      .field("onStart", &PathFollower::onStartMove)
      .field("isPlayer", &PathFollower::isPlayer)
      .field("moveToPath", &PathFollower::moveToPath)
      .field("reverse", &PathFollower::reverse)
      .field("startPoint", &PathFollower::startPoint)
      .field("currentPoint", &PathFollower::currentPoint)
      .field("closeLoop", &PathFollower::closeLoop)
      .field("local", &PathFollower::local)
      .field("lookAhead", &PathFollower::lookAhead)
      .field("sizeToAdd", &PathFollower::sizeToAdd)
      .field("timeValue", &PathFollower::timeValue)
      .field("speed", &PathFollower::speed)
      .field("animEaseType", &PathFollower::animEaseType)
      .field("loopType", &PathFollower::loopType)
      .field("waypoints", &PathFollower::waypoints)
      .field("events", &PathFollower::events)
      .field("pathType", &PathFollower::pathType)
      .field("pathMode", &PathFollower::pathMode)
      .field("easeType", &PathFollower::easeType)
      .field("lockPosition", &PathFollower::lockPosition)
      .field("lockRotation", &PathFollower::lockRotation)
      .field("waypointRotation", &PathFollower::waypointRotation)
      .field("rotationTarget", &PathFollower::rotationTarget)
      .field("stop", &PathFollower::stop)
      .field("smoothSpeed", &PathFollower::smoothSpeed)
      .op("StartMove", &PathFollower::StartMove)
      .op("Stop", &PathFollower::Stop)
      .op("UpdatePath", &PathFollower::UpdatePath)
      .op("stopmovement", &PathFollower::stopmovement);
  // The op's key is spelt "SpwanCar", and data has to use that spelling. Correcting it here alone
  // would leave buttons or delayed calls that name the old key without a match. The field
  // "PlayerCars" differs from the type name "PlayerCar" by one letter, so check which is meant
  // when editing data.
  r.add<PlayerCar>("PlayerCar")
      .field("scoretxt", &PlayerCar::scoretxt)
      .field("lvltxt", &PlayerCar::lvltxt)
      .field("lvlnxt", &PlayerCar::lvlnxt)
      .field("TotalDistance", &PlayerCar::TotalDistance)
      .field("currentdistance", &PlayerCar::currentdistance)
      .field("finishobj", &PlayerCar::finishobj)
      .field("startpoint", &PlayerCar::startpoint)
      .field("endpoint", &PlayerCar::endpoint)
      .field("levelStatus", &PlayerCar::levelStatus)
      .field("CarSkirtObject", &PlayerCar::CarSkirtObject)
      .field("PlayerCars", &PlayerCar::PlayerCars)
      .op("SpwanCar", &PlayerCar::SpwanCar)
      .op("setupCar", &PlayerCar::setupCar)
      .op("MoveCar", &PlayerCar::MoveCar);
  // A single value to set and no ops, so the rate can come from scene data but cannot be changed
  // by a button through this entry.
  r.add<FrameRate>("FrameRate").field("frameRateVal", &FrameRate::frameRateVal);
  r.add<WorldCurver>("WorldCurver").field("curveStrength", &WorldCurver::curveStrength);

  // world/
  r.add<LaneManager>("LaneManager")
      .field("CarPoolObjects", &LaneManager::CarPoolObjects)
      .field("LeftStartPoint", &LaneManager::LeftStartPoint)
      .field("RightStartPoint", &LaneManager::RightStartPoint)
      .field("cars", &LaneManager::cars)
      .field("LaneSpeed", &LaneManager::LaneSpeed)
      .field("timeGape", &LaneManager::timeGape)
      .op("addCarInPool", &LaneManager::addCarInPool);
  // Train below repeats five of these seven fields and the same pause op, but leaves out
  // isSplineCar and EndPoint_x. The two chains are independent, so a field added to one has to be
  // added to the other by hand if both need it.
  r.add<VehicleMovement>("VehicleMovement")
      .field("isSplineCar", &VehicleMovement::isSplineCar)
      .field("isLeftCar", &VehicleMovement::isLeftCar)
      .field("EndPoint_x", &VehicleMovement::EndPoint_x)
      .field("Speed", &VehicleMovement::Speed)
      .field("isFall", &VehicleMovement::isFall)
      .field("myMesh", &VehicleMovement::myMesh)
      .field("vehicleMat", &VehicleMovement::vehicleMat)
      .op("OnGamePausebt", &VehicleMovement::OnGamePausebt);
  // The key here is "speed" in lower case, while VehicleMovement and Train use "Speed". Data
  // copied from one vehicle type to another needs this key changed.
  r.add<RightCar>("RightCar").field("speed", &RightCar::speed).op("MoveEnemy", &RightCar::MoveEnemy);
  // Shares LeftStartPoint, RightStartPoint, LaneSpeed and timeGape with LaneManager, again as
  // separate members of a separate type. The alert is exposed as two ops, one for each direction,
  // rather than one op with a state, so a caller names the state it wants.
  r.add<TrainManager>("TrainManager")
      .field("LeftStartPoint", &TrainManager::LeftStartPoint)
      .field("RightStartPoint", &TrainManager::RightStartPoint)
      .field("train", &TrainManager::train)
      .field("Crossing", &TrainManager::Crossing)
      .field("LaneSpeed", &TrainManager::LaneSpeed)
      .field("timeGape", &TrainManager::timeGape)
      .op("AlertOn", &TrainManager::AlertOn)
      .op("AlertOff", &TrainManager::AlertOff);
  // Keys belong to the type whose add opened the chain, which is why "Speed" or "myMesh" can
  // appear here and under VehicleMovement without clashing.
  r.add<Train>("Train")
      .field("isLeftCar", &Train::isLeftCar)
      .field("Speed", &Train::Speed)
      .field("isFall", &Train::isFall)
      .field("myMesh", &Train::myMesh)
      .field("vehicleMat", &Train::vehicleMat)
      .op("OnGamePausebt", &Train::OnGamePausebt);
  // The field aircraftPrefab and the op TakeOffPlane sit here, while the aircraft's own speed and
  // lifetime settings are in the AircraftMoving entry that follows.
  r.add<AirPortScript>("AirPortScript")
      .field("planePos", &AirPortScript::planePos)
      .field("aircraftPrefab", &AirPortScript::aircraftPrefab)
      .op("TakeOffPlane", &AirPortScript::TakeOffPlane);
  r.add<AircraftMoving>("AircraftMoving")
      .field("Speed", &AircraftMoving::Speed)
      .field("AutodestroyTime", &AircraftMoving::AutodestroyTime);
  // Not to be confused with the "Horns" field of audiomanager: this is a component type of its
  // own, with nothing to set from data here.
  r.add<Horn>("Horn");
  // The two bounds are registered as unrelated fields. Nothing in this entry compares them, so
  // data that puts minNo above maxNo is not caught at this point.
  r.add<FatakScript>("FatakScript").field("minNo", &FatakScript::minNo).field("maxNo", &FatakScript::maxNo);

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
  r.add<OutcomeMute>("OutcomeMute");
  // Pitch and volume each come as an idle and a top value, with topSpeed and response beside them.
  // All six are plain fields, so the sound can be tuned in data without a rebuild, and no op
  // changes it.
  r.add<EngineSound>("EngineSound")
      .field("topSpeed", &EngineSound::topSpeed)
      .field("idlePitch", &EngineSound::idlePitch)
      .field("topPitch", &EngineSound::topPitch)
      .field("idleVolume", &EngineSound::idleVolume)
      .field("topVolume", &EngineSound::topVolume)
      .field("response", &EngineSound::response);
  // Listed among the audio types although its header is in game/flow; it has no fields or ops.
  r.add<PopupClosesOnPlay>("PopupClosesOnPlay");
  // "label" and "text" are two different members, so data that fills in one has not filled in the
  // other.
  r.add<PriceButtonLook>("PriceButtonLook")
      .field("label", &PriceButtonLook::label)
      .field("text", &PriceButtonLook::text)
      .field("disabledColor", &PriceButtonLook::disabledColor);
  r.add<CarLockLook>("CarLockLook")
      .field("lockIcon", &CarLockLook::lockIcon)
      .field("priceText", &CarLockLook::priceText);

  // garage/
  r.add<PlayerDataManager>("PlayerDataManager")
      .field("_PlayerData", &PlayerDataManager::_PlayerData)
      .op("RetrivePlayerData", &PlayerDataManager::RetrivePlayerData)
      .op("UpdatePlayerData", &PlayerDataManager::UpdatePlayerData);
  // The working state selectionIndex is registered beside the references and colours, so data can
  // set it as well. Keys keep the members' uneven spelling and case: "selectedColor" starts in
  // lower case, "UnLockColor" has a capital L inside, and "playerprefebs" differs from the start
  // of "PlayerPrefebImages" in case.
  r.add<ShopManager>("ShopManager")
      .field("SelectButton", &ShopManager::SelectButton)
      .field("RequirementText", &ShopManager::RequirementText)
      .field("Content", &ShopManager::Content)
      .field("displayItemCar", &ShopManager::displayItemCar)
      .field("carContent", &ShopManager::carContent)
      .field("AvailableCoinsText", &ShopManager::AvailableCoinsText)
      .field("buyParticles", &ShopManager::buyParticles)
      .field("itemButtons", &ShopManager::itemButtons)
      .field("selectionIndex", &ShopManager::selectionIndex)
      .field("playerprefebs", &ShopManager::playerprefebs)
      .field("PlayerPrefebImages", &ShopManager::PlayerPrefebImages)
      .field("selectedColor", &ShopManager::selectedColor)
      .field("UnLockColor", &ShopManager::UnLockColor)
      .field("LockColor", &ShopManager::LockColor)
      .op("SpawnItems", &ShopManager::SpawnItems)
      .op("Spawn3dCar", &ShopManager::Spawn3dCar)
      .op("updateColor", &ShopManager::updateColor)
      .op("UpdateCoinsText", &ShopManager::UpdateCoinsText)
      .op("BuyCar", &ShopManager::BuyCar);
  // The button's index is a field, so each button in the data can carry its own number while all
  // share this one type and the same OnClickThis op.
  r.add<ShopButtonScript>("ShopButtonScript")
      .field("displayImage", &ShopButtonScript::displayImage)
      .field("activeColor", &ShopButtonScript::activeColor)
      .field("deactiveColor", &ShopButtonScript::deactiveColor)
      .field("CurrentSelectColor", &ShopButtonScript::CurrentSelectColor)
      .field("index", &ShopButtonScript::index)
      .op("SetColorState", &ShopButtonScript::SetColorState)
      .op("OnClickThis", &ShopButtonScript::OnClickThis);

  // ads/
  r.add<MediationAdsScript>("MediationAdsScript");
  // The two ops differ in the case of their first letter, "RequestInterstitial" against
  // "showInterstitial". SocialAds has "ShowInterstitial" with a capital, so an op name cannot be
  // carried over from one type to the other unchanged.
  r.add<CacheAdsController>("CacheAdsController")
      .op("RequestInterstitial", &CacheAdsController::RequestInterstitial)
      .op("showInterstitial", &CacheAdsController::showInterstitial);
  // Rewarded videos have three load ops, one for each use, and no show op in this entry; only the
  // interstitial can be both loaded and shown by name.
  r.add<SocialAds>("SocialAds")
      .op("LoadRewardedVideoDefault", &SocialAds::LoadRewardedVideoDefault)
      .op("LoadRewardedVideoSkipLevel", &SocialAds::LoadRewardedVideoSkipLevel)
      .op("LoadRewardedVideo2x", &SocialAds::LoadRewardedVideo2x)
      .op("LoadInterstitial", &SocialAds::LoadInterstitial)
      .op("ShowInterstitial", &SocialAds::ShowInterstitial);

  // online/
  r.add<CorvantaAdsManager>("CorvantaAdsManager")
      .field("ShowAds", &CorvantaAdsManager::ShowAds)
      .field("_AdsDialog", &CorvantaAdsManager::_AdsDialog)
      .field("PortraitAdsImage", &CorvantaAdsManager::PortraitAdsImage)
      .field("LandScapImage", &CorvantaAdsManager::LandScapImage)
      .field("_AdsActionBtn", &CorvantaAdsManager::_AdsActionBtn)
      .op("showAds", &CorvantaAdsManager::showAds)
      .op("OnAdsClick", &CorvantaAdsManager::OnAdsClick)
      .op("OnCloseAds", &CorvantaAdsManager::OnCloseAds)
      .op("getAds", &CorvantaAdsManager::getAds);
  // Needs no settings, so the name is enough to attach it; its header is in game/promo, like that
  // of CorvantaAdsManager above, whose field "ShowAds" and op "showAds" differ only in case.
  r.add<WaitsForOutcomePanel>("WaitsForOutcomePanel");
  // The share title and description are fields, so the wording can be changed in data, while
  // login, sharing and the user queries are reached by op name.
  r.add<SocialManager>("SocialManager")
      .field("shareTitle", &SocialManager::shareTitle)
      .field("shareDescription", &SocialManager::shareDescription)
      .op("InitSocial", &SocialManager::InitSocial)
      .op("LoginSocial", &SocialManager::LoginSocial)
      .op("LogoutSocial", &SocialManager::LogoutSocial)
      .op("ShareOnSocial", &SocialManager::ShareOnSocial)
      .op("ShareGameLink", &SocialManager::ShareGameLink)
      .op("getUserDetail", &SocialManager::getUserDetail)
      .op("getFriendList", &SocialManager::getFriendList);
}

}  // namespace hd
