#pragma once
// The browser's local storage as the shelf of the progress store (TextStore). Each item
// is written with one setItem, which the browser keeps whole or not at all, at once.
#include <memory>
#include <string>

#include "engine/store/TextStore.h"

namespace hd {

// Null with `why` when this page may keep nothing (storage turned off, a private
// window that refuses it).
std::unique_ptr<TextShelf> openBrowserShelf(std::string& why);

}  // namespace hd
