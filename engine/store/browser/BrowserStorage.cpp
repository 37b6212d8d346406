#include "engine/store/browser/BrowserStorage.h"

#include <emscripten.h>

#include <array>

// Keys carry the game's name so other pages of the same site keep theirs.
// clang-format off
EM_JS(int, hd_storage_probe, (char* why, int capacity), {
  try {
    var s = window.localStorage;
    s.setItem("holdrive.probe", "1");
    s.removeItem("holdrive.probe");
    return 1;
  } catch (e) {
    stringToUTF8(String((e && e.name) ? e.name + ": " + e.message : e), why, capacity);
    return 0;
  }
});
// Keys and values cross as bytes with their lengths (not C strings), so a NUL inside
// one survives; text is UTF-8 on both sides.
// The length in bytes of the value under `key`, kept for hd_storage_take; -1 when none.
EM_JS(int, hd_storage_read, (const char* key, int keyLength), {
  var v = null;
  try {
    v = window.localStorage.getItem("holdrive." + new TextDecoder().decode(HEAPU8.subarray(key, key + keyLength)));
  } catch (e) {
    v = null;
  }
  Module.hdStorageRead = v === null ? null : new TextEncoder().encode(v);
  return v === null ? -1 : Module.hdStorageRead.length;
});
EM_JS(void, hd_storage_take, (char* out), {
  if (Module.hdStorageRead) HEAPU8.set(Module.hdStorageRead, out);
  Module.hdStorageRead = null;
});
// A value of length -1 removes the key.
EM_JS(int, hd_storage_write, (const char* key, int keyLength, const char* value, int valueLength, char* why,
                              int capacity), {
  try {
    var k = "holdrive." + new TextDecoder().decode(HEAPU8.subarray(key, key + keyLength));
    if (valueLength >= 0)
      window.localStorage.setItem(k, new TextDecoder().decode(HEAPU8.subarray(value, value + valueLength)));
    else
      window.localStorage.removeItem(k);
    return 1;
  } catch (e) {
    stringToUTF8(String((e && e.name) ? e.name + ": " + e.message : e), why, capacity);
    return 0;
  }
});
// clang-format on

namespace hd {

namespace {

class BrowserShelf final : public TextShelf {
 public:
  [[nodiscard]] std::optional<std::string> read(const std::string& item) const override {
    const int length = hd_storage_read(item.data(), static_cast<int>(item.size()));
    if (length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    if (length > 0) hd_storage_take(text.data());
    return text;
  }
  bool write(const std::string& item, const std::string& text, std::string& why) override {
    std::array<char, 256> reason{};
    if (hd_storage_write(item.data(), static_cast<int>(item.size()), text.data(), static_cast<int>(text.size()),
                         reason.data(), static_cast<int>(reason.size())))
      return true;
    why = reason.data();
    return false;
  }
  [[nodiscard]] std::string name() const override { return "the browser's storage"; }
};

}  // namespace

std::unique_ptr<TextShelf> openBrowserShelf(std::string& why) {
  std::array<char, 256> reason{};
  if (!hd_storage_probe(reason.data(), static_cast<int>(reason.size()))) {
    why = reason.data();
    return nullptr;
  }
  return std::make_unique<BrowserShelf>();
}

}  // namespace hd
