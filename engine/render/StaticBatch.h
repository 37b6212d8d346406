#pragma once
// Scenery folded into its parent when a template is read (see StaticBake.h): a flat,
// read-only record of what the folded subtrees drew, kept once and shared by the
// template and every copy spawned from it. A copy of a level carries one handle per
// batch instead of an entity, a transform and a component per tree, bush and road deck.
//
// The renderer works each piece's pose out from the batch's entity through the nodes'
// own local poses, in the order the entities' walk would have, so a piece lands on the
// same pixels as the entity it came from.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

namespace hd {

struct StaticPieces {
  static constexpr std::uint32_t kBatchEntity = std::numeric_limits<std::uint32_t>::max();

  // One folded entity: its pose relative to `parent`, a node before it, or the batch's
  // own entity (kBatchEntity).
  struct Node {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    std::uint32_t parent = kBatchEntity;
  };
  // What one MeshView drew: its mesh with materials[firstMaterial, + materialCount).
  struct MeshPiece {
    Ref<Mesh> mesh;
    std::uint32_t node = 0;
    std::uint32_t firstMaterial = 0;
    std::uint32_t materialCount = 0;
  };
  // What one BlobShadow drew. `offset` is its entity's position in the batch entity's
  // frame, taken through the folded parents the way Transform takes a point up a tree.
  struct ShadowPiece {
    std::uint32_t node = 0;
    Vec3 offset;
    Vec2 size;
    float opacity = 0;
    float height = 0;
  };

  std::vector<Node> nodes;
  std::vector<MeshPiece> meshes;
  std::vector<Ref<Material>> materials;
  std::vector<ShadowPiece> shadows;
  std::size_t foldedEntities = 0;  // how many entities the batch stands for

  // The material of submesh `index` of `piece`, with MeshView's rule: the last one for a
  // submesh past the end of its list, null when it has none.
  [[nodiscard]] Material* material(const MeshPiece& piece, std::size_t index) const;
  // The world rotation of `node`, the batch's entity being at `batchRotation`.
  [[nodiscard]] Quat rotationOf(std::uint32_t node, Quat batchRotation) const;
};

class StaticBatch : public Component {
 public:
  std::shared_ptr<const StaticPieces> pieces;
};

// Pieces are made by the loader from static subtrees, never written in data; a copy
// shares them.
template <>
struct FieldCodec<std::shared_ptr<const StaticPieces>> {
  static constexpr bool kNoReferences = true;
  static void read(const Json&, std::shared_ptr<const StaticPieces>&, LoadContext& ctx) {
    ctx.fail("is made from objects marked \"static\", not written in data");
  }
  static void remap(std::shared_ptr<const StaticPieces>&, const RemapTable&) {}
};

}  // namespace hd
