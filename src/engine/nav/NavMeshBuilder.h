#pragma once
// Building a navigation mesh from triangles (Recast), and the baked form of a built mesh.
//
// Input: world-space triangles, three indices each. A triangle is walkable when its face normal
// (v1 - v0) x (v2 - v0) points up (+Y) within the agent's slope; faces pointing down (box bottoms)
// or steeper than the slope are not. Each triangle carries an area index 0..15:
//   0 "Walkable" (default), 1 "Not Walkable" (obstacles: rasterised as solid, never walkable),
//   2 "Jump", 3..15 free for the game.
// The built polygons keep their area; a polygon's query flags are 1 << area, so an area mask
// (NavMesh::AllAreas = -1, or 1 << area bits) selects the areas a query may use.
//
// The mesh is one Detour tile (no tiling): scenes up to about 800 m x 800 m at the default
// 0.2 m cells; larger grids are refused with a log line (raise cellSize).
//
// Baked file (for example assets/Scenes/NAME.navmesh beside NAME.json), little-endian:
//   offset  size  field
//   0       4     magic "TNAV"
//   4       4     format version (uint32, currently 1)
//   8       4     tile data size in bytes (uint32)
//   12      4     FNV-1a 32-bit checksum of the tile data
//   16      28    build settings: agentRadius, agentHeight, agentClimb, agentSlope, cellSize,
//                 cellHeight, minRegionArea (7 x float32)
//   44      n     the Detour tile data (dtCreateNavMeshData output)
// Loading checks every header field, the exact size, the checksum and the tile's own layout before
// Detour sees the bytes, so bad or truncated files fail with a log line (and a scene then builds its
// mesh from its sources). A tile is refused unless:
//   - its counts match its size, with no off-mesh links, and its bounds are finite, ordered, within
//     +-1,000,000 m, at least 0.01 m wide and deep, and small enough for its 16-bit quantisation;
//   - every vertex (polygon and detail) is finite and within +-1,000,000 m;
//   - every polygon is a ground polygon of 3..6 vertices in range, of an area 0..15, whose
//     neighbours are polygons of the tile;
//   - there are links for every internal neighbour edge (and at least one);
//   - every polygon has a detail mesh of at least one triangle, with indices in range and at least
//     one edge on the polygon's boundary;
//   - the bounding-volume tree's nodes point inside the tile.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;     // highest step an agent walks up
    float agentSlope = 45.0f;    // steepest walkable slope, degrees
    float cellSize = 0.2f;       // horizontal voxel size, metres
    float cellHeight = 0.1f;     // vertical voxel size, metres
    float minRegionArea = 2.0f;  // isolated walkable islands smaller than this (m^2) are dropped
};

namespace NavArea {
inline constexpr int Walkable = 0;
inline constexpr int NotWalkable = 1;
inline constexpr int Jump = 2;
inline constexpr int Count = 16;
}  // namespace NavArea

// Triangles gathered for one build, in groups (one per Add call: a collider, a box, a mesh).
// Closed groups are solid: the space between a downward face and the upward face above it (along
// each vertical column) is filled, so the floor under or inside a box is never walkable; open
// groups (a terrain, a plane) are only surfaces.
struct NavMeshBuildInput {
    std::vector<Vector3> vertices;
    std::vector<int> indices;    // three per triangle
    std::vector<uint8_t> areas;  // one per triangle; missing entries read as Walkable
    std::vector<int> groups;     // first triangle of each group (empty: one group)

    // Appends triangles (indices relative to `v`), all of one area. Bad indices are dropped.
    void Add(const std::vector<Vector3>& v, const std::vector<int>& idx, int area = NavArea::Walkable);
    // An axis-aligned box (12 outward-facing triangles).
    void AddBox(const Vector3& center, const Vector3& size, int area = NavArea::Walkable);
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// A built mesh: one Detour tile as bytes, and the settings it was built with.
struct NavMeshData {
    std::vector<unsigned char> tile;
    NavMeshBuildSettings settings;
    int polygonCount = 0;

    std::string Serialize() const;
    // None (with a log line) for anything but a well-formed baked file.
    static std::optional<NavMeshData> Deserialize(std::string_view bytes);
    bool SaveToFile(const std::filesystem::path& file) const;
    static std::optional<NavMeshData> LoadFromFile(const std::filesystem::path& file);
};

class NavMeshBuilder {
public:
    // None (with a log line) when the input has no walkable surface or cannot be built.
    static std::optional<NavMeshData> Build(const NavMeshBuildInput& input,
                                            const NavMeshBuildSettings& settings);
    // Checks a Detour tile before Detour reads it (see the file comment); `why` says what is wrong.
    static bool ValidateTile(const unsigned char* data, size_t size, std::string* why = nullptr);
};

}  // namespace engine
