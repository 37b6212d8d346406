/*
 * Joins a world to a window: events go in as pointer, key and menu input, and pictures and sound
 * come out. Each frame runs pollInput, then the world's own step, in which RenderStep calls draw,
 * then present. With multisampling or an offscreen size, drawing goes to a separate target, which
 * is copied to the window only when there is one on show. The world owns the render step and
 * borrows the audio output, so either side may be destroyed first and the shared flag tells the
 * other.
 */
#include "engine/front/Desktop.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/World.h"

namespace hd::front {

// The renderer's place in the world's frame: step 9, after everything has moved and
// before the end-of-frame destroys and scene loads.
// The world owns this step and may outlive the desktop (or die first), so the two share
// only a flag: the step draws while the desktop lives and does nothing after, and a
// world that goes first tells the desktop so it no longer reaches into it.
class RenderStep : public FrameSystem {
 public:
  RenderStep(Desktop* desktop, std::shared_ptr<bool> alive) : owner_(desktop), alive_(std::move(alive)) {}
  // Runs when the world drops its steps. Clearing world_ keeps the desktop's destructor from
  // calling into a world that is going away.
  ~RenderStep() override {
    if (*alive_) owner_->world_ = nullptr;
  }
  void step(float) override {
    if (*alive_) owner_->draw();
  }

