#pragma once
// Draws the 3D world of a World from its main camera: every enabled MeshView of an
// active entity, batched by mesh and material into instanced draws, lit by the first
// DirectionalLight, fogged toward the scene's fog colour and bent by the world curve;
// then the particles. Objects wholly beyond the fog or outside the view are skipped.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/front/Matrix.h"
#include "engine/front/gl/GpuMesh.h"
#include "engine/front/gl/Shader.h"
#include "engine/render/Mesh.h"

namespace hd {
class World;
class Entity;
class Material;
class Assets;
class Particles;
class BlobShadow;
class DirectionalLight;
class Camera;
class Canvas;
class Component;
class MeshView;
class StaticBatch;
struct StaticPieces;
}  // namespace hd

namespace hd::front {

class TextureCache;

struct SceneStats {
  int drawCalls = 0;
  int instances = 0;
  int culled = 0;
  int particles = 0;
  int shadows = 0;
  long triangles = 0;
  int uploadedMeshes = 0;  // mesh buffers held, of every cut
};

class SceneRenderer {
 public:
  explicit SceneRenderer(TextureCache& textures) : textures_(textures) {}
  ~SceneRenderer();
  bool init(std::string& error);
  // Clears to the camera's background and draws the world into the bound framebuffer.
  void draw(World& world, int width, int height);
  [[nodiscard]] const SceneStats& stats() const { return stats_; }
  // The canvases the last draw's walk came upon, in tree order, for the UI layout.
  [[nodiscard]] const std::vector<Canvas*>& canvases() const { return canvasesFound_; }

  // How many times finer a mesh is cut so that the world curve bends it and the fog
  // fades along it smoothly, from its longest edge in world units: long roads and
  // ground planes get more corners, small props and meshes already cut fine none.
  // Public for tests.
  [[nodiscard]] static int subdivisionFor(float longestEdge);
  // How long the edges of a mesh are in its own units: the longest, and the most any
  // edge spans along x, y and z, which together bound the longest edge once scaled.
  struct Edges {
    Vec3 span;
    float longest = 0;
    [[nodiscard]] float longestScaled(Vec3 scale) const;
  };
  [[nodiscard]] static Edges edgesOf(const Mesh& mesh);
  // Which cut of `mesh` to draw at these world-space extents, given its longest edge
  // there: 0 for the mesh as it is.
  [[nodiscard]] static int variantFor(const Mesh& mesh, Vec3 extents, float longestEdge);
  // How much coarser a round built-in shape may be drawn (0 for as it is, up to
  // Mesh::kCoarseLevels) when its bounding sphere is this many pixels across the
  // screen: its outline then moves by at most a third of a pixel.
  [[nodiscard]] static int detailFor(const Mesh& mesh, float radiusInPixels);

 private:
  struct Item {
    const GpuMesh* mesh;
    std::size_t subMesh;
    const Material* material;
    bool transparent;
    float radius;    // of the bounding sphere, world units
    float distance;  // from the eye to its centre
    InstanceData instance;
  };
  struct CameraState {
    Mat4 viewProj;
    Vec3 eye, forward, right, up;
    float tanHalfX = 1, nearClip = 0.3f, reach = 500;
    Vec3 bottomNormal;           // of the view's lower side, pointing into the view
    float pixelsPerUnit = 1000;  // on screen, of something one unit across at one unit's distance
    float curve = 0;
    float fogStart = 60, fogEnd = 260;
    Color fog;  // the world's fog colour
    bool fogOn = true;
    // Whether a bounding sphere reaches into the view: the sides, the near plane, the
    // bottom and the distance where the fog (or the far plane) hides everything. The
    // world curve only lowers things, so the top is not tested.
    [[nodiscard]] bool sees(Vec3 centre, float radius) const;
  };

