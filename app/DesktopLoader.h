#pragma once
// Finds and loads the desktop module (app/desktop/DesktopFront.h) for a run that draws.
#include <memory>
#include <string>

#include "app/desktop/DesktopFront.h"

namespace hd {

// The module is looked for by where this executable is, never by the current folder or
// the environment, so no one else's folder can supply code to the game: beside it (the
// build tree), then in the install's private library folder. Null with one line in
// `error` (what was looked for, or what the loader said) when it can't be had.
std::unique_ptr<DesktopFront> loadDesktopFront(std::string& error);

}  // namespace hd
