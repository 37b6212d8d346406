#pragma once
// Scene-wide look: the fog colour and the global shader parameters (the world curve
// reads "_CurveStrength"). The game sets them; the front end reads them every frame.
#include "engine/math/Vec3.h"

#include <map>
#include <string>
#include <string_view>

namespace hd {

class RenderSettings {
public:
  static void setFogColor(Color c) { fogColor_ = c; }
  [[nodiscard]] static Color fogColor() { return fogColor_; }
  static void setFog(bool on) { fog_ = on; }
  [[nodiscard]] static bool fog() { return fog_; }

  static void setGlobalFloat(std::string_view name, float value) { globals_[std::string(name)] = value; }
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
};

}  // namespace hd
