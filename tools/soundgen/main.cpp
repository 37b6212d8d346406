// soundgen: renders the game's sound effects into a folder, together with clips.json,
// the list of clips with their lengths. Same build, same bytes: every recipe has a
// fixed seed.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "Clips.h"
#include "WavWriter.h"

namespace {

double decibels(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -120; }

// What a listener would check first: how loud, and for loops whether the jump from the
// last sample back to the first is no bigger than the steps inside the clip.
void printSummary(const soundgen::Recipe& recipe, const soundgen::Signal& s) {
  double peak = 0, sum = 0, maxStep = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(s[i]));
    sum += s[i] * s[i];
    if (i > 0) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
  }
  const double rms = s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
  std::printf("%-13s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS", recipe.name,
              static_cast<double>(s.size()) / soundgen::kSampleRate, decibels(peak), decibels(rms));
  if (recipe.loops && !s.empty()) {
    std::printf("  seam step %.4f (largest step %.4f)", std::abs(s.front() - s.back()), maxStep);
  } else if (!s.empty()) {
    std::printf("  ends %.4f / %.4f", std::abs(s.front()), std::abs(s.back()));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Renders the game's sound effects as 16-bit mono WAV files plus clips.json."};
  std::filesystem::path outDir;
  bool quiet = false;
  app.add_option("out", outDir, "Folder to write into (content/audio in the repository)")->required();
  app.add_flag("-q,--quiet", quiet, "Print nothing but errors");
  CLI11_PARSE(app, argc, argv);

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
    return 1;
  }

  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& recipe : soundgen::recipes()) {
    const soundgen::Signal samples = recipe.render();
    const std::string file = std::string(recipe.name) + ".wav";
    std::string error;
    if (!soundgen::writeWav16(outDir / file, samples, error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
    if (!quiet) printSummary(recipe, samples);
    list.push_back({{"name", recipe.name},
                    {"file", file},
                    {"length", static_cast<double>(samples.size()) / soundgen::kSampleRate},
                    {"loop", recipe.loops}});
  }

  const auto manifest = outDir / "clips.json";
  std::ofstream out(manifest, std::ios::trunc);
  out << list.dump(2) << '\n';
  out.close();
  if (!out) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", manifest.string().c_str());
    return 1;
  }
  return 0;
}
