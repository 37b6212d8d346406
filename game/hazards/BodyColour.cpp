/*
 * Makes one draw over the whole list, upper end excluded, so 4 materials give an index from 0 to
 * 3.
 */
#include "game/hazards/BodyColour.h"

#include "engine/core/Random.h"

namespace hd {

void paintBodyColour(Random& random, MeshView* mesh, const std::vector<Ref<Material>>& choices) {
  if (choices.empty()) return;
  const int index = random.intRange(0, static_cast<int>(choices.size()));
  if (mesh && index >= 0 && index < static_cast<int>(choices.size()))
    mesh->setMaterial(choices[static_cast<std::size_t>(index)].get());
}

}  // namespace hd
