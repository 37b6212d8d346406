#pragma once
// A shown ad as the front end draws it: a full-screen overlay with a countdown and a
// close control. The ad network that opened it advances it in real time and hears what
// the viewer does; the drawing is the front end's, which asks `AdOverlay::current()`.
#include <functional>
#include <string>

#include "sdk/common/Viewer.h"

namespace hd::sdk {

class AdOverlay {
 public:
  enum class Kind { Interstitial, Rewarded };

  struct Details {
    std::string network;  // which SDK shows it, for the front end's caption
    Kind kind = Kind::Interstitial;
    std::string placement;
    double seconds = 5;            // length of the countdown
    double closeAfterSeconds = 0;  // the close control shows this long after opening
    Viewer viewer = Viewer::Person;
  };
  // The network's side. `closed` tells whether the countdown had run out.
  struct Listener {
    std::function<void()> ended;
    std::function<void()> clicked;
    std::function<void(bool watched)> closed;
  };

  AdOverlay(Details details, Listener listener);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // The ad on screen: the one opened last that is still open, or null.
  [[nodiscard]] static AdOverlay* current();

  [[nodiscard]] const Details& details() const { return details_; }
  [[nodiscard]] bool open() const { return open_; }
  [[nodiscard]] double secondsLeft() const;
  [[nodiscard]] bool watched() const { return watched_; }
  [[nodiscard]] bool closeAvailable() const;

  // What the viewer does. `close` presses the close control and is refused (false)
  // while the control is not shown; `finish` runs the countdown out at once.
  bool close();
  void finish();
  void click();

  // Moves the countdown on and lets the viewer policy act.
  void advance(double realSeconds);
  // The screen goes away without a close; the listener hears nothing.
  void abandon() { open_ = false; }

 private:
  void end();

  Details details_;
  Listener listener_;
  double elapsed_ = 0;
  bool open_ = true;
  bool watched_ = false;
};

}  // namespace hd::sdk
