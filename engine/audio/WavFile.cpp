#include "engine/audio/WavFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace hd {
namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Higher rates exist in studios but not in a game's content; a bigger number means the
// header is garbage, and it would not fit the int the rest of the engine uses.
constexpr std::uint32_t kMaxSampleRate = 768000;

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool readAt(std::ifstream& in, std::uint64_t offset, unsigned char* out, std::size_t count) {
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
  return in && static_cast<std::size_t>(in.gcount()) == count;
}

struct Layout {
  WavInfo info;
  std::uint64_t dataOffset = 0;
  std::uint64_t dataBytes = 0;
};

struct Format {
  std::uint16_t code = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// Walks the chunks once. Every offset is checked against the file's size before it is
// read, so a lying size field ends in an error, not in a read past the end.
std::optional<Layout> parse(const std::filesystem::path& file, std::ifstream& in, std::string& error) {
  auto fail = [&](std::string_view why) -> std::optional<Layout> {
    error = fmt::format("audio file '{}': {}", file.string(), why);
    return std::nullopt;
  };

  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return fail(fmt::format("cannot be read ({})", ec.message()));
  in.open(file, std::ios::binary);
  if (!in) return fail("cannot be opened");

  std::array<unsigned char, 12> riff{};
  if (size < riff.size() || !readAt(in, 0, riff.data(), riff.size())) return fail("too short to be a WAV file");
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF/WAVE file");
  }

  // The RIFF size field is not trusted: writers that crash or stream leave it wrong, and
  // the chunk sizes checked against the real file size are what keeps the reads in bounds.
  std::optional<Format> format;
  std::optional<Layout> layout;
  std::uint64_t pos = riff.size();
  while (pos + 8 <= size && !(format && layout)) {
    std::array<unsigned char, 8> header{};
    if (!readAt(in, pos, header.data(), header.size())) return fail("cannot be read");
    std::string id(reinterpret_cast<const char*>(header.data()), 4);
    for (char& c : id) {
      if (c < 0x20 || c > 0x7e) c = '?';  // the id lands in a log line
    }
    const std::uint64_t chunkSize = le32(header.data() + 4);
    const std::uint64_t body = pos + 8;
    if (body + chunkSize > size) {
      return fail(
          fmt::format("truncated: the '{}' chunk declares {} bytes but only {} remain", id, chunkSize, size - body));
    }

    if (id == "fmt " && !format) {
      if (chunkSize < 16) return fail("the 'fmt ' chunk is too short");
      std::array<unsigned char, 40> f{};
      const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, f.size()));
      if (!readAt(in, body, f.data(), wanted)) return fail("cannot be read");
      Format fm;
      fm.code = le16(f.data());
      fm.channels = le16(f.data() + 2);
      fm.sampleRate = le32(f.data() + 4);
      fm.blockAlign = le16(f.data() + 12);
      fm.bitsPerSample = le16(f.data() + 14);
      if (fm.code == kFormatExtensible) {
        // The real format code is the first two bytes of the sub-format GUID.
        if (chunkSize < 40) return fail("the extensible 'fmt ' chunk is too short");
        fm.code = le16(f.data() + 24);
      }
      format = fm;
    } else if (id == "data" && !layout) {
      layout = Layout{};
      layout->dataOffset = body;
      layout->dataBytes = chunkSize;
    }
    pos = body + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }

  if (!format) return fail("has no 'fmt ' chunk");
  if (!layout) return fail("has no 'data' chunk");
  if (format->code != kFormatPcm) return fail(fmt::format("is not PCM (format code {:#06x})", format->code));
  if (format->channels == 0) return fail("has no channels");
  if (format->sampleRate == 0 || format->sampleRate > kMaxSampleRate) {
    return fail(fmt::format("has an impossible sample rate of {} Hz", format->sampleRate));
  }
  const auto bits = format->bitsPerSample;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return fail(fmt::format("has an unsupported sample size of {} bits", bits));
  }
  if (format->blockAlign != format->channels * (bits / 8)) {
    return fail(fmt::format("has a frame size of {} bytes where {} channels of {} bits need {}", format->blockAlign,
                            format->channels, bits, format->channels * (bits / 8)));
  }
  if (layout->dataBytes % format->blockAlign != 0) return fail("the 'data' chunk ends in a partial frame");

  layout->info.sampleRate = static_cast<int>(format->sampleRate);
  layout->info.channels = format->channels;
  layout->info.bitsPerSample = bits;
  layout->info.frames = static_cast<std::size_t>(layout->dataBytes / format->blockAlign);
  layout->info.seconds = static_cast<double>(layout->info.frames) / format->sampleRate;
  return layout;
}

}  // namespace

std::optional<WavInfo> readWavInfo(const std::filesystem::path& file, std::string& error) {
  std::ifstream in;
  auto layout = parse(file, in, error);
  if (!layout) return std::nullopt;
  return layout->info;
}

std::optional<std::vector<std::int16_t>> readWavSamples(const std::filesystem::path& file, std::string& error) {
  std::ifstream in;
  auto layout = parse(file, in, error);
  if (!layout) return std::nullopt;
  if (layout->info.bitsPerSample != 16) {
    error = fmt::format("audio file '{}': has {}-bit samples where 16-bit ones are needed", file.string(),
                        layout->info.bitsPerSample);
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(layout->dataBytes));
  if (!bytes.empty() && !readAt(in, layout->dataOffset, bytes.data(), bytes.size())) {
    error = fmt::format("audio file '{}': cannot be read", file.string());
    return std::nullopt;
  }
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(le16(&bytes[2 * i]));
  return samples;
}

}  // namespace hd
