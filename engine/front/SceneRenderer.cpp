#include "engine/front/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <typeinfo>

#include "engine/assets/Material.h"
#include "engine/core/Log.h"
#include "engine/front/Shaders.h"
#include "engine/front/TextureCache.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Cameras.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshView.h"
#include "engine/render/Particles.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"

namespace hd::front {

namespace {

// "_CurveStrength" is a small number (the game's default is 0.01); this turns it into
// the drop per unit² ahead used by the shaders.
constexpr float kCurveScale = 0.1f;
constexpr float kSegmentLength = 6.0f;   // world units between corners on a bent mesh
constexpr int kGridVariant = 1 << 20;    // marks a grid-cut box or plane among the variants
constexpr int kCoarseVariant = 1 << 21;  // marks a round shape with fewer corners
// How far a coarser outline may move in, in pixels: a pixel is shaded when the outline
// passes its centre, so a third of a pixel changes few of them. (Half a pixel changed
// five to eight times as many on the shipped levels: thin trunks and coins turn a shade.)
constexpr float kOutlinePixels = 0.3f;

const Material& defaultMaterial() {
  static Material m;
  return m;
}

// Each triangle becomes four, `times` over; normals and UVs are interpolated.
std::unique_ptr<Mesh> subdivide(const Mesh& source, int times) {
  auto out = std::make_unique<Mesh>();
  out->vertices = source.vertices;
  out->indices = source.indices;
  out->subMeshes = source.subMeshes;
  for (int pass = 0; pass < times; ++pass) {
    std::vector<MeshVertex> verts;
    std::vector<std::uint32_t> idx;
    std::vector<SubMesh> subs;
    const auto mid = [](const MeshVertex& a, const MeshVertex& b) {
      return MeshVertex{(a.position + b.position) * 0.5f, (a.normal + b.normal).normalized(), (a.uv + b.uv) * 0.5f};
    };
    for (const SubMesh& s : out->subMeshes) {
      SubMesh ns{static_cast<std::uint32_t>(idx.size()), 0};
      for (std::uint32_t t = s.firstIndex; t < s.firstIndex + s.indexCount; t += 3) {
        const MeshVertex a = out->vertices[out->indices[t]], b = out->vertices[out->indices[t + 1]],
                         c = out->vertices[out->indices[t + 2]];
        const MeshVertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        const auto base = static_cast<std::uint32_t>(verts.size());
        verts.insert(verts.end(), {a, b, c, ab, bc, ca});
        const std::uint32_t tris[12] = {0, 3, 5, 3, 1, 4, 5, 4, 2, 3, 4, 5};
        for (std::uint32_t k : tris) idx.push_back(base + k);
      }
      ns.indexCount = static_cast<std::uint32_t>(idx.size()) - ns.firstIndex;
      subs.push_back(ns);
    }
    out->vertices = std::move(verts);
    out->indices = std::move(idx);
    out->subMeshes = std::move(subs);
  }
  out->finish();
  return out;
}

void setMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m.data()); }

// A sub-mesh past the last material takes the last one.
const Material* materialOf(const Ref<Material>* materials, std::size_t count, std::size_t subMesh) {
  if (count == 0) return nullptr;
  return materials[subMesh < count ? subMesh : count - 1].get();
}

Mat4 modelOf(const InstanceData& instance) {
  Mat4 m;
  std::memcpy(m.m.data(), instance.model, sizeof(instance.model));
  return m;
}

