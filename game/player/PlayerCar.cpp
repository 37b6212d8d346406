/*
 * Runs the player's car from the choice of its model to the finish or a crash. Creation spawns the
 * chosen model; placeOnLevel must then store the path and the finish before setupCar measures the
 * start-to-finish distance that MoveCar divides by. While the game runs, updates refresh the
 * progress bar, and contacts pay coins, complete the level or crash the car. The level's state
 * flags live in GameManager: once isGameOver is set, updates do nothing and no further crash is
 * handled.
 */
#include "game/player/PlayerCar.h"

#include <algorithm>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/CameraRig.h"
#include "engine/render/MeshView.h"
#include "engine/render/Particles.h"
#include "engine/scene/World.h"
#include "game/core/CarChoice.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"
#include "game/core/LevelFlow.h"
#include "game/core/PathFollower.h"
#include "game/core/Tags.h"

namespace hd {

namespace {
// The camera rig stops following: the car leaves the screen on its own.
void stopCameraFollow(World& world) {
  if (LevelFlow* flow = LevelFlow::of(world)) flow->stopCameraFollow();
}
}  // namespace

void PlayerCar::onCreate() {
  // Traffic and trains pause the game by setting this scale to 0; 1 gets time running again.
  world().time().setScale(1);
  Registered<PlayerVehicle>::in(world()).set(*this);
  // A car chosen in the garage shows at once.
  GameEvents::of(world()).carChosen.subscribe(*this, &PlayerCar::onCarChosen);
  SpwanCar();
  if (CarSkirtObject) CarSkirtObject->setActive(false);
}

// Runs again for each carChosen event, so children tagged Player are destroyed first; otherwise
// the models would pile up.
void PlayerCar::SpwanCar() {
  for (const auto& child : entity().children())
    if (child->tag == tags::Player) world().destroy(*child);
  if (PlayerCars.empty()) {
    Log::errorf("'{}' has no car models to spawn", entity().path());
    return;
  }
  int index = 0;
  if (const CarChoice* choice = CarChoice::of(world())) index = choice->chosenCarIndex();
  if (index < 0 || index >= static_cast<int>(PlayerCars.size())) {
    // The record and the models disagree (content mistake or a damaged save): show the
    // first car rather than index past the list.
    Log::errorf("selected car {} has no model ({} models); showing the first", index, PlayerCars.size());
    index = 0;
  }
  const auto& model = PlayerCars[static_cast<std::size_t>(index)];
  if (!model) return;
  if (Entity* copy = world().spawn(*model, &entity(), {}, Quat::identity())) {
    copy->transform().setLocalPosition({0, 0, 0});
    copy->transform().setLocalRotation(Quat::identity());
  }
}

void PlayerCar::placeOnLevel(PathContainer* path, Entity* finish) {
  if (auto* follower = get<PathFollower>()) follower->pathContainer = path;
  finishobj = finish;
}

// The car's position at this call becomes the start of the level. Distances are measured in a
// straight line, so on a curved path the bar need not grow evenly.
void PlayerCar::setupCar() {
  levelnumber = GameManager::of(world()).displayPlayerLevel;
  if (levelStatus) levelStatus->fillAmount = 0;
  if (lvltxt) lvltxt->text = std::to_string(levelnumber);
  if (lvlnxt) lvlnxt->text = std::to_string(levelnumber + 1);
  startpoint = transform().position();
  if (finishobj) {
    endpoint = finishobj->transform().position();
  } else {
    // Without a finish the level cannot be completed; progress then stays empty.
    Log::errorf("the level has no finish; '{}' cannot complete it", entity().path());
    endpoint = startpoint;
  }
  TotalDistance = distance(startpoint, endpoint);
  if (auto* follower = get<PathFollower>()) follower->UpdatePath();
}

void PlayerCar::onUpdate() {
  if (GameManager::of(world()).isGameOver) return;
  if (GameManager::of(world()).isGameStart) MoveCar();
  // The finish has stopped the follower, so the car is driven on from here, at 80 units per
  // second.
  if (GameManager::of(world()).isGameComplete)
    transform().translate({0, 0, 80.0f * world().time().delta()}, Space::Self);
}

void PlayerCar::MoveCar() {
  const auto* follower = get<PathFollower>();
  if (world().input().held() && follower && !follower->stop) {
    // Counts frames, not distance, so the number grows faster at a higher frame rate. As i starts
    // at 1, the first counted frame shows 3.
    ++i;
    if (scoretxt) scoretxt->text = std::to_string(i + 1);
  }
  currentdistance = distance(startpoint, transform().position());
  // A level whose finish sits on its start has no length; show it as done.
  const float ratio = TotalDistance > 0 ? currentdistance / TotalDistance : 1.0f;
  // A car beyond the finish distance gives a ratio above 1: 120 of 100 is 1.2, shown as a full
  // bar.
  if (levelStatus) levelStatus->fillAmount = std::clamp(ratio, 0.0f, 1.0f);
}

void PlayerCar::DestroyCoins(Entity& g) { world().destroy(g, 2.0f); }

// Not a plain getter: each call adds to the score. Past half the distance it adds 10, otherwise 5,
// so with a total of 100, a distance of 50 still earns 5. It writes to the same label as MoveCar's
// frame count.
int PlayerCar::GetScore() {
  if (currentdistance > TotalDistance * 0.5f) {
    score(world()) += 10;
    Log::info("in if of score");
  } else {
    score(world()) += 5;
    Log::info("in else of score");
  }
  if (scoretxt) scoretxt->text = std::to_string(score(world()));
  return score(world());
}

void PlayerCar::onTriggerBegin(Contact& contact) {
  Entity* other = contact.other.get();
  if (!other) return;
  if (other->tag == tags::Coin) {
    if (auto* effect = other->findInChildren<Particles>(true)) effect->play();
    // The coin itself stays for a while so that its effect can play. Hiding the mesh makes it look
    // collected at once, and the disabled collider keeps it from paying twice.
    if (auto* mesh = other->get<MeshView>()) mesh->setEnabled(false);
    if (auto* collider = other->get<SphereCollider>()) collider->setEnabled(false);
    if (GameSounds* sounds = GameSounds::of(world())) sounds->PlayCoin();
    GameManager::of(world()).Coins += 2;
    GameManager::of(world()).CurrentLevelCoins += 2;
    DestroyCoins(*other);
  }
  if (other->tag == tags::Finish && entity().tag == tags::Player) {
    if (auto* follower = get<PathFollower>()) follower->stop = true;
    stopCameraFollow(world());
    LevelFlow* flow = LevelFlow::of(world());
    // The flag is tested before it is set, so touching the finish again does not complete the
    // level twice. It is set even without a LevelFlow, and starts the drive-on in onUpdate.
    if (!GameManager::of(world()).isGameComplete && flow) flow->LevelComplete();
    GameManager::of(world()).isGameComplete = true;
  }
  if (other->tag == tags::Obstacle && !GameManager::of(world()).isGameOver) crash();
}

void PlayerCar::onCollisionBegin(Contact& contact) {
  Entity* other = contact.other.get();
  if (!other) return;
  if ((other->tag == tags::Obstacle || other->tag == tags::Vehicle) && !GameManager::of(world()).isGameOver) crash();
}

// Does not test isGameOver itself; both callers do so first. Clearing isKinematic is what hands
// the car to the physics simulation, as gravity does not move a kinematic body.
void PlayerCar::crash() {
  if (LevelFlow* flow = LevelFlow::of(world())) flow->LevelFailed();
  if (GameSounds* sounds = GameSounds::of(world())) sounds->playhit();
  if (auto* follower = get<PathFollower>()) follower->stopmovement();
  if (auto* anim = entity().findInChildren<AnimationController>()) anim->setEnabled(false);
  auto* body = get<RigidBody>();
  if (body) body->useGravity = true;
  stopCameraFollow(world());
  if (body) {
    body->isKinematic = false;
    body->freezeRotation = AxisLocks::none();
  }
  // The upper bound is excluded, as showAds relies on for its list index, so the roll is a whole
  // number of degrees from -90 to 89.
  const int roll = world().random().intRange(-90, 90);
  transform().rotate({0, 0, static_cast<float>(roll)}, Space::Self);
}

}  // namespace hd
