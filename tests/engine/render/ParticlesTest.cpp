/*
 * Plays particle emitters loaded from a small scene and counts what they would draw. Each test
 * passes its own settings to emitter(), steps the world and asks alive(), which counts the samples
 * from collect(). Timing follows the game's clock, so steps must run before anything can age.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Particles.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

class ParticlesTest : public ::testing::Test {
 protected:
  // The fields are pasted as raw JSON members after the type, so they need commas between them but
  // none at the end.
  Particles& emitter(const char* fields) {
    tw.write("scenes/main.json", std::string(R"({"objects": [{"name": "Fx", "position": [0, 2, 0],
        "components": [{"type": "Particles", )") +
                                     fields + "}]}]}");
    tw.load("main");
    return *tw->find("Fx")->get<Particles>();
  }
  std::size_t alive(const Particles& p) {
    std::vector<ParticleSample> out;
    p.collect(out);
    return out.size();
  }
  TestWorld tw;
};

TEST_F(ParticlesTest, ABurstShowsAllItsParticlesThenNoneAfterItsLifetime) {
  Particles& p = emitter(R"("count": 40, "lifetime": 1.0, "speed": 3, "spread": 180)");
  tw.step();
  EXPECT_EQ(alive(p), 40u);
  std::vector<ParticleSample> out;
  tw.stepSeconds(0.5);
  p.collect(out);
  // No particle can be farther from the emitter than its speed of 3 times the time elapsed.
  for (const auto& s : out) EXPECT_LE(distance(s.position, {0, 2, 0}), 3 * p.elapsed() + 1e-3f);
  tw.stepSeconds(0.6);
  EXPECT_EQ(alive(p), 0u);
  EXPECT_FALSE(p.isAlive());
}

TEST_F(ParticlesTest, ALoopKeepsASteadyCrowdAndStopLetsItDieOut) {
  Particles& p = emitter(R"("loop": true, "count": 20, "duration": 1, "lifetime": 1)");
  // Three seconds outlast the first fill; 20 particles a second, each living one second, settle
  // near 20.
  tw.stepSeconds(3);
  const std::size_t steady = alive(p);
  EXPECT_GE(steady, 12u);
  EXPECT_LE(steady, 22u);
  p.stop();
  EXPECT_FALSE(p.isEmitting());
  EXPECT_TRUE(p.isAlive());
  tw.stepSeconds(1.1);
  EXPECT_EQ(alive(p), 0u);
}

TEST_F(ParticlesTest, NothingShowsUntilPlayedAndPlayingDrawsNothingFromTheGamesRandomSource) {
  Particles& p = emitter(R"("playOnCreate": false, "count": 10)");
  tw.step();
  EXPECT_EQ(alive(p), 0u);
  tw->random().seed(7);
  // The first number after seed 7 is the reference: had play() or the step drawn one, the later
  // draw would differ.
  const float expected = tw->random().unit();
  tw->random().seed(7);
  p.play();
  tw.step();
  EXPECT_EQ(alive(p), 10u);
  EXPECT_EQ(tw->random().unit(), expected);
}

TEST_F(ParticlesTest, ThePausedGameFreezesParticles) {
  Particles& p = emitter(R"("count": 5, "lifetime": 0.5)");
  tw.step();
  const float before = p.elapsed();
  tw->time().setScale(0);
  // A second is twice the lifetime, so all five would be gone if the pause did not hold.
  tw.stepSeconds(1);
  tw->time().setScale(1);
  EXPECT_FLOAT_EQ(p.elapsed(), before);
  EXPECT_EQ(alive(p), 5u);
}

}  // namespace