// How far a box of these half sizes reaches from its centre once placed by `model`.
float boundingRadius(const Mat4& model, Vec3 halfSize) {
  Vec3 e;
  for (int row = 0; row < 3; ++row) {
    const float r = std::fabs(model.at(row, 0)) * halfSize.x + std::fabs(model.at(row, 1)) * halfSize.y +
                    std::fabs(model.at(row, 2)) * halfSize.z;
    (row == 0 ? e.x : row == 1 ? e.y : e.z) = r;
  }
  return e.length();
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (instanceBuffers_[0]) glDeleteBuffers(2, instanceBuffers_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
  if (particleQuad_) glDeleteBuffers(1, &particleQuad_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (shadowBuffer_) glDeleteBuffers(1, &shadowBuffer_);
  if (shadowVao_) glDeleteVertexArrays(1, &shadowVao_);
}

bool SceneRenderer::init(std::string& error) {
  plain_ = Shader::build("world", shaders::kWorldVertex, shaders::kWorldFragment, error);
  if (!plain_) return false;
  textured_ = Shader::build("textured world", shaders::kWorldVertex, shaders::kTexturedFragment, error);
  if (!textured_) return false;
  particles_ = Shader::build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (!particles_) return false;
  glGenBuffers(2, instanceBuffers_);

  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenBuffers(1, &particleQuad_);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glVertexAttribDivisor(3, 1);

  shadows_ = Shader::build("shadows", shaders::kShadowVertex, shaders::kShadowFragment, error);
  if (!shadows_) return false;
  glGenVertexArrays(1, &shadowVao_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &shadowBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return true;
}

int SceneRenderer::subdivisionFor(float longestEdge) {
  if (longestEdge <= 2 * kSegmentLength) return 0;
  int times = 0;
  for (float pieces = 1; pieces * kSegmentLength < longestEdge && times < 5; pieces *= 2) ++times;
  return times;
}

SceneRenderer::Edges SceneRenderer::edgesOf(const Mesh& mesh) {
  Edges e;
  const auto& v = mesh.vertices;
  const auto& idx = mesh.indices;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t a = idx[t + k], b = idx[t + (k + 1) % 3];
      if (a >= v.size() || b >= v.size()) continue;
      const Vec3 d = v[a].position - v[b].position;
      e.span = {std::max(e.span.x, std::fabs(d.x)), std::max(e.span.y, std::fabs(d.y)),
                std::max(e.span.z, std::fabs(d.z))};
      e.longest = std::max(e.longest, d.length());
    }
  }
  return e;
}

float SceneRenderer::Edges::longestScaled(Vec3 scale) const {
  const Vec3 spanned{span.x * scale.x, span.y * scale.y, span.z * scale.z};
  return std::min(spanned.length(), longest * std::max({scale.x, scale.y, scale.z}));
}

const SceneRenderer::Edges& SceneRenderer::cachedEdges(const Mesh& mesh) {
  auto it = edges_.find(&mesh);
  if (it != edges_.end() && it->second.source.get() == &mesh) return it->second.edges;
  std::erase_if(edges_, [](const auto& entry) { return !entry.second.source; });
  MeasuredEdges& slot = edges_[&mesh];
  slot.source.reset(const_cast<Mesh*>(&mesh));
  slot.edges = edgesOf(mesh);
  return slot.edges;
}

const GpuMesh& SceneRenderer::gpuMesh(const Mesh& mesh, int variant) {
  auto key = std::make_pair(&mesh, variant);
  auto it = meshes_.find(key);
  if (it != meshes_.end() && it->second.source.get() == &mesh) return *it->second.gpu;
  // A new mesh is a new level's (the asset store lets the last level's go): its buffers
  // go with it here, so a long session holds only what is still on screen.
  std::erase_if(meshes_, [](const auto& entry) { return !entry.second.source; });
  std::unique_ptr<GpuMesh> gpu;
  if (variant & kGridVariant) {
    auto fine = Mesh::grid(mesh.name, variant & 63, (variant >> 6) & 63, (variant >> 12) & 63);
    gpu = std::make_unique<GpuMesh>(fine ? *fine : mesh);
  } else if (variant & kCoarseVariant) {
    auto coarse = Mesh::coarse(mesh.name, variant & 7);
    gpu = std::make_unique<GpuMesh>(coarse ? *coarse : mesh);
  } else if (variant > 0) {
    auto fine = subdivide(mesh, variant);
    gpu = std::make_unique<GpuMesh>(*fine);
  } else {
    gpu = std::make_unique<GpuMesh>(mesh);
  }
  Uploaded& slot = meshes_[key];
  slot.source.reset(const_cast<Mesh*>(&mesh));
  slot.gpu = std::move(gpu);
  return *slot.gpu;
}

int SceneRenderer::variantFor(const Mesh& mesh, Vec3 extents, float longestEdge) {
  // Boxes and planes (every road, the ground) get a grid cut only along their long
  // sides; anything else is cut evenly, which costs more corners but is rare for big
  // things.
  if (!mesh.placeholder && (mesh.name == "box" || mesh.name == "plane")) {
    const auto cells = [](float extent) {
      int n = 1;
      while (n < 32 && static_cast<float>(n) * kSegmentLength < extent) n *= 2;
      return n;
    };
    const int nx = cells(extents.x), ny = cells(extents.y), nz = cells(extents.z);
    if (nx == 1 && ny == 1 && nz == 1) return 0;
    return kGridVariant | nx | (ny << 6) | (nz << 12);
  }
  // A data mesh often comes cut already (a generated road has a corner every few
  // units along its whole length): only edges longer than a segment need more.
  return subdivisionFor(longestEdge);
}

int SceneRenderer::detailFor(const Mesh& mesh, float radiusInPixels) {
  if (mesh.placeholder ||
      (mesh.name != "sphere" && mesh.name != "capsule" && mesh.name != "cylinder" && mesh.name != "cone"))
    return 0;
  int level = 0;
  while (level < Mesh::kCoarseLevels && Mesh::coarseError(level + 1) * radiusInPixels <= kOutlinePixels) ++level;
  return level;
}

SceneRenderer::Kind SceneRenderer::kindOf(const Component& c) {
  // Most components are the game's own and draw nothing: their type is looked up once,
  // not cast five ways on every frame.
  const std::type_info* type = &typeid(c);
  if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
  Kind kind = Kind::None;
  if (dynamic_cast<const Particles*>(&c))
    kind = Kind::Particles;
  else if (dynamic_cast<const BlobShadow*>(&c))
    kind = Kind::Shadow;
  else if (dynamic_cast<const DirectionalLight*>(&c))
    kind = Kind::Light;
  else if (dynamic_cast<const MeshView*>(&c))
    kind = Kind::Mesh;
  else if (dynamic_cast<const Camera*>(&c))
    kind = Kind::Camera;
  else if (dynamic_cast<const Canvas*>(&c))
    kind = Kind::Canvas;
  else if (dynamic_cast<const StaticBatch*>(&c))
    kind = Kind::Batch;
  kinds_.emplace(type, kind);
  return kind;
}

void SceneRenderer::collect(Entity& e, const Mat4& parent) {
  if (!e.activeSelf() || e.isBeingDestroyed()) return;
  const Transform& t = e.transform();
  const Mat4 world = parent.timesPose(Mat4::trs(t.localPosition(), t.localRotation(), t.localScale()));
  for (const auto& c : e.components()) {
    // The kind first: it needs only the object's type, and most components are of no
    // kind here, so their flags (further into the object) are never read.
    const Kind kind = kindOf(*c);
    if (kind == Kind::None || !c->enabled() || c->isBeingDestroyed()) continue;
    switch (kind) {
      case Kind::None:
        break;
      case Kind::Particles: {
        const auto* p = static_cast<const Particles*>(c.get());
        if (p->isAlive()) particlesFound_.push_back(p);
        break;
      }
      case Kind::Shadow: {
        const auto* b = static_cast<const BlobShadow*>(c.get());
        shadowsFound_.push_back({b->transform().position(), b->transform().forward(), b->size, b->opacity, b->height});
        break;
      }
      case Kind::Light:
        if (!light_) light_ = static_cast<const DirectionalLight*>(c.get());
        break;
      case Kind::Camera: {
        // The same choice as Camera::main, made on this walk instead of one of its own.
        auto* cam = static_cast<Camera*>(c.get());
        if (!camera_ || cam->depth > camera_->depth) camera_ = cam;
        break;
      }
      case Kind::Canvas:
        canvasesFound_.push_back(static_cast<Canvas*>(c.get()));
        break;
      case Kind::Mesh: {
        const auto* view = static_cast<const MeshView*>(c.get());
        const Mesh* mesh = view->mesh.get();
        if (mesh && !mesh->indices.empty())
          views_.push_back({mesh, view->materials.data(), view->materials.size(), world});
        break;
      }
      case Kind::Batch: {
        const auto* batch = static_cast<const StaticBatch*>(c.get());
        if (batch->pieces) collectBatch(*batch, world);
        break;
      }
    }
  }
  for (const auto& child : e.children()) collect(*child, world);
}

void SceneRenderer::collectBatch(const StaticBatch& batch, const Mat4& world) {
  const StaticPieces& pieces = *batch.pieces;
  BatchPoses& poses = batchPoses_[&batch];
  // Each node's matrix from its parent's, as the walk above builds an entity's.
  const auto placeNodes = [&](const Mat4& at) {
    poses.nodes.resize(pieces.nodes.size());
    for (std::size_t i = 0; i < pieces.nodes.size(); ++i) {
      const StaticPieces::Node& n = pieces.nodes[i];
      const Mat4& parent = n.parent == StaticPieces::kBatchEntity ? at : poses.nodes[n.parent];
      poses.nodes[i] = parent.timesPose(Mat4::trs(n.position, n.rotation, n.scale));
    }
  };
  const bool fresh = poses.pieces != batch.pieces;
  if (fresh) {
    // The sphere around the pieces in the batch entity's own frame, once: a lane car's
    // batch moves every frame, and carries it along at the cost of one point.
    poses.pieces = batch.pieces;
    placeNodes(Mat4::identity());
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Vec3 low{kInf, kInf, kInf}, high{-kInf, -kInf, -kInf};
    for (const StaticPieces::MeshPiece& piece : pieces.meshes) {
      const Mesh* mesh = piece.mesh.get();
      if (!mesh || mesh->indices.empty()) continue;
      const Placed p = place(*mesh, poses.nodes[piece.node]);
      const Vec3 r{p.radius, p.radius, p.radius};
      const Vec3 a = p.centre - r, b = p.centre + r;
      low = {std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z)};
      high = {std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z)};
    }
    poses.localRadius = low.x <= high.x ? 0.5f * (high - low).length() : -1;
    poses.localCentre = (low + high) * 0.5f;
  }
  if (fresh || std::memcmp(poses.world.m.data(), world.m.data(), sizeof(world.m)) != 0) {
    poses.world = world;
    placeNodes(world);
    // No piece stretches further than the matrix's largest stretch, which the root of
    // its squared columns bounds even for a sheared one; a little more for rounding.
    const Vec3 cx = world.column(0), cy = world.column(1), cz = world.column(2);
    const float stretch = std::sqrt(cx.lengthSquared() + cy.lengthSquared() + cz.lengthSquared());
    poses.centre = world.transformPoint(poses.localCentre);
    poses.radius = poses.localRadius < 0 ? -1 : poses.localRadius * stretch * 1.001f + 0.01f;
  }
  if (poses.frame != frame_) ++batchesSeen_;
  poses.frame = frame_;
  if (poses.radius >= 0) views_.push_back({nullptr, nullptr, 0, {}, &poses});
  if (pieces.shadows.empty()) return;
  const Transform& at = batch.transform();
  const Quat rotation = at.rotation();
  for (const StaticPieces::ShadowPiece& s : pieces.shadows)
    shadowsFound_.push_back({at.transformPoint(s.offset), pieces.rotationOf(s.node, rotation) * Vec3::forward(), s.size,
                             s.opacity, s.height});
}

