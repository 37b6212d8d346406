#pragma once
// What makes one headless run: the seed and the settings it started from, the pointer
// and the buttons pressed frame by frame, and the state it ended in. Written by
// --record, read back by --replay.
//
// On disk it is JSON. Holds are runs of frames, presses name the button's operation:
//   { "format": "holdrive-replay", "version": 1, "seed": 7, "dt": "0x1.b4e81cp-9",
//     "scene": "game", "content": "/path/content", "contentHash": "9c1e...",
//     "store": { "lastUnlockedLevel": 3 }, "frames": 2400,
//     "holds": [[12, 480], [500, 2100]], "presses": [[1, "btnPlay"]],
//     "end": { "outcome": "complete", "coins": 24, "levelCoins": 24,
//              "car": ["0x1.2p+3", "0x0p+0", "0x1.c2p+7"] },
//     "network": [ { "frame": 3, "method": "POST", "url": "http://...", "outcome": "ok",
//                    "code": 200, "error": "", "body": "{...}" },
//                  { "frame": 9, "method": "GET", "url": "http://...", "outcome": "ok",
//                    "code": 200, "error": "", "picture": [270, 480] } ] }
// Frames count from 1; a hold run [a, b] holds frames a to b, both included. A press
// at frame f happens after frame f was stepped. "network" holds what every web request
// got, in the order they finished; a replay that has it never reaches the network, so
// it plays the same with the servers up or down (one without it uses the network).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/web/WebAnswer.h"

namespace hd {

class World;

// How a run ended, as far as a replay must match it.
struct EndState {
  std::string outcome;  // "complete", "failed" or "none"
  int coins = 0;        // the stored balance
  int levelCoins = 0;   // picked up in the last attempt
  Vec3 car{};

  bool operator==(const EndState&) const = default;
  // One line; the car's place as hexadecimal floats, exact to the bit.
  [[nodiscard]] std::string describe() const;
  static EndState of(World& world);
};

struct Recording {
  std::uint64_t seed = 0;
  float dt = 1.0f / 300.0f;
  std::string scene = "game";
  std::string content;
  std::string contentHash;
  std::vector<std::pair<std::string, int>> store;  // progress values present at the start
  int frames = 0;
  std::vector<std::pair<int, int>> holds;
  std::vector<std::pair<int, std::string>> presses;
  std::optional<EndState> end;
  std::optional<std::vector<WebAnswer>> network;

  // Adds frame `frame` (frames arrive in order from 1).
  void recordHold(int frame, bool held);
  void recordPress(int frame, std::string op) { presses.emplace_back(frame, std::move(op)); }
  [[nodiscard]] bool heldAt(int frame) const;

  [[nodiscard]] std::string toJson() const;
  // Null with `error` set (one line) for anything that is not a whole recording.
  static std::optional<Recording> fromJson(const std::string& text, std::string& error);
  bool save(const std::filesystem::path& file, std::string& error) const;
  static std::optional<Recording> load(const std::filesystem::path& file, std::string& error);
};

// The store keys whose starting values decide how a run goes.
const std::vector<const char*>& recordedStoreKeys();

// A fingerprint of the content's data files, to warn when a replay meets other content.
std::string contentFingerprint(const std::filesystem::path& contentDir);

}  // namespace hd
