/*
 * Puts into words what the game's state says: each new outcome, and a level number past the last
 * template.
 */
#include "app/run/Outcome.h"

#include <fmt/format.h>

#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"

namespace hd {

// Compares the game's flags with those of the previous frame, so an outcome that stays set is
// reported once.
std::string OutcomeLines::after(World& world) {
  const GameManager& game = GameManager::of(world);
  std::string line;
  // The names the game reports the outcome under, for the level on screen.
  if (game.isGameComplete && !complete_)
    line = "LEVEL_COMPLETED_" + std::to_string(game.displayPlayerLevel.get());
  else if (game.isGameOver && !over_)
    line = "LEVEL_FAILED_" + std::to_string(game.displayPlayerLevel.get());
  // Copied every frame, so a flag the game clears can be reported again.
  complete_ = game.isGameComplete;
  over_ = game.isGameOver;
  return line;
}

std::string levelNotice(World& world, std::optional<int> askedLevel) {
  const MainMenuScript* flow = MainMenuScript::instance(world).get();
  if (!askedLevel || !flow) return {};
  const int templates = static_cast<int>(flow->Levels.size());
  // With 10 templates, 10 gives no notice and 11 does.
  if (*askedLevel <= templates) return {};
  return fmt::format("--level {} is past the last of the {} level templates; the game plays template {} instead",
                     *askedLevel, templates, GameManager::of(world).playerLevel.get());
}

}  // namespace hd
