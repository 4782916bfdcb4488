#pragma once
// Marks an object's geometry for the navigation mesh.
//
// What goes in, in world space:
//   - the enabled colliders of this object and of its children that have no NavMeshSource of their
//     own (Collider::AppendWorldTriangles); triggers, character controllers and colliders
//     of non-kinematic rigid bodies are left out;
//   - a box of size `box` (when not zero) around `center`, in this object's space;
//   - the mesh asset at resource path `mesh` (Resources::Load<Mesh>), in this object's space;
//   - triangles set in code (SetTriangles), in this object's space.
// `walkable` false makes every triangle an obstacle (area "Not Walkable": solid, never walked on);
// otherwise triangles get `area` (NavMeshBuilder.h), and only up-facing, not too steep faces are
// walkable. Scene field names: walkable, area, box, center, mesh, includeColliders.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct NavMeshBuildInput;

class NavMeshSource : public Behaviour {
public:
    bool walkable = true;
    int area = 0;
    Vector3 box;
    Vector3 center;
    std::string mesh;
    bool includeColliders = true;

    // Triangles in this object's space (three indices each); replaces earlier ones.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    // Appends this source's triangles in world space.
    void AppendTriangles(NavMeshBuildInput& input) const;
    int effectiveArea() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
