#pragma once
// A level's road and ground are single meshes of thousands of triangles, drawn once
// each, and most of them lie behind the camera or past the fog. A software renderer
// shades every corner it is given before it throws a triangle away, so such a mesh is
// cut into pieces of neighbouring triangles (in index order, which follows the road),
// each with its bounds, and only the pieces the camera can see are sent.
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"

namespace hd::front {

struct IndexRange {
  std::uint32_t first = 0;  // the first index
  std::uint32_t count = 0;  // how many indices

  bool operator==(const IndexRange&) const = default;
};

class MeshPieces {
 public:
  // Below this a submesh is drawn whole: the test per piece would cost more than the
  // corners it saves.
  static constexpr std::uint32_t kFewestTriangles = 512;
  static constexpr std::uint32_t kTrianglesPerPiece = 32;

  struct Piece {
    IndexRange indices;
    Vec3 centre, halfSize;  // an axis-aligned box in the mesh's own units
  };

  MeshPieces() = default;
  explicit MeshPieces(const Mesh& mesh);

  // Whether this submesh was cut (else it is drawn whole).
  [[nodiscard]] bool cut(std::size_t subMesh) const { return subMesh < pieces_.size() && !pieces_[subMesh].empty(); }
  [[nodiscard]] const std::vector<Piece>& of(std::size_t subMesh) const { return pieces_[subMesh]; }

  // The index ranges of the submesh's pieces that `sees(piece)` keeps, neighbours
  // joined into one range so the draws stay few.
  template <class Sees>
  void visible(std::size_t subMesh, Sees&& sees, std::vector<IndexRange>& out) const {
    out.clear();
    for (const Piece& p : pieces_[subMesh]) {
      if (!sees(p)) continue;
      if (!out.empty() && out.back().first + out.back().count == p.indices.first)
        out.back().count += p.indices.count;
      else
        out.push_back(p.indices);
    }
  }

 private:
  std::vector<std::vector<Piece>> pieces_;  // per submesh; empty where not cut
};

}  // namespace hd::front
