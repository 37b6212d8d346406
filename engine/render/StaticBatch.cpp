#include "engine/render/StaticBatch.h"

namespace hd {

Material* StaticPieces::material(const MeshPiece& piece, std::size_t index) const {
  if (piece.materialCount == 0) return nullptr;
  const std::size_t at = index < piece.materialCount ? index : piece.materialCount - 1;
  return materials[piece.firstMaterial + at].get();
}

Quat StaticPieces::rotationOf(std::uint32_t node, Quat batchRotation) const {
  // Parents first, one product at a time, as each transform takes its parent's rotation.
  const Node& n = nodes[node];
  const Quat above = n.parent == kBatchEntity ? batchRotation : rotationOf(n.parent, batchRotation);
  return above * n.rotation;
}

}  // namespace hd