SceneRenderer::Placed SceneRenderer::place(const Mesh& mesh, const Mat4& world) {
  const Vec3 size = mesh.boundsMax - mesh.boundsMin;
  const Vec3 cx = world.column(0), cy = world.column(1), cz = world.column(2);
  Placed p;
  p.scale = {cx.length(), cy.length(), cz.length()};
  p.extents = {p.scale.x * size.x, p.scale.y * size.y, p.scale.z * size.z};
  p.radius = 0.5f * p.extents.length();
  p.centre = world.transformPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f);
  return p;
}

void SceneRenderer::cull(const CameraState& cam) {
  // A sphere that holds a piece's may pass the side test where the piece's fails by up
  // to (tanHalfX - 1) times the room between them; widened by that (and a hair for
  // rounding), a batch is dropped only where every one of its pieces would be.
  const float widen = std::max(1.0f, cam.tanHalfX) * 1.001f;
  for (const FoundView& found : views_) {
    if (!found.batch) {
      cullView(*found.mesh, found.materials, found.materialCount, found.world, cam);
      continue;
    }
    const BatchPoses& batch = *found.batch;
    const StaticPieces& pieces = *batch.pieces;
    if (!cam.sees(batch.centre, batch.radius * widen)) {
      stats_.culled += static_cast<int>(pieces.meshes.size());
      continue;
    }
    for (const StaticPieces::MeshPiece& piece : pieces.meshes) {
      const Mesh* mesh = piece.mesh.get();
      if (mesh && !mesh->indices.empty())
        cullView(*mesh, pieces.materials.data() + piece.firstMaterial, piece.materialCount, batch.nodes[piece.node],
                 cam);
    }
  }
}

