#pragma once
// Scene-wide look: the fog colour and the global shader parameters (the world curve
// reads "_CurveStrength"). The game sets them; the front end reads them every frame.
#include "engine/math/Vec3.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class RenderSettings {
public:
  static void setFogColor(Color c) { fogColor_ = c; }
  [[nodiscard]] static Color fogColor() { return fogColor_; }
  static void setFog(bool on) { fog_ = on; }
  [[nodiscard]] static bool fog() { return fog_; }

  static void setGlobalFloat(std::string_view name, float value) { globals_[std::string(name)] = value; }
  // A stable handle for a parameter name, so per-frame code need not pass strings.
  [[nodiscard]] static int propertyId(std::string_view name) {
    for (std::size_t i = 0; i < ids_.size(); ++i)
      if (ids_[i] == name) return static_cast<int>(i);
    ids_.emplace_back(name);
    return static_cast<int>(ids_.size() - 1);
  }
  static void setGlobalFloat(int id, float value) {
    if (id >= 0 && static_cast<std::size_t>(id) < ids_.size()) globals_[ids_[static_cast<std::size_t>(id)]] = value;
  }
  [[nodiscard]] static float globalFloat(std::string_view name, float fallback = 0) {
    auto it = globals_.find(std::string(name));
    return it == globals_.end() ? fallback : it->second;
  }

  static void reset() {
    fogColor_ = {0.5f, 0.6f, 0.7f, 1};
    fog_ = true;
    globals_.clear();
  }

private:
  static inline Color fogColor_{0.5f, 0.6f, 0.7f, 1};
  static inline bool fog_ = true;
  static inline std::map<std::string, float> globals_;
  static inline std::vector<std::string> ids_;
};

}  // namespace hd
