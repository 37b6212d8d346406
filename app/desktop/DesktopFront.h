#pragma once
// The desktop front end as the program sees it. The window, its renderer and SDL audio
// live in a module (holdrive-desktop.so) that the holdrive executable loads only for a
// run that draws, so a headless run maps no window, GL or audio library. The module
// brings the front end's code alone and takes the engine, the game and the runner from
// the executable, which exports them: one copy of every process-wide table and sink.
#include <string>

#include "app/RunOptions.h"

namespace hd {

class World;

class DesktopFront {
 public:
  virtual ~DesktopFront() = default;
  // Opens the window, or the offscreen picture of a screenshot or benchmark, on `world`
  // before its first scene. False with a one-line reason (no display, no OpenGL 3.3).
  virtual bool open(World& world, const DesktopOptions& desktop, std::string& error) = 0;
  // The window run, the screenshot or the benchmark, in the open desktop; the exit code.
  virtual int run(World& world, const RunOptions& options, const DesktopOptions& desktop) = 0;
  // Closes the desktop; it must go before the world it draws.
  virtual void close() = 0;
};

}  // namespace hd

// The module's one entry point: a new front end the caller owns, or null when the
// program's version is not the module's (both sides must be built from one tree).
extern "C" hd::DesktopFront* holdrive_desktop_front(const char* programVersion);
inline constexpr const char* kDesktopFrontEntry = "holdrive_desktop_front";
