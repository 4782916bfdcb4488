#pragma once
// The corners of an agent's corridor (the string-pulled path from its position), as Detour's
// dtPathCorridor::findCorners gives them, to the last bit: the same funnel over the same portals,
// with the portals of the corridor's polygons kept from one step to the next while the corridor
// holds them. An agent walking its corridor changes its position every step and its polygons only
// now and then (it leaves polygons behind at the front); looking the portals up in the mesh was
// most of the work of each step's corners. Only the navigation layer's .cpp files and tests
// include this header.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <cstdint>
#include <vector>

namespace engine::nav_detail {

class CorridorCorners {
public:
    // What corridor.findCorners(verts, flags, refs, maxCorners, &query, filter) returns, and fills
    // the same arrays with. `generation` names the mesh the query reads (a new one drops what is
    // kept).
    int Find(const dtPathCorridor& corridor, const dtNavMeshQuery& query, uint64_t generation, float* verts,
             unsigned char* flags, dtPolyRef* refs, int maxCorners);
    void Forget() { path_.clear(); }

private:
    struct Portal {
        float left[3], right[3];
        unsigned char toType = 0;
        bool ok = false;
    };
    void KeepPortals(const dtPolyRef* path, int count, const dtNavMesh& mesh);
    const float* ClosestEnd(const dtNavMeshQuery& query, dtPolyRef last, const float* target);

    uint64_t generation_ = 0;
    std::vector<dtPolyRef> path_;  // the polygons the portals are of
    std::vector<Portal> portals_;  // portals_[i]: from path_[i] to path_[i + 1]
    dtPolyRef endPoly_ = 0;
    float endTarget_[3] = {};
    float closestEnd_[3] = {};
    bool endKnown_ = false;
    bool endOk_ = false;
};

}  // namespace engine::nav_detail
