#include "game/MainMenuScript.h"

namespace hd {

void MainMenuScript::onStart() {
  // An instance destroyed with an earlier scene load reads as none.
  if (!instance) instance = this;
}

}  // namespace hd
