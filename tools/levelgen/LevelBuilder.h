#pragma once
// Builds one level template from the rule set, the level's template number and its seed.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Rules.h"

namespace levelgen {

struct CrossingReport {
  std::string name;
  double longestWait = 0;  // seconds a player may have to wait at worst
  double clearShare = 0;
};

struct LevelReport {
  std::string name;
  std::uint64_t seed = 0;
  double length = 0;
  int coins = 0;
  int layoutAttempts = 0;
  std::vector<std::string> segments;
  std::vector<CrossingReport> crossings;
  std::string theme;
  bool breather = false;
  double holdCaughtAt = 0;  // seconds after play that a full hold crashes
};

struct BuiltLevel {
  nlohmann::ordered_json level;
  nlohmann::ordered_json roadMesh;  // content/meshes/<roadMeshName>.json
};

// The data mesh a level's road is drawn with.
std::string roadMeshName(const std::string& levelName);

// Throws std::runtime_error when no layout within the attempt budget passes the checks
// (then the rules ask for something that cannot be laid out safely).
BuiltLevel buildLevel(const Rules& rules, int index, std::uint64_t seed, LevelReport& report);

}  // namespace levelgen
