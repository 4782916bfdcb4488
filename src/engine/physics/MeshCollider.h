#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

// Triangles in the object's local space. Non-convex meshes are exact surfaces (for static
// geometry and kinematic bodies); `convex` uses their convex hull instead, which dynamic bodies
// and triggers need (a non-convex mesh on a dynamic body is treated as convex, with a warning).
// The collider keeps its own copy of the triangles: changing a Mesh afterwards does not change the
// collider until SetMesh is called again.
class MeshCollider final : public Collider {
public:
    bool convex = false;

    // False (with a log line, collider unchanged) when the index count is not a multiple of three
    // or an index is outside the vertices.
    bool SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    // Copies the mesh's vertices and triangles (null clears).
    void SetMesh(const Mesh* mesh);
    const Mesh* sharedMesh() const;
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // Resource path of the mesh asset (the scene field "mesh"): loads it through Resources.
    std::string meshPath() const { return meshPath_; }
    void SetMeshPath(const std::string& path);

    Vector3 ClosestPoint(const Vector3& position) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<physics_detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
    Bounds LocalBounds() const override;

    // For the registry: copies of the arrays.
    std::vector<Vector3> verticesCopy() const { return vertices_; }
    std::vector<int> indicesCopy() const { return indices_; }
    void SetVerticesField(std::vector<Vector3> v);
    void SetIndicesField(std::vector<int> i);

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    Ref<const Mesh> mesh_;
    std::string meshPath_;
    uint64_t version_ = 0;
};

}  // namespace engine
