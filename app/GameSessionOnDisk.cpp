// The desktop's progress store and analytics log live in the data folder; the browser
// build has neither file and opens its store itself.
#include "app/GameSession.h"
#include "engine/store/DataFolder.h"
#include "engine/store/StoreRecovery.h"

namespace hd {

std::unique_ptr<GameSession> GameSession::start(const RunOptions& options, std::string& error,
                                                const std::function<void(World&)>& beforeFirstScene) {
  const auto dataDir = options.dataDir.empty() ? defaultDataFolder() : options.dataDir;
  if (!ensureDataFolder(dataDir, error)) return nullptr;
  auto store = openProgressStore(progressStoreFile(dataDir), error);
  if (!store) return nullptr;
  return start(options, std::move(store), error, beforeFirstScene, dataDir / "analytics.jsonl");
}

}  // namespace hd
