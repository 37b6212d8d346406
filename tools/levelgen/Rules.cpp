#include "Rules.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace levelgen {

double Rules::difficulty(int index) const {
  if (lastIndex <= firstIndex) return 0;
  return std::clamp(static_cast<double>(index - firstIndex) / (lastIndex - firstIndex), 0.0, 1.0);
}

std::string Rules::levelName(int index) const {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", index);
  return namePrefix + digits;
}

namespace {

using Json = nlohmann::ordered_json;

void fail(const std::string& key, const std::string& what) {
  throw std::runtime_error("rules: \"" + key + "\" " + what);
}

void read(const Json& j, const char* key, double& out) {
  if (!j.contains(key)) return;
  if (!j[key].is_number()) fail(key, "must be a number");
  out = j[key].get<double>();
}

void read(const Json& j, const char* key, int& out) {
  if (!j.contains(key)) return;
  if (!j[key].is_number_integer()) fail(key, "must be a whole number");
  out = j[key].get<int>();
}

void read(const Json& j, const char* key, Span& out) {
  if (!j.contains(key)) return;
  const Json& v = j[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    fail(key, "must be [first level, last level]");
  out = {v[0].get<double>(), v[1].get<double>()};
}

Rgb readRgb(const Json& v, const std::string& key) {
  if (!v.is_array() || v.size() != 3) fail(key, "must be [r, g, b]");
  Rgb c{};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!v[i].is_number()) fail(key, "must be [r, g, b]");
    c[i] = std::clamp(v[i].get<double>(), 0.0, 1.0);
  }
  return c;
}

}  // namespace

Rules rulesFromJson(const Json& j) {
  Rules r;
  if (!j.is_object()) fail("(top)", "must be an object");
  if (j.contains("setSeed")) {
    if (!j["setSeed"].is_number_unsigned()) fail("setSeed", "must be a whole number of 0 or more");
    r.setSeed = j["setSeed"].get<std::uint64_t>();
  }
  read(j, "firstIndex", r.firstIndex);
  read(j, "lastIndex", r.lastIndex);
  if (j.contains("namePrefix")) {
    if (!j["namePrefix"].is_string()) fail("namePrefix", "must be text");
    r.namePrefix = j["namePrefix"].get<std::string>();
  }
  if (r.firstIndex < 1 || r.lastIndex < r.firstIndex) fail("firstIndex", "must be 1 or more and at most lastIndex");

  if (j.contains("difficulty")) {
    const Json& d = j["difficulty"];
    read(d, "segments", r.segments);
    read(d, "lanesMin", r.lanesMin);
    read(d, "lanesMax", r.lanesMax);
    read(d, "laneSpeed", r.laneSpeed);
    read(d, "gapSeconds", r.gapSeconds);
    read(d, "trainSpeed", r.trainSpeed);
    read(d, "minClearWindow", r.minClearWindow);
    read(d, "maxWait", r.maxWait);
    read(d, "bendChance", r.bendChance);
    read(d, "obstacles", r.obstacles);
    read(d, "gateMinSeconds", r.gateMinSeconds);
    read(d, "gateMaxSeconds", r.gateMaxSeconds);
    read(d, "hornChance", r.hornChance);
    read(d, "coinRows", r.coinRows);
  }
  if (j.contains("unlock")) {
    const Json& u = j["unlock"];
    read(u, "road", r.unlockRoad);
    read(u, "rail", r.unlockRail);
    read(u, "airfield", r.unlockAirfield);
    read(u, "gate", r.unlockGate);
    read(u, "horn", r.unlockHorn);
    read(u, "mixAll", r.mixAll);
  }
  if (j.contains("weights")) {
    const Json& w = j["weights"];
    read(w, "road", r.weights[0]);
    read(w, "rail", r.weights[1]);
    read(w, "airfield", r.weights[2]);
    read(w, "gate", r.weights[3]);
  }
  if (j.contains("geometry")) {
    const Json& g = j["geometry"];
    read(g, "startRun", r.startRun);
    read(g, "stopRoom", r.stopRoom);
    read(g, "finishRun", r.finishRun);
    read(g, "pastFinish", r.pastFinish);
    read(g, "maxHeading", r.maxHeading);
    read(g, "roadHalfLength", r.roadHalfLength);
    read(g, "trackHalfLength", r.trackHalfLength);
  }
  read(j, "paletteJitter", r.paletteJitter);
  if (j.contains("palettes")) {
    if (!j["palettes"].is_array()) fail("palettes", "must be a list");
    for (const Json& p : j["palettes"]) {
      Palette pal;
      if (p.contains("name") && p["name"].is_string()) pal.name = p["name"].get<std::string>();
      if (!p.contains("light") || !p.contains("dark") || !p.contains("tree"))
        fail("palettes", "entries need light, dark and tree");
      pal.light = readRgb(p["light"], "palettes/" + pal.name + "/light");
      pal.dark = readRgb(p["dark"], "palettes/" + pal.name + "/dark");
      pal.tree = readRgb(p["tree"], "palettes/" + pal.name + "/tree");
      r.palettes.push_back(pal);
    }
  }
  if (r.palettes.empty()) r.palettes.push_back({"meadow", {0.96, 0.91, 0.76}, {0.52, 0.72, 0.9}, {0.36, 0.72, 0.38}});
  if (r.stopRoom < 6) fail("geometry/stopRoom", "must leave room for a stopped car (6 or more)");
  return r;
}

Rules loadRules(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("rules: cannot open " + file.string());
  Json j = Json::parse(in, nullptr, false, true);
  if (j.is_discarded()) throw std::runtime_error("rules: " + file.string() + " is not valid JSON");
  return rulesFromJson(j);
}

}  // namespace levelgen
