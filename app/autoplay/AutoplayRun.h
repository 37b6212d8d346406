#pragma once
// Attempts played by the autoplay player, one after another, through the pointer and
// the buttons a person would press: play, then next level after a win or retry after
// a loss.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/replay/Recording.h"
#include "app/run/Runner.h"

namespace hd {

class World;

struct AttemptResult {
  int shownLevel = 0;
  std::string templateName;
  std::string outcome;         // "complete", "failed" or "timeout"
  int coins = 0;               // picked up in this attempt
  double seconds = 0;          // game time from play to the outcome
  int stops = 0;               // times the car came to stand, let go, for a few frames
  double waitingSeconds = 0;   // time it stood so
  double narrowestWindow = 0;  // the narrowest safe window it used (AutoPlayer::narrowestWindow)
};

struct AutoplayResult {
  std::vector<AttemptResult> attempts;
  int frames = 0;
  EndState end;
};

// The autoplay player as the runner's input source: it waits for a level with a play
// button, presses it, drives, looks at the outcome for a moment and presses next level
// or retry, for `attempts` attempts. An attempt that reaches no outcome within
// `maxAttemptSeconds` of game time ends the run as a "timeout". Without
// `stopAfterLast`, the run goes on after the last outcome with the pointer let go
// (a picture or a timing that ends on a frame of its own).
class AutoplaySource : public InputSource {
 public:
  explicit AutoplaySource(int attempts, double maxAttemptSeconds = 300,
                          std::function<void(const AttemptResult&)> onAttempt = {}, bool stopAfterLast = true);
  bool beforeStep(const FrameContext& ctx) override;
  void afterStep(const FrameContext& ctx) override;
  [[nodiscard]] bool done() const override;
  [[nodiscard]] const AutoplayResult& result() const { return result_; }

 private:
  enum class Phase { WaitForPlay, Driving, Outcome, WaitForLevel };
  void end(World& world);

  int attempts_;
  double maxAttemptSeconds_;
  std::function<void(const AttemptResult&)> onAttempt_;
  bool stopAfterLast_;
  AutoPlayer player_;
  AutoplayResult result_;
  Phase phase_ = Phase::WaitForPlay;
  AttemptResult current_;
  int standing_ = 0;  // frames let go with the car not moving
  std::optional<Vec3> lastCar_;
  double phaseSeconds_ = 0;
  bool held_ = false;
  bool over_ = false;
};

// Plays `attempts` attempts from whatever the world shows. An attempt that reaches no
// outcome within `maxAttemptSeconds` of game time ends the run as a "timeout". With
// `record`, every frame's pointer and every press are written into it.
AutoplayResult playAutomatically(World& world, int attempts, Recording* record = nullptr,
                                 double maxAttemptSeconds = 300,
                                 const std::function<void(const AttemptResult&)>& onAttempt = {});

// One figure for how hard a template played, in the report and the levels' trend test:
// stops an attempt over 10, plus twice the share of the time spent waiting, plus how far
// the narrowest safe window falls short of AutoPlayer::kWindowLook, as a share of it.
// Each term runs from 0 to about 1 over the shipped levels, so none of the three swamps
// the others.
double difficultyFigure(double stopsPerAttempt, double waitingShare, double narrowestWindow);

// One line per attempt: shown level, template, outcome, coins, seconds, stops.
std::string describeAttempt(const AttemptResult& a);

// The headless autoplay run of the command line; returns the exit code.
int runAutoplay(World& world, const RunOptions& options);

}  // namespace hd
