#pragma once
// Links handed to the operating system. The check keeps anything but web pages and
// the store's own pages away from the system's opener (no file:, no javascript:, no
// text that an opener could take for an option); starting the opener never goes
// through a shell, so nothing in a link is ever interpreted as a command.
#include <string>
#include <string_view>

namespace hd {

// Empty when `url` may be opened; otherwise why not. `storeScheme` is the scheme of the
// store's own links ("market" for "market://details?id=...").
[[nodiscard]] std::string linkRejection(std::string_view url, std::string_view storeScheme);

// Starts the system's opener (xdg-open; open on macOS) on `url` as a detached process:
// the opener gets the link as its one argument, and the game does not wait for it.
// False when no process could be started. The url must have passed linkRejection.
bool startSystemOpener(const std::string& url);

}  // namespace hd
