#pragma once
// What Escape, a controller's B and Start, and the window losing focus press in the
// game's UI. The front end knows the game's buttons only by the names the content's
// settings.json gives it:
//   "dialogCloseButtons": the button that closes each dialog (paths from the scene's
//     root); of those whose dialog is open, the one drawn on top is pressed;
//   "modalPanels": panels (the outcome's) that neither Escape nor Start may open a
//     pause screen behind;
//   "pauseButton", "resumeButton": the names of the game's own pause and resume buttons
//     (the engine knows no names of the game's: without them nothing pauses).
// Every press is a click of the game's own button, the same path as a tap.
#include <string>
#include <vector>

namespace hd {
class Button;
class UiLayout;
class Settings;
class World;
}  // namespace hd

namespace hd::front {

struct MenuButtons {
  std::vector<std::string> dialogCloseButtons;
  std::vector<std::string> modalPanels;
  std::string pauseButton;  // none named: Escape and Start never pause
  std::string resumeButton;

  static MenuButtons fromSettings(const Settings& settings);
};

enum class MenuPress { None, ClosedDialog, Paused, Resumed };

// Escape: closes the topmost open dialog; else, unless an outcome panel is up, pauses
// or resumes. With `mayPause` false (a controller's B) it only backs out: it closes a
// dialog or resumes, and never pauses.
MenuPress pressBack(World& world, const UiLayout& layout, const MenuButtons& buttons, bool mayPause = true);
// Start: pauses or resumes, never behind an outcome panel and never over a dialog.
MenuPress pressPause(World& world, const UiLayout& layout, const MenuButtons& buttons);
// The window lost focus: pauses a level in play, and does nothing else.
MenuPress pauseOnFocusLoss(World& world, const UiLayout& layout, const MenuButtons& buttons);

// Whether `button` can be clicked now: active, interactable and shown (its canvas
// groups not faded out or closed to clicks).
[[nodiscard]] bool clickable(const Button& button, const UiLayout& layout);

}  // namespace hd::front