void SceneRenderer::cullView(const Mesh& mesh, const Ref<Material>* materials, std::size_t materialCount,
                             const Mat4& world, const CameraState& cam) {
  const Placed placed = place(mesh, world);
  const float radius = placed.radius;
  const Vec3 rel = placed.centre - cam.eye;
  if (!cam.sees(placed.centre, radius)) {
    ++stats_.culled;
    return;
  }

  const float distance = rel.length();
  int variant = variantFor(mesh, placed.extents, cachedEdges(mesh).longestScaled(placed.scale));
  if (variant == 0 && distance > radius) {
    if (const int level = detailFor(mesh, radius * cam.pixelsPerUnit / distance); level > 0)
      variant = kCoarseVariant | level;
  }
  const GpuMesh& gpu = gpuMesh(mesh, variant);
  Item item{};
  item.mesh = &gpu;
  item.radius = radius;
  item.distance = distance;
  std::memcpy(item.instance.model, world.m.data(), sizeof(item.instance.model));
  world.normalMatrix(item.instance.normal);
  for (std::size_t s = 0; s < gpu.subMeshCount(); ++s) {
    const Material* m = materialOf(materials, materialCount, s);
    item.subMesh = s;
    item.material = m ? m : &defaultMaterial();
    item.transparent = item.material->color.a < 0.999f;
    items_.push_back(item);
  }
}

