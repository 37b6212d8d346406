// Frames with a panel on screen, where the buttons that cost coins are shown and the
// cross-promotion dialog may be waiting: under the crashed panel, with and without an
// advertisement taken at the crash, and in the garage.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game/flow/GameSceneWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/GameWorld.h"
#include "game/ads/SocialAds.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/promo/CorvantaAdsManager.h"

using namespace hd;

namespace {

// Arg 1: an advertisement of our own is taken at the crash (no interstitial is ready).
void BM_FrameUnderTheCrashedPanel(benchmark::State& state) {
  auto world = bench::gameSceneWorld(2);
  CorvantaAdsManager* promo = world ? CorvantaAdsManager::intance(*world).get() : nullptr;
  if (!promo) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  if (state.range(0) == 1) {
    auto picture = std::make_shared<Texture>();
    picture->width = picture->height = 2;
    picture->pixels.assign(16, 255);
    promo->adsList.push_back(AdsList{picture, "https://store.example.com/app/pebble-ferry", ""});
    GameManager::of(*world).adCount = 100;
  }
  MainMenuScript::instance(*world)->btnPlay();
  world->pointer().setHeld(true);
  for (int i = 0; i < 6000 && !GameManager::of(*world).isGameOver; ++i) {
    if (auto* ads = SocialAds::instance(*world).get()) ads->isIntersialLoaded = false;
    world->step();
  }
  world->pointer().setHeld(false);
  if (!GameManager::of(*world).isGameOver) {
    state.SkipWithError("level 2 did not end in a crash");
    return;
  }
  world->stepFrames(600);  // the panel has faded in
  for (auto _ : state) world->step();
}
BENCHMARK(BM_FrameUnderTheCrashedPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameInTheGarage(benchmark::State& state) {
  auto world = bench::gameSceneWorld(1);
  Entity* open = world ? world->find("Canvas/MainPanel/GarageButton") : nullptr;
  if (!open || !open->get<Button>()) {
    state.SkipWithError("the game scene has no garage button");
    return;
  }
  open->get<Button>()->click();
  world->stepFrames(10);
  for (auto _ : state) world->step();
}
BENCHMARK(BM_FrameInTheGarage)->Unit(benchmark::kMicrosecond);

}  // namespace
