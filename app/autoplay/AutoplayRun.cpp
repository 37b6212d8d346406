#include "app/autoplay/AutoplayRun.h"

#include "app/HeadlessRun.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/player/PlayerCar.h"

#include <cstdio>
#include <map>
#include <optional>

namespace hd {

namespace {

enum class Phase { WaitForPlay, Driving, Outcome, WaitForLevel };

// How long a person looks at the result before pressing on.
constexpr double kOutcomeLookSeconds = 0.5;
// Longest a button may take to show up before the run gives up.
constexpr double kButtonPatienceSeconds = 10;
// Frames the car must stand, let go and not moving, before it counts as a stop: a
// frame's lift of the thumb that the car does not feel is no stop.
constexpr int kStopFrames = 4;

// Where the player's car is, or nowhere when there is none.
std::optional<Vec3> carPosition() {
  const MainMenuScript* flow = MainMenuScript::instance.get();
  if (!flow || !flow->pc) return std::nullopt;
  return flow->pc->transform().position();
}

bool levelOnScreen() {
  const MainMenuScript* flow = MainMenuScript::instance.get();
  return flow && flow->currentLevel() && !GameManager::isGameStart && !GameManager::isGameOver &&
         !GameManager::isGameComplete;
}

}  // namespace

std::string describeAttempt(const AttemptResult& a) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "level %d  template %s  %s  coins %d  %.2f s  stops %d", a.shownLevel,
                a.templateName.c_str(), a.outcome.c_str(), a.coins, a.seconds, a.stops);
  return buf;
}

AutoplayResult playAutomatically(World& world, int attempts, Recording* record, double maxAttemptSeconds,
                                 const std::function<void(const AttemptResult&)>& onAttempt) {
  AutoplayResult result;
  AutoPlayer player;
  Phase phase = Phase::WaitForPlay;
  AttemptResult current;
  int standing = 0;  // frames let go with the car not moving
  std::optional<Vec3> lastCar;
  double phaseSeconds = 0;
  const float dt = world.fixedDelta();

  auto press = [&](int frame, const char* op) {
    if (!pressButtonFor(world, op)) return false;
    if (record) record->recordPress(frame, op);
    return true;
  };

  for (int frame = 1; static_cast<int>(result.attempts.size()) < attempts; ++frame) {
    const bool held = phase == Phase::Driving && player.decide(world, dt);
    world.pointer().setHeld(held);
    if (record) record->recordHold(frame, held);
    world.step();
    result.frames = frame;
    phaseSeconds += dt;

    switch (phase) {
      case Phase::WaitForPlay:
        if (levelOnScreen() && press(frame, "btnPlay")) {
          const MainMenuScript* flow = MainMenuScript::instance.get();
          current = {};
          current.shownLevel = GameManager::displayPlayerLevel.get();
          current.templateName = flow->currentLevel()->name;
          player.reset();
          standing = 0;
          lastCar = carPosition();
          phase = Phase::Driving;
          phaseSeconds = 0;
        } else if (phaseSeconds > kButtonPatienceSeconds) {
          Log::error("autoplay: no level with a play button came up");
          result.end = EndState::of(world);
          return result;
        }
        break;
      case Phase::Driving: {
        current.seconds += dt;
        const std::optional<Vec3> car = carPosition();
        const bool moved = !car || !lastCar || (*car - *lastCar).lengthSquared() > 1e-8f;
        lastCar = car;
        standing = !held && !moved ? standing + 1 : 0;
        if (standing == kStopFrames) {
          ++current.stops;
          current.waitingSeconds += kStopFrames * dt;
        } else if (standing > kStopFrames) {
          current.waitingSeconds += dt;
        }
        const bool won = GameManager::isGameComplete, lost = GameManager::isGameOver;
        if (won || lost || current.seconds >= maxAttemptSeconds) {
          current.outcome = won ? "complete" : lost ? "failed" : "timeout";
          current.coins = GameManager::CurrentLevelCoins;
          result.attempts.push_back(current);
          if (onAttempt) onAttempt(current);
          if (!won && !lost) {
            result.end = EndState::of(world);
            return result;
          }
          phase = Phase::Outcome;
          phaseSeconds = 0;
          if (static_cast<int>(result.attempts.size()) >= attempts) result.end = EndState::of(world);
        }
        break;
      }
      case Phase::Outcome:
        if (phaseSeconds < kOutcomeLookSeconds) break;
        if (press(frame, GameManager::isGameComplete ? "onNextLevel" : "onRetry")) {
          phase = Phase::WaitForLevel;
          phaseSeconds = 0;
        } else if (phaseSeconds > kButtonPatienceSeconds) {
          Log::error("autoplay: no button to go on with after the outcome");
          result.end = EndState::of(world);
          return result;
        }
        break;
      case Phase::WaitForLevel:
        // The press reloads the scene at the end of a frame, and the new flow controller
        // clears the outcome when it builds the level.
        if (levelOnScreen()) {
          phase = Phase::WaitForPlay;
          phaseSeconds = 0;
        } else if (phaseSeconds > kButtonPatienceSeconds) {
          Log::error("autoplay: the next level did not come up");
          result.end = EndState::of(world);
          return result;
        }
        break;
    }
  }
  return result;
}

int runAutoplay(World& world, const RunOptions& options) {
  Recording record;
  Recording* rec = options.recordFile.empty() ? nullptr : &record;
  if (rec) {
    record.seed = options.seed.value_or(0);
    record.dt = world.fixedDelta();
    record.scene = options.scene;
    record.content = std::filesystem::absolute(options.contentDir).lexically_normal().string();
    record.contentHash = contentFingerprint(options.contentDir);
    for (const char* key : recordedStoreKeys())
      if (world.store().has(key)) record.store.emplace_back(key, world.store().getInt(key));
  }

  int attempts = options.attempts;
  if (attempts <= 0) {
    const MainMenuScript* flow = MainMenuScript::instance.get();
    attempts = options.report && flow ? static_cast<int>(flow->Levels.size()) : 1;
    if (attempts <= 0) attempts = 1;
  }
  const auto result = playAutomatically(world, attempts, rec, 300, [](const AttemptResult& a) {
    std::printf("%s\n", describeAttempt(a).c_str());
    std::fflush(stdout);
  });
  std::printf("end: %s\n", result.end.describe().c_str());

  if (options.report) {
    struct Row {
      int attempts = 0, wins = 0, stops = 0;
      double seconds = 0, waiting = 0;
    };
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
    for (const auto& a : result.attempts) {
      if (!rows.count(a.templateName)) order.push_back(a.templateName);
      Row& r = rows[a.templateName];
      ++r.attempts;
      r.wins += a.outcome == "complete";
      r.stops += a.stops;
      r.seconds += a.seconds;
      r.waiting += a.waitingSeconds;
    }
    std::printf("difficulty (autoplay): template, attempts, wins, stops, seconds waiting of seconds played\n");
    for (const auto& name : order) {
      const Row& r = rows[name];
      std::printf("  %-28s %3d %3d %4d  %7.2f of %7.2f\n", name.c_str(), r.attempts, r.wins, r.stops, r.waiting,
                  r.seconds);
    }
  }

  if (rec) {
    record.end = result.end;
    std::string error;
    if (!record.save(options.recordFile, error)) {
      std::fprintf(stderr, "holdrive: %s\n", error.c_str());
      return 1;
    }
  }
  const bool allDone = !result.attempts.empty() && result.attempts.back().outcome != "timeout" &&
                       static_cast<int>(result.attempts.size()) == attempts;
  return allDone ? 0 : 1;
}

}  // namespace hd