bool SceneRenderer::CameraState::sees(Vec3 centre, float radius) const {
  const Vec3 rel = centre - eye;
  const float ahead = dot(rel, forward);
  const float side = std::fabs(dot(rel, right));
  if (ahead + radius < nearClip || ahead - radius > reach || side - radius > std::max(ahead, 0.0f) * tanHalfX + radius)
    return false;
  // Below the bottom of the screen: the world curve only lowers things, which keeps
  // them there while that side's normal points up (the camera looks down by less than
  // a right angle less half the field of view).
  return !(bottomNormal.y > 0 && dot(rel, bottomNormal) < -radius);
}

void SceneRenderer::draw(World& world, int width, int height) {
  // What waits for a draw catches up before any pose of the frame is read.
  world.service<Cameras>().beforeDraw();
  stats_ = {};
  glViewport(0, 0, width, height);

  CameraState cam;
  cam.fog = world.renderSettings().fogColor();
  cam.fogOn = world.renderSettings().fog();
  items_.clear();
  views_.clear();
  particlesFound_.clear();
  shadowsFound_.clear();
  light_ = nullptr;
  camera_ = nullptr;
  canvasesFound_.clear();
  ++frame_;
  batchesSeen_ = 0;
  for (const auto& root : world.roots()) collect(*root, Mat4::identity());
  // Batches gone from the tree (a level left, a car removed) let their poses go.
  if (batchPoses_.size() > batchesSeen_)
    std::erase_if(batchPoses_, [&](const auto& entry) { return entry.second.frame != frame_; });
  Camera* camera = camera_;
  Color background;
  float fov = 60, nearClip = 0.3f, farClip = 600, fogStart = 60, fogEnd = 260;
  Quat rotation;
  if (camera) {
    cam.eye = camera->transform().position();
    rotation = camera->transform().rotation();
    background = camera->backgroundColor();
    fov = camera->fov, nearClip = camera->nearClip, farClip = camera->farClip;
    fogStart = camera->fogStart, fogEnd = camera->fogEnd;
  } else {
    if (!warnedNoCamera_) Log::warning("the scene has no active Camera; drawing from a default viewpoint");
    warnedNoCamera_ = true;
    cam.eye = {0, 12, -14};
    rotation = Quat::lookRotation(Vec3{0, -12, 24});
    background = cam.fog;
    background.a = 1;
  }
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  cam.forward = rotation.rotate(Vec3::forward());
  cam.right = rotation.rotate(Vec3::right());
  cam.up = rotation.rotate(Vec3::up());
  cam.viewProj = Mat4::perspective(fov, aspect, nearClip, farClip) * Mat4::view(cam.eye, rotation);
  cam.tanHalfX = std::tan(fov * kDegToRad / 2) * aspect;
  cam.bottomNormal = cam.up * std::cos(fov * kDegToRad / 2) + cam.forward * std::sin(fov * kDegToRad / 2);
  cam.pixelsPerUnit = static_cast<float>(height) / 2 / std::tan(fov * kDegToRad / 2);
  cam.nearClip = nearClip;
  cam.reach = Camera::drawReach(farClip, fogEnd, cam.fogOn);
  cam.fogStart = fogStart;
  cam.fogEnd = fogEnd;
  cam.curve = std::max(0.0f, world.renderSettings().globalFloat("_CurveStrength")) * kCurveScale;

  cull(cam);

  setFrameUniforms(*plain_, cam);
  setFrameUniforms(*textured_, cam);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The game's axes are left-handed (x right, y up, z ahead), so faces wound
  // counter-clockwise about their outward normal show clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawItems(cam, false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawShadows(cam);
  glEnable(GL_CULL_FACE);
  drawItems(cam, true);
  drawParticles(cam);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  stats_.uploadedMeshes = static_cast<int>(meshes_.size());
}

