#pragma once
// The body colour a train or a traffic car gets on its first frame: one of its
// materials, drawn at random.
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshView.h"

namespace hd {

// Draws one of `choices` from `random` and paints `mesh` with it. The draw is made even when there is
// no mesh, so the random sequence of the level is the same either way; no choices, no
// draw.
void paintBodyColour(Random& random, MeshView* mesh, const std::vector<Ref<Material>>& choices);

}  // namespace hd
