#pragma once
// Where every UI element of a world sits on a screen, and which button a point hits.
//
// Each Canvas is scaled to fit its reference size into the screen (the smaller of the
// two ratios), so a 720×1280 design fills a portrait screen and keeps its proportions
// on any other; anchors still reach the real screen edges. A UiRect places itself in
// its parent's box (anchor, offset, size, pivot, or stretch to fill), then the
// entity's local scale grows or shrinks it about its pivot, children included. An
// entity without a UiRect takes its parent's box. Boxes are in screen pixels with the
// origin at the bottom left and y up, like the canvas data.
//
// Hit-testing walks the elements from the top: an enabled Image or a Button under the
// point takes the click unless its canvas groups are faded out or let rays through;
// the click reaches a Button on that element or its parents when that button and all
// its groups are interactable. Anything else that takes the click swallows it.
#include <vector>

#include "engine/math/Vec3.h"

namespace hd {

class World;
class Entity;
class Button;
class Canvas;

struct UiBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  [[nodiscard]] float width() const { return x1 - x0; }
  [[nodiscard]] float height() const { return y1 - y0; }
  [[nodiscard]] bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

struct UiElement {
  Entity* entity = nullptr;
  UiBox box;
  Vec2 unit{1, 1};  // screen pixels per canvas unit here (canvas scale × local scales)
  float alpha = 1;  // product of the canvas groups above and on it
  bool interactable = true;
  bool blocksRaycasts = true;
};

class UiLayout {
 public:
  // Lays out every active canvas, lowest sortOrder first (drawn first, hit last).
  void build(const World& world, Vec2 screenPixels);
  // The same from the canvases a caller's own walk over the tree found, in tree order
  // (an active entity's enabled canvases), which spares a walk of its own.
  void build(const std::vector<Canvas*>& found, Vec2 screenPixels);
  [[nodiscard]] const std::vector<UiElement>& elements() const { return elements_; }
  // The button a press at `screenPoint` (pixels, y up) would click, or null.
  [[nodiscard]] Button* buttonAt(Vec2 screenPoint) const;
  // The element of `entity`, or null when it is not laid out (inactive, no canvas).
  [[nodiscard]] const UiElement* find(const Entity& entity) const;

 private:
  void place(Entity& e, const UiBox& parent, Vec2 unit, float alpha, bool interactable, bool blocks);
  std::vector<UiElement> elements_;
};

}  // namespace hd