void SceneRenderer::setFrameUniforms(Shader& shader, const CameraState& cam) {
  shader.use();
  setMat4(shader.uniform("uViewProj"), cam.viewProj);
  glUniform3f(shader.uniform("uCamPos"), cam.eye.x, cam.eye.y, cam.eye.z);
  Vec3 heading{cam.forward.x, 0, cam.forward.z};
  heading = heading.lengthSquared() > 1e-8f ? heading.normalized() : Vec3{0, 0, 1};
  glUniform2f(shader.uniform("uCamHeading"), heading.x, heading.z);
  glUniform1f(shader.uniform("uCurve"), cam.curve);
  const Color fog = cam.fog;
  glUniform3f(shader.uniform("uFogColor"), fog.r, fog.g, fog.b);
  glUniform3f(shader.uniform("uFogRange"), cam.fogStart, cam.fogEnd, cam.fogOn ? 1.0f : 0.0f);

  const DirectionalLight defaults;
  Vec3 lightDir = Quat::euler(50, -30, 0).rotate(Vec3::forward());
  Color lightColor = defaults.color, ambient = defaults.ambient;
  float intensity = defaults.intensity;
  if (light_) {
    lightDir = light_->transform().forward();
    lightColor = light_->color;
    ambient = light_->ambient;
    intensity = light_->intensity;
  }
  glUniform3f(shader.uniform("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
  glUniform3f(shader.uniform("uLightColor"), lightColor.r * intensity, lightColor.g * intensity,
              lightColor.b * intensity);
  glUniform3f(shader.uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
  glUniform1i(shader.uniform("uTexture"), 0);
}

void SceneRenderer::drawItems(const CameraState& cam, bool transparent) {
  order_.clear();
  for (Item& i : items_)
    if (i.transparent == transparent) order_.push_back(&i);
  if (order_.empty()) return;
  const auto key = [](const Item* i) { return std::make_tuple(i->material, i->mesh, i->subMesh); };
  struct Run {
    std::size_t begin, end;
    float order;
  };
  std::vector<Run> runs;
  if (transparent) {
    // Blending needs what is behind drawn first: farthest first, one draw for each run
    // of neighbours that share a mesh and a material.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const Item* a, const Item* b) { return a->distance > b->distance; });
    for (std::size_t start = 0; start < order_.size();) {
      std::size_t end = start + 1;
      while (end < order_.size() && key(order_[end]) == key(order_[start])) ++end;
      runs.push_back({start, end, 0});
      start = end;
    }
  } else {
    std::sort(order_.begin(), order_.end(), [&](const Item* a, const Item* b) {
      if (key(a) != key(b)) return key(a) < key(b);
      return a->distance < b->distance;  // near first, so the depth test rejects what they hide
    });
    // One draw per run of equal keys, nearest first, so the depth test rejects the
    // pixels they hide before they are shaded: a software renderer pays for every
    // shaded pixel. A run goes by the far side of its nearest bounding sphere, which
    // puts the ground and the road (whose spheres reach past everything) last, after
    // whatever stands on them.
    for (std::size_t start = 0; start < order_.size();) {
      std::size_t end = start + 1;
      float order = order_[start]->distance + order_[start]->radius;
      while (end < order_.size() && key(order_[end]) == key(order_[start])) {
        order = std::min(order, order_[end]->distance + order_[end]->radius);
        ++end;
      }
      runs.push_back({start, end, order});
      start = end;
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.order < b.order; });
  }
  batch_.clear();
  std::vector<std::size_t> offsets;
  for (const Run& r : runs) {
    offsets.push_back(batch_.size());
    for (std::size_t k = r.begin; k < r.end; ++k) batch_.push_back(order_[k]->instance);
  }
  // Opaque and transparent things fill buffers of their own, so filling the second
  // never waits on draws that still read the first.
  const GLuint instanceBuffer = instanceBuffers_[transparent ? 1 : 0];
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(InstanceData)), batch_.data(),
               GL_STREAM_DRAW);

  const Material* bound = nullptr;
  Shader* program = nullptr;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Item& first = *order_[runs[r].begin];
    const Material* m = first.material;
    if (m != bound) {
      bound = m;
      Shader* want = m->texture.empty() ? plain_.get() : textured_.get();
      if (want != program) {
        program = want;
        program->use();
      }
      glUniform4f(program->uniform("uColor"), m->color.r, m->color.g, m->color.b, m->color.a);
      glUniform1i(program->uniform("uUnlit"), m->shader == "unlit" ? 1 : 0);
      if (!m->texture.empty()) textures_.sprite(m->texture).texture->bind(0);
    }
    const int count = static_cast<int>(runs[r].end - runs[r].begin);
    const std::size_t offset = offsets[r] * sizeof(InstanceData);
    const MeshPieces& pieces = first.mesh->pieces();
    stats_.instances += count;
    if (count == 1 && pieces.cut(first.subMesh)) {
      // A road or a ground drawn once: only its pieces in view.
      const Mat4 model = modelOf(first.instance);
      pieces.visible(
          first.subMesh,
          [&](const MeshPieces::Piece& p) {
            return cam.sees(model.transformPoint(p.centre), boundingRadius(model, p.halfSize));
          },
          ranges_);
      first.mesh->drawInstanced(instanceBuffer, offset, count, ranges_);
      stats_.drawCalls += static_cast<int>(ranges_.size());
      for (const IndexRange& range : ranges_) stats_.triangles += range.count / 3;
      continue;
    }
    first.mesh->drawInstanced(instanceBuffer, offset, count, first.subMesh);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(count) * first.mesh->triangles(first.subMesh);
  }
}

