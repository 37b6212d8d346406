#pragma once
// A mesh on the GPU: interleaved corners, triangle indices, and the per-instance
// attributes (model matrix, normal matrix) fed from a shared buffer at draw time.
#include <vector>

#include "engine/front/MeshPieces.h"
#include "engine/front/gl/Gl.h"
#include "engine/render/Mesh.h"

namespace hd::front {

// What each drawn copy of a mesh carries: its model matrix and normal matrix.
struct InstanceData {
  float model[16];
  float normal[9];
};

class GpuMesh {
 public:
  explicit GpuMesh(const Mesh& mesh);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Draws `count` copies whose InstanceData start at byte `offset` of `instances`.
  void drawInstanced(GLuint instances, std::size_t offset, int count, std::size_t subMesh) const;
  // The same for only these index ranges of the mesh (the pieces of it in view).
  void drawInstanced(GLuint instances, std::size_t offset, int count, const std::vector<IndexRange>& ranges) const;
  // The big submeshes cut into pieces with their bounds.
  [[nodiscard]] const MeshPieces& pieces() const { return pieces_; }
  [[nodiscard]] std::size_t subMeshCount() const { return subMeshes_.size(); }
  [[nodiscard]] std::uint32_t triangles(std::size_t subMesh) const {
    return subMesh < subMeshes_.size() ? subMeshes_[subMesh].indexCount / 3 : 0;
  }

 private:
  void bindInstances(GLuint instances, std::size_t offset) const;
  void drawRange(const IndexRange& r, int count) const;

  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<SubMesh> subMeshes_;
  MeshPieces pieces_;
};

}  // namespace hd::front
