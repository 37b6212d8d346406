#pragma once
// Picture files built to hurt a decoder, made in the test so none is checked in: PNG
// chunks with their checksums right, a PNG that declares a small picture and inflates
// far past it, and JPEG files with broken tables.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace hd::test {

using Bytes = std::vector<std::uint8_t>;

inline void putBig32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void pngChunk(Bytes& out, const char type[4], const Bytes& data) {
  putBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const auto crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  putBig32(out, static_cast<std::uint32_t>(crc));
}

inline Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes ihdr;
  putBig32(ihdr, width);
  putBig32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  pngChunk(png, "IHDR", ihdr);
  return png;
}

// A zlib stream of `mebibytes` MiB of zeros that never ends: one flushed 1 MiB block
// repeated (a block after a full flush refers to nothing before it, so copies of it
// are valid data), with no final block and no checksum, so an inflater that follows it
// to the end would only stop at the end of the file.
inline Bytes endlessZeros(std::size_t mebibytes) {
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  const Bytes zeros(1 << 20, 0);
  auto block = [&] {
    Bytes out(1 << 16);
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  Bytes stream = block();  // with the zlib header
  const Bytes repeat = block();
  deflateEnd(&z);
  for (std::size_t i = 1; i < mebibytes; ++i) stream.insert(stream.end(), repeat.begin(), repeat.end());
  return stream;
}

// A PNG declaring width x height whose image data inflates to `mebibytes` MiB and on,
// far more than the picture holds.
inline Bytes pngBomb(std::uint32_t width, std::uint32_t height, std::size_t mebibytes) {
  Bytes png = pngHeader(width, height);
  pngChunk(png, "IDAT", endlessZeros(mebibytes));
  pngChunk(png, "IEND", {});
  return png;
}

}  // namespace hd::test
