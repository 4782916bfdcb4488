#pragma once
// The navigation mesh as game code asks it: sampling positions, paths, ray casts along the mesh and
// the whole mesh as triangles. Static calls resolve through the current World's NavigationWorld
// (NavigationWorld.h), which builds the mesh from the loaded scenes (see there).
//
// Area masks: bit a selects area a (NavMeshBuilder.h: 0 Walkable, 2 Jump, 3..15 game areas);
// NavMesh::AllAreas (-1) selects every area.
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete = 0,  // reaches the destination
    PathPartial = 1,   // ends at the reachable point nearest the destination
    PathInvalid = 2,   // no path (start or end off the mesh, or no mesh)
};

struct NavMeshHit {
    // On failure every coordinate is +infinity (and distance is +infinity).
    Vector3 position{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 normal;
    float distance = Mathf::Infinity;
    int mask = 0;  // area mask bit of the polygon at position
    bool hit = false;
};

class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the segment lengths.
    float length() const;
};

// The whole mesh as triangles: polygons fanned into triangles wound with normals up (+Y), one
// area index per triangle.
struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Nearest point of the mesh within maxDistance of `point` on the selected areas.
    static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    // A path between two points near the mesh. True for a complete or partial path.
    static bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    // Walks the mesh surface from source toward target: true when blocked by an edge before the
    // target (hit at the edge, its normal pointing back into the mesh); false when the target was
    // reached (hit at the target).
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);
    // The nearest mesh boundary edge to a point on the mesh (false when the point is off the mesh).
    static bool FindClosestEdge(const Vector3& source, NavMeshHit& hit, int areaMask);
    static NavMeshTriangulation CalculateTriangulation();
    // The triangulation kept until the mesh changes: what CalculateTriangulation gives, without the
    // copy (the reference holds until the mesh changes).
    static const NavMeshTriangulation& Triangulation();
    // 0 "Walkable", 1 "Not Walkable", 2 "Jump"; -1 for other names.
    static int GetAreaFromName(std::string_view name);

    // Rebuilds from the loaded scenes' sources now. False (mesh cleared) when nothing is walkable.
    static bool BuildForScene();
    // Writes the current mesh as a baked file (e.g. assets/Scenes/NAME.navmesh).
    static bool SaveBaked(const std::filesystem::path& file);
    static bool hasMesh();
};

}  // namespace engine
