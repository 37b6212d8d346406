/*
 * Builds a clip from its WAV file's header, leaving the samples unread; without a readable header,
 * load passes on readWavInfo's error and returns null.
 */
#include "engine/assets/AudioClip.h"

#include "engine/assets/Assets.h"
#include "engine/audio/WavFile.h"

namespace hd {

std::unique_ptr<AudioClip> AudioClip::load(Assets& assets, std::string_view name, std::string& error) {
  auto file = assets.contentDir() / "audio" / (std::string(name) + ".wav");
  auto info = readWavInfo(file, error);
  if (!info) return nullptr;
  auto clip = make(static_cast<float>(info->seconds));
  clip->file = std::move(file);
  return clip;
}

}  // namespace hd
