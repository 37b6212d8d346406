#pragma once
// A sound by name. Headless, only its length matters; the desktop front end also loads
// its samples from the same file.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace hd {

class Assets;

class AudioClip : public Asset {
 public:
  static constexpr const char* kPrefix = "clip";

  float length = 0;  // seconds
  std::filesystem::path file;

  static std::unique_ptr<AudioClip> make(float lengthSeconds) {
    auto c = std::make_unique<AudioClip>();
    c->length = lengthSeconds;
    return c;
  }
  // content/audio/NAME.wav; its length is read from the file's header.
  static std::unique_ptr<AudioClip> load(Assets& assets, std::string_view name, std::string& error);
};

}  // namespace hd
