/*
 * Uploads a mesh once into static vertex and index buffers and draws many copies of it in one call
 * per index range. The vertex array object remembers the per-corner layout and the index buffer,
 * while the per-copy attributes are pointed at the caller's instance buffer before each draw. Both
 * public draw calls therefore go through bindInstances() first and then issue their ranges with
 * drawRange(), which relies on that binding.
 */
#include "engine/front/gl/GpuMesh.h"

#include <cstddef>

namespace hd::front {

namespace {
constexpr GLuint kInstanceFirstAttribute = 3;  // 3..6 model columns, 7..9 normal columns
}

GpuMesh::GpuMesh(const Mesh& mesh) : subMeshes_(mesh.subMeshes), pieces_(mesh) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  // Attributes 0 to 2 hold position, normal and texture coordinates; the vertex shaders have to
  // use the same numbers.
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glGenBuffers(1, &ibo_);
  // The index buffer binding is part of the vertex array's state, so this must happen while the
  // array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  for (GLuint a = kInstanceFirstAttribute; a < kInstanceFirstAttribute + 7; ++a) {
    glEnableVertexAttribArray(a);
    // A divisor of 1 advances these attributes once per copy instead of once per corner. Their
    // pointers are left for bindInstances(), as the instance buffer isn't known yet.
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// A matrix takes one attribute per column. With 25 floats the stride is 100 bytes: model columns
// lie at 0, 16, 32 and 48, normal columns at 64, 76 and 88, all shifted by `offset`. Moving the
// offset lets several meshes share one instance buffer. The vertex array stays bound afterwards
// for drawRange().
void GpuMesh::bindInstances(GLuint instances, std::size_t offset) const {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceFirstAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kInstanceFirstAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, normal) + c * 3 * sizeof(float)));
}

void GpuMesh::drawInstanced(GLuint instances, std::size_t offset, int count, std::size_t subMesh) const {
  // An unknown submesh or an empty batch draws nothing.
  if (subMesh >= subMeshes_.size() || count <= 0) return;
  const SubMesh& s = subMeshes_[subMesh];
  bindInstances(instances, offset);
  drawRange({s.firstIndex, s.indexCount}, count);
}

void GpuMesh::drawInstanced(GLuint instances, std::size_t offset, int count,
                            const std::vector<IndexRange>& ranges) const {
  if (count <= 0 || ranges.empty()) return;
  bindInstances(instances, offset);
  for (const IndexRange& r : ranges) drawRange(r, count);
}

void GpuMesh::drawRange(const IndexRange& r, int count) const {
  // GL wants the start as a byte offset into the index buffer, so a range starting at index 300
  // begins at byte 1200.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::size_t>(r.first) * sizeof(std::uint32_t)), count);
}

}  // namespace hd::front
