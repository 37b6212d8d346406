#pragma once
// A button that costs coins, as the player reads it: it looks disabled while the
// balance is short of its price and, given a label, shows the price after `text`.
// It only looks: a press still goes wherever the button sends it, which decides.
//
// Nothing is polled. The balance comes from the coins-changed event and the price from
// whoever sets it (the flow controller for the skip button, the garage for the car on
// view); both repaint at once, and so does every activation.
#include <optional>
#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace hd {

class PriceButtonLook : public Component {
 public:
  Ref<Label> label;  // optional
  std::string text;  // before the price on the label
  Color disabledColor{0.62f, 0.63f, 0.66f, 1};

  // The price to pay; none when the button costs nothing (a car already owned).
  void setPrice(std::optional<int> price);
  [[nodiscard]] std::optional<int> price() const { return price_; }
  // No price, or a balance that covers it.
  [[nodiscard]] bool affordable() const;

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  void onCoinsChanged(int) { repaint(); }
  void repaint();

  std::optional<int> price_;
  // The image's own colour, read before the first repaint changes it.
  std::optional<Color> enabledColor_;
};

}  // namespace hd
