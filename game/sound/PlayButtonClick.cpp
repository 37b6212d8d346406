#include "game/sound/PlayButtonClick.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "game/sound/audiomanager.h"

namespace hd {

void PlayButtonClick::onStart() {
  // The click goes to the sound player of this button's world, whichever one is live.
  if (Button* button = get<Button>()) button->addListener([&world = world()] { audiomanager::PlayButtonClick(world); });
}

}  // namespace hd
