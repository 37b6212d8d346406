#pragma once
// Decides whether a simulated network has an ad to give. Each network rolls its own
// seeded dice, never the game's random source, so the game's scripted draws in tests
// stay the game's. Tests script the next answers.
#include <cstdint>
#include <deque>
#include <random>
#include <string_view>

namespace hd {
class Settings;
}

namespace hd::sdk {

class FillDice {
 public:
  // The seed is the setting "sdk.seed" mixed with the network's name.
  FillDice(const Settings& from, std::string_view network);

  // True with chance `fillRate`; a scripted answer first, when there is one.
  bool roll(double fillRate);
  void script(bool filled) { scripted_.push_back(filled); }
  [[nodiscard]] std::size_t scripted() const { return scripted_.size(); }

 private:
  std::mt19937_64 engine_;
  std::deque<bool> scripted_;
};

}  // namespace hd::sdk
