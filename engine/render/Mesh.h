#pragma once
// Geometry that MeshViews draw. Built-in shapes are named "box", "cylinder", "sphere",
// "plane", "capsule", "cone", "wedge" and "taper" (all of unit size, centred on the
// origin; scale them with the transform). Any other name is a data mesh read from
// content/meshes/NAME.json. A missing or broken file logs and falls back to the box,
// so a bad mesh shows as a placeholder instead of stopping the level.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Vec3.h"

namespace hd {

class Assets;

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// A run of indices drawn with one material: submesh i uses material i of the view.
struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class Mesh : public Asset {
 public:
  static constexpr const char* kPrefix = "mesh";
  // Content never changes a mesh, so one no longer used can be read again from its file.
  static constexpr bool kMayBeLetGo = true;

  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
  std::vector<SubMesh> subMeshes;      // at least one once built
  Vec3 boundsMin, boundsMax;
  bool placeholder = false;  // the fallback box of a mesh that could not be had

  // Recomputes bounds and, when none are given, one submesh over all indices.
  void finish();

  // The shape of that name, or null for a name that is no built-in shape.
  static std::unique_ptr<Mesh> primitive(std::string_view shape);
  // A round built-in shape ("sphere", "capsule", "cylinder", "cone") with fewer corners, for
  // far away where the outline's steps are smaller than a pixel: level 1 to
  // kCoarseLevels, each coarser than the last; null for other shapes.
  static constexpr int kCoarseLevels = 3;
  static std::unique_ptr<Mesh> coarse(std::string_view shape, int level);
  // How far in from the true outline the corners of a round shape of radius 1 leave its
  // edges at that level (0 for the shape as built).
  static float coarseError(int level);
  // "box" or "plane" cut into a grid of nx × ny × nz cells (the same shape, more
  // corners), for long roads and wide ground that the world curve bends; null for
  // other shapes.
  static std::unique_ptr<Mesh> grid(std::string_view shape, int nx, int ny, int nz);
  // { "positions": [x, y, z, ...], "indices": [...], optional "normals", "uvs",
  //   "submeshes": [{ "first": i, "count": n }], "smooth": false }. Without normals the
  // faces are shaded flat (each triangle gets its own corners), which suits the game's
  // low-poly look; "smooth": true averages them per shared corner instead.
  static std::unique_ptr<Mesh> fromJson(std::string text, std::string& error);
  static std::unique_ptr<Mesh> load(Assets& assets, std::string_view name, std::string& error);
};

}  // namespace hd
