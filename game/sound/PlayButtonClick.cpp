#include "game/sound/PlayButtonClick.h"

#include "game/sound/audiomanager.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"

namespace hd {

void PlayButtonClick::onStart() {
  // Every button shares the same stateless listener, so there is nothing to own here.
  if (Button* button = get<Button>()) button->addListener(&audiomanager::PlayButtonClick);
}

}  // namespace hd
