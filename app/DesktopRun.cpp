#include "app/DesktopRun.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/HeadlessRun.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/front/Desktop.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"

namespace hd {

namespace {

// The frame script of the command line, the same as the headless runner's: the
// pointer is held on frames FROM..TO, and play is pressed after the first frame.
void scriptedStep(World& world, const RunOptions& options, int frame, float dt) {
  world.pointer().setHeld(frame >= options.holdFrom && frame <= options.holdTo);
  world.step(dt);
  if (frame == 1 && options.play && !pressButtonFor(world, "btnPlay")) Log::warning("no play button to press");
}

int screenshot(World& world, front::Desktop& desktop, const RunOptions& options, const DesktopOptions& d) {
  const int frames = std::max(1, options.frames);
  RunOptions script = options;
  if (options.autoplay) script.play = true;
  AutoPlayer player;
  for (int frame = 1; frame <= frames; ++frame) {
    // Only the kept frame is drawn; the model moves the same either way.
    desktop.setDrawing(frame == frames);
    if (options.autoplay && frame > 1) {
      world.pointer().setHeld(player.decide(world, options.dt));
      world.step(options.dt);
    } else {
      scriptedStep(world, script, frame, options.dt);
    }
  }
  int w = 0, h = 0;
  const auto pixels = desktop.capture(w, h);
  std::string error;
  if (!front::writePng(d.screenshot, w, h, pixels, error)) {
    std::fprintf(stderr, "holdrive: %s\n", error.c_str());
    return 1;
  }
  Log::infof("screenshot of frame {} written to {} ({}x{})", frames, d.screenshot, w, h);
  return 0;
}

int benchmark(World& world, front::Desktop& desktop, const RunOptions& options, const DesktopOptions& d) {
  // The game steps the headless delta (--dt, 1/300 s: the game's own frame rate), so
  // the frames timed are the frames a player gets. Play is pressed after the first
  // frame; then the pointer is held all the way (or as --hold says), or, with
  // --autoplay, the autoplay player drives and the run ends a second after the level's
  // outcome, so every frame timed is a frame of real play.
  RunOptions script = options;
  script.play = true;
  if (script.holdTo < script.holdFrom) script.holdFrom = 2, script.holdTo = d.benchmarkFrames;
  const float dt = options.dt;
  AutoPlayer player;
  int framesAfterOutcome = -1;
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(d.benchmarkFrames));
  long drawCalls = 0, instances = 0, triangles = 0;
  for (int frame = 1; frame <= d.benchmarkFrames; ++frame) {
    const auto start = Clock::now();
    if (options.autoplay && frame > 1) {
      world.pointer().setHeld(player.decide(world, dt));
      world.step(dt);
    } else {
      scriptedStep(world, script, frame, dt);
      if (frame == 1) player.reset();
    }
    desktop.finish();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    drawCalls += desktop.renderer().sceneStats().drawCalls + desktop.renderer().uiDrawCalls();
    instances += desktop.renderer().sceneStats().instances;
    triangles += desktop.renderer().sceneStats().triangles;
    if (options.autoplay && framesAfterOutcome < 0 && (GameManager::isGameComplete || GameManager::isGameOver))
      framesAfterOutcome = static_cast<int>(1.0f / dt);
    if (framesAfterOutcome >= 0 && framesAfterOutcome-- == 0) break;
  }
  // The first frames bake glyphs and upload meshes; they are not what a player sees.
  const std::size_t warm = std::min<std::size_t>(ms.size() / 10, 30);
  std::vector<double> steady(ms.begin() + static_cast<long>(warm), ms.end());
  if (steady.empty()) steady = ms;
  double total = 0;
  for (double v : steady) total += v;
  std::sort(steady.begin(), steady.end());
  const auto pct = [&](double p) {
    return steady[std::min(steady.size() - 1, static_cast<std::size_t>(p * static_cast<double>(steady.size())))];
  };
  const int n = std::max<int>(1, static_cast<int>(ms.size()));
  std::printf("benchmark: %d frames at %dx%d on %s%s\n", n, d.width, d.height, desktop.window().renderer().c_str(),
              options.autoplay ? ", the autoplay player driving" : "");
  std::printf("  %.1f frames per second; frame time p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, worst %.2f ms\n",
              1000.0 * static_cast<double>(steady.size()) / total, pct(0.5), pct(0.9), pct(0.99), steady.back());
  std::printf("  per frame: %ld draw calls, %ld meshes, %ld triangles\n", drawCalls / n, instances / n, triangles / n);
  return 0;
}

}  // namespace

void addDesktopOptions(CLI::App& cli, DesktopOptions& out) {
  cli.add_option("--screenshot", out.screenshot, "Render --frames frames offscreen and write the last as a PNG file");
  cli.add_option("--benchmark-frames", out.benchmarkFrames,
                 "Time this many frames of the first level (or --level K) at 720x1280; with --autoplay, one attempt")
      ->check(CLI::PositiveNumber);
}

std::optional<int> runDesktop(World& world, const RunOptions& options, const DesktopOptions& d) {
  const bool offscreen = !d.screenshot.empty() || d.benchmarkFrames > 0;
  front::DesktopConfig config;
  if (offscreen) {
    config.offscreenWidth = d.width;
    config.offscreenHeight = d.height;
    config.audio = false;
  }
  std::string error;
  auto desktop = front::Desktop::open(world, config, error);
  if (!desktop) {
    if (offscreen) {
      std::fprintf(stderr, "holdrive: can't render: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "holdrive: %s; running headless instead\n", error.c_str());
    return std::nullopt;
  }
  if (!d.screenshot.empty()) return screenshot(world, *desktop, options, d);
  if (d.benchmarkFrames > 0) return benchmark(world, *desktop, options, d);

  // The window: play may be pressed for the player, --frames ends the run early;
  // otherwise it runs until the window is closed.
  if (!desktop->frame(1.0f / 60.0f)) return 0;
  if (options.play) pressButtonFor(world, "btnPlay");
  if (options.frames > 0) {
    for (int frame = 2; frame <= options.frames; ++frame)
      if (!desktop->frame(1.0f / 60.0f)) break;
    return 0;
  }
  desktop->run();
  return 0;
}

}  // namespace hd
