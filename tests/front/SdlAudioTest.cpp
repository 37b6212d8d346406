// The mixer behind the engine's audio sources, on SDL's dummy device so it runs on any
// machine: one channel per source, many at once, volume and mute, loops, bad clips.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/front/SdlAudio.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs, with `tw` null, which
  // its resets accept.
  void SetUp() override {
    // SDL picks its driver from the environment when audio is initialised, so this has to come
    // before `open`; the 1 replaces a value the machine already had.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    audio = front::SdlAudio::open(error);
    if (!audio) GTEST_SKIP() << error;
    tw = TestWorld::withShippedContent();
    tw->world().setAudioOutput(audio.get());
  }
  // The world was given a plain pointer to the mixer, so the world goes first; the other way
  // round, sources could be torn down while it points at a dead mixer.
  void TearDown() override {
    tw.reset();
    audio.reset();
    unsetenv("SDL_AUDIODRIVER");
  }
  // Makes a source on an entity of its own without playing it. The entity owns the source, so the
  // reference lasts only until that entity is destroyed.
  AudioSource& source(const char* clip, bool loop = false) {
    Entity& e = tw->world().createEntity("Sound");
    auto& s = e.add<AudioSource>();
    s.clip = tw->world().assets().get<AudioClip>(clip);
    s.loop = loop;
    return s;
  }
  std::unique_ptr<front::SdlAudio> audio;
  std::unique_ptr<TestWorld> tw;
};

TEST_F(SdlAudioTest, EverySourcePlaysOnItsOwnChannelAndManyOneShotsOverlap) {
  std::vector<AudioSource*> all;
  for (int i = 0; i < 40; ++i) {  // more than the mixer opens at first
    all.push_back(&source("coin"));
    all.back()->play();
  }
  EXPECT_EQ(audio->channelsInUse(), 40);
  // A source without a channel reports -1, so 0 or more means this one is still playing.
  for (AudioSource* s : all) EXPECT_GE(audio->channelVolume(*s), 0);
  all.front()->play();  // playing again restarts on the same source's one channel
  EXPECT_EQ(audio->channelsInUse(), 40);
  all.front()->stop();
  EXPECT_EQ(audio->channelsInUse(), 39);
}

TEST_F(SdlAudioTest, ThePlayersMasterAndEffectsVolumesScaleEverySound) {
  AudioSource& horn = source("coin", true);
  // Full volume on the source leaves the player's two settings as the only factors. The loop keeps
  // its channel alive through the updates.
  horn.volume = 1;
  horn.play();
  audio->setVolumes(0.5f, 0.5f);
  audio->update();
  // The factors multiply: 128 * 0.5 * 0.5 = 32, a quarter of the mixer's maximum.
  EXPECT_EQ(audio->channelVolume(horn), MIX_MAX_VOLUME / 4);
  audio->setVolumes(0, 1);  // master off is silence whatever the effects say
  audio->update();
  EXPECT_EQ(audio->channelVolume(horn), 0);
  // The 3 counts as 1, so the product is 128 * 1 * 1 rather than three times the maximum.
  audio->setVolumes(3, 1);  // out of range: no louder than full
  audio->update();
  EXPECT_EQ(audio->channelVolume(horn), MIX_MAX_VOLUME);
}

TEST_F(SdlAudioTest, VolumeAndMuteAreHonouredEvenWhenSetStraightOnTheFields) {
  AudioSource& s = source("crossingbell", true);
  s.volume = 0.5f;
  s.play();
  // `play` already applies the volume, 128 * 0.5 = 64, with no update in between.
  EXPECT_EQ(audio->channelVolume(s), 64);
  s.setMute(true);
  EXPECT_EQ(audio->channelVolume(s), 0);
  // Unlike `setMute`, which reached the channel at once, plain field writes tell the mixer
  // nothing; the next `update` picks them up.
  s.mute = false;
  s.volume = 1;
  audio->update();
  EXPECT_EQ(audio->channelVolume(s), 128);
}

TEST_F(SdlAudioTest, ALoopKeepsPlayingAfterItsLengthWhileAOneShotEnds) {
  AudioSource& once = source("click");       // 0.08 s
  AudioSource& loop = source("coin", true);  // 0.35 s
  once.play();
  loop.play();
  // Playback runs on real time, not on world steps, so the test polls the clock. The three-second
  // limit turns a one-shot that never ends into a failed check instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (audio->channelVolume(once) >= 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // 400 ms is longer than the 0.35 s clip, so the loop must have gone round at least once by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  audio->update();
  EXPECT_EQ(audio->channelVolume(once), -1);
  EXPECT_GE(audio->channelVolume(loop), 0);
}

// The mixer plays what the player hears: a spatial source far from the camera on a
// quieter channel, and a loop whose pitch follows the game keeps playing through it.
TEST_F(SdlAudioTest, DistanceLowersTheChannelAndAPitchedLoopPlaysOn) {
  tw->world().createEntity("Camera").add<AudioListener>();
  AudioSource& far = source("horn1");
  far.spatial = true;
  far.minDistance = 10;
  far.maxDistance = 200;
  // Beyond the near distance the volume falls as near over actual: 10 / 40 = 0.25, and 128 * 0.25
  // = 32.
  far.transform().setPosition({0, 0, 40});
  far.play();
  EXPECT_EQ(audio->channelVolume(far), 32) << "a quarter of the volume at four times the near distance";
  // At 5 the source is inside the near distance of 10, where volume stays full instead of rising
  // to double. Moving it needs an `update` to reach the channel.
  far.transform().setPosition({0, 0, 5});
  audio->update();
  EXPECT_EQ(audio->channelVolume(far), 128);

  AudioSource& engine = source("engine", true);
  engine.play();
  // The pitch changes while the loop is sounding, below and above normal speed, with time between
  // steps for the mixer to play at each.
  for (float pitch : {0.5f, 1.6f, 3.0f}) {
    engine.setPitch(pitch);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    audio->update();
    EXPECT_GE(audio->channelVolume(engine), 0) << pitch;
  }
  engine.stop();
  EXPECT_EQ(audio->channelVolume(engine), -1);
}

TEST_F(SdlAudioTest, ADestroyedSourceFallsSilent) {
  AudioSource& s = source("crossingbell", true);
  s.play();
  ASSERT_EQ(audio->channelsInUse(), 1);
  tw->world().destroy(s.entity());
  // The step carries out the destruction. From here `s` refers to a dead component, so the check
  // counts channels instead of asking for its volume.
  tw->step();
  audio->update();
  EXPECT_EQ(audio->channelsInUse(), 0);
}

TEST_F(SdlAudioTest, AClipWhoseFileCannotBeReadLogsItOnceAndStaysSilent) {
  // The clip has a length but no sound file behind it, so it is a valid asset that fails only when
  // the mixer wants its data.
  auto clip = AudioClip::make(0.5f);
  clip->file = tw->contentDir() / "audio" / "vanished.wav";
  AudioClip& added = tw->world().assets().add<AudioClip>("vanished", std::move(clip));
  AudioSource& a = source("coin");
  a.clip = &added;
  a.play();
  a.play();
  EXPECT_EQ(audio->channelsInUse(), 0);
  int mentions = 0;
  for (const auto& line : tw->log().lines())
    if (line.find("vanished.wav") != std::string::npos) ++mentions;
  EXPECT_EQ(mentions, 1);
}

TEST(SdlAudioDeviceTest, NoAudioDeviceIsAOneLineReasonNotACrash) {
  // A plain test rather than the fixture, whose SetUp would select the dummy driver and open a
  // device first.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  auto audio = front::SdlAudio::open(error);
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(audio, nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
