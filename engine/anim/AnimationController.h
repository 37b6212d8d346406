#pragma once
// Named animation states declared in data, played by name, and bool parameters that
// switch states through data-declared transitions. A state may fade the object's
// CanvasGroup, scale the object uniformly and turn it (local Euler degrees, from and
// to) over its duration, after an optional delay. It may also switch objects on or
// off when it starts ("show"), blink children on a timer ("blink": on for the first
// half of each period, from `offset` seconds in), roll wheels by the distance the
// object travels ("roll"; with cameras in the world, wheels are turned only for a draw
// that may show them, see roll()), and start or stop the object's AudioSource
// ("sound"). The front end shows the result, the game only names the states.
//
//   { "type": "AnimationController", "initial": "idle",
//     "states": [ { "name": "PopupFader", "duration": 0.3, "alpha": [0, 1], "scale": [0.8, 1] },
//                 { "name": "Open", "duration": 0.5, "rotation": [[0, 0, 0], [0, 0, 80]] },
//                 { "name": "Alert", "sound": "play", "show": [["Model/Lamps", true]],
//                   "blink": [{ "child": "Model/Lamps/Left", "period": 1, "offset": 0 }] },
//                 { "name": "Drive", "roll": { "children": ["Wheel0"], "radius": 0.42 } } ],
//     "bools": [ { "name": "isOpen", "value": false } ],
//     "transitions": [ { "bool": "isOpen", "value": true, "to": "Open" } ] }
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/render/Cameras.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

namespace hd {

struct AnimState {
  std::string name;
  float duration = 0;
  bool fades = false;
  Vec2 alpha{1, 1};  // from, to
  bool scales = false;
  Vec2 scale{1, 1};  // from, to
  bool turns = false;
  Vec3 rotationFrom{}, rotationTo{};  // local Euler degrees
  bool unscaledTime = false;
  float delay = 0;  // seconds before the fade, scale and turn begin
  // Objects switched on or off when the state starts: a child's path, or a path in the
  // scene when it begins with '/'.
  std::vector<std::pair<std::string, bool>> show;
  struct Blink {
    std::string child;
    float period = 1;
    float offset = 0;
  };
  std::vector<Blink> blink;
  std::vector<std::string> rollChildren;
  float rollRadius = 0;  // 0: no rolling
  enum class Sound { keep, play, stop } sound = Sound::keep;
};

struct AnimBool {
  std::string name;
  bool value = false;
};

struct AnimTransition {
  std::string boolName;
  bool value = true;
  std::string to;
};

template <>
struct FieldCodec<AnimState> {
  static void read(const Json& j, AnimState& out, LoadContext& ctx);
  static constexpr bool kNoReferences = true;
  static void remap(AnimState&, const RemapTable&) {}
};
template <>
struct FieldCodec<AnimBool> {
  static void read(const Json& j, AnimBool& out, LoadContext& ctx);
  static constexpr bool kNoReferences = true;
  static void remap(AnimBool&, const RemapTable&) {}
};
template <>
struct FieldCodec<AnimTransition> {
  static void read(const Json& j, AnimTransition& out, LoadContext& ctx);
  static constexpr bool kNoReferences = true;
  static void remap(AnimTransition&, const RemapTable&) {}
};

class AnimationController : public Component, private DrawWaiter {
 public:
  AnimationController() = default;
  AnimationController(const AnimationController&) = delete;
  AnimationController& operator=(const AnimationController&) = delete;
  ~AnimationController() override;

  std::string initial;
  std::vector<AnimState> states;
  std::vector<AnimBool> bools;
  std::vector<AnimTransition> transitions;

  // Plays `state` from its start. An unknown name is logged and changes nothing.
  void play(std::string_view state);
  void setBool(std::string_view name, bool value);
  [[nodiscard]] bool getBool(std::string_view name) const;
  [[nodiscard]] const std::string& currentState() const { return current_; }
  [[nodiscard]] float stateTime() const { return time_; }
  // How many times a state has been played, for tests and the front end.
  [[nodiscard]] int plays() const { return plays_; }

 protected:
  void onCreate() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  [[nodiscard]] const AnimState* find(std::string_view name) const;
  // The current state, found by name once it starts rather than every frame; found
  // again if the list of states was changed since.
  [[nodiscard]] const AnimState* activeState();
  void apply();
  void apply(const AnimState& s);
  void start(const AnimState& s);
  void roll(const AnimState& s);
  void turnWheels(const AnimState& s);
  void catchUpWheels();
  bool catchUpForDraw() override;
  [[nodiscard]] Entity* target(std::string_view path) const;
  Entity* childAt(Ref<Entity>& kept, const std::string& path) const;

  std::string current_;
  const AnimState* state_ = nullptr;
  const AnimState* statesSeen_ = nullptr;  // states.data() when state_ was found
  std::size_t statesCount_ = 0;
  float time_ = 0;
  int plays_ = 0;
  Vec3 lastPosition_{};
  bool hasLastPosition_ = false;
  std::vector<Quat> rollBase_;
  // Children that rest at the same turn (a wheel and its hub) share one product a frame:
  // for each, the first earlier child of the very same base, or its own index.
  std::vector<std::size_t> rollSameAs_;
  std::vector<Quat> rollTurns_;  // scratch, one a child
  // The current state's rolled and blinking children, found when it starts rather than
  // by name every frame.
  std::vector<Ref<Entity>> rollTargets_, blinkTargets_;
  float rolled_ = 0;           // degrees
  float rollReach_ = 0;        // how far the rolled children reach from this entity
  bool wheelsBehind_ = false;  // the angle moved on since the wheels were last turned
  bool waiting_ = false;       // listed with the cameras until a draw that may show them
  // The heading last worked out from the world rotation: a car that keeps its rotation,
  // to the bit, keeps its heading.
  Quat headingFrom_{};
  Vec3 heading_{};
  bool headingKnown_ = false;
  Cameras* cameras_ = nullptr;  // a world service: it outlives every component
};

}  // namespace hd
