#include "sdk/common/SimulatedService.h"

#include "engine/core/Time.h"

namespace hd::sdk {

void SimulatedService::step(float) { advance(Time::unscaledDelta()); }

}  // namespace hd::sdk
