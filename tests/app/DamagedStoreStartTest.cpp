// Starting the game on a damaged store: the game starts, says what was kept in the log
// and on screen, and keeps the damaged file beside the new one. A store another
// running game holds is still refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "support/TempFolder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

RunOptions optionsFor(const fs::path& dataDir) {
  RunOptions o;
  o.headless = true;
  o.contentDir = HOLDRIVE_CONTENT_DIR;
  o.dataDir = dataDir;
  o.seed = 1;
  return o;
}

TEST(DamagedStoreStart, TheGameStartsAndTellsThePlayerWhatWasKept) {
  test::TempFolder folder;
  const fs::path file = folder / "progress.db";
  {
    std::string error;
    auto store = SqliteStore::open(file, error);
    ASSERT_NE(store, nullptr) << error;
    store->setInt("Coins", 640);
  }
  // The header page is wiped: SQLite no longer sees a database, but the row is there.
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string zeros(100, '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }

  LogCapture log;
  std::string error;
  auto session = GameSession::start(optionsFor(folder.path()), error);
  ASSERT_NE(session, nullptr) << error;
  EXPECT_TRUE(log.contains("it is set aside as " + file.string() + ".damaged-"));
  EXPECT_EQ(GameManager::of(session->world()).Coins, 640);

  World& world = session->world();
  world.stepFrames(2);
  MainMenuScript* flow = MainMenuScript::instance(world).get();
  ASSERT_NE(flow, nullptr);
  ASSERT_TRUE(flow->toastView);
  auto* label = flow->toastView->entity().findInChildren<Label>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Save damaged; what could be read is kept");
  world.stepFrames(150);  // half a second: faded in
  EXPECT_EQ(flow->toastView->alpha, 1.0f);
  EXPECT_TRUE(log.contains("told the player: Save damaged; what could be read is kept"));
}

TEST(DamagedStoreStart, AStoreAnotherRunningGameHoldsIsRefusedInOneLine) {
  test::TempFolder folder;
  std::string error;
  auto first = GameSession::start(optionsFor(folder.path()), error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(GameSession::start(optionsFor(folder.path()), error), nullptr);
  EXPECT_THAT(error, testing::HasSubstr("database is locked"));
  EXPECT_THAT(error, testing::Not(testing::HasSubstr("\n")));
  for (const auto& entry : fs::directory_iterator(folder.path()))
    EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::HasSubstr("damaged")));
}

}  // namespace
}  // namespace hd
