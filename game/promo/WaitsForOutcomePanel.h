#pragma once
// Holds back an animator state of its own object while an outcome panel is up (see
// game/core/OutcomePanels.h), and plays it on the first frame none is. The cross-
// promotion dialog opens through it, so an advertisement taken at the outcome shows
// once the player has left the panel: over the menu the next attempt starts from.
//
// Only the appearance waits. Whoever asks has already done what the moment means
// (drawn the advertisement, counted it, logged it), so holding changes no step of the
// game and a recording plays the same.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace hd {

class WaitsForOutcomePanel : public Component {
 public:
  // Plays `state` now when no outcome panel is up; otherwise holds it, replacing any
  // state already held.
  void play(std::string_view state);
  // Forgets the held state; the object stays as it is.
  void drop();
  [[nodiscard]] bool holding() const { return !held_.empty(); }

 protected:
  // Idle unless holding, so the frame does not visit it.
  void onCreate() override;
  void onUpdate() override;

 private:
  void playNow(std::string_view state);
  [[nodiscard]] bool panelUp();

  std::string held_;
  // The outcome panels belong to the scene, so they are looked for once per load
  // rather than in the whole tree every frame.
  std::vector<Ref<Entity>> panels_;
  int panelsOfLoad_ = -1;
};

}  // namespace hd
