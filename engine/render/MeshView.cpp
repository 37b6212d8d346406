/*
 * Finds a submesh's material and replaces the first one.
 */
#include "engine/render/MeshView.h"

namespace hd {

Material* MeshView::material(std::size_t index) const {
  if (materials.empty()) return nullptr;
  return materials[index < materials.size() ? index : materials.size() - 1].get();
}

void MeshView::setMaterial(Material* m) {
  // front() needs an element, so an empty list gains a slot first.
  if (materials.empty()) materials.emplace_back();
  materials.front().reset(m);
}

}  // namespace hd
