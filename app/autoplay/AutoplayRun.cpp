/*
 * Plays attempts as a state machine advanced once a frame: beforeStep turns the player's answer
 * into the pointer, and afterStep reads what the frame brought and picks the next phase. The
 * phases go round from WaitForPlay through Driving, Outcome and WaitForLevel, and those that wait
 * for a button or a level share one patience limit. Finished attempts collect in result_, which
 * runAutoplay folds into a table by template and an exit code. The stop count relies on the held_
 * that beforeStep set in the same frame.
 */
#include "app/autoplay/AutoplayRun.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "app/autoplay/AutoPlayer.h"
#include "app/replay/Recorder.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/player/PlayerCar.h"

namespace hd {

namespace {

// How long a person looks at the result before pressing on.
constexpr double kOutcomeLookSeconds = 0.5;
// Longest a button may take to show up before the run gives up.
constexpr double kButtonPatienceSeconds = 10;
// Frames the car must stand, let go and not moving, before it counts as a stop: a
// frame's lift of the thumb that the car does not feel is no stop.
constexpr int kStopFrames = 4;

// Where the player's car is, or nowhere when there is none.
std::optional<Vec3> carPosition(World& world) {
  const MainMenuScript* flow = MainMenuScript::instance(world).get();
  if (!flow || !flow->pc) return std::nullopt;
  return flow->pc->transform().position();
}

bool levelOnScreen(World& world) {
  const MainMenuScript* flow = MainMenuScript::instance(world).get();
  // An outcome flag still set means the finished level is still up, so it is not taken for the
  // next one.
  return flow && flow->currentLevel() && !GameManager::of(world).isGameStart && !GameManager::of(world).isGameOver &&
         !GameManager::of(world).isGameComplete;
}

}  // namespace

// A window wider than the look adds nothing, and one of zero adds a full 1. For example, 5 stops,
// a waiting share of 0.25 and a window of 1.5 s give 0.5 + 0.5 + 0.5 = 1.5.
double difficultyFigure(double stopsPerAttempt, double waitingShare, double narrowestWindow) {
  const double look = AutoPlayer::kWindowLook;
  return stopsPerAttempt / 10 + 2 * waitingShare + std::clamp(look - narrowestWindow, 0.0, look) / look;
}

std::string describeAttempt(const AttemptResult& a) {
  char buf[256];
  // A very long template name cuts the line short at 255 characters rather than overrunning the
  // buffer.
  std::snprintf(buf, sizeof buf, "level %d  template %s  %s  coins %d  %.2f s  stops %d", a.shownLevel,
                a.templateName.c_str(), a.outcome.c_str(), a.coins, a.seconds, a.stops);
  return buf;
}

AutoplaySource::AutoplaySource(int attempts, double maxAttemptSeconds,
                               std::function<void(const AttemptResult&)> onAttempt, bool stopAfterLast)
    : attempts_(attempts),
      maxAttemptSeconds_(maxAttemptSeconds),
      onAttempt_(std::move(onAttempt)),
      stopAfterLast_(stopAfterLast) {}

// Setting over_ does not by itself stop the runner: done() decides that, and until then beforeStep
// keeps the pointer up and afterStep only counts frames.
void AutoplaySource::end(World& world) {
  result_.end = EndState::of(world);
  over_ = true;
}

// Too few attempts means a button or level never came, which ends the run even without
// stopAfterLast_. A timeout on the last attempt has the full count, so it needs its own test.
bool AutoplaySource::done() const {
  return over_ && (stopAfterLast_ || static_cast<int>(result_.attempts.size()) < attempts_ ||
                   (!result_.attempts.empty() && result_.attempts.back().outcome == "timeout"));
}

bool AutoplaySource::beforeStep(const FrameContext& ctx) {
  // The order of the tests matters: the player is asked only while driving, so it never observes
  // frames of a menu or an outcome.
  held_ = phase_ == Phase::Driving && !over_ && player_.decide(ctx.world, ctx.world.fixedDelta());
  ctx.world.pointer().setHeld(held_);
  return true;
}

void AutoplaySource::afterStep(const FrameContext& ctx) {
  World& world = ctx.world;
  const float dt = world.fixedDelta();
  result_.frames = ctx.frame;
  if (over_) return;
  phaseSeconds_ += dt;

  switch (phase_) {
    case Phase::WaitForPlay:
      // The press is tried only with a level up, and again each frame until it succeeds. That same
      // test found the flow and its level, so neither is checked again below.
      if (levelOnScreen(world) && ctx.press("btnPlay")) {
        const MainMenuScript* flow = MainMenuScript::instance(world).get();
        current_ = {};
        current_.shownLevel = GameManager::of(world).displayPlayerLevel.get();
        current_.templateName = flow->currentLevel()->name;
        // Must come before the first decide of the attempt, or the narrowest window would carry
        // over from the one before.
        player_.reset();
        standing_ = 0;
        lastCar_ = carPosition(world);
        phase_ = Phase::Driving;
        phaseSeconds_ = 0;
      } else if (phaseSeconds_ > kButtonPatienceSeconds) {
        Log::error("autoplay: no level with a play button came up");
        end(world);
      }
      break;
    case Phase::Driving: {
      current_.seconds += dt;
      const std::optional<Vec3> car = carPosition(world);
      // The limit is on the squared distance, so it stands for 0.0001 units of travel. A missing
      // car counts as moving and so never adds a stop.
      const bool moved = !car || !lastCar_ || (*car - *lastCar_).lengthSquared() > 1e-8f;
      lastCar_ = car;
      standing_ = !held_ && !moved ? standing_ + 1 : 0;
      // Equality counts a stop once, however long it lasts, and pays back the frames spent proving
      // it. Ten standing frames of 0.02 s give one stop and 0.08 + 0.12 = 0.2 s; three frames give
      // nothing.
      if (standing_ == kStopFrames) {
        ++current_.stops;
        current_.waitingSeconds += kStopFrames * dt;
      } else if (standing_ > kStopFrames) {
        current_.waitingSeconds += dt;
      }
      const bool won = GameManager::of(world).isGameComplete, lost = GameManager::of(world).isGameOver;
      if (won || lost || current_.seconds >= maxAttemptSeconds_) {
        // An outcome reached in the very frame the time runs out still counts as that outcome, and
        // a win is taken before a loss.
        current_.outcome = won ? "complete" : lost ? "failed" : "timeout";
        current_.coins = GameManager::of(world).CurrentLevelCoins;
        current_.narrowestWindow = player_.narrowestWindow();
        // Stored before the count is compared below, so the attempt just finished is included.
        result_.attempts.push_back(current_);
        if (onAttempt_) onAttempt_(current_);
        phase_ = Phase::Outcome;
        phaseSeconds_ = 0;
        if (!won && !lost) {
          end(world);
        } else if (static_cast<int>(result_.attempts.size()) >= attempts_) {
          end(world);
        }
      }
      break;
    }
    case Phase::Outcome:
      if (phaseSeconds_ < kOutcomeLookSeconds) break;
      // After the last attempt over_ is set and this phase is never run, so its result stays on
      // screen.
      if (ctx.press(GameManager::of(world).isGameComplete ? "onNextLevel" : "onRetry")) {
        phase_ = Phase::WaitForLevel;
        phaseSeconds_ = 0;
      } else if (phaseSeconds_ > kButtonPatienceSeconds) {
        Log::error("autoplay: no button to go on with after the outcome");
        end(world);
      }
      break;
    case Phase::WaitForLevel:
      // The press reloads the scene at the end of a frame, and the new flow controller
      // clears the outcome when it builds the level.
      if (levelOnScreen(world)) {
        phase_ = Phase::WaitForPlay;
        phaseSeconds_ = 0;
      } else if (phaseSeconds_ > kButtonPatienceSeconds) {
        Log::error("autoplay: the next level did not come up");
        end(world);
      }
      break;
  }
}

AutoplayResult playAutomatically(World& world, int attempts, Recording* record, double maxAttemptSeconds,
                                 const std::function<void(const AttemptResult&)>& onAttempt) {
  AutoplaySource source(attempts, maxAttemptSeconds, onAttempt);
  FrameSink nowhere;
  Runner runner(world, source, nowhere);
  Recorder recorder(record);
  if (record) runner.observe(recorder);
  runner.run();
  // Returned as a copy, since the source dies with this function.
  return source.result();
}

int runAutoplay(World& world, const RunOptions& options) {
  Recording record;
  Recording* rec = options.recordFile.empty() ? nullptr : &record;
  if (rec) {
    // Noted before the first frame, so the recording holds the state the run started from.
    record.seed = options.seed.value_or(0);
    record.dt = world.fixedDelta();
    record.scene = options.scene;
    record.content = std::filesystem::absolute(options.contentDir).lexically_normal().string();
    record.contentHash = contentFingerprint(options.contentDir);
    for (const char* key : recordedStoreKeys())
      if (world.store().has(key)) record.store.emplace_back(key, world.store().getInt(key));
  }

  int attempts = options.attempts;
  // Without a count, a report plays one attempt per level and any other run plays one; an empty
  // level list also falls back to one.
  if (attempts <= 0) {
    const MainMenuScript* flow = MainMenuScript::instance(world).get();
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
      double window = AutoPlayer::kWindowLook;
    };
    std::map<std::string, Row> rows;
    // The map sorts by name, so this keeps the templates in the order they were first played.
    std::vector<std::string> order;
    for (const auto& a : result.attempts) {
      if (!rows.count(a.templateName)) order.push_back(a.templateName);
      Row& r = rows[a.templateName];
      ++r.attempts;
      r.wins += a.outcome == "complete";
      r.stops += a.stops;
      r.seconds += a.seconds;
      r.waiting += a.waitingSeconds;
      r.window = std::min(r.window, a.narrowestWindow);
    }
    std::printf(
        "difficulty (autoplay): template, attempts, wins, stops, seconds waiting of seconds played, stops an attempt, "
        "share waiting, narrowest safe window (s), difficulty (stops an attempt / 10 + 2 x share waiting + (3 s - "
        "narrowest window) / 3 s)\n");
    for (const auto& name : order) {
      const Row& r = rows[name];
      // A row exists only because an attempt made it, so this never divides by zero; the seconds
      // have no such guarantee.
      const double stops = static_cast<double>(r.stops) / r.attempts;
      const double share = r.seconds > 0 ? r.waiting / r.seconds : 0.0;
      std::printf("  %-28s %3d %3d %4d  %7.2f of %7.2f  %5.1f  %4.0f %%  %4.2f  %4.2f\n", name.c_str(), r.attempts,
                  r.wins, r.stops, r.waiting, r.seconds, stops, 100 * share, r.window,
                  difficultyFigure(stops, share, r.window));
    }
  }

  if (rec) {
    record.end = result.end;
    if (options.webLog) record.network = *options.webLog;
    std::string error;
    if (!record.save(options.recordFile, error)) {
      std::fprintf(stderr, "holdrive: %s\n", error.c_str());
      return 1;
    }
  }
  // A lost attempt still counts as done: only a timeout or a run cut short gives exit code 1.
  const bool allDone = !result.attempts.empty() && result.attempts.back().outcome != "timeout" &&
                       static_cast<int>(result.attempts.size()) == attempts;
  return allDone ? 0 : 1;
}

}  // namespace hd
