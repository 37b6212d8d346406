#pragma once
// Game controllers through SDL's game controller API, plugged in and out while the
// game runs. A (or the right trigger, pressed past half way) holds to drive; Start
// pauses; B backs out of a dialog.
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace hd::front {

class Controllers {
 public:
  enum class Press { None, Back, Pause };

  Controllers();
  ~Controllers();
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;

  // Opens a controller that was plugged in, closes one pulled out, and reads buttons
  // and the trigger; says which menu press a button down was.
  Press handle(const SDL_Event& event);
  // Whether any controller holds the car.
  [[nodiscard]] bool held() const;
  [[nodiscard]] int connected() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    int id = -1;  // the joystick's instance id, which events carry
    bool a = false, trigger = false;
  };
  Pad* find(int id);

  bool started_ = false;
  std::vector<Pad> pads_;
};

}  // namespace hd::front
