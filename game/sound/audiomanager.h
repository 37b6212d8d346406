#pragma once
#include <optional>
// The one sound-effect player. Every request plays on a fresh temporary source that is
// removed after the clip's length of game time, so effects overlap freely. The first
// player survives scene loads; the copies that later loads bring remove themselves.
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "game/core/GameSounds.h"
#include "game/core/Registered.h"

namespace hd {

class audiomanager : public Component, public GameSounds {
 public:
  // The registered one in this world (see the rule where it registers).
  static Ref<audiomanager>& instance(World& world) { return instanceIn<audiomanager>(world); }

  Ref<AudioSource> AS;
  Ref<AudioClip> hit;
  std::vector<Ref<AudioClip>> Horns;
  Ref<AudioClip> coin;
  Ref<AudioClip> Break;
  Ref<AudioClip> win;
  Ref<AudioClip> Alarm;
  Ref<AudioClip> trainHorn;
  Ref<AudioClip> btnSound;
  Ref<Template> WinParticle;

  void playSound(const Ref<AudioClip>& clip, float vol);
  // The same request heard from `where` when given, through a spatial source.
  void playSound(const Ref<AudioClip>& clip, float vol, std::optional<Vec3> where);
  Routine RemoveAudioSource(Ref<AudioSource> audioSource, float delayTime);
  void PlayHorn() override;
  void PlayHornAt(Vec3 where) override;
  void PlayCoin() override;
  void playhit() override;
  void PlayBreak() override;
  void PlayTrainHorn() override;
  void Playwin();
  // For UI buttons: the click sound on the live player, if there is one.
  static void PlayButtonClick(World& world);

 protected:
  void onStart() override;

 private:
  void playHorn(std::optional<Vec3> where);
  void onLevelCompleted() { playSound(win, 1.0f); }
};

}  // namespace hd
