#pragma once
// Builds one level template from the rule set, the level's template number and its seed.
#include "Rules.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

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
};

// Throws std::runtime_error when no layout within the attempt budget passes the checks
// (then the rules ask for something that cannot be laid out safely).
nlohmann::ordered_json buildLevel(const Rules& rules, int index, std::uint64_t seed, LevelReport& report);

}  // namespace levelgen
