/*
 * Cuts each submesh of at least 512 triangles into runs of 32 in index order and stores a box
 * around each, for `visible` to test and join.
 */
#include "engine/front/MeshPieces.h"

#include <algorithm>

namespace hd::front {

MeshPieces::MeshPieces(const Mesh& mesh) : pieces_(mesh.subMeshes.size()) {
  const auto& v = mesh.vertices;
  const auto& idx = mesh.indices;
  for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
    const SubMesh& sub = mesh.subMeshes[s];
    // Summed in 64 bits so the end cannot wrap, then clamped to the indices present.
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{sub.firstIndex} + sub.indexCount, idx.size());
    if (end <= sub.firstIndex || (end - sub.firstIndex) / 3 < kFewestTriangles) continue;
    for (std::uint32_t first = sub.firstIndex; first < end;) {
      // 600 triangles are 1800 indices: 18 pieces of 96, then one of 72.
      const auto last = static_cast<std::uint32_t>(std::min<std::uint64_t>(first + 3 * kTrianglesPerPiece, end));
      Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
      for (std::uint32_t i = first; i < last; ++i) {
        // A broken index draws nothing anywhere, so it cannot widen what is seen.
        if (idx[i] >= v.size()) continue;
        const Vec3 p = v[idx[i]].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      // No valid index leaves lo above hi; the box becomes a point at the origin.
      if (lo.x > hi.x) lo = hi = Vec3{};
      pieces_[s].push_back({{first, last - first}, (lo + hi) * 0.5f, (hi - lo) * 0.5f});
      first = last;
    }
  }
}

}  // namespace hd::front
