#pragma once
// Opening the progress store at start-up, with a way out of a damaged file: a player
// who starts the game from a desktop icon must get a game, not one line on a
// terminal they never see.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/SqliteStore.h"

namespace hd {

// Opens the store at `file`. A damaged one (truncated, zeroed, not a database, broken
// pages) is set aside whole under a new name with the time in the same folder
// ("progress.db.damaged-20261225-014502"), never deleted; the values that can still
// be read from it are carried into a new store, and the log and the store's notice
// for the player say so. A store held by another running game, one of another program
// or of another version of the game is refused as SqliteStore::open refuses it: null,
// with `error` set to one line.
[[nodiscard]] std::unique_ptr<SqliteStore> openProgressStore(const std::filesystem::path& file, std::string& error);

}  // namespace hd
