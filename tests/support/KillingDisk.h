#pragma once
// A disk between SQLite and the real one that kills the process at a chosen write,
// for tests that a player action leaves the store either as it was before or as it is
// after, never halfway. Every write, sync and truncate of every SQLite file counts.
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/store/SqliteStore.h"

namespace hd::test {

class KillingDisk {
 public:
  // Makes the killing disk SQLite's default, for stores opened from now on.
  static void install();
  // Counts writes from now and sends SIGKILL to this process just before write
  // `killAt` (1 is the next one); 0 stops counting.
  static void arm(int killAt);
};

// For N = 1, 2, ...: a child process opens the store at `file` on the killing disk and
// runs `action`, which calls its `arm` argument right before the player's action; the
// child is killed at the Nth write after that. Then `check` sees the store as the
// next start of the game would (`finished`: the child was not killed). Stops after
// the first run that finishes and returns how many runs were killed.
using KilledAction = std::function<void(std::unique_ptr<SqliteStore> store, const std::function<void()>& arm)>;
int killAtEveryWrite(const std::filesystem::path& file, const KilledAction& action,
                     const std::function<void(Store& store, bool finished)>& check);

}  // namespace hd::test
