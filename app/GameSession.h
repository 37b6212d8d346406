#pragma once
// One run of the game: settings, the progress store, the world with the game's
// components registered, and the first scene loaded.
#include <functional>
#include <memory>
#include <string>

#include "app/RunOptions.h"
#include "engine/scene/World.h"

namespace hd {

class GameSession {
 public:
  // Null with `error` set when the store or the first scene can't be had.
  // `beforeFirstScene` sees the world before anything in it asks for a service (the
  // window run opens its window there, and chooses a person to watch the ads).
  static std::unique_ptr<GameSession> start(const RunOptions& options, std::string& error,
                                            const std::function<void(World&)>& beforeFirstScene = {});

  [[nodiscard]] World& world() { return *world_; }

 private:
  std::unique_ptr<World> world_;
};

}  // namespace hd
