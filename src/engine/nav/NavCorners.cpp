/*
 * Computes the next corners of a corridor with the funnel algorithm while reusing work from
 * earlier calls. Find first drops what belongs to another mesh generation, then gets the clamped
 * end from ClosestEnd and the edges between polygons from KeepPortals. The funnel narrows over
 * those portals and writes each corner through Straight into the caller's arrays. At last the
 * corners too near the position, and those behind an off-mesh link, are cut. path_ and portals_
 * describe the same corridor and have to change together.
 */
#include "engine/nav/NavCorners.h"

#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <cstring>

namespace engine::nav_detail {

namespace {

// The straight path being written, as Detour appends to it: a point equal to the last one only
// takes over its flags and polygon; the path is done when full or at its end.
struct Straight {
    // The caller's arrays: three floats per point in verts, one entry per point in flags and refs,
    // with room for max points.
    float* verts;
    unsigned char* flags;
    dtPolyRef* refs;
    int max;
    int count = 0;

    // False: the path is done.
    bool Add(const float* pos, unsigned char flag, dtPolyRef ref) {
        // Keeps zero-length legs out of the path; the later flag and polygon win because they tell
        // how the path goes on.
        if (count > 0 && dtVequal(&verts[(count - 1) * 3], pos)) {
            flags[count - 1] = flag;
            refs[count - 1] = ref;
            return true;
        }
        dtVcopy(&verts[count * 3], pos);
        flags[count] = flag;
        refs[count] = ref;
        ++count;
        return count < max && flag != DT_STRAIGHTPATH_END;
    }
};

}  // namespace

// Makes portals_ match the given corridor, comparing it with the kept one from the back and
// looking up only the pairs not found there.
void CorridorCorners::KeepPortals(const dtPolyRef* path, int count, const dtNavMesh& mesh) {
    const size_t n = static_cast<size_t>(count), m = path_.size();
    // The polygons both corridors end with keep their portals (a corridor walked loses polygons
    // at its front, and one moved off its way gains others there).
    size_t common = 0;
    while (common < n && common < m && path[n - 1 - common] == path_[m - 1 - common]) ++common;
    if (common == n && n == m) return;
    // Guarded because n is unsigned and n - 1 would wrap for an empty corridor.
    std::vector<Portal> portals(n > 0 ? n - 1 : 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        if (i >= n - common) {  // both polygons among those kept
            // Indices are shifted by the difference in length. Kept A B C D and new B C D give n
            // 3, m 4: portal 0 comes from the old 1. With new X C D, common is 2, so X to C is
            // looked up and C to D comes from the old 2.
            portals[i] = portals_[i + m - n];
            continue;
        }
        // The portal between two polygons, as the query finds it.
        Portal& p = portals[i];
        // Stays false on every early continue below; Find then ends the path at the polygon before
        // the gap.
        p.ok = false;
        const dtMeshTile *fromTile = nullptr, *toTile = nullptr;
        const dtPoly *fromPoly = nullptr, *toPoly = nullptr;
        const dtPolyRef from = path[i], to = path[i + 1];
        if (dtStatusFailed(mesh.getTileAndPolyByRef(from, &fromTile, &fromPoly))) continue;
        if (dtStatusFailed(mesh.getTileAndPolyByRef(to, &toTile, &toPoly))) continue;
        p.toType = toPoly->getType();
        const dtLink* link = nullptr;
        // A polygon's links form a chain through its tile's link array, ended by DT_NULL_LINK.
        for (unsigned int k = fromPoly->firstLink; k != DT_NULL_LINK; k = fromTile->links[k].next)
            if (fromTile->links[k].ref == to) {
                link = &fromTile->links[k];
                break;
            }
        if (!link) continue;
        // Leaving an off-mesh connection: the portal is a single point, its end vertex, so left
        // and right are equal and the funnel closes on it.
        if (fromPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
            const float* v = &fromTile->verts[fromPoly->verts[link->edge] * 3];
            dtVcopy(p.left, v);
            dtVcopy(p.right, v);
            p.ok = true;
            continue;
        }
        // Entering an off-mesh connection: the link back to the polygon we come from tells which
        // of its two ends is the near one.
        if (toPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
            for (unsigned int k = toPoly->firstLink; k != DT_NULL_LINK; k = toTile->links[k].next)
                if (toTile->links[k].ref == from) {
                    const float* v = &toTile->verts[toPoly->verts[toTile->links[k].edge] * 3];
                    dtVcopy(p.left, v);
                    dtVcopy(p.right, v);
                    p.ok = true;
                    break;
                }
            continue;
        }
        const float* v0 = &fromTile->verts[fromPoly->verts[link->edge] * 3];
        // The modulo closes the polygon: in one of 5 vertices, edge 4 runs from vertex 4 to vertex
        // 0.
        const float* v1 = &fromTile->verts[fromPoly->verts[(link->edge + 1) % static_cast<int>(fromPoly->vertCount)] * 3];
        dtVcopy(p.left, v0);
        dtVcopy(p.right, v1);
        // A link at a tile's border holds only its part of the edge.
        if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
            // The link's limits are in 255ths of the edge: bmin 51 and bmax 204 leave the part
            // from 0.2 to 0.8.
            const float s = 1.0f / 255.0f;
            const float tmin = link->bmin * s;
            const float tmax = link->bmax * s;
            dtVlerp(p.left, v0, v1, tmin);
            dtVlerp(p.right, v0, v1, tmax);
        }
        p.ok = true;
    }
    // Stored only now, because the loop above still reads the old portals by the old path's
    // length.
    path_.assign(path, path + n);
    portals_ = std::move(portals);
}

