/*
 * Acts as the viewer of the ad overlay on show; without one, each action does nothing and returns
 * false.
 */
#include "sdk/common/AdDriver.h"

namespace hd::sdk {

bool AdDriver::watchToEnd() {
  AdOverlay* ad = overlay();
  if (!ad) return false;
  ad->finish();
  return ad->close();
}

bool AdDriver::closeEarly() {
  AdOverlay* ad = overlay();
  // An ad already watched to its end is refused, since closing it would not be early.
  return ad && !ad->watched() && ad->close();
}

bool AdDriver::click() {
  AdOverlay* ad = overlay();
  if (!ad) return false;
  ad->click();
  return true;
}

}  // namespace hd::sdk
