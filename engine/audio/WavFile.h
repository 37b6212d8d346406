#pragma once
// Reads the RIFF/WAVE files in content/audio. The headless build needs only a clip's
// length, so the header is parsed without touching the samples; the samples can be
// read separately where they are wanted.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hd {

struct WavInfo {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::size_t frames = 0;  // one sample per channel
  double seconds = 0;
};

// The format and length of an uncompressed PCM WAV file. Unknown chunks are skipped;
// a missing, truncated, malformed or non-PCM file yields nullopt and `error` says what
// is wrong and with which file. Never reads past the end of the file.
[[nodiscard]] std::optional<WavInfo> readWavInfo(const std::filesystem::path& file, std::string& error);

// The samples of a 16-bit PCM WAV file, channels interleaved. Other sample sizes are
// an error, as is anything `readWavInfo` rejects.
[[nodiscard]] std::optional<std::vector<std::int16_t>> readWavSamples(const std::filesystem::path& file,
                                                                      std::string& error);

}  // namespace hd
