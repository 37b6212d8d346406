/*
 * Turns a back, pause or focus-loss request into at most one click on a button the settings name,
 * and reports which kind of click it was. Nothing is remembered between presses: each request
 * looks the buttons up again and judges them by the layout passed in, so that layout must describe
 * the same world. For back and pause requests an open dialog is considered first, then resume,
 * then pause.
 */
#include "engine/front/MenuButtons.h"

#include "engine/core/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace hd::front {

namespace {

// Faded below this, a panel is closing or closed: no one would press what is on it.
constexpr float kShownAlpha = 0.05f;

bool shown(const Entity& entity, const UiLayout& layout) {
  const UiElement* el = layout.find(entity);
  return el && el->alpha > kShownAlpha;
}

// Names need not be unique: a hidden or disabled match is passed over and the first clickable one
// wins.
Button* namedButton(World& world, const UiLayout& layout, const std::string& name) {
  if (name.empty()) return nullptr;
  for (Button* b : world.findAll<Button>())
    if (b->entity().name == name && clickable(*b, layout)) return b;
  return nullptr;
}

bool modalShown(World& world, const UiLayout& layout, const MenuButtons& buttons) {
  for (const auto& path : buttons.modalPanels)
    if (const Entity* panel = world.find(path); panel && shown(*panel, layout)) return true;
  return false;
}

// The open dialog drawn on top: the close button laid out last.
Button* topmostClose(World& world, const UiLayout& layout, const MenuButtons& buttons) {
  Button* top = nullptr;
  const UiElement* topElement = nullptr;
  for (const auto& path : buttons.dialogCloseButtons) {
    Entity* e = world.find(path);
    Button* b = e ? e->get<Button>() : nullptr;
    if (!b || !clickable(*b, layout)) continue;
    const UiElement* el = layout.find(*e);
    // The pointer comparison stands for layout order, so it relies on `find` returning elements of
    // one contiguous array kept in that order.
    if (!topElement || el > topElement) top = b, topElement = el;
  }
  return top;
}

MenuPress togglePause(World& world, const UiLayout& layout, const MenuButtons& buttons, bool mayPause) {
  // Resume is tried before `mayPause` and the modal panels are looked at, so a press that may not
  // pause can still leave the pause screen.
  if (Button* resume = namedButton(world, layout, buttons.resumeButton)) {
    resume->click();
    return MenuPress::Resumed;
  }
  if (!mayPause || modalShown(world, layout, buttons)) return MenuPress::None;
  if (Button* pause = namedButton(world, layout, buttons.pauseButton)) {
    pause->click();
    return MenuPress::Paused;
  }
  return MenuPress::None;
}

}  // namespace

MenuButtons MenuButtons::fromSettings(const Settings& settings) {
  MenuButtons b;
  b.dialogCloseButtons = settings.getStringList("dialogCloseButtons");
  b.modalPanels = settings.getStringList("modalPanels");
  b.pauseButton = settings.getString("pauseButton");
  b.resumeButton = settings.getString("resumeButton");
  return b;
}

bool clickable(const Button& button, const UiLayout& layout) {
  if (!button.interactable || !button.isActiveAndEnabled()) return false;
  // A button without an element in the layout counts as not clickable, and so does one at exactly
  // 0.05 alpha.
  const UiElement* el = layout.find(button.entity());
  return el && el->alpha > kShownAlpha && el->interactable && el->blocksRaycasts;
}

MenuPress pressBack(World& world, const UiLayout& layout, const MenuButtons& buttons, bool mayPause) {
  if (Button* close = topmostClose(world, layout, buttons)) {
    close->click();
    return MenuPress::ClosedDialog;
  }
  return togglePause(world, layout, buttons, mayPause);
}

MenuPress pressPause(World& world, const UiLayout& layout, const MenuButtons& buttons) {
  if (topmostClose(world, layout, buttons)) return MenuPress::None;
  return togglePause(world, layout, buttons, true);
}

// Resume is never tried here, unlike in `togglePause`, so losing focus while already paused cannot
// restart the game.
MenuPress pauseOnFocusLoss(World& world, const UiLayout& layout, const MenuButtons& buttons) {
  if (modalShown(world, layout, buttons)) return MenuPress::None;
  if (Button* pause = namedButton(world, layout, buttons.pauseButton)) {
    pause->click();
    return MenuPress::Paused;
  }
  return MenuPress::None;
}

}  // namespace hd::front
