#pragma once
// Which world axes a rigid body may not move along or turn about. Scene data writes
// either one bool for all three axes or [x, y, z].
#include "engine/scene/FieldCodec.h"

namespace hd {

struct AxisLocks {
  bool x = false, y = false, z = false;

  static constexpr AxisLocks all() { return {true, true, true}; }
  static constexpr AxisLocks none() { return {}; }
  [[nodiscard]] constexpr bool any() const { return x || y || z; }
  constexpr bool operator==(const AxisLocks&) const = default;
};

template <>
struct FieldCodec<AxisLocks> {
  static void read(const Json& j, AxisLocks& out, LoadContext& ctx) {
    if (j.is_boolean()) {
      out = j.get<bool>() ? AxisLocks::all() : AxisLocks::none();
      return;
    }
    if (j.is_array() && j.size() == 3) {
      bool axes[3] = {};
      for (std::size_t i = 0; i < 3; ++i) {
        if (j[i].is_boolean())
          axes[i] = j[i].get<bool>();
        else if (j[i].is_number_integer())
          axes[i] = j[i].get<std::int64_t>() != 0;
        else
          return ctx.fail("expected true, false or [x, y, z] of true/false");
      }
      out = {axes[0], axes[1], axes[2]};
      return;
    }
    ctx.fail("expected true, false or [x, y, z] of true/false");
  }
  static constexpr bool kNoReferences = true;
  static void remap(AxisLocks&, const RemapTable&) {}
};

}  // namespace hd
