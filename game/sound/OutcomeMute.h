#pragma once
// Silences the AudioSource on its own object once the attempt has an outcome (failed
// or completed), so a crossing bell or an engine does not ring on under the panels.
// It only ever mutes: the sound switch's own muting is left as it is.
#include "engine/scene/Component.h"

namespace hd {

class OutcomeMute : public Component {
 protected:
  void onUpdate() override;
};

}  // namespace hd
