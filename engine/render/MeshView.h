#pragma once
// Draws a mesh with shared materials: submesh i uses materials[i] (the last one for any
// submesh past the end of the list). A view without materials draws in the default
// white; a disabled view (a picked-up coin) is not drawn.
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace hd {

class MeshView : public Component {
 public:
  Ref<Mesh> mesh;
  // Nearly always one or two; a level copies thousands of these lists on every retry.
  std::vector<Ref<Material>, pool::Allocator<Ref<Material>>> materials;

  // The material of submesh `index`, or null.
  [[nodiscard]] Material* material(std::size_t index = 0) const;
  // Puts `m` in the first slot (a lane car's randomised body colour).
  void setMaterial(Material* m);
};

}  // namespace hd
