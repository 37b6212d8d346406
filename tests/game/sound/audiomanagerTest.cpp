/*
 * Checks the sound player that gives each request an audio source of its own on the "Sound" object
 * and removes it when the clip's length has passed in game time. The fixture writes a small scene
 * with the player, a finish and a button, and registers clips of known length, so the tests can
 * step to the exact moment a source should go. They also cover the sound switch, the random and
 * spatial horns, the win effect and how a single player survives scene loads.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/sound/audiomanager.h"
#include "support/TestWorld.h"

using namespace hd;
using hd::test::TestWorld;

namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.write("scenes/index.json", R"({"scenes": ["s"]})");
    tw.write("templates/Win.json", R"({"name": "Win", "rotation": [-90, 0, 0]})");
    tw.write("scenes/s.json", R"({"objects": [
      {"name": "Sound", "components": [{"type": "audiomanager", "hit": "clip:hit", "coin": "clip:coin",
        "Break": "clip:brake", "win": "clip:win", "btnSound": "clip:click",
        "Horns": ["clip:h0", "clip:h1", "clip:h2"], "WinParticle": "template:Win"}]},
      {"name": "Finish", "position": [3, 5, 40], "components": [{"type": "FinishPointSc"}]},
      {"name": "Button", "components": [{"type": "Button"}, {"type": "PlayButtonClick"}]}
    ]})");
    // Clips of known lengths stand in for the sound files.
    const std::pair<const char*, float> clips[] = {{"hit", 0.8f},   {"coin", 0.3f}, {"brake", 0.5f}, {"win", 1.5f},
                                                   {"click", 0.1f}, {"h0", 0.4f},   {"h1", 0.4f},    {"h2", 0.4f}};
    // Registered before the scene is loaded, because the scene refers to these clips by name.
    for (const auto& [name, len] : clips) tw->assets().add<AudioClip>(name, AudioClip::make(len));
    tw.load("s");
    tw.step();
  }
  // Sources come in the order they were added, so back() is the newest. The "Sound" object must
  // still exist, as the result of find() isn't checked.
  std::vector<AudioSource*> sources() { return tw->find("Sound")->getAll<AudioSource>(); }
  audiomanager& player() { return *audiomanager::instance(tw.world()); }
  TestWorld tw;
};

TEST_F(AudioManagerTest, EachRequestGetsItsOwnSourceRemovedAfterItsClipsLength) {
  player().PlayCoin();
  player().playhit();
  auto s = sources();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0]->clip->name, "coin");
  EXPECT_FLOAT_EQ(s[0]->volume, 1.0f);
  EXPECT_TRUE(s[0]->isPlaying());
  EXPECT_FALSE(s[0]->loop);
  tw.stepSeconds(0.3);
  EXPECT_EQ(sources().size(), 1u) << "the coin's source goes after 0.3 s";
  EXPECT_EQ(sources()[0]->clip->name, "hit");
  // 0.3 s and 0.5 s make up the 0.8 s of the hit clip, so its source goes now.
  tw.stepSeconds(0.5);
  EXPECT_TRUE(sources().empty());
}

TEST_F(AudioManagerTest, VolumesOfClickAndBrake) {
  player().PlayBreak();
  // The click reaches the player through the button's PlayButtonClick component, so this covers
  // that link as well as the volume.
  tw->find("Button")->get<Button>()->click();
  auto s = sources();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_FLOAT_EQ(s[0]->volume, 0.2f);
  EXPECT_FLOAT_EQ(s[1]->volume, 0.4f);
  EXPECT_EQ(s[1]->clip->name, "click");
}

TEST_F(AudioManagerTest, SoundSwitchOffMeansNoSourceAtAll) {
  GameManager::of(tw.world()).isSoundOn = false;
  player().PlayCoin();
  tw->find("Button")->get<Button>()->click();
  EXPECT_TRUE(sources().empty());
  // No removal wait was started either, so nothing is left running for a sound that never played.
  EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(AudioManagerTest, RequestWithoutAClipLeavesNothingBehind) {
  player().Alarm.reset();
  player().playSound(player().Alarm, 1.0f);
  EXPECT_TRUE(sources().empty());
}

TEST_F(AudioManagerTest, SourcesStayWhilePausedBecauseTheWaitIsGameTime) {
  player().PlayCoin();
  tw->time().setScale(0);
  // Two seconds are far beyond the coin's 0.3 s, yet the source stays, because at scale 0 no game
  // time passes for the removal.
  tw.stepSeconds(2);
  EXPECT_EQ(sources().size(), 1u);
  EXPECT_FALSE(sources()[0]->isPlaying()) << "the sound itself played out in real time";
  tw->time().setScale(1);
  tw.stepSeconds(0.3);
  EXPECT_TRUE(sources().empty());
}

TEST_F(AudioManagerTest, HornPicksEachClipByAUniformDraw) {
  for (int pick : {0, 1, 2}) {
    // The queued number decides the next draw, so a pick of 2 must play "h2".
    tw->random().queue(pick);
    player().PlayHorn();
    EXPECT_EQ(sources().back()->clip->name, "h" + std::to_string(pick));
  }
  // With no horns to choose from, the request must end without adding a source.
  player().Horns.clear();
  const auto before = sources().size();
  player().PlayHorn();
  EXPECT_EQ(sources().size(), before);
}

// A horn from a horn zone far down the road is quieter than one beside the camera;
// the other effects stay plain, heard at their volume wherever they come from.
TEST_F(AudioManagerTest, AHornFarFromTheCameraIsQuieter) {
  Entity& ear = tw->createEntity("Camera");
  ear.add<AudioListener>();
  player().PlayHornAt({0, 0, 5});
  player().PlayHornAt({0, 0, 120});
  player().PlayCoin();
  auto s = sources();
  ASSERT_EQ(s.size(), 3u);
  // At 5 units the horn is heard in full; at 120 it has dropped below 0.3 but not to silence.
  EXPECT_FLOAT_EQ(s[0]->heardVolume(), 1.0f);
  EXPECT_LT(s[1]->heardVolume(), 0.3f);
  EXPECT_GT(s[1]->heardVolume(), 0.0f);
  EXPECT_FALSE(s[2]->spatial);
  EXPECT_FLOAT_EQ(s[2]->heardVolume(), 1.0f);
}

TEST_F(AudioManagerTest, PlaywinPlacesTheEffectAtTheFinishOnTheGround) {
  player().Playwin();
  Entity* effect = tw->find("Win");
  ASSERT_NE(effect, nullptr);
  // The finish stands at (3, 5, 40): x and z are taken over, while the height of 5 is replaced by
  // 0.
  EXPECT_EQ(effect->transform().position(), (Vec3{3, 0, 40}));
  // The template's own rotation is kept; its -90 degrees read back as 270.
  EXPECT_NEAR(effect->transform().eulerAngles().x, 270, 1e-3);
  EXPECT_EQ(sources().back()->clip->name, "win");

  tw->destroy(*tw->find("Finish"));
  tw->destroy(*effect);
  // The step completes both removals, so the search below can't find the first effect by mistake.
  tw.step();
  player().Playwin();
  EXPECT_EQ(tw->find("Win"), nullptr) << "no finish: the sound only";
}

TEST_F(AudioManagerTest, OnePlayerForTheWholeRun) {
  // A Ref follows the object's life, so the comparison after the loads shows that the first player
  // itself survived.
  Ref<audiomanager> first = audiomanager::instance(tw.world());
  for (int i = 0; i < 3; ++i) {
    tw->loadScene("s");
    tw.step(2);
  }
  EXPECT_EQ(audiomanager::instance(tw.world()).get(), first.get());
  EXPECT_EQ(tw->findAll<audiomanager>().size(), 1u);
  // The copy removed only its component: this load's own object is still there, beside
  // the kept one.
  EXPECT_EQ(tw->roots().size(), 4u);
  EXPECT_NE(tw->roots().back()->name, "");
  int soundObjects = 0;
  for (const auto& r : tw->roots()) soundObjects += r->name == "Sound";
  EXPECT_EQ(soundObjects, 2);
}

TEST_F(AudioManagerTest, ButtonClickAfterThePlayerIsGonePlaysNothing) {
  Entity& sound = *tw->find("Sound");
  tw->destroy(sound);
  tw.step();
  ASSERT_FALSE(audiomanager::instance(tw.world())) << "a destroyed player counts as none";
  tw->find("Button")->get<Button>()->click();
  // The static call must cope with a missing player too, not only the button's component.
  audiomanager::PlayButtonClick(tw.world());
  EXPECT_TRUE(tw->findAll<AudioSource>(true).empty()) << "no source is made anywhere";
}

}  // namespace
