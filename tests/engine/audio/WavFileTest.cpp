// The WAV reader against the clips the game ships and against files built byte by byte
// to be wrong in the ways real files are wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "support/TempFolder.h"

namespace hd {
namespace {

const std::filesystem::path kAudioDir = std::filesystem::path(HOLDRIVE_CONTENT_DIR) / "audio";

// Parsing is told not to throw, so bad JSON comes back as a discarded value, which the caller's
// is_array check catches. The check here is an EXPECT because an ASSERT can't be used in a
// function that returns a value.
nlohmann::json readClipList() {
  std::ifstream in(kAudioDir / "clips.json");
  EXPECT_TRUE(in) << "content/audio/clips.json is missing";
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(WavFileTest, EveryShippedClipParsesAndMatchesItsListedLength) {
  const nlohmann::json list = readClipList();
  ASSERT_TRUE(list.is_array()) << "clips.json is not a list";
  ASSERT_FALSE(list.empty());

  // Gathers the names going from list to files, so the second loop can check the other way, from
  // files to list.
  std::set<std::string> listed;
  for (const auto& entry : list) {
    const std::string file = entry.at("file").get<std::string>();
    SCOPED_TRACE(file);
    listed.insert(file);
    EXPECT_EQ(entry.at("name").get<std::string>() + ".wav", file) << "the engine finds a clip by NAME.wav";

    std::string error;
    auto info = readWavInfo(kAudioDir / file, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->bitsPerSample, 16);
    // A millisecond of tolerance is about 44 frames at 44100 Hz, room for a length rounded in the
    // list.
    EXPECT_NEAR(info->seconds, entry.at("length").get<double>(), 0.001);
  }

  // A clip dropped into the folder without being listed would have no length anywhere
  // but its header; keep the list complete.
  for (const auto& f : std::filesystem::directory_iterator(kAudioDir)) {
    if (f.path().extension() == ".wav") {
      EXPECT_TRUE(listed.count(f.path().filename().string())) << f.path() << " is not in clips.json";
    }
  }
}

// What makes a clip sound broken in the game: clipped samples, a click where a one-shot
// starts or stops, or a jump where a loop wraps around.
TEST(WavFileTest, ShippedClipsHaveHeadroomAndCleanEdges) {
  for (const auto& entry : readClipList()) {
    const std::string file = entry.at("file").get<std::string>();
    SCOPED_TRACE(file);
    std::string error;
    auto samples = readWavSamples(kAudioDir / file, error);
    ASSERT_TRUE(samples) << error;
    // The checks below read the first and last samples and the steps between neighbours, so an
    // empty clip must stop here.
    ASSERT_GT(samples->size(), 2u);

    int peak = 0, largestStep = 0;
    for (std::size_t i = 0; i < samples->size(); ++i) {
      // Widened to int before abs, so -32768 gives 32768, which 16 bits can't hold.
      peak = std::max(peak, std::abs(int{(*samples)[i]}));
      if (i > 0) largestStep = std::max(largestStep, std::abs((*samples)[i] - (*samples)[i - 1]));
    }
    // In whole numbers the limits are 31128 and 3276, so a peak from 3277 to 31127 passes.
    EXPECT_LT(peak, 32767 * 95 / 100) << "no headroom left";
    EXPECT_GT(peak, 32767 / 10) << "far too quiet";

    const int first = samples->front(), last = samples->back();
    if (entry.value("loop", false)) {
      // When a loop plays, the first sample follows the last, so that step may be no larger than
      // the largest inside the clip. With a largest step of 900, wrapping from -400 to 500 passes
      // and to 501 fails.
      EXPECT_LE(std::abs(last - first), largestStep) << "the loop jumps where it wraps";
    } else {
      // A one-shot starts from and returns to silence, so its edges must be within 16 of zero,
      // about 0.05% of full scale.
      EXPECT_LE(std::abs(first), 16) << "starts with a click";
      EXPECT_LE(std::abs(last), 16) << "ends with a click";
    }
  }
}

// Builds a WAV file byte by byte, so each case can get one thing wrong.
class Bytes {
 public:
  // The array size lets only four-character literals compile; the closing null is not written.
  Bytes& tag(const char (&t)[5]) {
    data.insert(data.end(), t, t + 4);
    return *this;
  }
  Bytes& u16(std::uint16_t v) {
    data.push_back(static_cast<unsigned char>(v & 0xff));
    data.push_back(static_cast<unsigned char>(v >> 8));
    return *this;
  }
  // Lowest byte first, as WAV requires: 44100 is 0xAC44 and is written 44 AC 00 00.
  Bytes& u32(std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) data.push_back(static_cast<unsigned char>((v >> s) & 0xff));
    return *this;
  }
  Bytes& fill(std::size_t count, unsigned char value = 0x11) {
    data.insert(data.end(), count, value);
    return *this;
  }
  std::vector<unsigned char> data;
};

// The defaults make a valid file: 200 bytes of 16-bit mono are 100 frames. A case names only the
// fields it changes, in the order they are declared here, as designated initializers require.
struct Layout {
  std::uint16_t formatCode = 1;
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 44100;
  std::uint16_t bits = 16;
  bool extensible = false;
  std::uint32_t dataBytes = 200;
  std::optional<std::uint32_t> declaredDataBytes = std::nullopt;  // what the header claims, if not the truth
  bool chunkBeforeData = false;
  bool withData = true;
};

std::vector<unsigned char> makeWav(const Layout& l) {
  // Bytes in one frame: 2 channels of 16 bits make 4, so the stereo case needs 400 bytes for 100
  // frames. With no channels it is 0, which a reader must not divide by.
  const auto blockAlign = static_cast<std::uint16_t>(l.channels * l.bits / 8);
  Bytes b;
  b.tag("RIFF").u32(0).tag("WAVE");  // the reader must not need a right RIFF size
  // The extensible form adds 24 bytes to the plain 16: 8 for the fields before the GUID and 16 for
  // the GUID.
  b.tag("fmt ").u32(l.extensible ? 40 : 16);
  b.u16(l.extensible ? 0xFFFE : l.formatCode).u16(l.channels).u32(l.sampleRate);
  b.u32(l.sampleRate * blockAlign).u16(blockAlign).u16(l.bits);
  if (l.extensible) {
    b.u16(22).u16(l.bits).u32(0);  // size of the extension, valid bits, channel mask
    // With 0xFFFE in the usual place, the real format code stands here, so a reader must look this
    // far to tell PCM from float.
    b.u16(l.formatCode).u16(0x0000).u32(0x00100000).u32(0xAA000080).u32(0x719B3800);  // sub-format GUID
  }
  // A reader that skips 5 bytes and not 6 would look for the next tag one byte too early.
  if (l.chunkBeforeData) b.tag("LIST").u32(5).fill(5).fill(1, 0);  // odd size, so a pad byte follows
  // The declared size can differ from the bytes that follow, which is how the truncated and huge
  // cases are made.
  if (l.withData) b.tag("data").u32(l.declaredDataBytes.value_or(l.dataBytes)).fill(l.dataBytes);
  return b.data;
}

std::vector<unsigned char> text(const std::string& s) { return {s.begin(), s.end()}; }

struct Case {
  const char* name;
  std::vector<unsigned char> bytes;
  std::size_t frames;         // when it parses
  const char* errorContains;  // when it must not
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name and not its
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WavFileCases : public testing::TestWithParam<Case> {};

TEST_P(WavFileCases, ParsesOrExplains) {
  const Case& c = GetParam();
  test::TempFolder folder;
  const auto file = folder / (std::string(c.name) + ".wav");
  {
    // The inner block closes the stream, so the whole file is on disk before it is read.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
  }
  std::string error;
  auto info = readWavInfo(file, error);
  // A null errorContains marks a case that must parse; frames is compared only then.
  if (c.errorContains) {
    ASSERT_FALSE(info) << "accepted a bad file";
    EXPECT_NE(error.find(c.errorContains), std::string::npos) << error;
    EXPECT_NE(error.find(file.filename().string()), std::string::npos) << "the error should name the file: " << error;
  } else {
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->frames, c.frames);
    EXPECT_DOUBLE_EQ(info->seconds, static_cast<double>(c.frames) / info->sampleRate);
  }
}

// Only ever shortens: without the min, resize would pad a short file with zeros.
std::vector<unsigned char> cut(std::vector<unsigned char> v, std::size_t n) {
  v.resize(std::min(n, v.size()));
  return v;
}

// Cutting at 30 leaves the 12-byte RIFF header, 8 bytes of chunk header and 10 of the 16 format
// bytes; cutting at 12 leaves no chunk at all. The partial frame is 201 bytes at 2 a frame, one
// left over. A data chunk of no bytes is still valid, with 0 frames.
INSTANTIATE_TEST_SUITE_P(
    Files, WavFileCases,
    testing::Values(Case{"canonical", makeWav({}), 100, nullptr},
                    Case{"unknown_chunk_before_data", makeWav({.chunkBeforeData = true}), 100, nullptr},
                    Case{"stereo", makeWav({.channels = 2, .dataBytes = 400}), 100, nullptr},
                    Case{"extensible_pcm", makeWav({.extensible = true}), 100, nullptr},
                    Case{"eight_bit", makeWav({.bits = 8, .dataBytes = 50}), 50, nullptr},
                    Case{"empty_data", makeWav({.dataBytes = 0}), 0, nullptr},
                    Case{"truncated_samples", makeWav({.dataBytes = 100, .declaredDataBytes = 200}), 0, "truncated"},
                    Case{"truncated_header", cut(makeWav({}), 30), 0, "truncated"},
                    Case{"huge_chunk_size", makeWav({.dataBytes = 100, .declaredDataBytes = 0xFFFFFFFF}), 0,
                         "truncated"},
                    Case{"riff_only", cut(makeWav({}), 12), 0, "no 'fmt ' chunk"},
                    Case{"no_data_chunk", makeWav({.withData = false}), 0, "no 'data' chunk"},
                    Case{"float_samples", makeWav({.formatCode = 3, .bits = 32, .dataBytes = 400}), 0, "not PCM"},
                    Case{"extensible_float",
                         makeWav({.formatCode = 3, .bits = 32, .extensible = true, .dataBytes = 400}), 0, "not PCM"},
                    Case{"partial_frame", makeWav({.dataBytes = 201}), 0, "partial frame"},
                    Case{"zero_rate", makeWav({.sampleRate = 0}), 0, "sample rate"},
                    Case{"no_channels", makeWav({.channels = 0}), 0, "no channels"},
                    Case{"not_a_wav", text("ID3 this is an mp3, honestly, with enough bytes to look like a header"), 0,
                         "not a RIFF/WAVE file"},
                    Case{"empty_file", {}, 0, "too short"}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(WavFileTest, MissingFileIsAnErrorNotACrash) {
  std::string error;
  EXPECT_FALSE(readWavInfo("/nonexistent/holdrive/none.wav", error));
  EXPECT_NE(error.find("none.wav"), std::string::npos) << error;
}

TEST(WavFileTest, SamplesComeBackAsWritten) {
  test::TempFolder folder;
  Bytes b;
  b.data = makeWav({.dataBytes = 0});
  // Both extremes and both signs, so swapped bytes or a lost sign would show.
  const std::vector<std::int16_t> written{0, 1, -1, 32767, -32768, 1234, -4321};
  // With no data the file ends in the data chunk's size, a 4-byte zero. It is dropped and replaced
  // by the real size, 7 samples of 2 bytes = 14, and the samples follow.
  b.data.resize(b.data.size() - 4);
  b.u32(static_cast<std::uint32_t>(written.size() * 2));
  for (auto s : written) b.u16(static_cast<std::uint16_t>(s));
  const auto file = folder / "ramp.wav";
  // The unnamed stream closes at the end of the statement, before the file is read.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data.data()), static_cast<std::streamsize>(b.data.size()));

  std::string error;
  auto samples = readWavSamples(file, error);
  ASSERT_TRUE(samples) << error;
  EXPECT_EQ(*samples, written);

  const auto eightBit = folder / "eight.wav";
  auto bytes = makeWav({.bits = 8, .dataBytes = 10});
  std::ofstream(eightBit, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // An 8-bit file passes readWavInfo, but readWavSamples returns 16-bit samples and must refuse it
  // rather than misread pairs of bytes.
  EXPECT_FALSE(readWavSamples(eightBit, error));
  EXPECT_NE(error.find("16-bit"), std::string::npos) << error;
}

}  // namespace
}  // namespace hd
