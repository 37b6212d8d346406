#include "app/DesktopLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/Version.h"

namespace hd {

namespace {

constexpr const char* kModuleFile = "holdrive-desktop.so";

// The places to look, first found wins; empty when the executable can't say where it is.
std::vector<std::filesystem::path> modulePlaces(std::string& error) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.is_absolute()) {
    error = "can't tell where the holdrive executable is (/proc/self/exe: " + ec.message() + ")";
    return {};
  }
  const auto dir = exe.parent_path();
  return {dir / kModuleFile, (dir / HOLDRIVE_MODULE_DIR_FROM_BIN / kModuleFile).lexically_normal()};
}

}  // namespace

std::unique_ptr<DesktopFront> loadDesktopFront(std::string& error) {
  const auto places = modulePlaces(error);
  if (places.empty()) return nullptr;
  const std::filesystem::path* found = nullptr;
  for (const auto& place : places) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(place, ec)) {
      found = &place;
      break;
    }
  }
  if (!found) {
    error = "the desktop front end is missing (looked for " + places[0].string() + " and " + places[1].string() + ")";
    return nullptr;
  }
  // Loaded for good: its code runs until the process ends, and C++ modules do not
  // unload cleanly. RTLD_NOW: a symbol missing shows here, not halfway through a frame.
  void* module = ::dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = std::string("can't load the desktop front end: ") + ::dlerror();
    return nullptr;
  }
  using Entry = DesktopFront* (*)(const char*);
  auto* entry = reinterpret_cast<Entry>(::dlsym(module, kDesktopFrontEntry));
  if (!entry) {
    error = std::string("can't load the desktop front end: ") + ::dlerror();
    return nullptr;
  }
  std::unique_ptr<DesktopFront> front(entry(kHoldriveVersion));
  if (!front) error = found->string() + " belongs to another version of holdrive than " + kHoldriveVersion;
  return front;
}

}  // namespace hd
