/*
 * Plays each AudioSource on its own SDL_mixer channel, with channels_[i] holding the state of
 * mixer channel i. play() loads the clip through the cache, picks a channel and starts it.
 * update() then has to run regularly: it carries volume and pitch over to sounding channels and
 * frees those whose sound ended or whose source is gone. Looping sounds also get a Pitch, which
 * the mixer calls while it fills its buffer.
 */
#include "engine/front/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace hd::front {

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;
}  // namespace

// Reads the chunk's own samples at `rate` frames per output frame, in place of what the
// mixer put in the channel's buffer (the same chunk at rate 1). The device format is
// 16-bit stereo (MIX_DEFAULT_FORMAT, 2 channels, as opened).
struct SdlAudio::Pitch {
  // Both are set before the effect is registered and point into a cached chunk, which outlives
  // every channel.
  const Sint16* samples = nullptr;
  std::size_t frames = 0;
  // In source frames, fractional; only the effect moves it, so it needs no lock. The rate is
  // atomic because it is written from outside the mixer's callback.
  double position = 0;
  std::atomic<float> rate{1.0f};

  static void effect(int, void* stream, int bytes, void* self) {
    auto& p = *static_cast<Pitch*>(self);
    if (p.frames == 0) return;
    const float rate = p.rate.load(std::memory_order_relaxed);
    auto* out = static_cast<Sint16*>(stream);
    const int count = bytes / static_cast<int>(2 * sizeof(Sint16));
    for (int i = 0; i < count; ++i) {
      const auto a = static_cast<std::size_t>(p.position);
      // Linear blend of two neighbouring frames: position 10.25 gives a = 10, b = 11, t = 0.25.
      // After the last frame b wraps to 0, so the loop's seam is blended too.
      const std::size_t b = (a + 1) % p.frames;
      const double t = p.position - static_cast<double>(a);
      for (int c = 0; c < 2; ++c)
        out[2 * i + c] = static_cast<Sint16>(p.samples[2 * a + c] * (1 - t) + p.samples[2 * b + c] * t);
      p.position += rate;
      while (p.position >= static_cast<double>(p.frames)) p.position -= static_cast<double>(p.frames);
    }
  }
};

std::unique_ptr<SdlAudio> SdlAudio::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("no audio device (") + Mix_GetError() + ")";
    // No SdlAudio exists yet whose destructor would undo the init.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto audio = std::unique_ptr<SdlAudio>(new SdlAudio());
  Mix_AllocateChannels(kFirstChannels);
  audio->channels_.resize(kFirstChannels);
  return audio;
}

SdlAudio::~SdlAudio() {
  // Channels must fall silent before their chunks are freed, and chunks go before the mixer
  // closes.
  Mix_HaltChannel(-1);
  for (auto& [file, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const AudioSource& source) {
  if (!source.clip) return nullptr;
  const std::string file = source.clip->file.string();
  if (file.empty()) return nullptr;  // a clip made in code has a length but no samples
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) Log::warningf("clip '{}' ({}): {}; it stays silent", source.clip->name, file, Mix_GetError());
  // A failed load is cached as null too, so the file is tried and warned about once.
  chunks_.emplace(file, c);
  return c;
}

// Doubles the channels when none is free: 32, 64, 128, 256. Growing may move channels_, so
// references into it don't survive this call.
int SdlAudio::freeChannel() {
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (!channels_[i].busy && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  if (channels_.size() < kMostChannels) {
    const int first = static_cast<int>(channels_.size());
    const int total = std::min(kMostChannels, first * 2);
    Mix_AllocateChannels(total);
    channels_.resize(static_cast<std::size_t>(total));
    return first;
  }
  // Everything is busy: the oldest-started channel is not tracked, so take channel 0's
  // place rather than drop the newest sound.
  release(0);
  return 0;
}

void SdlAudio::applyVolume(int channel, const AudioSource& source) {
  // With heardVolume() 0.5 and gain_ 0.5, v is 0.25 and the mixer gets 32 of 128.
  const float v = source.heardVolume() * gain_;
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
  if (auto& p = channels_[static_cast<std::size_t>(channel)].pitch)
    p->rate.store(std::clamp(source.pitch, 0.25f, 4.0f), std::memory_order_relaxed);
}

void SdlAudio::release(int channel) {
  Mix_HaltChannel(channel);
  // Halting stops the effect from being called again; only then may its state go.
  Mix_UnregisterAllEffects(channel);
  channels_[static_cast<std::size_t>(channel)] = {};
}

void SdlAudio::play(AudioSource& source) {
  stop(source);  // one channel per source: playing again restarts it
  Mix_Chunk* c = chunk(source);
  if (!c) return;
  const int ch = freeChannel();
  Mix_UnregisterAllEffects(ch);
  Channel& slot = channels_[static_cast<std::size_t>(ch)];
  slot = {};
  // Four bytes are one stereo frame, so the effect has at least one to read.
  if (source.loop && c->alen >= 4) {
    slot.pitch = std::make_shared<Pitch>();
    slot.pitch->samples = reinterpret_cast<const Sint16*>(c->abuf);
    slot.pitch->frames = c->alen / (2 * sizeof(Sint16));
    Mix_RegisterEffect(ch, &Pitch::effect, nullptr, slot.pitch.get());
  }
  applyVolume(ch, source);
  if (Mix_PlayChannel(ch, c, source.loop ? -1 : 0) < 0) {
    Log::warningf("clip '{}': {}", source.clip->name, Mix_GetError());
    // The effect holds a bare pointer to the Pitch, so it goes before the slot frees it.
    Mix_UnregisterAllEffects(ch);
    slot = {};
    return;
  }
  slot.source = Ref<AudioSource>(&source);
  slot.busy = true;
}

void SdlAudio::stop(AudioSource& source) {
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].busy && channels_[i].source.get() == &source) release(static_cast<int>(i));
}

void SdlAudio::refresh(AudioSource& source) {
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].busy && channels_[i].source.get() == &source) applyVolume(static_cast<int>(i), source);
}

void SdlAudio::update() {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (!c.busy) continue;
    const int ch = static_cast<int>(i);
    AudioSource* s = c.source.get();
    if (!s) {  // destroyed without a stop: its sound goes with it
      release(ch);
    } else if (!Mix_Playing(ch)) {
      release(ch);
    } else {
      applyVolume(ch, *s);
    }
  }
}

void SdlAudio::setVolumes(float master, float effects) {
  // Sounding channels take the new gain at their next refresh() or update().
  gain_ = std::clamp(master, 0.0f, 1.0f) * std::clamp(effects, 0.0f, 1.0f);
}

// A sound that has ended still counts until update() releases it.
int SdlAudio::channelsInUse() const {
  int n = 0;
  for (const auto& c : channels_)
    if (c.busy) ++n;
  return n;
}

}  // namespace hd::front

namespace hd::front {

// Sources already marked as playing start from the beginning of their clips.
void SdlAudio::adopt(World& world) {
  for (AudioSource* s : world.findAll<AudioSource>())
    if (s->isPlaying()) play(*s);
}

int SdlAudio::channelVolume(const AudioSource& source) const {
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].busy && channels_[i].source.get() == &source && Mix_Playing(static_cast<int>(i)))
      return Mix_Volume(static_cast<int>(i), -1);
  return -1;
}

}  // namespace hd::front