void SceneRenderer::drawShadows(const CameraState& cam) {
  std::vector<float> data;
  for (const FoundShadow& b : shadowsFound_) {
    if (b.opacity <= 0) continue;
    const Vec3 p = b.position;
    const Vec3 rel = p - cam.eye;
    const float ahead = dot(rel, cam.forward), reach = std::max(b.size.x, b.size.y);
    if (ahead + reach < cam.nearClip || ahead - reach > cam.reach) continue;
    Vec3 f = b.forward;
    f.y = 0;
    f = f.lengthSquared() > 1e-8f ? f.normalized() : Vec3{0, 0, 1};
    data.insert(data.end(), {p.x, b.height, p.z, std::min(b.opacity, 1.0f), b.size.x / 2, b.size.y / 2, f.z, f.x});
  }
  const int count = static_cast<int>(data.size() / 8);
  stats_.shadows = count;
  if (count == 0) return;
  shadows_->use();
  setMat4(shadows_->uniform("uViewProj"), cam.viewProj);
  glUniform3f(shadows_->uniform("uCamPos"), cam.eye.x, cam.eye.y, cam.eye.z);
  Vec3 heading{cam.forward.x, 0, cam.forward.z};
  heading = heading.lengthSquared() > 1e-8f ? heading.normalized() : Vec3{0, 0, 1};
  glUniform2f(shadows_->uniform("uCamHeading"), heading.x, heading.z);
  glUniform1f(shadows_->uniform("uCurve"), cam.curve);
  glUniform3f(shadows_->uniform("uFogRange"), cam.fogStart, cam.fogEnd, cam.fogOn ? 1.0f : 0.0f);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  ++stats_.drawCalls;
  glBindVertexArray(0);
}

