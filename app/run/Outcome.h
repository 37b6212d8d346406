#pragma once
// What a run tells the person who started it, beyond the log.
#include <optional>
#include <string>

namespace hd {

class World;

// Turns the game's outcome into the line a headless run prints: "LEVEL_COMPLETED_1",
// "LEVEL_FAILED_2", once per outcome (a retry's next outcome is a new one).
class OutcomeLines {
 public:
  // Called after each frame; the line for an outcome reached in it, else empty.
  std::string after(World& world);

 private:
  bool complete_ = false, over_ = false;
};

// Says which template a --level past the last one plays (the game moves it to its own
// replay template); empty when the asked-for template exists. After the first frame.
[[nodiscard]] std::string levelNotice(World& world, std::optional<int> askedLevel);

}  // namespace hd
