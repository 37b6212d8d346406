#include "app/desktop/PictureSinks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/front/Desktop.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"

namespace hd {

namespace {

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool ScreenshotSink::beforeStep(const FrameContext& ctx) {
  desktop_.setDrawing(ctx.frame == frames_);
  return true;
}

int ScreenshotSink::finish(World&) {
  int w = 0, h = 0;
  const auto pixels = desktop_.capture(w, h);
  std::string error;
  if (!front::writePng(file_, w, h, pixels, error)) {
    std::fprintf(stderr, "holdrive: %s\n", error.c_str());
    return 1;
  }
  Log::infof("screenshot of frame {} written to {} ({}x{})", last_, file_, w, h);
  return 0;
}

BenchmarkSink::BenchmarkSink(front::Desktop& desktop, int frames, int width, int height, bool endAfterOutcome,
                             const char* driver)
    : desktop_(desktop), width_(width), height_(height), endAfterOutcome_(endAfterOutcome), driver_(driver) {
  ms_.reserve(static_cast<std::size_t>(frames));
}

bool BenchmarkSink::beforeStep(const FrameContext&) {
  startMs_ = nowMs();
  return true;
}

void BenchmarkSink::afterStep(const FrameContext& ctx) {
  // Not waited for here: the renderer keeps one frame in flight, waiting for the last
  // one as it sends the next, so each frame's time holds that wait and the frames add
  // up to the run's wall time once the last is waited for at the end.
  ms_.push_back(nowMs() - startMs_);
  const auto& stats = desktop_.renderer().sceneStats();
  drawCalls_ += stats.drawCalls + desktop_.renderer().uiDrawCalls();
  instances_ += stats.instances;
  triangles_ += stats.triangles;
  if (endAfterOutcome_ && framesAfterOutcome_ < 0 &&
      (GameManager::of(ctx.world).isGameComplete || GameManager::of(ctx.world).isGameOver))
    framesAfterOutcome_ = static_cast<int>(1.0f / ctx.world.fixedDelta());
  if (framesAfterOutcome_ >= 0 && framesAfterOutcome_-- == 0) done_ = true;
}

int BenchmarkSink::finish(World&) {
  if (!ms_.empty()) {
    const double before = nowMs();
    desktop_.finish();
    ms_.back() += nowMs() - before;
  }
  // The first frames bake glyphs and upload meshes; they are not what a player sees.
  const std::size_t warm = std::min<std::size_t>(ms_.size() / 10, 30);
  std::vector<double> steady(ms_.begin() + static_cast<long>(warm), ms_.end());
  if (steady.empty()) steady = ms_;
  if (steady.empty()) steady.push_back(0);
  double total = 0;
  for (double v : steady) total += v;
  std::sort(steady.begin(), steady.end());
  const auto pct = [&](double p) {
    return steady[std::min(steady.size() - 1, static_cast<std::size_t>(p * static_cast<double>(steady.size())))];
  };
  const int n = std::max<int>(1, static_cast<int>(ms_.size()));
  std::printf("benchmark: %d frames at %dx%d on %s%s\n", n, width_, height_, desktop_.window().renderer().c_str(),
              driver_);
  std::printf("  %.1f frames per second; frame time p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, worst %.2f ms\n",
              total > 0 ? 1000.0 * static_cast<double>(steady.size()) / total : 0.0, pct(0.5), pct(0.9), pct(0.99),
              steady.back());
  std::printf("  per frame: %ld draw calls, %ld meshes, %ld triangles\n", drawCalls_ / n, instances_ / n,
              triangles_ / n);
  return 0;
}

}  // namespace hd
