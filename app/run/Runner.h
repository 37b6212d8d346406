#pragma once
// The one loop that steps the world. Every run of the game is this loop with a
// different input source (who holds the pointer and presses the buttons: a script, the
// autoplay player, a recording, a person at the window) and a different sink (where
// the frames go: nowhere, a window, a picture, a table of frame timings). Observers
// see each frame's hold and every press (the recorder is one).
//
// `frame()` is one iteration, so a desktop `while (runner.frame())` and a browser's
// per-frame callback drive the same loop.
#include <string>
#include <vector>

namespace hd {

class World;
class Runner;

// What a source or sink sees of the frame at hand; frames count from 1.
struct FrameContext {
  World& world;
  Runner& runner;
  int frame = 0;

  // Clicks the button bound to `operation`, as a person would, and tells the observers;
  // false when the scene has no such button that can be clicked.
  bool press(const char* operation) const;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Sets the pointer for the coming frame; false ends the run before it is stepped
  // (the person closed the window).
  virtual bool beforeStep(const FrameContext& ctx) = 0;
  // After the step: the buttons this source presses on this frame.
  virtual void afterStep(const FrameContext&) {}
  // True once the source has nothing more to play.
  [[nodiscard]] virtual bool done() const { return false; }
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // False ends the run before the frame is stepped.
  virtual bool beforeStep(const FrameContext&) { return true; }
  // Seconds the coming frame steps.
  [[nodiscard]] virtual float delta(const World& world) const;
  // After the frame is stepped and its presses made: show it, time it, keep it.
  virtual void afterStep(const FrameContext&) {}
  [[nodiscard]] virtual bool done() const { return false; }
  // When the run is over: the sink's last word, as the process's exit code.
  virtual int finish(World&) { return 0; }
};

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void onHold(int /*frame*/, bool /*held*/) {}
  virtual void onPress(int /*frame*/, const std::string& /*operation*/) {}
};

struct RunnerConfig {
  int maxFrames = 0;  // 0: until the source or the sink ends the run
  // Press the play button after the first frame (--play).
  bool pressPlay = false;
};

class Runner {
 public:
  Runner(World& world, InputSource& source, FrameSink& sink, RunnerConfig config = {});

  void observe(FrameObserver& observer) { observers_.push_back(&observer); }

  // Steps one frame; false once the run is over (then no more frames are stepped).
  bool frame();
  // Frames until the run is over, then the sink's exit code.
  int run();

  // Frames stepped so far.
  [[nodiscard]] int frames() const { return frame_; }
  [[nodiscard]] World& world() { return world_; }
  [[nodiscard]] const std::vector<FrameObserver*>& observers() const { return observers_; }

 private:
  World& world_;
  InputSource& source_;
  FrameSink& sink_;
  RunnerConfig config_;
  std::vector<FrameObserver*> observers_;
  int frame_ = 0;
  bool over_ = false;
};

// Clicks the button whose click is bound to `operation` (the one a person would press);
// false when the scene has none that can be clicked.
bool pressButtonFor(World& world, const char* operation);

}  // namespace hd
