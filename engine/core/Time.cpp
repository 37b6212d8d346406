#include "engine/core/Time.h"

namespace hd {

void Time::reset() {
  delta_ = unscaledDelta_ = 0;
  scale_ = 1;
  now_ = unscaledNow_ = 0;
  frame_ = 0;
}

void Time::advance(float unscaledDt) {
  unscaledDelta_ = unscaledDt;
  delta_ = unscaledDt * scale_;
  now_ += delta_;
  unscaledNow_ += unscaledDt;
  ++frame_;
}

}  // namespace hd
