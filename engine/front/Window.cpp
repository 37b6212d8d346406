/*
 * Brings up SDL video, a window and its OpenGL context, then answers questions about that window
 * and moves it between windowed and full-screen states. Opening runs in a fixed order: hints,
 * video subsystem, context attributes, window, context, version check; a step that fails undoes
 * the earlier ones and returns null with a reason. The object owns both handles and releases them
 * in reverse order. Alongside them it keeps the last windowed rectangle, which is refreshed only
 * while the window is in a plain windowed state, so that a saved placement never holds full-screen
 * dimensions.
 */
#include "engine/front/Window.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/front/gl/Gl.h"

namespace hd::front {

namespace {

// A missing or unreadable icon only costs the window its picture in the task bar.
void setIcon(SDL_Window* window, const std::string& file) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image expand any picture to RGBA, which the row pitch of w * 4 and the
  // RGBA32 format below rely on.
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    Log::warningf("{}: the window's icon can't be read", file);
    return;
  }
  // The surface borrows the pixel array instead of copying it, so the pixels may be freed only
  // after the surface has gone.
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  stbi_image_free(pixels);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches are read as touches, not twice
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display (") + SDL_GetError() + ")";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // OpenGL ES 3.0 is WebGL 2 in the browser.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  // Context attributes take effect when the window and context are created, so they have to be set
  // before either exists.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // A hidden window gets no multisampling, and a sample count of 1 or less means the same as none.
  const int samples = config.hidden ? 0 : config.samples;
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);

  // Shrink the portrait window to fit the screen it opens on, keeping its shape. In the
  // browser the page sizes the canvas instead (SDL follows its CSS box).
  int w = config.logicalWidth, h = config.logicalHeight;
#ifndef __EMSCRIPTEN__
  SDL_Rect usable;
  if (!config.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // For example, 720×1280 on a usable area of 1920×1040: the height gives 0.92 × 1040 / 1280 =
    // 0.7475 and the width more than 1, so the window opens at 538×956. The 1.0 in the list keeps
    // a large screen from enlarging it.
    const float fit = std::min({1.0f, 0.92f * static_cast<float>(usable.h) / static_cast<float>(h),
                                0.92f * static_cast<float>(usable.w) / static_cast<float>(w)});
    w = static_cast<int>(static_cast<float>(w) * fit);
    h = static_cast<int>(static_cast<float>(h) * fit);
  }
#endif
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* sdlWindow =
      SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!sdlWindow && samples > 1) {
    // Some drivers refuse a multisampled window; a plain one is still a game.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    sdlWindow = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  }
  if (!sdlWindow) {
    error = std::string("no window (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Creating the context also makes it current on this thread, which the version query and
  // glGetString below depend on.
  SDL_GLContext ctx = SDL_GL_CreateContext(sdlWindow);
  if (!ctx) {
#ifdef __EMSCRIPTEN__
    error = std::string("WebGL 2 is not available (") + SDL_GetError() + ")";
#else
    error = std::string("OpenGL 3.3 is not available (") + SDL_GetError() + ")";
#endif
    SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
#ifndef __EMSCRIPTEN__
  // epoxy reports the version as ten times the major plus the minor number, so 33 is 3.3, and a
  // driver offering 3.1 is reported through 31 / 10 and 31 % 10.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available (the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + ")";
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
#endif
  SDL_SetWindowMinimumSize(sdlWindow, 180, 320);
  if (!config.iconFile.empty()) setIcon(sdlWindow, config.iconFile);
  // The constructor is private, so std::make_unique can't be used here. From this point the
  // destructor is responsible for the window, the context and the video subsystem.
  auto window = std::unique_ptr<Window>(new Window());
  window->window_ = sdlWindow;
  window->context_ = ctx;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  window->renderer_ = name ? name : "unknown";
  // Gives placement() a rectangle to return before the first move or resize. A hidden window is
  // skipped by noteWindowed(), so its rectangle stays at zeros.
  window->noteWindowed();
  return window;
}

Window::~Window() {
  // The context goes before the window it was created for, and the subsystem last, matching the
  // SDL_InitSubSystem call in open().
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::setSwapInterval(int interval) {
  // The field starts at -100, so a first request for 0, 1 or 2 always reaches SDL; later repeats
  // of the same value cost nothing. The requested value is remembered, not the clamped one: 5 is
  // stored as 5 but sent as 2.
  if (interval == swapInterval_) return;
  swapInterval_ = interval;
  SDL_GL_SetSwapInterval(interval < 0 ? 0 : std::min(interval, 2));
}

// Looks for the names of known software rasterisers in the GL_RENDERER string read at opening. The
// match is case-sensitive, and a renderer recorded as "unknown" counts as hardware.
bool Window::softwareRenderer() const {
  return renderer_.find("llvmpipe") != std::string::npos || renderer_.find("softpipe") != std::string::npos ||
         renderer_.find("Software") != std::string::npos || renderer_.find("SwiftShader") != std::string::npos;
}

}  // namespace hd::front

namespace hd::front {

std::string Window::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "none";
}

bool Window::onScreen() const {
  const std::string d = videoDriver();
  return d != "offscreen" && d != "dummy" && d != "evdev";
}

}  // namespace hd::front

namespace hd::front {

void Window::setFullscreen(bool on) {
  if (on == fullscreen()) return;
  // The windowed rectangle must be taken before the switch, because noteWindowed() ignores a
  // window that is already full screen.
  if (on) noteWindowed();
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// SDL's desktop full-screen flag contains the ordinary full-screen bit, so testing for any overlap
// is true in both kinds of full screen.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// A hidden window counts as minimised too.
bool Window::minimised() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::noteWindowed() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // In these states the position and size aren't the ones to go back to, so the previous rectangle
  // is kept.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_HIDDEN)) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

WindowPlacement Window::placement() const {
  // The stored rectangle never has its full-screen flag set; the flag is read live from the window
  // here.
  WindowPlacement p = windowed_;
  p.fullscreen = fullscreen();
  return p;
}

void Window::place(const WindowPlacement& p) {
  SDL_SetWindowSize(window_, p.width, p.height);
  SDL_SetWindowPosition(window_, p.x, p.y);
  // Stored directly, so the rectangle is kept even if the window goes full screen on the last
  // line, where noteWindowed() would refuse to record it.
  windowed_ = p;
  windowed_.fullscreen = false;
  if (p.fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::vector<ScreenRect> Window::screens() {
  std::vector<ScreenRect> out;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    // A display that can't be queried or has no usable area is left out, so the list can be
    // shorter than the display count, or empty.
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

}  // namespace hd::front