 private:
  Desktop* owner_;
  std::shared_ptr<bool> alive_;
};

std::unique_ptr<Desktop> Desktop::open(World& world, const DesktopConfig& config, std::string& error) {
  auto d = std::unique_ptr<Desktop>(new Desktop());
  d->world_ = &world;
  WindowConfig wc;
  // Both sizes must be positive: 1280 by 0 still opens a visible window.
  wc.hidden = config.offscreenWidth > 0 && config.offscreenHeight > 0;
  wc.samples = 0;  // multisampling is done in our own target, once the renderer is known
  if (!wc.hidden) wc.iconFile = (world.assets().contentDir() / "sprites" / "AppIcon.png").string();
  d->window_ = Window::open(wc, error);
  if (!d->window_) return nullptr;
  if (!wc.hidden && !d->window_->onScreen()) {
    // SDL found no screen but a video system that draws nowhere: a window there would
    // run unseen until killed.
    error = "no display (only SDL's '" + d->window_->videoDriver() + "' video system)";
    return nullptr;
  }
  d->windowed_ = !wc.hidden;
  d->pauseOnFocusLoss_ = config.pauseOnFocusLoss;
  if (d->windowed_ && config.rememberPlacement) {
    d->rememberPlacement_ = true;
    if (const auto saved = loadPlacement(world.store()))
      if (const auto p = clampToScreens(*saved, Window::screens(), 180, 320)) d->window_->place(*p);
  }

  // A count of zero or more is taken as given; a negative one becomes 0 on a software renderer and
  // 4 elsewhere.
  const int samples = config.samples >= 0 ? config.samples : d->window_->softwareRenderer() ? 0 : 4;
  d->samples_ = samples;
  if (wc.hidden) {
    d->offscreen_ = RenderTarget::create(config.offscreenWidth, config.offscreenHeight, samples);
    // A driver may refuse the sample count but accept a plain target, so only a second refusal is
    // an error.
    if (!d->offscreen_) d->offscreen_ = RenderTarget::create(config.offscreenWidth, config.offscreenHeight, 0);
    if (!d->offscreen_) {
      error = "the driver refuses an offscreen framebuffer";
      return nullptr;
    }
  } else if (samples > 1) {
    const Vec2 size = d->window_->drawableSize();
    // Failure here is not an error: with no target, draw goes straight to the window's
    // framebuffer.
    d->offscreen_ = RenderTarget::create(static_cast<int>(size.x), static_cast<int>(size.y), samples);
  }
  d->menu_ = MenuButtons::fromSettings(world.settings());
  d->renderer_ = std::make_unique<FrameRenderer>(world.assets().contentDir());
  if (!d->renderer_->init(config.fonts ? *config.fonts : FontFiles::fromSettings(world.settings()), error)) {
    // init has left its own reason in error, which is kept behind the prefix.
    error = "the renderer can't start: " + error;
    return nullptr;
  }
  if (config.audio) {
    std::string why;
    d->audio_ = SdlAudio::open(why);
    if (d->audio_) {
      // The world gets a bare pointer while the desktop keeps ownership, which is why the
      // destructor has to take it back.
      world.setAudioOutput(d->audio_.get());
      d->audio_->adopt(world);
    } else
      Log::warningf("{}; the game runs silent", why);
  }
  // The flag is made after the last early return, so a desktop that failed to open is destroyed
  // with a null alive_ and no step pointing at it.
  d->alive_ = std::make_shared<bool>(true);
  auto step = std::make_unique<RenderStep>(d.get(), d->alive_);
  world.addSystem(FramePhase::Render, std::move(step));
  Log::infof("window open: {} on {} ({}x{} pixels, {} samples)", d->window_->renderer(), d->window_->videoDriver(),
             static_cast<int>(d->targetSize().x), static_cast<int>(d->targetSize().y), samples);
  return d;
}

Desktop::~Desktop() {
  // The render step stays in the world after this, and a false flag stops it from using the dead
  // desktop.
  if (alive_) *alive_ = false;
  // The output is withdrawn only if it is still ours, so one set by someone else since then stays
  // in place.
  if (world_ && audio_ && world_->audioOutput() == audio_.get()) world_->setAudioOutput(nullptr);
}

Vec2 Desktop::targetSize() const {
  // A windowed run follows the window even when it has a multisampled target, since draw resizes
  // that target to match.
  if (windowed_ || !offscreen_) return window_->drawableSize();
  return {static_cast<float>(offscreen_->width()), static_cast<float>(offscreen_->height())};
}

// Window units and pixels differ on high-density screens. With a 400x800 window drawn at 800x1600,
// a click at (100, 200) becomes (200, 1600 - 400) = (200, 1200). An empty window size scales by 1
// to avoid dividing by zero.
Vec2 Desktop::toScreen(float windowX, float windowY) const {
  const Vec2 win = window_->windowSize();
  const Vec2 target = targetSize();
  const float sx = win.x > 0 ? target.x / win.x : 1, sy = win.y > 0 ? target.y / win.y : 1;
  return {windowX * sx, target.y - windowY * sy};  // events count y down, the UI up
}

void Desktop::draw() {
  if (!drawing_) return;
  const Vec2 size = targetSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (w <= 0 || h <= 0) return;
  if (offscreen_ && windowed_ && (offscreen_->width() != w || offscreen_->height() != h)) {
    // The window was resized: a multisampled target of the new size.
    if (auto t = RenderTarget::create(w, h, samples_)) offscreen_ = std::move(t);
  }
  if (offscreen_)
    offscreen_->bind();
  else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_->draw(*world_, w, h);
  // In an offscreen run the picture stays in the target, where capture reads it.
  if (offscreen_ && windowed_) offscreen_->blitTo(0);  // resolve the multisampled picture into the window
}

void Desktop::keepPlacement() {
  if (!rememberPlacement_ || !window_) return;
  window_->noteWindowed();
  savePlacement(world_->store(), window_->placement());
}

void Desktop::toggleFullscreen() {
  window_->setFullscreen(!window_->fullscreen());
  keepPlacement();
}

void Desktop::handleEvents() {
  // Laid out only when a press or release needs hit-testing, and again after each one:
  // a click may have opened or closed a panel.
  bool laidOut = false;
  // Building the layout is put off until a handler asks for it, so a run of mouse moves builds
  // none.
  const std::function<const UiLayout&()> layout = [&]() -> const UiLayout& {
    if (!laidOut) inputLayout_.build(*world_, targetSize());
    laidOut = true;
    return inputLayout_;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    handle(e, layout);
    // Cleared after the event was handled, since these are the ones that can change the UI or the
    // window's size. A press alone keeps the layout for the events behind it.
    if (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP || e.type == SDL_KEYDOWN ||
        e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_WINDOWEVENT)
      laidOut = false;
  }
  // Set once after the queue is empty, from all pads together, so it also drops the hold of a pad
  // removed in this batch.
  router_.setControllerHeld(controllers_.held());
}

void Desktop::handle(const SDL_Event& e, const std::function<const UiLayout&()>& layout) {
  switch (e.type) {
    case SDL_QUIT:
      // Kept now rather than when the desktop goes: the world may be gone by then.
      keepPlacement();
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Once another window has the focus, the releases of what is held may never arrive, so
          // holds are dropped here.
          router_.releaseAll();
          // The game's own pause, so the pause panel is there when the player is back.
          if (pauseOnFocusLoss_) pauseOnFocusLoss(*world_, layout(), menu_);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          world_->appPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          world_->appPause(false);
          break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          keepPlacement();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches. Those are skipped because the finger events
      // below report the same touch, which would otherwise press twice. The mouse uses pointer id
      // -1.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        router_.press(-1, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), layout());
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        router_.release(-1, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), layout());
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        router_.move(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      const Vec2 win = window_->windowSize();
      // SDL gives finger positions as fractions of the window, so 0.5 across a 400 wide window is
      // 200 before toScreen scales it to pixels.
      const Vec2 p = toScreen(e.tfinger.x * win.x, e.tfinger.y * win.y);
      if (e.type == SDL_FINGERDOWN)
        router_.press(static_cast<std::int64_t>(e.tfinger.fingerId), p, layout());
      else
        router_.release(static_cast<std::int64_t>(e.tfinger.fingerId), p, layout());
      break;
    }
    case SDL_KEYDOWN: {
      // Key repeat would make a held Escape go back over and over and a held F11 flip the screen
      // mode.
      if (e.key.repeat) break;
      const SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_SPACE)
        router_.setKeyHeld(true);
      else if (key == SDLK_ESCAPE)
        pressBack(*world_, layout(), menu_);
      else if (windowed_ &&
               (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))))
        toggleFullscreen();
      break;
    }
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_SPACE) router_.setKeyHeld(false);
      break;
    default:
      // Whatever isn't handled above is offered to the controllers, which return None for events
      // they don't know.
      switch (controllers_.handle(e)) {
        case Controllers::Press::Back:
          pressBack(*world_, layout(), menu_, false);
          break;
        case Controllers::Press::Pause:
          pressPause(*world_, layout(), menu_);
          break;
        case Controllers::Press::None:
          break;
      }
      break;
  }
}

