/*
 * Checks the player's car from set-up to outcome: labels, model swap, score, coins, finish and
 * crash. The driving tests build a scene, press play and hold, then read the result from the
 * GameManager of that world, the panels, the analytics names and the sound counts. The contact and
 * roll tests skip the drive and hand the car a Contact directly. A car that has already crashed
 * ignores further crash contacts, so those tests build a new scene for each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Cameras.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

TEST(PlayerCarSetup, LabelsProgressAndDistancesForTheShownLevel) {
  auto tw = test::TestWorld::withShippedContent();
  // These values go in before the scene is loaded, because the car fills its labels from them
  // while it is set up; the next-level label is the shown level plus one, 9 giving 10.
  GameManager::of(tw->world()).displayPlayerLevel = 9;
  GameManager::of(tw->world()).isLevelUpgraded100 = true;
  tw->load("game");
  tw->step();
  PlayerCar& car = *MainMenuScript::instance(tw->world())->pc;
  EXPECT_EQ(car.lvltxt->text, "9");
  EXPECT_EQ(car.lvlnxt->text, "10");
  EXPECT_FLOAT_EQ(car.levelStatus->fillAmount, 0.0f);
  EXPECT_FLOAT_EQ(car.TotalDistance, distance(car.startpoint, car.finishobj->transform().position()));
  EXPECT_FALSE(car.CarSkirtObject->activeSelf());
}

TEST(PlayerCarModel, SwappingTheModelKeepsChildrenWithOtherTags) {
  GameScene g(1);
  Entity& car = g.car().entity();
  // Models marked for destruction are skipped, since a replaced model can stay in the child list
  // until the frame ends.
  auto models = [&] {
    int n = 0;
    for (const auto& c : car.children())
      if (c->tag == "Player" && !c->isBeingDestroyed()) ++n;
    return n;
  };
  EXPECT_EQ(models(), 1);
  const auto others = car.childCount() - 1;
  g.car().SpwanCar();
  // The step lets the old model really leave the child list; childCount, unlike the counting
  // lambda, does not filter out dying children.
  g.tw().step();
  EXPECT_EQ(models(), 1);
  EXPECT_EQ(car.childCount() - 1, others);
  Entity* model = nullptr;
  for (const auto& c : car.children())
    if (c->tag == "Player") model = c.get();
  EXPECT_EQ(model->transform().localPosition(), Vec3{});
}

TEST(PlayerCarDriving, CounterShowsThreeAfterTheFirstHeldFrameAndWaitsOnRelease) {
  GameScene g(1);
  g.pressPlay();
  g.hold(1);
  EXPECT_EQ(g.car().scoretxt->text, "3");
  g.release(5);
  EXPECT_EQ(g.car().scoretxt->text, "3");
  // Releasing froze the counter at 3 without resetting it, so two more held frames carry on from
  // there: 3 + 2 = 5.
  g.hold(2);
  EXPECT_EQ(g.car().scoretxt->text, "5");
}

TEST(PlayerCarDriving, HoldingToTheFinishCompletesTheLevelWithItsCoins) {
  GameScene g(1);
  g.pressPlay();
  g.holdUntilOutcome();
  ASSERT_TRUE(GameManager::of(g.world()).isGameComplete);
  EXPECT_FALSE(GameManager::of(g.world()).isGameOver);
  EXPECT_GT(GameManager::of(g.world()).CurrentLevelCoins, 0);
  // The two totals agree because this is the first level played in a new world; CurrentLevelCoins
  // covers one attempt, while Coins is the running total.
  EXPECT_EQ(GameManager::of(g.world()).Coins, GameManager::of(g.world()).CurrentLevelCoins);
  EXPECT_EQ(g.flow().CurrentLevelCoinText->text,
            "<sprite name=Coin> " + std::to_string(GameManager::of(g.world()).CurrentLevelCoins));
  EXPECT_EQ(g.tw().analytics().names("engine").back(), "LEVEL_COMPLETED_1");
  EXPECT_EQ(g.soundsPlaying("win"), 1) << "the win sound, once, from the level complete";
  EXPECT_TRUE(g.follower().stop);
  EXPECT_FALSE(g.flow().virtualCamera->get<CameraRig>()->follow) << "the camera lets the car go";
  EXPECT_NE(g.world().find("WinParticle"), nullptr);

  // Still holding at the finish: it keeps moving; a release does not brake it.
  float z = g.carPosition().z;
  // The input is let go here for the first time since the finish. With the follower locked, the
  // car must still cover more than half a unit in these three frames.
  g.release(3);
  EXPECT_GT(g.carPosition().z - z, 0.5f);
  EXPECT_EQ(g.soundsPlaying("brake"), 0);
}

TEST(PlayerCarDriving, CoinsAfterTheFinishStillCountButThePanelKeepsItsNumber) {
  GameScene g(1);
  g.pressPlay();
  g.holdUntilOutcome();
  ASSERT_TRUE(GameManager::of(g.world()).isGameComplete);
  // The text is copied before the extra coin is placed, so that a later rewrite of the label would
  // show up as a difference.
  const std::string panel = g.flow().CurrentLevelCoinText->text;
  const int coins = GameManager::of(g.world()).Coins;
  // A coin on the road ahead of the rolling car.
  Entity* coin =
      g.world().spawn(*g.world().assets().get<Template>("LevelCoin"), nullptr,
                      g.carPosition() + g.car().transform().forward() * 6.0f + Vec3{0, 1.2f, 0}, Quat::identity());
  ASSERT_NE(coin, nullptr);
  g.release(30);
  EXPECT_EQ(GameManager::of(g.world()).Coins, coins + 2);
  EXPECT_EQ(g.flow().CurrentLevelCoinText->text, panel);
  const auto completions = g.tw().analytics().names("engine");
  EXPECT_EQ(std::count(completions.begin(), completions.end(), "LEVEL_COMPLETED_1"), 1)
      << "a second finish contact is no second completion";
}

TEST(PlayerCarDriving, ACoinPaysTwoOnceAndIsGoneTwoSecondsLater) {
  GameScene g(1);
  GameManager& game = GameManager::of(g.world());
  // A coin right on the waiting car: the contact begins at once and lasts.
  Ref<Entity> coin = g.world().spawn(*g.world().assets().get<Template>("LevelCoin"), nullptr,
                                     g.carPosition() + Vec3{0, 1.2f, 0}, Quat::identity());
  ASSERT_TRUE(coin);
  g.tw().step(3);
  ASSERT_EQ(game.Coins, 2);
  EXPECT_EQ(game.CurrentLevelCoins, 2);
  // Together with the three frames above this stays just short of two seconds after the pick-up;
  // the 0.3 seconds that follow cross that mark.
  g.tw().stepSeconds(1.8);
  EXPECT_EQ(game.Coins, 2) << "paid once, however long the car stays on it";
  EXPECT_TRUE(coin) << "still there just before two seconds";
  g.tw().stepSeconds(0.3);
  EXPECT_FALSE(coin) << "destroyed two seconds after the pick-up";
  EXPECT_EQ(game.Coins, 2);
}

TEST(PlayerCarCrash, HoldingIntoTheSweeperFailsAndTheCarFallsWithAWholeDegreeRoll) {
  GameScene g(2);
  g.pressPlay();
  const int adCount = GameManager::of(g.world()).adCount;
  auto* wheels = g.car().entity().findInChildren<AnimationController>();
  ASSERT_NE(wheels, nullptr) << "the model carries the controller the crash stops";
  Entity* wheel = wheels->entity().findChild("Wheel0");
  ASSERT_NE(wheel, nullptr);
  // Kept as a copy to measure against, because the wheel's own rotation changes as the animation
  // runs.
  const Quat standing = wheel->transform().localRotation();
  g.hold(30);
  g.world().service<Cameras>().beforeDraw();  // the wheels are turned for the draw that shows them
  EXPECT_GT(angleBetween(wheel->transform().localRotation(), standing), 1.0f) << "the wheels turn while it drives";
  g.holdUntilOutcome();
  EXPECT_FALSE(wheels->enabled()) << "and stop on the crash";
  ASSERT_TRUE(GameManager::of(g.world()).isGameOver);
  EXPECT_EQ(g.tw().analytics().names("engine").back(), "LEVEL_FAILED_1");
  // One for the failure, one from the advertisement decision that follows it.
  EXPECT_EQ(GameManager::of(g.world()).adCount, adCount + 2);
  EXPECT_TRUE(g.flow().gameoverpanel->activeSelf());
  auto* body = g.car().get<RigidBody>();
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(body->freezeRotation.any());
  EXPECT_EQ(g.soundsPlaying("crash"), 1);
  const Vec3 crashedAt = g.carPosition();
  g.release(120);
  EXPECT_NE(g.carPosition(), crashedAt) << "the physics engine moves it now";
}

// The ground's top is at -0.1. A crashed car lands on the road and tumbles there for the
// rest of the attempt, whatever it crashed into: a barrier, a train, traffic.
TEST(PlayerCarCrash, TheCrashedCarLandsAndStaysAboveTheGround) {
  for (int level : {2, 5, 9, 30}) {
    GameScene g(level);
    g.pressPlay();
    g.holdUntilOutcome(60);
    ASSERT_TRUE(GameManager::of(g.world()).isGameOver) << "level " << level << " is lost by holding all the way";
    const float crashedAt = g.carPosition().y;
    float lowest = crashedAt;
    // Each release steps one frame, so the height is sampled all through the fall. Checking only
    // the final height would miss a car that sank through the ground and was pushed back up.
    for (int frame = 0; frame < 1800; ++frame) {  // six seconds
      g.release();
      lowest = std::min(lowest, g.carPosition().y);
    }
    EXPECT_GT(lowest, -0.3f) << "level " << level << " crashed at height " << crashedAt;
    EXPECT_LT(g.carPosition().y, crashedAt + 3.0f) << "level " << level << ": it came down again";
  }
}

TEST(PlayerCarCrash, TheRollIsTheDrawnWholeNumberOfDegrees) {
  for (int roll : {-90, 0, 89}) {
    GameScene g(1);
    const float before = g.car().transform().eulerAngles().z;
    // Queued numbers are handed out in order. Without this first one, the advertisement decision
    // would use up the roll, and the car would turn by some other amount.
    g.world().random().queue(2);  // the advertisement decision's draw comes first, with the failure
    g.world().random().queue(roll);
    Contact c;
    Entity& rock = g.world().createEntity("Rock");
    rock.tag = "Obstacle";
    c.other = &rock;
    g.car().onTriggerBegin(c);
    float after = g.car().transform().eulerAngles().z - before;
    // Brings the difference into the range from -180 up to 180, as Euler angles may be reported a
    // full turn away. A roll of -90 read as 270 gives 270 + 540 = 810, which leaves 90 after whole
    // turns, and 90 - 180 = -90.
    after = std::fmod(after + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(after, static_cast<float>(roll), 1e-3) << roll;
    EXPECT_TRUE(GameManager::of(g.world()).isGameOver);
    // A second crash contact does nothing more.
    const auto failures = g.tw().analytics().names("engine").size();
    g.car().onCollisionBegin(c);
    EXPECT_EQ(g.tw().analytics().names("engine").size(), failures);
  }
}

TEST(PlayerCarContacts, OnlySolidObstaclesAndVehiclesOrObstacleTriggersCrash) {
  struct Case {
    const char* tag;
    bool trigger;
    bool crashes;
  };
  // The tag alone does not decide: an obstacle crashes the car either way, a vehicle only as a
  // solid contact, and its trigger is ignored. The last two cases show that other tags do nothing.
  for (const Case c : {Case{"Obstacle", true, true}, Case{"Obstacle", false, true}, Case{"Vehicle", false, true},
                       Case{"Vehicle", true, false}, Case{"Wall", false, false}, Case{"Untagged", true, false}}) {
    GameScene g(1);
    Entity& other = g.world().createEntity("Other");
    other.tag = c.tag;
    Contact contact;
    contact.other = &other;
    if (c.trigger)
      g.car().onTriggerBegin(contact);
    else
      g.car().onCollisionBegin(contact);
    EXPECT_EQ(GameManager::of(g.world()).isGameOver, c.crashes) << c.tag << (c.trigger ? " trigger" : " solid");
  }
}

TEST(PlayerCarScore, GetScoreGivesTenPastHalfwayOtherwiseFive) {
  GameScene g(1);
  // Starting from zero makes the sums readable: exactly 50 of 100 is not past halfway and adds 5,
  // then 50.5 adds 10, which makes 15.
  g.car().SetScore(0);
  g.car().TotalDistance = 100;
  g.car().currentdistance = 50;
  EXPECT_EQ(g.car().GetScore(), 5);
  g.car().currentdistance = 50.5f;
  EXPECT_EQ(g.car().GetScore(), 15);
  EXPECT_TRUE(g.tw().log().contains("in if of score"));
  EXPECT_EQ(g.car().scoretxt->text, "15");
}

}  // namespace

namespace {

TEST(PlayerCarBadLevel, ALevelWithoutAFinishIsLoggedAndCannotBeCompleted) {
  GameScene g(1);
  Entity* finish = g.car().finishobj.get();
  ASSERT_NE(finish, nullptr);
  g.world().destroy(*finish);
  // Destruction takes effect with the step. Only then is the reference cleared and the set-up run
  // again, so that the car finds a level that truly has no finish.
  g.tw().step();
  g.car().finishobj.reset();
  g.car().setupCar();
  EXPECT_TRUE(g.tw().log().contains("has no finish"));
  g.pressPlay();
  g.hold(600);
  EXPECT_FALSE(GameManager::of(g.world()).isGameComplete);
  EXPECT_FLOAT_EQ(g.car().levelStatus->fillAmount, 1.0f) << "a level of no length shows as done";
  g.flow().LevelComplete();  // the win effect has nowhere to go and is left out
  EXPECT_EQ(g.world().find("WinParticle"), nullptr);
}

}  // namespace
