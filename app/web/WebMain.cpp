// holdrive in the browser: the same game, content and engine as the desktop, drawn
// into the page's canvas with WebGL 2 and driven by the browser's frames.
//
// The page passes its query as arguments: "?autoplay=N" lets the autoplay player play
// N attempts first and writes one line per attempt and the engine log to the console,
// as `holdrive --autoplay --levels N` does; "?level=K" and "?seed=S" as on the desktop.
#include <emscripten.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "app/GameSession.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/desktop/WindowRun.h"
#include "app/run/Runner.h"
#include "app/web/CanvasSink.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/front/Desktop.h"
#include "engine/front/MenuButtons.h"
#include "engine/store/TextStore.h"
#include "engine/store/browser/BrowserStorage.h"
#include "engine/ui/UiLayout.h"

using namespace hd;

// clang-format off
// The page's own ways of telling the player something (see index.html).
EM_JS(void, hd_page_notice, (const char* text), {
  if (Module.hdNotice) Module.hdNotice(UTF8ToString(text));
});
EM_JS(void, hd_page_fatal, (const char* text), {
  if (Module.hdFatal) Module.hdFatal(UTF8ToString(text));
});
EM_JS(void, hd_page_ready, (), {
  if (Module.hdReady) Module.hdReady();
});
// clang-format on

namespace {

struct WebGame {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<front::Desktop> desktop;
  std::unique_ptr<PersonAtWindow> person;
  std::unique_ptr<CanvasSink> canvas;
  std::unique_ptr<Runner> runner;
  double lastMs = 0;
  long frames = 0;  // display frames drawn
  bool pauseAsked = false;
  int appPause = -1;  // -1 nothing new, 0 back on the page, 1 left it
};

WebGame* game = nullptr;

// A display frame of the browser: what the page reported since the last one, then the
// world steps the game's frame rate owes (see CanvasSink), the last of them drawn.
void displayFrame() {
  WebGame& g = *game;
  World& world = g.session->world();
  const double now = emscripten_get_now();
  const int steps = g.canvas->stepsFor((now - g.lastMs) / 1000.0);
  g.lastMs = now;

  if (g.appPause >= 0) {
    world.appPause(g.appPause == 1);
    g.appPause = -1;
  }
  if (g.pauseAsked) {
    g.pauseAsked = false;
    // As when a desktop window loses focus: a level in play pauses, nothing else.
    UiLayout layout;
    layout.build(world, g.desktop->targetSize());
    front::pauseOnFocusLoss(world, layout, front::MenuButtons::fromSettings(world.settings()));
  }

  bool running = true;
  for (int i = 0; i < steps && running; ++i) {
    g.canvas->setLastOfDisplayFrame(i == steps - 1);
    running = g.runner->frame();
  }
  if (steps > 0) ++g.frames;
  if (!running) {
    emscripten_cancel_main_loop();
    hd_page_notice("The game has ended. Reload the page to play again.");
  }
}

// The progress store: the browser's local storage, or, where the page may keep
// nothing, memory for this visit only (said on the page and in the console).
std::unique_ptr<Store> openStore() {
  std::string why;
  if (auto shelf = openBrowserShelf(why)) return std::make_unique<TextStore>(std::move(shelf));
  Log::warningf("store: this browser keeps nothing for the page ({}); progress lasts until the page closes", why);
  hd_page_notice("This browser does not let the game save: your progress lasts until you close the page.");
  return std::make_unique<TextStore>(makeMemoryShelf());
}

}  // namespace

// Called by the page: it was hidden or shown (the phone's home button, another tab),
// or the player pressed the browser's back button.
extern "C" EMSCRIPTEN_KEEPALIVE void holdrive_page_hidden(int hidden) {
  if (!game) return;
  game->appPause = hidden ? 1 : 0;
  if (hidden) game->pauseAsked = true;
}
extern "C" EMSCRIPTEN_KEEPALIVE void holdrive_pause() {
  if (game) game->pauseAsked = true;
}
// What a test or a frame counter on the page may read: browser frames drawn, and the
// game's own clock in seconds.
extern "C" EMSCRIPTEN_KEEPALIVE long holdrive_frames() { return game ? game->frames : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE double holdrive_game_seconds() {
  return game && game->session ? game->session->world().time().now() : 0;
}

int main(int argc, char** argv) {
  RunOptions options;
  options.contentDir = "/content";
  int level = 0;
  std::uint64_t seed = 0;
  CLI::App cli{"Holdrive in the browser"};
  auto* autoplayOption = cli.add_option("--autoplay", options.attempts, "Attempts for the autoplay player");
  auto* levelOption = cli.add_option("--level", level, "Start at level template K")->check(CLI::PositiveNumber);
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the random source");
  cli.add_flag("--quiet", options.quiet, "Write no engine log");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    Log::warningf("the page's address asks for something unknown ({}); playing as usual", e.what());
  }
  options.autoplay = *autoplayOption && options.attempts > 0;
  if (*levelOption) options.level = level;
  if (*seedOption) options.seed = seed;
  Log::setQuiet(options.quiet);

  game = new WebGame();
  std::string error, frontError;
  // The canvas opens before the first scene, so that a person watches the ads from the
  // first one on (the autoplay player's ads close themselves, as headless).
  const auto openCanvas = [&](World& world) {
    front::DesktopConfig config;
    // The canvas is drawn at the screen's own pixel density, where edges are already
    // fine; a multisampled copy of a phone-sized canvas would cost more than it shows.
    config.samples = 0;
    game->desktop = front::Desktop::open(world, config, frontError);
    if (game->desktop && !options.autoplay) world.settings().set("sdk.viewer", "person");
  };
  game->session = GameSession::start(options, openStore(), error, openCanvas);
  if (!game->session) {
    Log::errorf("the game can't start: {}", error);
    hd_page_fatal(("The game can't start: " + error).c_str());
    return 1;
  }
  if (!game->desktop) {
    Log::errorf("the game can't draw: {}", frontError);
    hd_page_fatal("This browser can't show the game: it needs WebGL 2.");
    return 1;
  }
  World& world = game->session->world();
  world.app().setOpensLinks(true);

  if (options.autoplay) {
    // Headless first, as on the desktop: the attempts run at the fixed delta without
    // drawing, then the page goes on as the game with the last frame shown.
    game->desktop->setDrawing(false);
    const auto result = playAutomatically(world, options.attempts, nullptr, 300, [](const AttemptResult& a) {
      std::printf("%s\n", describeAttempt(a).c_str());
      std::fflush(stdout);
    });
    std::printf("end: %s\n", result.end.describe().c_str());
    std::fflush(stdout);
    game->desktop->setDrawing(true);
  }

  game->person = std::make_unique<PersonAtWindow>(*game->desktop);
  game->canvas = std::make_unique<CanvasSink>(*game->desktop);
  game->runner = std::make_unique<Runner>(world, *game->person, *game->canvas);
  hd_page_ready();
  game->lastMs = emscripten_get_now();
  emscripten_set_main_loop(displayFrame, 0, 1);
  return 0;
}
