// The desktop module's entry point and the runs it draws: a window, a screenshot, a
// benchmark. Everything here runs on the program's world, engine and runner.
#include <algorithm>
#include <cstring>
#include <memory>

#include "app/Version.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/desktop/DesktopFront.h"
#include "app/desktop/PictureSinks.h"
#include "app/desktop/WindowRun.h"
#include "app/run/Runner.h"
#include "app/run/ScriptedHold.h"
#include "engine/app/App.h"
#include "engine/front/Desktop.h"
#include "engine/scene/World.h"

namespace hd {

namespace {

class DesktopModule final : public DesktopFront {
 public:
  bool open(World& world, const DesktopOptions& d, std::string& error) override {
    front::DesktopConfig config;
    if (d.offscreen()) {
      config.offscreenWidth = d.width;
      config.offscreenHeight = d.height;
      config.audio = false;
    }
    desktop_ = front::Desktop::open(world, config, error);
    return desktop_ != nullptr;
  }

  int run(World& world, const RunOptions& options, const DesktopOptions& d) override;

  void close() override { desktop_.reset(); }

 private:
  std::unique_ptr<front::Desktop> desktop_;
};

int DesktopModule::run(World& world, const RunOptions& options, const DesktopOptions& d) {
  front::Desktop& desktop = *desktop_;
  // A picture or a timing of the autoplay player's attempt goes on past its outcome
  // to the frame it ends on.
  AutoplaySource player(1, 300, {}, false);
  if (!d.screenshot.empty()) {
    const int frames = std::max(1, options.frames);
    ScriptedHold script(options.holdFrom, options.holdTo, options.clicks);
    ScreenshotSink sink(desktop, frames, d.screenshot);
    InputSource& source = options.autoplay ? static_cast<InputSource&>(player) : script;
    return Runner(world, source, sink, {frames, options.play && !options.autoplay}).run();
  }
  if (d.benchmarkFrames > 0) {
    // The game steps the headless delta (--dt, 1/300 s: the game's own frame rate), so
    // the frames timed are the frames a player gets. Play is pressed after the first
    // frame; then the pointer is held all the way (or as --hold says), or the autoplay
    // player drives.
    const bool scriptedHold = options.holdTo >= options.holdFrom;
    ScriptedHold script(scriptedHold ? options.holdFrom : 2, scriptedHold ? options.holdTo : d.benchmarkFrames);
    BenchmarkSink sink(desktop, d.benchmarkFrames, d.width, d.height, options.autoplay,
                       options.autoplay ? ", the autoplay player driving" : "");
    InputSource& source = options.autoplay ? static_cast<InputSource&>(player) : script;
    return Runner(world, source, sink, {d.benchmarkFrames, !options.autoplay}).run();
  }

  // The window: play may be pressed for the player, --frames ends the run early;
  // otherwise it runs until the window is closed, and a player at the window may leave
  // for the store (scripted frames never do).
  const bool paced = options.frames <= 0;
  if (paced) world.app().setOpensLinks(true);
  PersonAtWindow person(desktop);
  WindowSink window(desktop, paced);
  Runner(world, person, window, {options.frames, options.play}).run();
  return 0;
}

}  // namespace

}  // namespace hd

extern "C" __attribute__((visibility("default"))) hd::DesktopFront* holdrive_desktop_front(const char* programVersion) {
  if (!programVersion || std::strcmp(programVersion, hd::kHoldriveVersion) != 0) return nullptr;
  return new hd::DesktopModule();
}
