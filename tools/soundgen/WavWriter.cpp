/*
 * Builds the whole file in memory, then writes it in one go. The put helpers append the low byte
 * first, as WAV requires, whatever the host's byte order. The header fields must keep this order
 * because players read them by position.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace soundgen {
namespace {

void put16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xff));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xff));
}
void putTag(std::vector<unsigned char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool writeWav16(const std::filesystem::path& file, const Signal& samples, std::string& error) {
  constexpr std::uint16_t channels = 1;
  constexpr std::uint16_t bits = 16;
  constexpr std::uint16_t blockAlign = channels * bits / 8;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);

  std::vector<unsigned char> bytes;
  bytes.reserve(44 + dataBytes);
  putTag(bytes, "RIFF");
  // Counts the bytes after this field: 36 of header plus the data. One second of sound has 88200
  // data bytes, giving 88236 here and a file of 88244.
  put32(bytes, 36 + dataBytes);
  putTag(bytes, "WAVE");
  putTag(bytes, "fmt ");
  put32(bytes, 16);
  put16(bytes, 1);  // PCM
  put16(bytes, channels);
  put32(bytes, kSampleRate);
  put32(bytes, kSampleRate * blockAlign);
  put16(bytes, blockAlign);
  put16(bytes, bits);
  putTag(bytes, "data");
  put32(bytes, dataBytes);
  for (double x : samples) {
    const double clamped = std::clamp(x, -1.0, 1.0);
    const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
    put16(bytes, static_cast<std::uint16_t>(v));
  }

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk shows up in the check below, which also
  // catches a failed open.
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace soundgen
