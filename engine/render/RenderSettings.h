#pragma once
// Scene-wide look: the fog colour and the global shader parameters (the world curve
// reads "_CurveStrength"). Each world has its own; the game sets them, the front end reads them every frame.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"

namespace hd {

class RenderSettings {
 public:
  void setFogColor(Color c) { fogColor_ = c; }
  [[nodiscard]] Color fogColor() const { return fogColor_; }
  void setFog(bool on) { fog_ = on; }
  [[nodiscard]] bool fog() const { return fog_; }

  void setGlobalFloat(std::string_view name, float value) { globals_[std::string(name)] = value; }
  // A stable handle for a parameter name, so per-frame code need not pass strings.
  [[nodiscard]] int propertyId(std::string_view name) {
    for (std::size_t i = 0; i < ids_.size(); ++i)
      if (ids_[i] == name) return static_cast<int>(i);
    ids_.emplace_back(name);
    return static_cast<int>(ids_.size() - 1);
  }
  void setGlobalFloat(int id, float value) {
    if (id >= 0 && static_cast<std::size_t>(id) < ids_.size()) globals_[ids_[static_cast<std::size_t>(id)]] = value;
  }
  [[nodiscard]] float globalFloat(std::string_view name, float fallback = 0) const {
    auto it = globals_.find(std::string(name));
    return it == globals_.end() ? fallback : it->second;
  }

 private:
  Color fogColor_{0.5f, 0.6f, 0.7f, 1};
  bool fog_ = true;
  std::map<std::string, float> globals_;
  std::vector<std::string> ids_;
};

}  // namespace hd
