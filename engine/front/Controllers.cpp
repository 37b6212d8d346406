/*
 * Keeps a list of open pads in step with SDL's events and turns them into a steady hold and
 * one-off menu presses. Events find their pad by instance id, and handle updates that pad's flags
 * or returns the press. The held query looks at the flags of the whole list, so pulling out a pad
 * that was holding the car also ends its hold.
 */
#include "engine/front/Controllers.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace hd::front {

namespace {
// The trigger holds past half way and lets go below a quarter, so a resting finger's
// wobble around one point never flickers the car.
constexpr int kTriggerHold = 16384, kTriggerRelease = 8192;
}  // namespace

Controllers::Controllers() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::warningf("game controllers are not available ({})", SDL_GetError());
  // Controllers present at start arrive as "added" events too, so nothing is opened here.
}

Controllers::~Controllers() {
  // Pads are closed while the subsystem still runs. It is quit only if its start succeeded, as SDL
  // counts the two against each other.
  for (auto& pad : pads_) SDL_GameControllerClose(pad.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Controllers::Pad* Controllers::find(int id) {
  for (auto& pad : pads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

bool Controllers::held() const {
  return std::any_of(pads_.begin(), pads_.end(), [](const Pad& p) { return p.a || p.trigger; });
}

Controllers::Press Controllers::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        Log::warningf("a game controller was plugged in but can't be opened ({})", SDL_GetError());
        break;
      }
      // An added event carries a device index, but the removed, button and axis events carry the
      // instance id, so the id is what gets stored.
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (find(id)) {
        SDL_GameControllerClose(c);  // already open (SDL reports some twice)
        break;
      }
      pads_.push_back({c, id});
      const char* name = SDL_GameControllerName(c);
      Log::infof("game controller connected: {}", name ? name : "unnamed");
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      if (Pad* pad = find(e.cdevice.which)) {
        SDL_GameControllerClose(pad->controller);
        // The pointer's distance from the first element is the pad's index. Erasing leaves pad
        // pointing at another entry or past the end, so it isn't used afterwards.
        pads_.erase(pads_.begin() + (pad - pads_.data()));
        Log::info("game controller disconnected");
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = find(e.cbutton.which);
      if (!pad) break;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // A is kept as a state and follows both edges, while B and Start count only on the way down
      // and leave no trace in the pad.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) pad->a = down;
      if (down && e.cbutton.button == SDL_CONTROLLER_BUTTON_B) return Press::Back;
      if (down && e.cbutton.button == SDL_CONTROLLER_BUTTON_START) return Press::Pause;
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      // The threshold depends on the current state: a pull to 16384 starts the hold, a value of
      // 10000 then keeps it and 8000 ends it, while 10000 from rest starts nothing.
      if (Pad* pad = find(e.caxis.which); pad && e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        pad->trigger = e.caxis.value >= (pad->trigger ? kTriggerRelease : kTriggerHold);
      break;
    default:
      break;
  }
  return Press::None;
}

}  // namespace hd::front
