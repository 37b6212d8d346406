/*
 * Builds meshes in memory from a shape name or from JSON text. load() tries primitive() first,
 * then reads a content file into fromJson(), and falls back to the box when reading or parsing
 * fails. The shape functions hand points and outward normals to a Builder, which appends to the
 * mesh and settles the winding, while fromJson() fills the vertices itself and keeps the file's
 * corner order. A successful build ends in finish(), which needs the final vertices and indices to
 * set the bounds and a default submesh.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/FloatRange.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace hd {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kRoundSegments = 16;  // round enough for the flat-coloured look, cheap to draw

// The coarser cuts of the round shapes, by level from 1: corners around and rings from
// pole to pole, each level about half the corners of the one before; rings stay even so
// a capsule keeps its equator.
struct CoarseDetail {
  int segments, rings;
};
constexpr CoarseDetail kCoarseDetails[] = {{12, 8}, {8, 6}, {6, 4}};
static_assert(std::size(kCoarseDetails) == Mesh::kCoarseLevels);

// Appends to a mesh it only refers to, so the mesh must outlive it. Vertices are never merged: a
// shape shares a corner by reusing the index vertex() returned, and gets a hard edge by adding the
// corner again with another normal.
class Builder {
 public:
  explicit Builder(Mesh& m, int segments = kRoundSegments) : m_(m), segments_(segments) {}
  [[nodiscard]] int segments() const { return segments_; }

  std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m_.vertices.push_back({p, n.normalized(), uv});
    return static_cast<std::uint32_t>(m_.vertices.size() - 1);
  }

  // Adds a triangle wound so that it faces the way its corners' normals point; the
  // shapes below only have to get the normals right, never the winding.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = m_.vertices[a].position, pb = m_.vertices[b].position, pc = m_.vertices[c].position;
    const Vec3 face = cross(pb - pa, pc - pa);
    // The cross product's length is twice the area, so this drops triangles whose doubled area is
    // under 1e-7.
    if (face.lengthSquared() < 1e-14f) return;  // a pole's collapsed corner
    const Vec3 hint = m_.vertices[a].normal + m_.vertices[b].normal + m_.vertices[c].normal;
    if (dot(face, hint) < 0) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }

  // A flat face of a convex shape whose centre is `centre`: its normal points away from it.
  void flatFace(const std::vector<Vec3>& corners, Vec3 centre) {
    Vec3 faceCentre;
    for (Vec3 c : corners) faceCentre += c;
    faceCentre = faceCentre / static_cast<float>(corners.size());
    // Taken from the first three corners, which must not lie in one line or there is no direction
    // to normalise.
    Vec3 n = cross(corners[1] - corners[0], corners[2] - corners[0]).normalized();
    if (dot(n, faceCentre - centre) < 0) n = -n;
    // Planar UVs along the face's two widest extents.
    const Vec3 u = (corners[1] - corners[0]).normalized();
    const Vec3 v = cross(n, u);
    std::vector<std::uint32_t> ids;
    // UVs are lengths measured from corner 0, not stretched to 0..1: the taper's top, 0.7 wide,
    // spans 0.7 in u.
    for (Vec3 c : corners) ids.push_back(vertex(c, n, {dot(c - corners[0], u), dot(c - corners[0], v)}));
    // A fan from corner 0, (0,1,2) then (0,2,3) for a quad, which needs the corners in order round
    // a convex outline.
    for (std::size_t i = 1; i + 1 < ids.size(); ++i) triangle(ids[0], ids[i], ids[i + 1]);
  }

  // Two rings of equal vertex count joined by quads.
  void joinRings(std::uint32_t first, std::uint32_t second, int count) {
    // Stops one short of the end, since the last vertex of a ring repeats the first: 17 vertices
    // for 16 segments give 16 quads. Both rings must be stored as unbroken runs.
    for (int i = 0; i < count - 1; ++i) {
      triangle(first + i, first + i + 1, second + i + 1);
      triangle(first + i, second + i + 1, second + i);
    }
  }

  // A disc at height y facing `up` (+1) or down (-1).
  void cap(float y, float radius, float facing) {
    const Vec3 n{0, facing, 0};
    const std::uint32_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t prev = 0;
    for (int i = 0; i <= segments_; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / segments_;
      const std::uint32_t v = vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
                                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
      if (i > 0) triangle(centre, prev, v);
      prev = v;
    }
  }

  // Latitude rings of a sphere of radius 0.5; the lower half is moved down by `stretch`
  // and the upper half up by it, which turns the sphere into a capsule.
  void sphere(int rings, float stretch) {
    std::uint32_t prevRing = 0;
    for (int j = 0; j <= rings; ++j) {
      // For a capsule of 10 rings, 0 to 4 move down, ring 5 is laid twice below and 6 to 10 move
      // up; with stretch 0.5 the poles end at y = -1 and 1.
      const bool upper = j > rings / 2 || (j == rings / 2 && stretch == 0);
      const auto ringAt = [&](float lat, float offset) {
        const std::uint32_t start = static_cast<std::uint32_t>(m_.vertices.size());
        // The start longitude comes again at the end with u = 1; sharing the first vertex would
        // run the whole texture backwards across the last strip.
        for (int i = 0; i <= segments_; ++i) {
          const float lon = 2 * kPi * static_cast<float>(i) / segments_;
          const Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
          vertex(n * 0.5f + Vec3{0, offset, 0}, n,
                 {static_cast<float>(i) / segments_, static_cast<float>(j) / static_cast<float>(rings)});
        }
        return start;
      };
      // Latitude goes from -90° at j = 0 to 90° at j = rings, so 10 rings put j = 5 on the
      // equator. An odd count would double a ring off the equator: 5 rings give -18° at j = 2.
      const float lat = -kPi / 2 + kPi * static_cast<float>(j) / static_cast<float>(rings);
      if (j == rings / 2 && stretch != 0) {
        // The equator twice: the band between the two copies is the capsule's tube.
        const std::uint32_t low = ringAt(lat, -stretch);
        if (j > 0) joinRings(prevRing, low, segments_ + 1);
        const std::uint32_t high = ringAt(lat, stretch);
        joinRings(low, high, segments_ + 1);
        prevRing = high;
        continue;
      }
      const std::uint32_t ring = ringAt(lat, upper ? stretch : -stretch);
      if (j > 0) joinRings(prevRing, ring, segments_ + 1);
      prevRing = ring;
    }
  }

 private:
  Mesh& m_;
  int segments_;  // corners around a round shape
};

void buildBox(Builder& b) {
  const Vec3 c{};
  const float h = 0.5f;
  b.flatFace({{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, c);
  b.flatFace({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}, c);
  b.flatFace({{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, c);
  b.flatFace({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, c);
  b.flatFace({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, c);
  b.flatFace({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, c);
}

// A box whose top face is smaller than its bottom (a car's cabin, a roof): the top is
// 70% as wide and 60% as deep, centred.
void buildTaper(Builder& b) {
  const float h = 0.5f, tx = 0.35f, tz = 0.3f;
  const Vec3 c{};
  const Vec3 b0{-h, -h, -h}, b1{h, -h, -h}, b2{h, -h, h}, b3{-h, -h, h};
  const Vec3 t0{-tx, h, -tz}, t1{tx, h, -tz}, t2{tx, h, tz}, t3{-tx, h, tz};
  b.flatFace({b0, b1, b2, b3}, c);
  b.flatFace({t0, t1, t2, t3}, c);
  b.flatFace({b0, b1, t1, t0}, c);
  b.flatFace({b1, b2, t2, t1}, c);
  b.flatFace({b2, b3, t3, t2}, c);
  b.flatFace({b3, b0, t0, t3}, c);
}

// A ramp: full height at the back (-z), down to nothing at the front (+z).
void buildWedge(Builder& b) {
  const float h = 0.5f;
  const Vec3 c{0, -0.17f, -0.17f};  // inside the prism, so every face points away from it
  const Vec3 b0{-h, -h, -h}, b1{h, -h, -h}, b2{h, -h, h}, b3{-h, -h, h};
  const Vec3 t0{-h, h, -h}, t1{h, h, -h};
  b.flatFace({b0, b1, b2, b3}, c);
  b.flatFace({b0, b1, t1, t0}, c);
  // These corners first give a normal along (0, -1, -1), into the prism. The face's middle is the
  // origin, which lies at (0, 0.17, 0.17) from `c`, so the dot product is negative and the normal
  // is turned outward. With the origin as centre the product would be 0 and the normal would stay
  // inward.
  b.flatFace({t0, t1, b2, b3}, c);
  b.flatFace({b1, b2, t1}, c);
  b.flatFace({b0, b3, t0}, c);
}

// One face of a box as an nu × nv grid of quads: `centre` plus u and v (half extents).
void gridFace(Builder& b, Vec3 centre, Vec3 u, Vec3 v, Vec3 n, int nu, int nv) {
  std::vector<std::uint32_t> ids;
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) {
      // Maps i = 0..nu to -1..1, so `centre` is the middle of the face: with nu = 4, i = 1 gives
      // -0.5 and a UV of 0.25.
      const float fu = 2 * static_cast<float>(i) / static_cast<float>(nu) - 1,
                  fv = 2 * static_cast<float>(j) / static_cast<float>(nv) - 1;
      ids.push_back(b.vertex(centre + u * fu + v * fv, n, {(fu + 1) / 2, (fv + 1) / 2}));
    }
  // Vertices are stored row by row, nu + 1 to a row: with nu = 4, at(1, 2) is entry 11.
  const auto at = [&](int i, int j) { return ids[static_cast<std::size_t>(j * (nu + 1) + i)]; };
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      b.triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      b.triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

void buildPlane(Builder& b) {
  const Vec3 n{0, 1, 0};
  const auto v0 = b.vertex({-0.5f, 0, -0.5f}, n, {0, 0});
  const auto v1 = b.vertex({0.5f, 0, -0.5f}, n, {1, 0});
  const auto v2 = b.vertex({0.5f, 0, 0.5f}, n, {1, 1});
  const auto v3 = b.vertex({-0.5f, 0, 0.5f}, n, {0, 1});
  b.triangle(v0, v1, v2);
  b.triangle(v0, v2, v3);
}

void buildCylinder(Builder& b) {
  std::uint32_t rings[2];
  for (int r = 0; r < 2; ++r) {
    const float y = r == 0 ? -0.5f : 0.5f;
    for (int i = 0; i <= b.segments(); ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / b.segments();
      const auto id = b.vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {std::cos(a), 0, std::sin(a)},
                               {static_cast<float>(i) / b.segments(), y + 0.5f});
      if (i == 0) rings[r] = id;
    }
  }
  b.joinRings(rings[0], rings[1], b.segments() + 1);
  b.cap(0.5f, 0.5f, 1);
  b.cap(-0.5f, 0.5f, -1);
}

void buildCone(Builder& b) {
  for (int i = 0; i < b.segments(); ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / b.segments();
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / b.segments();
    const float am = (a0 + a1) / 2;
    // The side goes in by 0.5 while it rises by 1, so a normal of 1 outward and 0.5 up is square
    // to it: -0.5 × 1 + 1 × 0.5 = 0.
    const auto slope = [](float a) { return Vec3{std::cos(a), 0.5f, std::sin(a)}; };
    const auto v0 = b.vertex({0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, slope(a0), {0, 0});
    const auto v1 = b.vertex({0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, slope(a1), {1, 0});
    // Each segment has its own tip, whose normal points along the middle of that side; one shared
    // tip could hold just one normal for the whole way round.
    const auto tip = b.vertex({0, 0.5f, 0}, slope(am), {0.5f, 1});
    b.triangle(v0, v1, tip);
  }
  b.cap(-0.5f, 0.5f, -1);
}

std::vector<float> numbers(const nlohmann::json& j, const char* key, std::string& error) {
  std::vector<float> out;
  auto it = j.find(key);
  // A missing key gives an empty list and leaves `error` alone, so the caller decides whether the
  // key was needed.
  if (it == j.end()) return out;
  if (!it->is_array()) {
    error = std::string("\"") + key + "\" must be a list of numbers";
    return out;
  }
  out.reserve(it->size());
  for (const auto& v : *it) {
    if (!v.is_number() || !fitsFloat(v.get<double>())) {
      error = std::string("\"") + key + "\" must be a list of numbers";
      return {};
    }
    out.push_back(v.get<float>());
  }
  return out;
}

}  // namespace

void Mesh::finish() {
  if (vertices.empty()) {
    boundsMin = boundsMax = {};
  } else {
    // Starts from a real corner, not from zero, so a mesh away from the origin does not get bounds
    // stretched to it.
    boundsMin = boundsMax = vertices.front().position;
    for (const auto& v : vertices) {
      boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                   std::min(boundsMin.z, v.position.z)};
      boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                   std::max(boundsMax.z, v.position.z)};
    }
  }
  // Submeshes already there are kept, so calling this again after adding indices does not widen
  // them.
  if (subMeshes.empty()) subMeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
}

std::unique_ptr<Mesh> Mesh::coarse(std::string_view shape, int level) {
  if (level < 1 || level > kCoarseLevels) return nullptr;
  const CoarseDetail d = kCoarseDetails[level - 1];
  auto m = std::make_unique<Mesh>();
  Builder b(*m, d.segments);
  if (shape == "sphere")
    b.sphere(d.rings, 0);
  else if (shape == "capsule")
    b.sphere(d.rings, 0.5f);
  else if (shape == "cylinder")
    buildCylinder(b);
  else if (shape == "cone")
    buildCone(b);
  else
    return nullptr;
  m->name = std::string(shape);
  m->finish();
  return m;
}

float Mesh::coarseError(int level) {
  // How far the outline of a round shape of radius 1 moves in: the sagitta of one side.
  if (level < 0 || level > kCoarseLevels) return 1;
  const int segments = level == 0 ? kRoundSegments : kCoarseDetails[level - 1].segments;
  // With 16 segments half a side spans 11.25°, and 1 - cos(11.25°) is about 0.019; 12, 8 and 6
  // segments give about 0.034, 0.076 and 0.134.
  return 1 - std::cos(kPi / static_cast<float>(segments));
}

std::unique_ptr<Mesh> Mesh::primitive(std::string_view shape) {
  auto m = std::make_unique<Mesh>();
  Builder b(*m);
  if (shape == "box")
    buildBox(b);
  else if (shape == "plane")
    buildPlane(b);
  else if (shape == "cylinder")
    buildCylinder(b);
  else if (shape == "sphere")
    b.sphere(10, 0);
  else if (shape == "capsule")
    b.sphere(10, 0.5f);
  else if (shape == "cone")
    buildCone(b);
  else if (shape == "wedge")
    buildWedge(b);
  else if (shape == "taper")
    buildTaper(b);
  else
    return nullptr;
  m->finish();
  return m;
}

std::unique_ptr<Mesh> Mesh::grid(std::string_view shape, int nx, int ny, int nz) {
  if (shape != "box" && shape != "plane") return nullptr;
  // Counts below 1 become 1, as gridFace() divides by them and needs at least one cell.
  nx = std::max(1, nx), ny = std::max(1, ny), nz = std::max(1, nz);
  auto m = std::make_unique<Mesh>();
  Builder b(*m);
  const float h = 0.5f;
  const Vec3 X{h, 0, 0}, Y{0, h, 0}, Z{0, 0, h};
  if (shape == "plane") {
    gridFace(b, {}, X, Z, {0, 1, 0}, nx, nz);
  } else {
    gridFace(b, Y, X, Z, {0, 1, 0}, nx, nz);
    gridFace(b, -Y, X, Z, {0, -1, 0}, nx, nz);
    // The counts follow the order of u and v: this side runs along z, then y, so nz comes before
    // ny.
    gridFace(b, X, Z, Y, {1, 0, 0}, nz, ny);
    gridFace(b, -X, Z, Y, {-1, 0, 0}, nz, ny);
    gridFace(b, Z, X, Y, {0, 0, 1}, nx, ny);
    gridFace(b, -Z, X, Y, {0, 0, -1}, nx, ny);
  }
  m->finish();
  return m;
}

// `error` must be empty on entry, as text already in it is taken below for a failed list. The
// result is a finished mesh, or null with the reason in `error`.
std::unique_ptr<Mesh> Mesh::fromJson(std::string text, std::string& error) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  // Parsing has copied what it needs into the tree, so the text's memory is given back before the
  // lists are built; clear() could keep the buffer.
  std::string().swap(text);
  if (!j.is_object()) {
    error = "a mesh file must hold a JSON object";
    return nullptr;
  }
  const auto positions = numbers(j, "positions", error);
  const auto normals = numbers(j, "normals", error);
  const auto uvs = numbers(j, "uvs", error);
  const auto indexList = numbers(j, "indices", error);
  // One check serves all four lists, because numbers() never clears an earlier message.
  if (!error.empty()) return nullptr;
  if (positions.empty() || positions.size() % 3 != 0) {
    error = "\"positions\" must hold x, y, z for at least one corner";
    return nullptr;
  }
  const std::size_t corners = positions.size() / 3;
  if (indexList.empty() || indexList.size() % 3 != 0) {
    error = "\"indices\" must hold three corners per triangle";
    return nullptr;
  }
  // Tested while still floats, before the casts that assume a whole number in range: with 4
  // corners, 3 passes, while 4, -1 and 1.5 are refused.
  for (float f : indexList)
    if (f < 0 || f >= static_cast<float>(corners) || f != std::floor(f)) {
      error = "an index names no corner of \"positions\"";
      return nullptr;
    }
  if (!normals.empty() && normals.size() != positions.size()) {
    error = "\"normals\" must match \"positions\" in length";
    return nullptr;
  }
  if (!uvs.empty() && uvs.size() != corners * 2) {
    error = "\"uvs\" must hold u, v for every corner";
    return nullptr;
  }
  const auto pos = [&](std::size_t i) { return Vec3{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]}; };
  const auto uv = [&](std::size_t i) { return uvs.empty() ? Vec2{} : Vec2{uvs[2 * i], uvs[2 * i + 1]}; };

  const auto smoothKey = j.find("smooth");
  if (smoothKey != j.end() && !smoothKey->is_boolean()) {
    error = "\"smooth\" must be true or false";
    return nullptr;
  }
  const bool smooth = smoothKey != j.end() && smoothKey->get<bool>();
  std::vector<std::pair<std::size_t, std::size_t>> submeshes;
  if (auto s = j.find("submeshes"); s != j.end() && s->is_array()) {
    for (const auto& sm : *s) {
      const auto whole = [&sm](const char* name) -> std::optional<std::size_t> {
        if (!sm.is_object()) return std::nullopt;
        const auto it = sm.find(name);
        if (it == sm.end()) return std::size_t{0};
        // The parser keeps 6 as an unsigned number, but 6.0 as a float and -6 as a signed one, so
        // the last two are refused. The cap of 2^32 keeps first + count from wrapping in a 64-bit
        // size_t.
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() > (std::uint64_t{1} << 32)) return std::nullopt;
        return static_cast<std::size_t>(it->get<std::uint64_t>());
      };
      const auto firstRead = whole("first"), countRead = whole("count");
      if (!firstRead || !countRead) {
        error = "a submesh's \"first\" and \"count\" must be whole numbers of at least 0";
        return nullptr;
      }
      submeshes.emplace_back(*firstRead, *countRead);
    }
  }
  // A road's parsed tree is several times the mesh it describes; it goes before the
  // corners are built so the two are never in memory together.
  j = nlohmann::json();

  auto m = std::make_unique<Mesh>();
  if (!normals.empty() || smooth) {
    std::vector<Vec3> n(corners);
    if (!normals.empty()) {
      for (std::size_t i = 0; i < corners; ++i) n[i] = {normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]};
    } else {
      for (std::size_t t = 0; t < indexList.size(); t += 3) {
        const auto a = static_cast<std::size_t>(indexList[t]), b = static_cast<std::size_t>(indexList[t + 1]),
                   c = static_cast<std::size_t>(indexList[t + 2]);
        // Left at its full length, twice the triangle's area, so larger triangles pull a shared
        // corner's normal further their way. The sum is normalised when the vertex is stored.
        const Vec3 face = cross(pos(b) - pos(a), pos(c) - pos(a));
        n[a] += face, n[b] += face, n[c] += face;
      }
    }
    m->vertices.reserve(corners);
    m->indices.reserve(indexList.size());
    for (std::size_t i = 0; i < corners; ++i) m->vertices.push_back({pos(i), n[i].normalized(), uv(i)});
    for (float f : indexList) m->indices.push_back(static_cast<std::uint32_t>(f));
  } else {
    m->vertices.reserve(indexList.size());
    m->indices.reserve(indexList.size());
    for (std::size_t t = 0; t < indexList.size(); t += 3) {
      const std::size_t ids[3] = {static_cast<std::size_t>(indexList[t]), static_cast<std::size_t>(indexList[t + 1]),
                                  static_cast<std::size_t>(indexList[t + 2])};
      // The facing comes from the file's corner order; nothing here turns a triangle round as
      // Builder does.
      const Vec3 face = cross(pos(ids[1]) - pos(ids[0]), pos(ids[2]) - pos(ids[0])).normalized();
      for (std::size_t id : ids) {
        m->indices.push_back(static_cast<std::uint32_t>(m->vertices.size()));
        m->vertices.push_back({pos(id), face, uv(id)});
      }
    }
  }
  for (const auto& [first, count] : submeshes) {
    // Both branches write one index for each in the file, in the same order, so the file's ranges
    // still fit: of 12 indices, first 6 with count 6 passes and with count 9 fails.
    if (first + count > m->indices.size() || count % 3 != 0) {
      error = "a submesh runs past the indices or splits a triangle";
      return nullptr;
    }
    m->subMeshes.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
  }
  m->finish();
  return m;
}

// Never returns null, since the last resort is a built-in shape. The caller's error string is left
// unfilled; the reason goes to the log.
std::unique_ptr<Mesh> Mesh::load(Assets& assets, std::string_view name, std::string&) {
  // A built-in name wins over a file of the same name.
  if (auto shape = primitive(name)) return shape;
  const auto file = assets.contentDir() / "meshes" / (std::string(name) + ".json");
  std::string why;
  std::string text;
  const WholeFile read = readWholeFile(file, text);
  if (read == WholeFile::CannotOpen)
    why = "no such file";
  else if (read == WholeFile::CannotRead)
    why = "could not be read";
  else if (auto m = fromJson(std::move(text), why))
    return m;
  Log::warningf("mesh '{}' ({}): {}; drawn as a box", name, file.string(), why);
  auto fallback = primitive("box");
  fallback->placeholder = true;
  return fallback;
}

}  // namespace hd
