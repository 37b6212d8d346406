/*
 * Turns a JSON rule set into a Rules value and answers per-level questions from it. loadRules
 * parses the file and hands the result to rulesFromJson, which starts from the built-in values and
 * overwrites those whose keys are present. Type errors found by the readers go through fail, which
 * throws with the key's name. The Rules methods are const and keep no state between calls, so
 * levels can be asked about in any order.
 */
#include "Rules.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "Rng.h"

namespace levelgen {

// Place in the run as a share from 0 to 1: with levels 8 to 60, level 34 gives 26 / 52 = 0.5. A
// run of one level returns 0 early, which also avoids dividing by zero, and indices outside the
// run are clamped.
double Rules::difficulty(int index) const {
  if (lastIndex <= firstIndex) return 0;
  return std::clamp(static_cast<double>(index - firstIndex) / (lastIndex - firstIndex), 0.0, 1.0);
}

bool Rules::isBreather(int index) const {
  // Testing breatherEvery first keeps the remainder from dividing by zero. With first 12 and every
  // 5, the breathers are 12, 17, 22 and so on.
  return breatherEvery > 0 && index >= breatherFirst && (index - breatherFirst) % breatherEvery == 0;
}

const Theme& Rules::themeOf(int index) const {
  // Runs laid end to end from the first generated level; each run takes the next theme
  // in turn, so neighbouring runs never share one.
  Rng rng(setSeed ^ 0x7E3A11C5ull);
  // The runs are replayed from the first one on each call, so the answer does not depend on which
  // levels were asked about before. The loop needs a themeRunMin of at least 1 to advance, and
  // themes must not be empty.
  std::size_t theme = 0;
  // The last index of the current run. Starting at firstIndex - 1 makes a first draw of 4 with
  // firstIndex 8 end at 11, covering levels 8 to 11.
  int runEnd = firstIndex - 1;
  for (;;) {
    runEnd += rng.between(themeRunMin, std::max(themeRunMin, themeRunMax));
    if (index <= runEnd) return themes[theme % themes.size()];
    ++theme;
  }
}

std::string Rules::levelName(int index) const {
  // Two digits are a minimum, not a limit: 8 becomes "08" and 100 stays "100". The buffer holds
  // any 32-bit int with its sign and terminator.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", index);
  return namePrefix + digits;
}

namespace {

using Json = nlohmann::ordered_json;

// Never returns, so code after a failed check can rely on the value having the right type.
void fail(const std::string& key, const std::string& what) {
  throw std::runtime_error("rules: \"" + key + "\" " + what);
}

// A missing key leaves out untouched, which is how the built-in value survives.
void read(const Json& j, const char* key, double& out) {
  if (!j.contains(key)) return;
  if (!j[key].is_number()) fail(key, "must be a number");
  out = j[key].get<double>();
}

// A number written with a decimal point, such as 3.0, is refused here even though its value is
// whole.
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

// Unlike the other overloads this one needs the key to be present, since indexing a const object
// by a missing key is not allowed; the caller checks first. The size is tested before the elements
// so v[1] is not read from a shorter list.
void read(const Json& j, const char* key, int& lo, int& hi) {
  const Json& v = j[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() || v[0].get<int>() < 1 ||
      v[1].get<int>() < v[0].get<int>())
    fail(key, "must be [fewest, most] levels, 1 or more");
  lo = v[0].get<int>();
  hi = v[1].get<int>();
}

// A missing key gives an empty list, leaving the caller to decide whether that is acceptable. The
// where prefix makes errors read like "themes/countryside/trees".
std::vector<std::string> names(const Json& j, const char* key, const std::string& where) {
  std::vector<std::string> out;
  if (!j.contains(key)) return out;
  if (!j[key].is_array()) fail(where + "/" + key, "must be a list of template names");
  for (const Json& n : j[key]) {
    if (!n.is_string()) fail(where + "/" + key, "must be a list of template names");
    out.push_back(n.get<std::string>());
  }
  return out;
}

Rgb readRgb(const Json& v, const std::string& key) {
  if (!v.is_array() || v.size() != 3) fail(key, "must be [r, g, b]");
  Rgb c{};
  for (std::size_t i = 0; i < 3; ++i) {
    // A channel of the wrong type is an error, but one out of range is pulled in: 1.2 becomes 1.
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
  // Checked once both values are in, because either may still be the built-in one: a file giving
  // only lastIndex 5 fails against the default firstIndex of 8.
  if (r.firstIndex < 1 || r.lastIndex < r.firstIndex) fail("firstIndex", "must be 1 or more and at most lastIndex");

  if (j.contains("difficulty")) {
    const Json& d = j["difficulty"];
    read(d, "segments", r.segments);
    read(d, "lanesMin", r.lanesMin);
    read(d, "lanesMax", r.lanesMax);
    read(d, "laneSpeed", r.laneSpeed);
    read(d, "closedSeconds", r.closedSeconds);
    read(d, "openSeconds", r.openSeconds);
    read(d, "meetChance", r.meetChance);
    read(d, "trainSpeed", r.trainSpeed);
    read(d, "minClearWindow", r.minClearWindow);
    read(d, "maxWait", r.maxWait);
    read(d, "bendChance", r.bendChance);
    read(d, "obstacles", r.obstacles);
    read(d, "gateMinSeconds", r.gateMinSeconds);
    read(d, "gateMaxSeconds", r.gateMaxSeconds);
    read(d, "hornChance", r.hornChance);
    read(d, "coinRows", r.coinRows);
    read(d, "cruise", r.cruise);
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
  // The array slots follow the order of HazardKind, so the two must be changed together.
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
  if (j.contains("breather")) {
    const Json& b = j["breather"];
    read(b, "first", r.breatherFirst);
    read(b, "every", r.breatherEvery);
    read(b, "ease", r.breatherEase);
    if (r.breatherEvery < 0) fail("breather/every", "must be 0 (none) or more");
  }
  read(j, "holdProofSeconds", r.holdProofSeconds);
  read(j, "paletteJitter", r.paletteJitter);
  // Guarded here because the two-value reader does not accept a missing key.
  if (j.contains("themeRun")) read(j, "themeRun", r.themeRunMin, r.themeRunMax);
  if (j.contains("themes")) {
    if (!j["themes"].is_array()) fail("themes", "must be a list");
    for (const Json& t : j["themes"]) {
      Theme theme;
      if (!t.is_object() || !t.contains("name") || !t["name"].is_string()) fail("themes", "entries need a name");
      theme.name = t["name"].get<std::string>();
      // Built once the name is known, so later errors say which theme they belong to.
      const std::string key = "themes/" + theme.name;
      if (t.contains("ground")) {
        if (!t["ground"].is_string()) fail(key + "/ground", "must be a material name");
        theme.ground = t["ground"].get<std::string>();
      }
      theme.trees = names(t, "trees", key);
      theme.landmarks = names(t, "landmarks", key);
      if (t.contains("boxBuildings"))
        theme.boxBuildings = t["boxBuildings"].is_boolean() && t["boxBuildings"].get<bool>();
      read(t, "treeDensity", theme.treeDensity);
      read(t, "landmarkDensity", theme.landmarkDensity);
      // Palettes have no fallback, unlike ground and the densities, so each listed theme must
      // bring at least one.
      if (!t.contains("palettes") || !t["palettes"].is_array() || t["palettes"].empty())
        fail(key + "/palettes", "must be a list of at least one palette");
      for (const Json& p : t["palettes"]) {
        Palette pal;
        if (p.contains("name") && p["name"].is_string()) pal.name = p["name"].get<std::string>();
        if (!p.contains("light") || !p.contains("dark") || !p.contains("tree"))
          fail(key + "/palettes", "entries need light, dark and tree");
        pal.light = readRgb(p["light"], key + "/" + pal.name + "/light");
        pal.dark = readRgb(p["dark"], key + "/" + pal.name + "/dark");
        pal.tree = readRgb(p["tree"], key + "/" + pal.name + "/tree");
        theme.palettes.push_back(pal);
      }
      // Catches both an absent "trees" key and an empty list, as names returns the same for
      // either.
      if (theme.trees.empty()) fail(key + "/trees", "must name at least one prop");
      r.themes.push_back(theme);
    }
  }
  // Covers a missing "themes" key and an empty list alike, so themeOf has a theme to return and
  // its remainder does not divide by zero. The initialiser follows the field order of Theme, so
  // reordering those fields would break it; landmarkDensity is left at its default.
  if (r.themes.empty()) {
    Theme meadow{"countryside",
                 "WorldGrass",
                 {{"meadow", {0.96, 0.91, 0.76}, {0.52, 0.72, 0.9}, {0.36, 0.72, 0.38}}},
                 {"Tree", "PineTree", "Bush"},
                 {},
                 true,
                 1};
    r.themes.push_back(meadow);
  }
  if (r.stopRoom < 6) fail("geometry/stopRoom", "must leave room for a stopped car (6 or more)");
  return r;
}

Rules loadRules(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("rules: cannot open " + file.string());
  // The arguments mean no callback, no exceptions and comments allowed in the file. Bad syntax
  // therefore yields a discarded value, which lets the next line throw an error naming the file.
  Json j = Json::parse(in, nullptr, false, true);
  if (j.is_discarded()) throw std::runtime_error("rules: " + file.string() + " is not valid JSON");
  return rulesFromJson(j);
}

}  // namespace levelgen