  // What the walk over the tree is after in a component.
  enum class Kind { None, Mesh, Particles, Shadow, Light, Camera, Canvas, Batch };
  struct BatchPoses;
  // A mesh to draw where the walk found it (a MeshView's), or, with `batch` set, a whole
  // StaticBatch in its place in the walk, its pieces culled as one first.
  struct FoundView {
    const Mesh* mesh;
    const Ref<Material>* materials;
    std::size_t materialCount;
    Mat4 world;
    const BatchPoses* batch = nullptr;
  };
  // Where a mesh's bounds stand once placed by a world matrix.
  struct Placed {
    Vec3 scale, extents, centre;
    float radius;
  };
  [[nodiscard]] static Placed place(const Mesh& mesh, const Mat4& world);
  // A blob shadow where the walk found it: a BlobShadow's, or a piece of a StaticBatch.
  struct FoundShadow {
    Vec3 position, forward;
    Vec2 size;
    float opacity, height;
  };
  Kind kindOf(const Component& c);
  // One walk finds the camera, the light, the views, particles, shadows and canvases; what the
  // camera cannot see is dropped after, once the camera is known.
  void collect(Entity& e, const Mat4& parent);
  // A batch's pieces join the views and shadows as their entities would have.
  void collectBatch(const StaticBatch& batch, const Mat4& world);
  void cull(const CameraState& cam);
  void cullView(const Mesh& mesh, const Ref<Material>* materials, std::size_t materialCount, const Mat4& world,
                const CameraState& cam);
  const GpuMesh& gpuMesh(const Mesh& mesh, int variant);
  const Edges& cachedEdges(const Mesh& mesh);
  void drawItems(const CameraState& cam, bool transparent);
  void setFrameUniforms(Shader& shader, const CameraState& cam);
  void drawParticles(const CameraState& cam);
  void drawShadows(const CameraState& cam);

  TextureCache& textures_;
  std::unique_ptr<Shader> plain_, textured_, particles_, shadows_;
  struct Uploaded {
    Ref<Mesh> source;  // reads null once the asset is gone, so a reused address is caught
    std::unique_ptr<GpuMesh> gpu;
  };
  std::map<std::pair<const Mesh*, int>, Uploaded> meshes_;
  struct MeasuredEdges {
    Ref<Mesh> source;
    Edges edges;
  };
  std::unordered_map<const Mesh*, MeasuredEdges> edges_;
  std::vector<Item> items_;
  std::vector<Item*> order_;
  // Found on the same walk over the tree as the meshes.
  std::vector<const Particles*> particlesFound_;
  std::vector<FoundShadow> shadowsFound_;
  const DirectionalLight* light_ = nullptr;
  Camera* camera_ = nullptr;
  std::vector<Canvas*> canvasesFound_;
  std::vector<FoundView> views_;
  // A batch's node matrices as last worked out, kept while its entity's matrix stays
  // the same to the bit: scenery never moves, so most batches cost a compare a frame.
  struct BatchPoses {
    std::shared_ptr<const StaticPieces> pieces;  // held, so its address means these pieces
    Mat4 world;
    std::vector<Mat4> nodes;
    // A sphere around every piece's bounding sphere, in the batch entity's frame and in
    // the world: most batches are out of view, and one test then drops all of their
    // pieces. Negative when none draws.
    Vec3 localCentre, centre;
    float localRadius = -1, radius = -1;
    std::uint64_t frame = 0;  // the last frame that drew it
  };
  std::unordered_map<const StaticBatch*, BatchPoses> batchPoses_;
  std::uint64_t frame_ = 0;
  std::size_t batchesSeen_ = 0;
  std::unordered_map<const std::type_info*, Kind> kinds_;
  std::vector<InstanceData> batch_;
  std::vector<IndexRange> ranges_;
  GLuint instanceBuffers_[2] = {0, 0};
  GLuint particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
  GLuint shadowVao_ = 0, shadowBuffer_ = 0;
  SceneStats stats_;
  bool warnedNoCamera_ = false;
};

}  // namespace hd::front
