/*
 * Flattens the canvas trees into one list of boxes in drawing order, then answers hit tests from
 * that list. Boxes, units and group state pass down the recursion, and each parent is stored
 * before its children. The list holds plain entity pointers, so build again after entities are
 * destroyed and before the next hit test.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace hd {

void UiLayout::build(const World& world, Vec2 screen) { build(world.findAll<Canvas>(), screen); }

void UiLayout::build(const std::vector<Canvas*>& found, Vec2 screen) {
  // Pointers from an earlier find() are invalid from here on.
  elements_.clear();
  std::vector<Canvas*> canvases;
  for (Canvas* c : found) {
    if (!c->enabled() || c->isBeingDestroyed()) continue;
    // A canvas inside another is laid out as part of the outer one.
    const Entity* up = c->entity().parent();
    while (up && !up->get<Canvas>()) up = up->parent();
    if (!up) canvases.push_back(c);
  }
  // Stable, so canvases of equal sortOrder keep the order they were found in.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* c : canvases) {
    const Vec2 ref = c->referenceSize;
    // A 1080×2400 screen with a 720×1280 reference gives min(1.5, 1.875) = 1.5. A reference
    // without a positive size falls back to 1.
    const float scale = ref.x > 0 && ref.y > 0 ? std::min(screen.x / ref.x, screen.y / ref.y) : 1.0f;
    place(c->entity(), UiBox{0, 0, screen.x, screen.y}, {scale, scale}, 1, true, true);
  }
}

void UiLayout::place(Entity& e, const UiBox& parent, Vec2 unit, float alpha, bool interactable, bool blocks) {
  if (!e.activeSelf() || e.isBeingDestroyed()) return;
  if (auto* g = e.get<CanvasGroup>(); g && g->enabled()) {
    alpha *= g->alpha;
    interactable = interactable && g->interactable;
    blocks = blocks && g->blocksRaycasts;
  }
  UiBox box = parent;
  Vec2 childUnit = unit;
  // A canvas ignores its own UiRect and keeps the box it was given, which is the whole screen for
  // a root.
  if (auto* r = e.get<UiRect>(); r && !e.get<Canvas>()) {
    if (r->stretch) {
      box = {parent.x0 + r->offset.x * unit.x, parent.y0 + r->offset.y * unit.y, parent.x1 + r->offset.x * unit.x,
             parent.y1 + r->offset.y * unit.y};
    } else {
      const float w = r->size.x * unit.x, h = r->size.y * unit.y;
      const float ax = parent.x0 + r->anchor.x * parent.width() + r->offset.x * unit.x;
      const float ay = parent.y0 + r->anchor.y * parent.height() + r->offset.y * unit.y;
      // Across a parent from 0 to 720 at unit 1, anchor 0.5, offset 10, size 100 and pivot 0.5 put
      // the pivot at 370 and the box at 320 to 420.
      box = {ax - r->pivot.x * w, ay - r->pivot.y * h, ax - r->pivot.x * w + w, ay - r->pivot.y * h + h};
    }
    const Vec3 s = e.transform().localScale();
    if (s.x != 1 || s.y != 1) {
      const float px = box.x0 + r->pivot.x * box.width(), py = box.y0 + r->pivot.y * box.height();
      // The pivot point stays put while the edges move: 320 to 420 about 370 at scale 2 becomes
      // 270 to 470.
      box = {px + (box.x0 - px) * s.x, py + (box.y0 - py) * s.y, px + (box.x1 - px) * s.x, py + (box.y1 - py) * s.y};
      childUnit = {unit.x * s.x, unit.y * s.y};
    }
  }
  elements_.push_back({&e, box, childUnit, alpha, interactable, blocks});
  const GridLayout* grid = e.get<GridLayout>();
  if (grid && !grid->enabled()) grid = nullptr;
  int slot = 0;
  for (const auto& child : e.children()) {
    // Inactive children take no slot, so hiding one closes the gap.
    if (grid && child->activeSelf() && !child->isBeingDestroyed())
      place(*child, grid->cell(slot++, box, childUnit), childUnit, alpha, interactable, blocks);
    else
      place(*child, box, childUnit, alpha, interactable, blocks);
  }
}

const UiElement* UiLayout::find(const Entity& entity) const {
  for (const auto& el : elements_)
    if (el.entity == &entity) return &el;
  return nullptr;
}

Button* UiLayout::buttonAt(Vec2 p) const {
  // Backwards, because later elements are drawn on top.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    const UiElement& el = *it;
    if (!el.blocksRaycasts || el.alpha <= 0.01f || !el.box.contains(p)) continue;
    auto* image = el.entity->get<Image>();
    auto* own = el.entity->get<Button>();
    const bool takesRays = (image && image->enabled()) || (own && own->enabled());
    if (!takesRays) continue;
    // Lets a picture inside a button click that button. The nearest enabled Button decides, even
    // when it refuses the click; the climb ends at the first canvas.
    for (Entity* up = el.entity; up; up = up->parent()) {
      if (auto* b = up->get<Button>(); b && b->enabled()) {
        const UiElement* owner = up == el.entity ? &el : find(*up);
        const bool groupsLetItClick = el.interactable && (!owner || owner->interactable);
        return b->interactable && groupsLetItClick && b->isActiveAndEnabled() ? b : nullptr;
      }
      if (up->get<Canvas>()) break;
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace hd