void SceneRenderer::drawParticles(const CameraState& cam) {
  std::vector<ParticleSample> samples;
  std::vector<float> data;
  for (const Particles* p : particlesFound_) {
    samples.clear();
    p->collect(samples);
    for (const auto& s : samples) {
      const Vec3 rel = s.position - cam.eye;
      if (dot(rel, cam.forward) < cam.nearClip || dot(rel, cam.forward) > cam.reach) continue;
      data.insert(data.end(), {s.position.x, s.position.y, s.position.z, s.size, s.color.r, s.color.g, s.color.b,
                               s.color.a, p->square ? 1.0f : 0.0f});
    }
  }
  const int count = static_cast<int>(data.size() / 9);
  stats_.particles = count;
  if (count == 0) return;
  particles_->use();
  setMat4(particles_->uniform("uViewProj"), cam.viewProj);
  glUniform3f(particles_->uniform("uCamRight"), cam.right.x, cam.right.y, cam.right.z);
  glUniform3f(particles_->uniform("uCamUp"), cam.up.x, cam.up.y, cam.up.z);
  glUniform3f(particles_->uniform("uCamPos"), cam.eye.x, cam.eye.y, cam.eye.z);
  Vec3 heading{cam.forward.x, 0, cam.forward.z};
  heading = heading.lengthSquared() > 1e-8f ? heading.normalized() : Vec3{0, 0, 1};
  glUniform2f(particles_->uniform("uCamHeading"), heading.x, heading.z);
  glUniform1f(particles_->uniform("uCurve"), cam.curve);
  const Color fog = cam.fog;
  glUniform3f(particles_->uniform("uFogColor"), fog.r, fog.g, fog.b);
  // Particles are bright effects close to the camera; they take only half the fog.
  glUniform3f(particles_->uniform("uFogRange"), 60, 400, cam.fogOn ? 0.5f : 0.0f);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  ++stats_.drawCalls;
  glBindVertexArray(0);
}

}  // namespace hd::front
