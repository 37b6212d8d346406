#pragma once
// One run of the game: settings, the progress store, the world with the game's
// components registered, and the first scene loaded.
#include "app/RunOptions.h"
#include "engine/scene/World.h"

#include <memory>
#include <string>

namespace hd {

class GameSession {
public:
  // Null with `error` set when the store or the first scene can't be had.
  static std::unique_ptr<GameSession> start(const RunOptions& options, std::string& error);

  [[nodiscard]] World& world() { return *world_; }

private:
  std::unique_ptr<World> world_;
};

}  // namespace hd
