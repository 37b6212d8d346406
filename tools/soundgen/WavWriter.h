#pragma once
// Writes a mono signal as a plain 16-bit PCM WAV file: the canonical 44-byte header and
// nothing else, which every player and our own engine read.
#include <filesystem>
#include <string>

#include "Dsp.h"

namespace soundgen {

// Samples are expected in [-1, 1]; anything outside is clamped rather than wrapped.
// Returns false and says why in `error` when the file cannot be written.
bool writeWav16(const std::filesystem::path& file, const Signal& samples, std::string& error);

}  // namespace soundgen
