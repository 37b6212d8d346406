#pragma once
// One car button of the garage, made from the garage's button template: its car's
// picture, its colours, and the tap that puts its car on view.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace hd {

class ShopManager;

class ShopButtonScript : public Component {
 public:
  Ref<Image> displayImage;
  Color activeColor{1, 1, 1, 1};
  Color deactiveColor{0.25f, 0.25f, 0.28f, 1};
  Color CurrentSelectColor{1, 0.8f, 0.25f, 1};
  int index = 0;

  // The fields of this car's entry in the live record, read and written in place
  // without saving. A button whose index has no entry reads as a free, locked,
  // unselected car and ignores writes.
  [[nodiscard]] int Price() const;
  void setPrice(int price);
  [[nodiscard]] bool isUnlocked() const;
  void setUnlocked(bool unlocked);
  [[nodiscard]] bool isSelected() const;
  void setSelected(bool selected);

  // Applies the colour rule to this button's background and picture.
  void SetColorState();
  // A tap: puts this car on view and shows what the select/buy button would do.
  void OnClickThis();

 protected:
  void onStart() override;

 private:
  [[nodiscard]] ShopManager* garage() const;
};

}  // namespace hd