// Closest point to the target on the last polygon, asked again only when the polygon or the
// target's bytes change. A failed query is remembered too. The pointer leads into this object and
// holds until the next query here.
const float* CorridorCorners::ClosestEnd(const dtNavMeshQuery& query, dtPolyRef last, const float* target) {
    if (!endKnown_ || endPoly_ != last || std::memcmp(endTarget_, target, sizeof endTarget_) != 0) {
        endOk_ = dtStatusSucceed(query.closestPointOnPolyBoundary(last, target, closestEnd_));
        endPoly_ = last;
        std::memcpy(endTarget_, target, sizeof endTarget_);
        endKnown_ = true;
    }
    return endOk_ ? closestEnd_ : nullptr;
}

int CorridorCorners::Find(const dtPathCorridor& corridor, const dtNavMeshQuery& query, uint64_t generation,
                          float* verts, unsigned char* flags, dtPolyRef* refs, int maxCorners) {
    // Polygon references have meaning only within one mesh, so an equal reference from another
    // generation must not match what is kept.
    if (generation != generation_) {
        generation_ = generation;
        path_.clear();
        portals_.clear();
        endKnown_ = false;
    }
    const float* pos = corridor.getPos();
    const float* target = corridor.getTarget();
    const dtPolyRef* path = corridor.getPath();
    const int n = corridor.getPathCount();
    const dtNavMesh* mesh = query.getAttachedNavMesh();
    if (!mesh || !dtVisfinite(pos) || !dtVisfinite(target) || !path || n <= 0 || !path[0] || maxCorners <= 0)
        return 0;

    // The string pulled through the portals (Detour's findStraightPath, without its crossings).
    Straight out{verts, flags, refs, maxCorners};
    float closestStart[3];
    if (dtStatusFailed(query.closestPointOnPolyBoundary(path[0], pos, closestStart))) return 0;
    const float* endFound = ClosestEnd(query, path[n - 1], target);
    if (!endFound) return 0;
    float closestEnd[3];
    // Copied, because a missing portal may clamp the end to an earlier polygon below, and the kept
    // point must not change with it.
    dtVcopy(closestEnd, endFound);
    KeepPortals(path, n, *mesh);
    // With room for one corner the path is already full here and the funnel is skipped.
    bool going = out.Add(closestStart, DT_STRAIGHTPATH_START, path[0]);
    if (going && n > 1) {
        float apex[3], portalLeft[3], portalRight[3];
        dtVcopy(apex, closestStart);
        dtVcopy(portalLeft, apex);
        dtVcopy(portalRight, apex);
        // Portal numbers at which the apex and the two sides were last set; the loop goes back to
        // them after a corner.
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        unsigned char leftPolyType = 0, rightPolyType = 0;
        dtPolyRef leftPolyRef = path[0], rightPolyRef = path[0];
        // The last round, i = n - 1, has no portal and uses the end point as both sides.
        for (int i = 0; i < n && going; ++i) {
            float left[3], right[3];
            unsigned char toType;
            if (i + 1 < n) {
                const Portal& p = portals_[static_cast<size_t>(i)];
                if (!p.ok) {
                    // No way into the next polygon: the end is clamped to this one, and the path
                    // ends there.
                    if (dtStatusSucceed(query.closestPointOnPolyBoundary(path[i], target, closestEnd)))
                        out.Add(closestEnd, 0, path[i]);
                    // Also keeps the end flag from being added after the loop, since this path
                    // does not reach the target.
                    going = false;
                    break;
                }
                dtVcopy(left, p.left);
                dtVcopy(right, p.right);
                toType = p.toType;
                // Starting really close to the first portal: on to the next.
                if (i == 0) {
                    float t;
                    // An apex practically on the portal would make triangles without area, whose
                    // sign says nothing.
                    if (dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
                }
            } else {
                dtVcopy(left, closestEnd);
                dtVcopy(right, closestEnd);
                toType = DT_POLYTYPE_GROUND;
            }
            // The right side.
            if (dtTriArea2D(apex, portalRight, right) <= 0.0f) {
                // The side moves in while the apex still sits on it or the new point has not
                // crossed the left side. Otherwise the path must bend around the left point, which
                // becomes a corner and the new apex.
                if (dtVequal(apex, portalRight) || dtTriArea2D(apex, portalLeft, right) > 0.0f) {
                    dtVcopy(portalRight, right);
                    // Reference 0 marks a side that rests on the end point; a corner made from it
                    // later gets the end flag.
                    rightPolyRef = (i + 1 < n) ? path[i + 1] : 0;
                    rightPolyType = toType;
                    rightIndex = i;
                } else {
                    dtVcopy(apex, portalLeft);
                    apexIndex = leftIndex;
                    unsigned char flag = 0;
                    if (!leftPolyRef)
                        flag = DT_STRAIGHTPATH_END;
                    else if (leftPolyType == DT_POLYTYPE_OFFMESH_CONNECTION)
                        flag = DT_STRAIGHTPATH_OFFMESH_CONNECTION;
                    if (!out.Add(apex, flag, leftPolyRef)) {
                        going = false;
                        break;
                    }
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    // The loop's own increment follows, so scanning resumes at the portal after
                    // the apex. Portals already seen are read again, because they look different
                    // from there.
                    i = apexIndex;  // again from the new apex
                    continue;
                }
            }
            // The left side.
            if (dtTriArea2D(apex, portalLeft, left) >= 0.0f) {
                // Mirror image of the right side, with the area signs turned round.
                if (dtVequal(apex, portalLeft) || dtTriArea2D(apex, portalRight, left) < 0.0f) {
                    dtVcopy(portalLeft, left);
                    leftPolyRef = (i + 1 < n) ? path[i + 1] : 0;
                    leftPolyType = toType;
                    leftIndex = i;
                } else {
                    dtVcopy(apex, portalRight);
                    apexIndex = rightIndex;
                    unsigned char flag = 0;
                    if (!rightPolyRef)
                        flag = DT_STRAIGHTPATH_END;
                    else if (rightPolyType == DT_POLYTYPE_OFFMESH_CONNECTION)
                        flag = DT_STRAIGHTPATH_OFFMESH_CONNECTION;
                    if (!out.Add(apex, flag, rightPolyRef)) {
                        going = false;
                        break;
                    }
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    // Also the direct way for a corridor of one polygon, which gets just start and end.
    if (going) out.Add(closestEnd, DT_STRAIGHTPATH_END, 0);

    // As the corridor gives its corners: none closer than 1 cm at the front, none after a link off
    // the mesh.
    int count = out.count;
    static const float kMinTargetDist = 0.01f;
    while (count) {
        // Compares in the ground plane only, ignoring height. The start normally goes here, since
        // it lies at the position; an off-mesh corner stays however near it is.
        if ((flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) || dtVdist2DSqr(&verts[0], pos) > dtSqr(kMinTargetDist))
            break;
        --count;
        if (count) {
            std::memmove(flags, flags + 1, sizeof(unsigned char) * static_cast<size_t>(count));
            std::memmove(refs, refs + 1, sizeof(dtPolyRef) * static_cast<size_t>(count));
            std::memmove(verts, verts + 3, sizeof(float) * 3 * static_cast<size_t>(count));
        }
    }
    for (int i = 0; i < count; ++i)
        if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
            // The link's own corner is kept: a flag at index 2 of 5 corners leaves 3.
            count = i + 1;
            break;
        }
    return count;
}

}  // namespace engine::nav_detail
