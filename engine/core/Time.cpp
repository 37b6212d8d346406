/*
 * Moves both clocks on by one frame, scaling only the game clock's share.
 */
#include "engine/core/Time.h"

namespace hd {

void Time::advance(float unscaledDt) {
  unscaledDelta_ = unscaledDt;
  delta_ = unscaledDt * scale_;
  unscaledNow_ += unscaledDt;
  now_ += delta_;
  ++frame_;
}

}  // namespace hd