int Desktop::targetFps() const { return prefs_.targetFps(world_->app().targetFps()); }
int Desktop::swapInterval() const { return prefs_.swapInterval(world_->app().swapInterval()); }

void Desktop::waitWhileMinimised() {
  if (!windowed_) return;
  // Unlike the one in handleEvents, this layout is rebuilt at each request, so it can't go stale
  // between events.
  const auto layout = [this]() -> const UiLayout& {
    inputLayout_.build(*world_, targetSize());
    return inputLayout_;
  };
  while (!closed_ && !world_->app().quitRequested() && window_->minimised()) {
    SDL_Event e;
    // The timeout wakes the loop four times a second without events, so a quit asked for by the
    // app is still noticed.
    if (SDL_WaitEventTimeout(&e, 250)) handle(e, layout);
  }
}

bool Desktop::pollInput() {
  // Events come first because they may minimise or close the window. The end is tested after the
  // wait, which can itself receive the quit, and input reaches the world only if the run goes on.
  handleEvents();
  waitWhileMinimised();
  if (closed_ || world_->app().quitRequested()) return false;
  router_.apply(*world_);
  // Read again each frame, so a changed setting affects this frame's volumes and pace.
  prefs_ = PlayerPreferences::read(world_->store());
  return true;
}

void Desktop::present() {
  if (audio_) {
    // Percentages become factors, 75 giving 0.75, and are set before the mixer's update.
    audio_->setVolumes(static_cast<float>(prefs_.masterPercent) / 100.0f,
                       static_cast<float>(prefs_.effectsPercent) / 100.0f);
    audio_->update();
  }
  // A frame that wasn't drawn isn't swapped in.
  if (windowed_ && drawing_) window_->swap();
}

// Without a target the picture is read from the back buffer, so it must be taken before present: a
// swap leaves that buffer's contents undefined.
std::vector<std::uint8_t> Desktop::capture(int& width, int& height) {
  const Vec2 size = targetSize();
  width = static_cast<int>(size.x);
  height = static_cast<int>(size.y);
  if (offscreen_) return offscreen_->readPixels();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return readFramebuffer(width, height);
}

void Desktop::finish() { glFinish(); }

bool writePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  // A pixel takes four bytes, so 100x50 needs 20000. Each side is widened before multiplying so
  // that a large picture can't overflow int.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "no picture to write";
    return false;
  }
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "can't write " + file;
    return false;
  }
  return true;
}

}  // namespace hd::front
