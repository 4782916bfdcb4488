#pragma once
// Meshes as plain data: vertices, triangles (three int indices each), texture coordinates and
// optional normals. Nothing is drawn; physics (mesh colliders), renderers and game code read the
// arrays back. Mesh assets load from assets/Resources/PATH.json:
//   {"mesh": {"vertices": [[x,y,z]...], "triangles": [i, j, k, ...], "uv": [[u,v]...],
//             "uv2": [[u,v]...], "normals": [[x,y,z]...]}}
// through Resources::Load<Mesh>(path).
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Asset.h"

namespace engine {

class Mesh;

// One mesh of a CombineMeshes call and the matrix that places its vertices.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform = Matrix4x4::identity;
};

class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string name) { SetName(std::move(name)); }
    // A mesh owned by the current World (freed with it, or by RuntimeAssets::Release).
    static Mesh* Create(std::string name = {});

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Replaces the vertices and recomputes the bounds. Triangles that would point past the new
    // vertices are dropped (log line).
    void SetVertices(std::vector<Vector3> v);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Three indices per triangle: every sub-mesh's triangles, in sub-mesh order.
    const std::vector<int>& triangles() const { return triangles_; }
    // Replaces all triangles with one sub-mesh. False (with a log line, mesh unchanged) when the
    // count is not a multiple of three or an index is outside the vertex array.
    bool SetTriangles(std::vector<int> t);
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

    // Sub-meshes: triangle lists drawn with one material each (renderer material i).
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Grows with empty lists or drops the last ones; at least 1.
    void SetSubMeshCount(int n);
    // The triangles of one sub-mesh; false (log line) for a bad list or sub-mesh index.
    bool SetTriangles(std::vector<int> t, int subMesh);
    std::vector<int> GetTriangles(int subMesh) const;

    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); }
    const std::vector<Vector2>& uv2() const { return uv2_; }
    void SetUV2(std::vector<Vector2> uv) { uv2_ = std::move(uv); }
    // Empty unless set or recalculated.
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> n) { normals_ = std::move(n); }
    // Per-vertex normals averaged from the (area-weighted) faces around each vertex.
    void RecalculateNormals();

    // Axis-aligned box of the vertices in the mesh's own space (empty box at 0 for no vertices).
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();

    // Drops every array.
    void Clear();

    // Replaces this mesh by the given meshes, each vertex moved by its instance's matrix
    // (normals by its inverse transpose) and triangle indices offset, all triangles in one
    // sub-mesh. Null meshes are skipped.
    // uv/uv2/normals are kept only when every combined mesh has them.
    void CombineMeshes(const std::vector<CombineInstance>& instances);

    // Copies the data (not the identity) of another mesh.
    void CopyFrom(const Mesh& other);

private:
    std::vector<Vector3> vertices_;
    bool CheckTriangles(const std::vector<int>& t) const;
    void JoinSubMeshes();

    std::vector<int> triangles_;                 // every sub-mesh joined
    std::vector<std::vector<int>> subMeshes_{1};
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<Vector3> normals_;
    Bounds bounds_;
};

}  // namespace engine
