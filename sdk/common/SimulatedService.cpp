/*
 * Passes real frame time to the virtual advance(), which drives the queued deliveries.
 */
#include "sdk/common/SimulatedService.h"

#include "engine/core/Time.h"

namespace hd::sdk {

void SimulatedService::step(float) { advance(time_.unscaledDelta()); }

}  // namespace hd::sdk
