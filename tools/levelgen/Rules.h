#pragma once
// The rule set: everything a designer tunes, read from rules.json. A Span holds a value
// for the first generated level and one for the last; levels in between get a straight
// blend by their place in the run, so difficulty rises with the template index.
#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace levelgen {

struct Span {
  double easy = 0, hard = 0;
  [[nodiscard]] double at(double t) const { return easy + (hard - easy) * t; }
};

using Rgb = std::array<double, 3>;

struct Palette {
  std::string name;
  Rgb light{}, dark{}, tree{};
};

enum class HazardKind { road, rail, airfield, gate };

// A look for a run of levels: its palettes, the ground's material, and the props that
// stand beside its roads.
struct Theme {
  std::string name;
  std::string ground = "WorldGrass";  // material of the level's ground
  std::vector<Palette> palettes;
  std::vector<std::string> trees;      // small props close to the road, scaled a little at random
  std::vector<std::string> landmarks;  // big props further out
  bool boxBuildings = false;           // blocks of random size in the level's light and dark colours
  double treeDensity = 1;              // share of the usual number of trees
  double landmarkDensity = 1;          // share of the usual number of landmarks and box buildings
};

struct Rules {
  std::uint64_t setSeed = 1;
  int firstIndex = 8;  // 1-based template numbers written by a full run
  int lastIndex = 60;
  std::string namePrefix = "Level";

  // Difficulty, blended from the first to the last generated level.
  Span segments{2, 7};  // hazard segments crossing the path
  Span lanesMin{1, 2};  // lanes of one road
  Span lanesMax{1, 4};
  Span laneSpeed{12, 28};      // units per second
  Span closedSeconds{0.5, 3};  // a road stays shut this long while a wave of its cars goes by
  Span openSeconds{3, 1.3};    // and open about this long between two waves
  Span meetChance{0, 1};       // chance a crossing's traffic is timed to shut it as a careful player arrives
  Span trainSpeed{30, 55};
  Span minClearWindow{1.4, 0.8};  // seconds every road/track must be wholly clear ...
  Span maxWait{5, 8};             // ... at least once in every this many seconds
  Span bendChance{0.25, 0.8};
  Span obstacles{1, 6};
  Span gateMinSeconds{3, 1};
  Span gateMaxSeconds{5, 4};
  Span hornChance{0.3, 0.7};
  Span coinRows{3, 6};
  Span cruise{0, 0};  // extra path before each hazard, so later levels also run longer

  // From which template number on each hazard appears; before mixAll a level uses at
  // most two kinds.
  int unlockRoad = 8, unlockRail = 10, unlockAirfield = 13, unlockGate = 15, unlockHorn = 9;
  int mixAll = 22;
  std::array<double, 4> weights{5, 2.5, 1, 1.5};  // road, rail, airfield, gate

  // Geometry.
  double startRun = 30;        // straight before the first hazard
  double stopRoom = 14;        // clear path between two danger zones (a stopped car fits)
  double finishRun = 40;       // straight holding the finish
  double pastFinish = 15;      // path beyond the finish
  double maxHeading = 65;      // degrees either side of the start heading
  double roadHalfLength = 60;  // lane start points; the walls sit 7 further out
  double trackHalfLength = 100;

  // From `breatherFirst` on, every `breatherEvery`-th template (0: none) is a breather:
  // it is built at `breatherEase` of its place's difficulty, a rest between harder levels.
  int breatherFirst = 12;
  int breatherEvery = 0;
  double breatherEase = 0.5;
  // A full hold from play must be caught for every press of play in this many seconds
  // after the level comes up: no generated level is won without a stop.
  double holdProofSeconds = 2;

  std::vector<Theme> themes;
  int themeRunMin = 3, themeRunMax = 5;  // levels in a row that share a theme
  double paletteJitter = 0.04;

  [[nodiscard]] int levelCount() const { return lastIndex - firstIndex + 1; }
  // 0 for the first generated level, 1 for the last.
  [[nodiscard]] double difficulty(int index) const;
  [[nodiscard]] bool isBreather(int index) const;
  // The theme of a template: runs of a few levels each, drawn from setSeed alone, so one
  // level remade with its own seed keeps its theme.
  [[nodiscard]] const Theme& themeOf(int index) const;
  [[nodiscard]] std::string levelName(int index) const;
};

// Reads a rule set; keys left out keep the built-in values. Throws std::runtime_error
// naming the key when a value has the wrong type.
Rules loadRules(const std::filesystem::path& file);
Rules rulesFromJson(const nlohmann::ordered_json& json);

}  // namespace levelgen
