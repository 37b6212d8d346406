#pragma once
// One run of the game: settings, the progress store, the world with the game's
// components registered, and the first scene loaded.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/RunOptions.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"

namespace hd {

class GameSession {
 public:
  // The desktop's session: the progress store is the SQLite file in the data folder
  // (--data-dir). Null with `error` set when the store or the first scene can't be had.
  // `beforeFirstScene` sees the world before anything in it asks for a service (the
  // window run opens its window there, and chooses a person to watch the ads).
  static std::unique_ptr<GameSession> start(const RunOptions& options, std::string& error,
                                            const std::function<void(World&)>& beforeFirstScene = {});
  // The same over a store the caller opened (the browser's); analytics go to
  // `analyticsFile`, or stay with the recorder in place when it is empty.
  static std::unique_ptr<GameSession> start(const RunOptions& options, std::unique_ptr<Store> store, std::string& error,
                                            const std::function<void(World&)>& beforeFirstScene = {},
                                            std::filesystem::path analyticsFile = {});

  [[nodiscard]] World& world() { return *world_; }

 private:
  std::unique_ptr<World> world_;
};

}  // namespace hd
