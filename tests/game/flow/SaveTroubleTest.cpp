// A disk that refuses writes during a level, then takes them again: the player is told
// once on screen, plays on, and loses nothing earned.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "support/FlakyStore.h"
#include "support/GameScene.h"

using namespace hd;

namespace {

// Counts lines, not occurrences: a line that holds the text twice counts once.
int linesWith(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(SaveTrouble, ThePlayerIsToldOnceAndNothingEarnedIsLostWhenTheDiskRecovers) {
  auto flaky = std::make_unique<test::FlakyStore>();
  // Taken before the pointer is moved into the scene. The move changes the owner and not the
  // object, so the reference holds as long as the scene keeps its store.
  test::FlakyStore& disk = *flaky;
  test::GameScene g(1, std::move(flaky));
  GameManager& game = GameManager::of(g.world());
  const int before = game.Coins;

  // Refusing starts before play, so every save of the level falls into the bad spell.
  disk.refusing = true;
  g.pressPlay();
  g.holdUntilOutcome();
  ASSERT_TRUE(game.isGameComplete);
  const int earned = game.Coins - before;
  ASSERT_GT(earned, 2) << "the level has coins to pick up";
  EXPECT_GT(disk.saves, 2);
  // Passes when the disk has no coin entry or an older number; the presence check comes first,
  // because an empty result must not be dereferenced.
  EXPECT_FALSE(disk.onDisk("Coins") && std::get<std::int64_t>(*disk.onDisk("Coins")) == before + earned);

  Label* toast = g.flow().toastView->entity().findInChildren<Label>(true);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->text, Store::kCannotSaveNotice);
  EXPECT_EQ(linesWith(g.tw().log().lines(), "told the player"), 1);
  g.tw().stepSeconds(6);
  EXPECT_EQ(g.flow().toastView->alpha, 0.0f) << "the message goes away";
  // Six more seconds pass with the disk still refusing, and the count must stay at 1.
  EXPECT_EQ(linesWith(g.tw().log().lines(), "told the player"), 1) << "told once a bad spell";

  // The disk accepts again before the next level is asked for, and the changes held back must all
  // go out with it: none waiting, and the full sum on disk.
  disk.refusing = false;
  g.flow().onNextLevel();
  g.tw().step(2);
  EXPECT_EQ(g.world().store().waitingChanges(), 0u);
  ASSERT_TRUE(disk.onDisk("Coins"));
  EXPECT_EQ(std::get<std::int64_t>(*disk.onDisk("Coins")), before + earned);
  EXPECT_EQ(std::get<std::int64_t>(*disk.onDisk("displayPlayerLevel")), 2);
  EXPECT_EQ(std::get<std::int64_t>(*disk.onDisk("lastUnlockedLevel")), 2);
}

}  // namespace
