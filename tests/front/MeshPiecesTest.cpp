// A big mesh is cut into pieces that cover its indices exactly, in order, each inside
// its bounds, and the pieces kept are sent as few ranges as their order allows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/front/MeshPieces.h"

using namespace hd;
using namespace hd::front;

namespace {

// A strip along z, `quads` long, one unit a quad, two triangles each.
std::unique_ptr<Mesh> strip(int quads) {
  auto m = std::make_unique<Mesh>();
  for (int z = 0; z <= quads; ++z)
    for (float x : {-1.0f, 1.0f}) m->vertices.push_back({{x, 0, static_cast<float>(z)}, {0, 1, 0}, {}});
  for (std::uint32_t i = 0; i + 3 < m->vertices.size(); i += 2)
    m->indices.insert(m->indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
  m->finish();
  return m;
}

TEST(MeshPiecesTest, PiecesCoverABigSubmeshInOrderEachInsideItsBounds) {
  auto m = strip(400);  // 800 triangles
  // A second submesh too small to cut: its last 30 quads.
  const std::uint32_t split = static_cast<std::uint32_t>(m->indices.size()) - 30 * 6;
  m->subMeshes = {{0, split}, {split, 30 * 6}};
  const MeshPieces pieces(*m);
  ASSERT_TRUE(pieces.cut(0));
  EXPECT_FALSE(pieces.cut(1));
  EXPECT_FALSE(pieces.cut(2));
  std::uint32_t next = 0;
  for (const MeshPieces::Piece& p : pieces.of(0)) {
    ASSERT_EQ(p.indices.first, next);
    ASSERT_LE(p.indices.count, 3 * MeshPieces::kTrianglesPerPiece);
    for (std::uint32_t i = p.indices.first; i < p.indices.first + p.indices.count; ++i) {
      const Vec3 d = m->vertices[m->indices[i]].position - p.centre;
      ASSERT_LE(std::fabs(d.x), p.halfSize.x + 1e-4f);
      ASSERT_LE(std::fabs(d.y), p.halfSize.y + 1e-4f);
      ASSERT_LE(std::fabs(d.z), p.halfSize.z + 1e-4f);
    }
    next += p.indices.count;
  }
  EXPECT_EQ(next, split);
  EXPECT_FALSE(MeshPieces(*Mesh::primitive("sphere")).cut(0)) << "a small mesh is drawn whole";
}

TEST(MeshPiecesTest, ThePiecesKeptAreSentAsJoinedRanges) {
  const auto m = strip(400);
  const MeshPieces pieces(*m);
  std::vector<IndexRange> ranges;
  // Two stretches of the strip in view, with a gap between them.
  const auto seen = [](const MeshPieces::Piece& p) {
    return (p.centre.z > 50 && p.centre.z < 150) || (p.centre.z > 300 && p.centre.z < 320);
  };
  pieces.visible(0, seen, ranges);
  ASSERT_EQ(ranges.size(), 2u);
  std::uint32_t expected = 0;
  for (const MeshPieces::Piece& p : pieces.of(0))
    if (seen(p)) expected += p.indices.count;
  EXPECT_EQ(ranges[0].count + ranges[1].count, expected);
  EXPECT_LT(ranges[0].first + ranges[0].count, ranges[1].first);
  pieces.visible(
      0, [](const MeshPieces::Piece&) { return false; }, ranges);
  EXPECT_TRUE(ranges.empty());
  pieces.visible(
      0, [](const MeshPieces::Piece&) { return true; }, ranges);
  EXPECT_EQ(ranges, (std::vector<IndexRange>{{0, static_cast<std::uint32_t>(m->indices.size())}}));
}

}  // namespace
