/*
 * Spawns an aircraft straight from its template, with no airfield, and checks its flight, lifetime
 * and sound. Every test goes through launch, which also runs one frame, so the timings below start
 * one frame into the aircraft's life.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Template.h"
#include "game/core/GameManager.h"
#include "game/hazards/AircraftMoving.h"
#include "game/hazards/HazardScene.h"

using namespace hd;
using namespace hd::test;

namespace {

class AircraftTest : public ::testing::Test {
 protected:
  Entity& launch(Vec3 scale = {1, 1, 1}) {
    addClips(tw);
    tw.write("templates/Jet.json",
             Json({{"name", "Jet"},
                   {"scale", vec(scale)},
                   {"components", Json::array({{{"type", "AircraftMoving"}, {"Speed", 12}, {"AutodestroyTime", 2}},
                                               {{"type", "AudioSource"}, {"clip", "clip:jet"}, {"loop", true}}})}})
                 .dump());
    Entity* e = tw->spawn(*tw->assets().get<Template>("Jet"), nullptr, {5, 1, 0}, Quat::euler(0, 90, 0));
    tw.step();
    return *e;
  }
  TestWorld tw;
};

TEST_F(AircraftTest, FliesAtItsSpeedWhateverItsSizeAndWhateverTheGame) {
  for (float size : {1.0f, 3.0f}) {
    Entity& plane = launch({size, size, size});
    const Vec3 at = plane.transform().position();
    GameManager::of(tw.world()).isGameOver = true;
    tw.stepSeconds(1);
    // Yaw 90 turns forward to +x, so one second at speed 12 adds 12 to x. At size 3 a speed
    // multiplied by scale would give 36.
    EXPECT_LT(distance(plane.transform().position(), at + Vec3{12, 0, 0}), 1e-3f) << size;
    GameManager::of(tw.world()).isGameOver = false;
  }
}

TEST_F(AircraftTest, GoesWhenItsLifetimeIsOver) {
  // The Ref turns false once the entity is destroyed, where a raw pointer would dangle. The checks
  // at about 1.9 s and 2.1 s bracket the 2 s lifetime.
  Ref<Entity> plane(&launch());
  tw.stepSeconds(1.9);
  EXPECT_TRUE(plane);
  tw.stepSeconds(0.2);
  EXPECT_FALSE(plane);
}

TEST_F(AircraftTest, OnceTheSoundIsSeenOffItStaysSilent) {
  Entity& plane = launch();
  auto& source = *plane.get<AudioSource>();
  EXPECT_FALSE(source.mute);
  GameManager::of(tw.world()).isSoundOn = false;
  tw.step();
  EXPECT_TRUE(source.mute);
  GameManager::of(tw.world()).isSoundOn = true;
  tw.step(10);
  EXPECT_TRUE(source.mute);
}

}  // namespace
