// Scene and level files: any bytes are either refused with load errors or loaded.
#include <cstddef>
#include <cstdint>

#include "engine/EngineRegistry.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    hd::Log::setQuiet(true);
    hd::registerEngineComponents();
    hd::registerGameComponents();
    return true;
  }();
  (void)ready;
  const hd::Json j = hd::Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  hd::Assets assets(HOLDRIVE_CONTENT_DIR);
  // A scene file holds {"objects": [...]}; a level or template file is one object.
  const hd::Json& objects = j.is_object() && j.contains("objects") ? j["objects"] : j;
  hd::loadObjects(objects.is_array() ? objects : hd::Json::array({objects}), "fuzz.json", assets);
  return 0;
}
