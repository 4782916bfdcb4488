/*
 * Turns triangles into one Detour tile and moves that tile to and from a checksummed file.
 * Triangles gathered by Add and AddBox go through Build, which voxelises them, fills closed
 * solids, filters out places where an agent cannot stand, and shapes the rest into polygons packed
 * as tile bytes. Serialize puts a fixed header before those bytes; Deserialize checks the header,
 * settings and checksum, then has ValidateTile walk the tile before it copies anything out. Build
 * and Deserialize share the same settings limits. Failures are logged and come back as nullopt or
 * false, and no state is kept between calls.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/Log.h"

namespace engine {

namespace {

// Routes Recast's own error lines to the log.
class BuildContext final : public rcContext {
public:
    // True switches Recast's logging on; with it off, doLog would not be called.
    BuildContext() : rcContext(true) {}

protected:
    // Passes on errors only and drops progress and warnings. Build logs its own line for a failed
    // stage, so these lines add the detail behind it. The length is used rather than a terminator.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            Log::Warn("navmesh build: {}", std::string_view(msg, static_cast<size_t>(len)));
    }
};

// Recast objects come from rcAlloc* functions and must go back through the matching rcFree*, not
// delete. Held in a unique_ptr with one of these deleters, they are released on each early return
// in Build.
struct HeightfieldDel {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDel {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDel {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDel {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDel {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The file starts with four 4-byte fields (magic, version, tile size, checksum), then the settings
// floats: 16 + 7 * 4 = 44 bytes before the tile.
constexpr char kMagic[4] = {'T', 'N', 'A', 'V'};
// Deserialize refuses any other number, so it has to change whenever the layout of the file does.
constexpr uint32_t kVersion = 1;
// Must equal the length of the settings lists in both Serialize and Deserialize, which have to
// keep the same order.
constexpr size_t kSettingsFloats = 7;
constexpr size_t kHeaderSize = 16 + kSettingsFloats * 4;
// 16,777,216 grid columns, for example 4096 x 4096, which is still accepted.
constexpr long long kMaxCells = 16LL * 1024 * 1024;

// 32-bit FNV-1a: xor first, then multiply, wrapping modulo 2^32. Changing the order or a constant
// makes existing files fail their checksum.
uint32_t Fnv1a(const unsigned char* p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

// Lowest byte first whatever the host's byte order: 44 is written as 2c 00 00 00. Only the header
// goes through here; the tile is stored as it lies in memory.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
uint32_t GetU32(const unsigned char* p) {
    // Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 as a
    // signed int would overflow.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void PutF32(std::string& out, float f) {
    // Copies the bit pattern, so a setting reads back exactly as it was written.
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
float GetF32(const unsigned char* p) {
    uint32_t v = GetU32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// Coordinates of a baked tile stay within +-kMaxCoordinate metres, so that distances and path
// costs stay finite.
constexpr float kMaxCoordinate = 1.0e6f;
// One centimetre, the same as the smallest cellSize that SettingsValid accepts.
constexpr float kMinTileExtent = 0.01f;

bool InCoordinateRange(float v) {
    return std::isfinite(v) && std::abs(v) <= kMaxCoordinate;
}
// Tile floats are in host order, unlike the header's, and may lie at an unaligned address, hence
// the memcpy.
float GetF32Native(const unsigned char* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

// Twice the signed area of the triangle a, b, c seen from above, as Detour reckons it: positive for
// the winding of its polygons.
float TriArea2D(const float* a, const float* b, const float* c) {
    // With a at the origin, b one metre along z and c one metre along x, this gives 1 * 1 - 0 * 0
    // = 1; swapping b and c gives -1.
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

// A polygon as Detour's queries expect it: convex (collinear corners allowed), wound as Detour's
// own, with an area.
bool ConvexAndWound(const unsigned char* verts, const dtPoly& poly) {
    // The caller must already have checked vertCount against DT_VERTS_PER_POLYGON and each vertex
    // index against the tile, since both are used here unchecked.
    float v[DT_VERTS_PER_POLYGON][3];
    for (int k = 0; k < poly.vertCount; ++k)
        for (int c = 0; c < 3; ++c) v[k][c] = GetF32Native(verts + 12 * static_cast<size_t>(poly.verts[k]) + 4 * c);
    const int n = poly.vertCount;
    float area = 0;
    // Each corner is tested with its two neighbours, wrapping round at the ends; one turn the
    // wrong way rejects the polygon.
    for (int k = 0; k < n; ++k) {
        const float* a = v[(k + n - 1) % n];
        const float* b = v[k];
        const float* c = v[(k + 1) % n];
        const float abx = b[0] - a[0], abz = b[2] - a[2], acx = c[0] - a[0], acz = c[2] - a[2];
        // Grows with the squared lengths so that rounding on large polygons is not taken for a
        // dent: with ab 10 m and ac 20 m long it is 1e-5 * (100 + 400) = 0.005.
        const float tolerance = 1e-5f * (abx * abx + abz * abz + acx * acx + acz * acz);
        if (TriArea2D(a, b, c) < -tolerance) return false;
        // Sums a fan of triangles from corner 0 and gives twice the area: 8 for a 2 x 2 square.
        // Corners all on one line pass the turn test but end with no area, so the final comparison
        // rejects them.
        if (k >= 2) area += TriArea2D(v[0], v[k - 1], v[k]);
    }
    return area > 0;
}

// Rounds up to a multiple of 4, as Detour pads each section of a tile: 13 becomes 16, 16 stays 16.
size_t Align4(size_t x) {
    return (x + 3) & ~static_cast<size_t>(3);
}

bool SettingsValid(const NavMeshBuildSettings& s) {
    // Both ends are inclusive. The cell sizes must stay above zero because Build divides by them,
    // and a height above zero makes walkableHeight at least one cell; radius, climb and slope may
    // be zero.
    auto ok = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    return ok(s.agentRadius, 0, 100) && ok(s.agentHeight, 0.01f, 100) && ok(s.agentClimb, 0, 100) &&
           ok(s.agentSlope, 0, 90) && ok(s.cellSize, 0.01f, 100) && ok(s.cellHeight, 0.01f, 100) &&
           ok(s.minRegionArea, 0, 1e6f);
}

// Fills closed groups (see NavMeshBuildInput): along the vertical line through each cell centre,
// from a downward face up to the next upward face, as one non-walkable span. Added after the
// surfaces so that a filled span keeps the area of the surface on its top.
void FillSolids(rcContext* ctx, const NavMeshBuildInput& in, const float* verts, const rcConfig& cfg,
                rcHeightfield& hf) {
    // One crossing of a cell's vertical centre line with a triangle; col is x + z * width, and
    // down tells a downward face from an upward one.
    struct Hit {
        int col;
        float y;
        bool down;
    };
    std::vector<Hit> hits;
    const int nt = in.triangleCount();
    // Without groups the whole input counts as one. The triangle count appended below closes the
    // last range: starts {0, 12} with 24 triangles give 0-12 and 12-24.
    std::vector<int> starts = in.groups.empty() ? std::vector<int>{0} : in.groups;
    starts.push_back(nt);
    for (size_t p = 0; p + 1 < starts.size(); ++p) {
        // Clamped because groups can be filled without Add; starts out of order then give an empty
        // range, not a read past the indices.
        const int t0 = std::clamp(starts[p], 0, nt), t1 = std::clamp(starts[p + 1], 0, nt);
        // A group with no downward face, such as a plain ground sheet, has nothing to open a
        // filled run, so the per-cell work is skipped.
        bool anyDown = false;
        for (int t = t0; t < t1 && !anyDown; ++t) {
            const float* a = &verts[in.indices[t * 3] * 3];
            const float* b = &verts[in.indices[t * 3 + 1] * 3];
            const float* c = &verts[in.indices[t * 3 + 2] * 3];
            float ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
            anyDown = ny < -1e-9f;
        }
        if (!anyDown) continue;
        hits.clear();
        for (int t = t0; t < t1; ++t) {
            const float* a = &verts[in.indices[t * 3] * 3];
            const float* b = &verts[in.indices[t * 3 + 1] * 3];
            const float* c = &verts[in.indices[t * 3 + 2] * 3];
            // y of (b - a) x (c - a): positive for an upward face.
            const float ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
            // Vertical faces cover no cell centre. This also keeps the division below sound, since
            // d is -ny.
            if (std::abs(ny) < 1e-9f) continue;
            const float minx = std::min({a[0], b[0], c[0]}), maxx = std::max({a[0], b[0], c[0]});
            const float minz = std::min({a[2], b[2], c[2]}), maxz = std::max({a[2], b[2], c[2]});
            // Finds the cells whose centres lie within the triangle's extent. With cells of 0.5
            // and an extent of 1.0 to 2.0 from the grid's edge: ceil(2 - 0.5) = 2 and floor(4 -
            // 0.5) = 3, so cells 2 and 3 with centres 1.25 and 1.75.
            const int x0 = std::max(0, static_cast<int>(std::ceil((minx - cfg.bmin[0]) / cfg.cs - 0.5f)));
            const int x1 =
                std::min(cfg.width - 1, static_cast<int>(std::floor((maxx - cfg.bmin[0]) / cfg.cs - 0.5f)));
            const int z0 = std::max(0, static_cast<int>(std::ceil((minz - cfg.bmin[2]) / cfg.cs - 0.5f)));
            const int z1 =
                std::min(cfg.height - 1, static_cast<int>(std::floor((maxz - cfg.bmin[2]) / cfg.cs - 0.5f)));
            for (int z = z0; z <= z1; ++z) {
                const float pz = cfg.bmin[2] + (z + 0.5f) * cfg.cs;
                for (int x = x0; x <= x1; ++x) {
                    const float px = cfg.bmin[0] + (x + 0.5f) * cfg.cs;
                    // Barycentric coordinates in the xz plane.
                    const float d = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
                    const float u = ((px - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (pz - a[2])) / d;
                    const float v = ((b[0] - a[0]) * (pz - a[2]) - (px - a[0]) * (b[2] - a[2])) / d;
                    // A little slack so that a centre on the edge shared by two triangles is not
                    // missed by both. It may be hit twice, which does no harm: the second hit
                    // finds the run already open or already closed.
                    const float e = 1e-5f;
                    if (u < -e || v < -e || u + v > 1 + e) continue;
                    const float y = a[1] + u * (b[1] - a[1]) + v * (c[1] - a[1]);
                    hits.push_back({x + z * cfg.width, y, ny < 0});
                }
            }
        }
        // Groups hits by column and orders them upward. At equal heights the downward face comes
        // first, so a sheet with two sides opens and closes at once; the other way round it would
        // stay open and fill up to the next surface above.
        std::sort(hits.begin(), hits.end(), [](const Hit& l, const Hit& r) {
            return l.col != r.col ? l.col < r.col : (l.y != r.y ? l.y < r.y : l.down > r.down);
        });
        const float ics = 1.0f / cfg.ch;
        for (size_t i = 0; i < hits.size();) {
            const int col = hits[i].col;
            // Each column starts closed, and a run still open when the column ends is dropped
            // without filling.
            bool open = false;
            float start = 0;
            for (; i < hits.size() && hits[i].col == col; ++i) {
                // Further downward faces inside an open run are ignored, and the first upward face
                // ends it. Down at 0, up at 1, down at 2, up at 3 fills 0-1 and 2-3 and leaves the
                // gap free.
                if (hits[i].down && !open) {
                    open = true;
                    start = hits[i].y;
                } else if (!hits[i].down && open) {
                    open = false;
                    // Heights become whole cells above the grid's floor. With cells of 0.25 and a
                    // floor at 0, a run from 0.6 to 1.6 gives floor(2.4) = 2 and floor(6.4) = 6.
                    // Rounding the top down keeps the fill from rising above the surface's own
                    // span.
                    int smin = std::clamp(static_cast<int>(std::floor((start - cfg.bmin[1]) * ics)), 0,
                                          RC_SPAN_MAX_HEIGHT);
                    int smax = std::clamp(static_cast<int>(std::floor((hits[i].y - cfg.bmin[1]) * ics)), 0,
                                          RC_SPAN_MAX_HEIGHT);
                    // A run thinner than one cell can collapse to nothing and is skipped. Where
                    // spans merge with tops within walkableClimb, Recast keeps the higher area
                    // value; RC_NULL_AREA is 0, so the surface's area wins.
                    if (smax > smin)
                        rcAddSpan(ctx, hf, col % cfg.width, col / cfg.width,
                                  static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                                  RC_NULL_AREA, cfg.walkableClimb);
                }
            }
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- input

void NavMeshBuildInput::Add(const std::vector<Vector3>& v, const std::vector<int>& idx, int area) {
    // An unknown area becomes an obstacle rather than walkable ground.
    if (area < 0 || area >= NavArea::Count) area = NavArea::NotWalkable;
    // Taken before the vertices are appended: the incoming indices count from 0 within v, so after
    // 8 earlier vertices index 2 becomes 10.
    const int base = static_cast<int>(vertices.size());
    const int n = static_cast<int>(v.size());
    // Areas are matched to triangles by position. If indices were filled in directly without
    // areas, the gap is padded as walkable so that the new entries line up.
    areas.resize(indices.size() / 3, NavArea::Walkable);
    // Marks where this call's triangles begin, so FillSolids treats each Add as its own closed
    // shape. Splitting one solid over two calls would part its bottom from its top.
    groups.push_back(static_cast<int>(indices.size() / 3));
    size_t dropped = 0;
    // One or two indices left over at the end are ignored and not counted as dropped.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        int a = idx[t], b = idx[t + 1], c = idx[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        indices.insert(indices.end(), {base + a, base + b, base + c});
        areas.push_back(static_cast<uint8_t>(area));
    }
    if (dropped)
        Log::Warn("navmesh input: {} triangles with indices outside {} vertices were dropped", dropped, n);
    // All vertices go in, used or not, so that base stays right for the indices; they count toward
    // the grid's bounds too.
    vertices.insert(vertices.end(), v.begin(), v.end());
}

void NavMeshBuildInput::AddBox(const Vector3& center, const Vector3& size, int area) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    // The bits of i choose the side on x, y and z: corner 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        v.push_back(center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Each face: four corners and its outward normal; triangles are wound so their normal points out.
    struct Face {
        int a, b, c, d;
        Vector3 n;
    };
    // Corners go round the rim of each face, so that a, b, c and a, c, d split it along one
    // diagonal.
    const Face faces[6] = {{2, 3, 7, 6, Vector3::up},      {0, 1, 5, 4, Vector3::down},
                           {1, 3, 7, 5, Vector3::right},   {0, 2, 6, 4, Vector3::left},
                           {4, 5, 7, 6, Vector3::forward}, {0, 1, 3, 2, Vector3::back}};
    std::vector<int> idx;
    // Swaps two corners when the triangle faces inward. For the top, corners 2, 3, 7 give a cross
    // product pointing down, so it becomes 2, 7, 3. FillSolids and the slope test depend on this
    // winding.
    auto tri = [&](int a, int b, int c, const Vector3& n) {
        Vector3 cr = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (Vector3::Dot(cr, n) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    };
    for (const Face& f : faces) {
        tri(f.a, f.b, f.c, f.n);
        tri(f.a, f.c, f.d, f.n);
    }
    // A single Add keeps all twelve triangles in one group, so the inside of the box is filled.
    Add(v, idx, area);
}

// ---------------------------------------------------------------- build

std::optional<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildInput& input,
                                                 const NavMeshBuildSettings& s) {
    // Comes first because everything below divides by the cell sizes or turns settings into
    // integers.
    if (!SettingsValid(s)) {
        Log::Error(
            "navmesh build: settings out of range (radius {}, height {}, climb {}, slope {}, cell {}x{})",
            s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight);
        return std::nullopt;
    }
    const int nt = input.triangleCount();
    const int nv = static_cast<int>(input.vertices.size());
    if (nt == 0 || nv == 0) {
        Log::Warn("navmesh build: no triangles");
        return std::nullopt;
    }
    // Recast wants packed x, y, z floats. Copying avoids relying on the layout of Vector3 and lets
    // each value be checked on the way; one NaN would spoil the grid coordinates worked out from
    // it.
    std::vector<float> verts(static_cast<size_t>(nv) * 3);
    for (int i = 0; i < nv; ++i) {
        const Vector3& p = input.vertices[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            Log::Error("navmesh build: vertex {} is not finite", i);
            return std::nullopt;
        }
        verts[i * 3 + 0] = p.x;
        verts[i * 3 + 1] = p.y;
        verts[i * 3 + 2] = p.z;
    }
    const int* tris = input.indices.data();
    // Checked even though Add filters its indices, since the input can be filled without it;
    // Recast and FillSolids use them unchecked.
    for (int i = 0; i < nt * 3; ++i) {
        if (tris[i] < 0 || tris[i] >= nv) {
            Log::Error("navmesh build: index {} is outside {} vertices", tris[i], nv);
            return std::nullopt;
        }
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounded toward caution: height and radius up, climb down. Height 2 with cells 0.3 high needs
    // ceil(6.67) = 7 cells, climb 0.75 allows floor(2.5) = 2, and radius 0.5 with cells 0.2 wide
    // gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Twelve metres in cells, 48 at a cell size of 0.25. Cells wider than 12 m give 0, which turns
    // edge splitting off.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Square metres to cells: 2 at a cell size of 0.25 is 2 / 0.0625 = 32. The merge size below is
    // in cells already and does not scale with cellSize.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // These two are in metres, not cells: a height sample every six cells and an error of up to
    // one cell height.
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // A little headroom so agents standing on the highest surface still have clearance.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long because the int product could overflow. Input with no extent on x or
    // z, such as a single straight wall, gives a zero side and also stops here.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells || cfg.width <= 0 || cfg.height <= 0) {
        Log::Error("navmesh build: {} x {} cells is too large a grid (raise cellSize)", cfg.width,
                   cfg.height);
        return std::nullopt;
    }
    // Span heights are stored in a small bit field, so the whole height, headroom included, must
    // fit in RC_SPAN_MAX_HEIGHT cells.
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > RC_SPAN_MAX_HEIGHT) {
        Log::Error("navmesh build: the geometry is too tall for cellHeight {}", cfg.ch);
        return std::nullopt;
    }

    // Areas: engine area a goes to Recast as a + 1 (0 is Recast's "not walkable"); steep or
    // downward faces are cleared by the slope test.
    std::vector<unsigned char> areas(static_cast<size_t>(nt));
    for (int i = 0; i < nt; ++i) {
        // Triangles past the end of the areas list count as walkable.
        int a = i < static_cast<int>(input.areas.size()) ? input.areas[i] : NavArea::Walkable;
        areas[i] = (a == NavArea::NotWalkable || a >= NavArea::Count) ? RC_NULL_AREA
                                                                      : static_cast<unsigned char>(a + 1);
    }
    BuildContext ctx;
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris, nt, areas.data());

    std::unique_ptr<rcHeightfield, HeightfieldDel> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("navmesh build: out of memory for the heightfield");
        return std::nullopt;
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris, areas.data(), nt, *solid, cfg.walkableClimb)) {
        Log::Error("navmesh build: rasterisation failed");
        return std::nullopt;
    }
    FillSolids(&ctx, input, verts.data(), cfg, *solid);
    // The order matters: this filter can make a low obstacle walkable again when it is a step
    // within walkableClimb of walkable ground. The next two then clear ledges and spots without
    // headroom; run before it, they could have their work undone.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDel> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        Log::Error("navmesh build: compact heightfield failed");
        return std::nullopt;
    }
    // The compact field replaces the solid one from here on, so its memory is released before the
    // later stages allocate theirs.
    solid.reset();
    // Each step needs the one before: erosion pulls the surface in by the agent's radius, the
    // distance field measures what is left, and the regions grow from those distances. The border
    // size is 0 because the tile has no neighbours.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Error("navmesh build: region partition failed");
        return std::nullopt;
    }
    std::unique_ptr<rcContourSet, ContourDel> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        Log::Error("navmesh build: contours failed");
        return std::nullopt;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDel> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        Log::Error("navmesh build: polygon mesh failed");
        return std::nullopt;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDel> dmesh(rcAllocPolyMeshDetail());
    // Reads surface heights from the compact field again, which is why that one is kept alive
    // until here.
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        Log::Error("navmesh build: detail mesh failed");
        return std::nullopt;
    }
    if (pmesh->npolys == 0) {
        Log::Warn("navmesh build: no walkable surface in {} triangles", nt);
        return std::nullopt;
    }
    // Detour stores vertex indices in 16 bits and keeps 0xffff as a marker.
    if (pmesh->nverts >= 0xffff) {
        Log::Error("navmesh build: {} vertices is more than one tile holds", pmesh->nverts);
        return std::nullopt;
    }
    // Undoes the + 1 shift and gives each polygon one flag bit: Recast area 4 becomes engine area
    // 3 with flag 8. Flags are 16 bits wide, so NavArea::Count can be at most 16.
    for (int i = 0; i < pmesh->npolys; ++i) {
        int area = pmesh->areas[i] == RC_NULL_AREA ? NavArea::NotWalkable : pmesh->areas[i] - 1;
        if (area < 0 || area >= NavArea::Count) area = NavArea::Walkable;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params;
    // Fields left at zero mean no off-mesh links and tile position 0,0,0, both of which
    // ValidateTile insists on.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // In metres here, not in the cell counts used for cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navSize)) {
        Log::Error("navmesh build: Detour rejected the polygon mesh ({} polygons)", pmesh->npolys);
        return std::nullopt;
    }
    NavMeshData out;
    // The buffer belongs to Detour's allocator, so the bytes are copied out and it is released
    // with dtFree.
    out.tile.assign(navData, navData + navSize);
    dtFree(navData);
    out.settings = s;
    out.polygonCount = pmesh->npolys;
    return out;
}

// ---------------------------------------------------------------- baked file

bool NavMeshBuilder::ValidateTile(const unsigned char* data, size_t size, std::string* why) {
    // Detour follows the counts, offsets and indices of a tile without bounds checks, so all of
    // them are checked here first. The order counts: later checks read through values that earlier
    // ones have limited. `why` may be null and is written only on failure.
    auto fail = [why](const char* w) {
        if (why) *why = w;
        return false;
    };
    if (!data || size < sizeof(dtMeshHeader)) return fail("shorter than a tile header");
    dtMeshHeader h;
    // Records are copied out rather than cast in place, because in a loaded file the tile starts
    // 44 bytes in and may not be aligned for them.
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC) return fail("not a Detour tile");
    if (h.version != DT_NAVMESH_VERSION) return fail("Detour tile of another version");
    if (h.x != 0 || h.y != 0 || h.layer != 0) return fail("tile position is not 0,0,0");
    // No counted item takes less than one byte, so a count above the tile's size cannot be true.
    // Limiting the counts here also bounds the size products below.
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || static_cast<size_t>(c) > size) return fail("negative or oversized count");
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return fail("unexpected off-mesh links");
    if (h.polyCount == 0 || h.vertCount == 0) return fail("empty tile");
    if (h.detailMeshCount != h.polyCount) return fail("detail mesh count differs from polygon count");
    // Sections follow each other in Detour's order: header, vertices, polygons, links, detail
    // meshes, detail vertices, detail triangles (4 bytes each) and tree nodes. Since their sum
    // must equal the size exactly, every section offset used later lies inside the buffer.
    const size_t headerSize = Align4(sizeof(dtMeshHeader));
    const size_t vertsSize = Align4(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
    const size_t polysSize = Align4(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
    const size_t linksSize = Align4(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
    const size_t dmeshSize = Align4(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
    const size_t dvertsSize = Align4(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
    const size_t dtrisSize = Align4(4 * static_cast<size_t>(h.detailTriCount));
    const size_t bvSize = Align4(sizeof(dtBVNode) * static_cast<size_t>(h.bvNodeCount));
    const size_t total =
        headerSize + vertsSize + polysSize + linksSize + dmeshSize + dvertsSize + dtrisSize + bvSize;
    if (total != size) return fail("tile size does not match its counts");

    // Bounds and agent sizes: finite, ordered, within the coordinate range, and a tile whose width
    // and depth are not vanishingly small (queries divide by them).
    for (float f : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor})
        if (!std::isfinite(f)) return fail("non-finite agent size or quantisation factor");
    for (int k = 0; k < 3; ++k) {
        if (!InCoordinateRange(h.bmin[k]) || !InCoordinateRange(h.bmax[k]) || h.bmin[k] > h.bmax[k])
            return fail("tile bounds not finite, out of range or inverted");
    }
    if (h.bmax[0] - h.bmin[0] < kMinTileExtent || h.bmax[2] - h.bmin[2] < kMinTileExtent)
        return fail("tile narrower than a cell");
    // Queries quantise positions inside the bounds to 16 bits for the bounding-volume tree.
    if (!(h.bvQuantFactor > 0)) return fail("quantisation factor not positive");
    // The factor is one over the cell size. At cells of 0.25 m it is 4: an extent of 16383 m gives
    // 65533 and passes, 16384 m gives 65537 and fails.
    for (int k = 0; k < 3; ++k)
        if ((h.bmax[k] - h.bmin[k]) * h.bvQuantFactor + 1.0f >= 65535.0f)
            return fail("tile bounds too large for its quantisation factor");

    auto vertsOk = [](const unsigned char* v, int n) {
        for (size_t i = 0; i < 3 * static_cast<size_t>(n); ++i)
            if (!InCoordinateRange(GetF32Native(v + 4 * i))) return false;
        return true;
    };
    if (!vertsOk(data + headerSize, h.vertCount)) return fail("polygon vertex not finite or out of range");

    const unsigned char* p = data + headerSize + vertsSize;
    // Counts each shared edge twice, once from either side, as Detour needs a link in each
    // direction: two polygons with one common edge need 2.
    size_t internalEdges = 0;
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, p + sizeof(dtPoly) * static_cast<size_t>(i), sizeof(poly));
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return fail("polygon vertex count");
        if (poly.getType() != DT_POLYTYPE_GROUND) return fail("polygon type");
        // Query flags are 1 << area: only the documented areas fit.
        if (poly.getArea() >= NavArea::Count) return fail("polygon area past the last area");
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount) return fail("polygon vertex index");
            // 0 means an outer edge and DT_EXT_LINK an edge on the tile's border; otherwise it is
            // the neighbour's index plus one, so 5 names polygon 4.
            unsigned short nei = poly.neis[k];
            if (nei != 0 && !(nei & DT_EXT_LINK)) {
                if (nei - 1 >= h.polyCount || nei - 1 == i) return fail("polygon neighbour index");
                ++internalEdges;
            }
        }
        // Has to come after the loop above, which checked the vertex indices it reads through.
        if (!ConvexAndWound(data + headerSize, poly)) return fail("polygon not convex or wound the wrong way");
    }
    // A walk along the surface (Detour's ray cast) goes from polygon to polygon through their shared
    // edges; an edge that names a neighbour which does not name it back over the same two vertices
    // can send it round in circles.
    for (int i = 0; i < h.polyCount; ++i) {
        // A second pass, because a neighbour may come later in the list: by now every polygon's
        // corner count and neighbour indices have been checked.
        dtPoly a;
        std::memcpy(&a, p + sizeof(dtPoly) * static_cast<size_t>(i), sizeof(a));
        for (int k = 0; k < a.vertCount; ++k) {
            const unsigned short nei = a.neis[k];
            if (nei == 0 || (nei & DT_EXT_LINK)) continue;
            dtPoly b;
            std::memcpy(&b, p + sizeof(dtPoly) * static_cast<size_t>(nei - 1), sizeof(b));
            // Both polygons are wound the same way, so they run along a shared edge in opposite
            // directions: if this one goes from vertex 7 to 9, the neighbour must go from 9 to 7
            // and name this polygon as i + 1.
            const unsigned short va = a.verts[k], vb = a.verts[(k + 1) % a.vertCount];
            bool back = false;
            for (int j = 0; j < b.vertCount && !back; ++j)
                back = b.verts[j] == vb && b.verts[(j + 1) % b.vertCount] == va && b.neis[j] == i + 1;
            if (!back) return fail("polygon neighbours that do not share their edge");
        }
    }
    // Detour links every internal neighbour edge when the tile is added, from a free list of
    // maxLinkCount entries (which must not be empty).
    if (h.maxLinkCount < 1 || static_cast<size_t>(h.maxLinkCount) < internalEdges)
        return fail("fewer links than the polygons' neighbours need");

    // The links section is stepped over unread, since Detour rebuilds its contents when the tile
    // is added.
    const unsigned char* pd = p + polysSize + linksSize;
    const unsigned char* dverts = pd + dmeshSize;
    const unsigned char* tris = dverts + dvertsSize;
    if (!vertsOk(dverts, h.detailVertCount)) return fail("detail vertex not finite or out of range");
    // A detail triangle's fourth byte holds two flag bits per edge. The boundary bit of all three
    // edges together makes 1 + 4 + 16 = 21.
    constexpr int kAnyBoundaryEdge =
        DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);
    for (int i = 0; i < h.detailMeshCount; ++i) {
        dtPolyDetail d;
        std::memcpy(&d, pd + sizeof(dtPolyDetail) * static_cast<size_t>(i), sizeof(d));
        dtPoly poly;
        std::memcpy(&poly, p + sizeof(dtPoly) * static_cast<size_t>(i), sizeof(poly));
        // Added as size_t so that a large base cannot wrap round and seem to fit.
        if (static_cast<size_t>(d.vertBase) + d.vertCount > static_cast<size_t>(h.detailVertCount) ||
            static_cast<size_t>(d.triBase) + d.triCount > static_cast<size_t>(h.detailTriCount))
            return fail("detail mesh range");
        // The closest point of a polygon is looked for on its detail triangles' boundary edges:
        // a polygon needs at least one triangle with at least one such edge.
        if (d.triCount == 0) return fail("polygon without detail triangles");
        bool boundary = false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + 4 * (static_cast<size_t>(d.triBase) + t);
            // Indices below the polygon's corner count name its corners, and those above name its
            // own extra vertices: with 4 corners and 2 extras, 0 to 5 are valid and 4 is the first
            // extra.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + d.vertCount) return fail("detail triangle index");
            if (tri[3] & kAnyBoundaryEdge) boundary = true;
        }
        if (!boundary) return fail("polygon without a boundary edge in its detail mesh");
    }
    const unsigned char* bv = tris + dtrisSize;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n;
        std::memcpy(&n, bv + sizeof(dtBVNode) * static_cast<size_t>(i), sizeof(n));
        // A leaf holds a polygon index. A negative value is how far to jump ahead when the node's
        // box is missed: node 3 with -4 goes on to 7, which may equal the node count (the end) but
        // not pass it.
        if (n.i >= 0 ? n.i >= h.polyCount : static_cast<long long>(i) - n.i > h.bvNodeCount)
            return fail("bounding volume node");
    }
    return true;
}

std::string NavMeshData::Serialize() const {
    std::string out;
    out.reserve(kHeaderSize + tile.size());
    out.append(kMagic, 4);
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(tile.size()));
    // Covers the tile bytes only; the settings that follow are checked by range when read.
    PutU32(out, Fnv1a(tile.data(), tile.size()));
    // The same order as `fields` in Deserialize; the file carries no names to tell them apart.
    for (float f : {settings.agentRadius, settings.agentHeight, settings.agentClimb, settings.agentSlope,
                    settings.cellSize, settings.cellHeight, settings.minRegionArea})
        PutF32(out, f);
    out.append(reinterpret_cast<const char*>(tile.data()), tile.size());
    return out;
}

std::optional<NavMeshData> NavMeshData::Deserialize(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The length test comes first, so the fixed header offsets read below are within the bytes.
    if (bytes.size() < kHeaderSize || std::memcmp(b, kMagic, 4) != 0) {
        Log::Error("navmesh file: not a baked navigation mesh ({} bytes)", bytes.size());
        return std::nullopt;
    }
    uint32_t version = GetU32(b + 4);
    if (version != kVersion) {
        Log::Error("navmesh file: format version {} (this build reads {})", version, kVersion);
        return std::nullopt;
    }
    uint32_t size = GetU32(b + 8);
    // Cannot wrap, as the length was checked above. It must match exactly, so both a cut-off file
    // and one with extra bytes are refused.
    if (bytes.size() - kHeaderSize != size) {
        Log::Error("navmesh file: {} bytes of tile data, the header says {}", bytes.size() - kHeaderSize,
                   size);
        return std::nullopt;
    }
    const unsigned char* data = b + kHeaderSize;
    if (Fnv1a(data, size) != GetU32(b + 12)) {
        Log::Error("navmesh file: checksum mismatch");
        return std::nullopt;
    }
    NavMeshData out;
    float* fields[] = {&out.settings.agentRadius,  &out.settings.agentHeight, &out.settings.agentClimb,
                       &out.settings.agentSlope,   &out.settings.cellSize,    &out.settings.cellHeight,
                       &out.settings.minRegionArea};
    // Fills the settings through the pointers in file order, then puts them through the same
    // limits as Build.
    for (size_t i = 0; i < kSettingsFloats; ++i) *fields[i] = GetF32(b + 16 + 4 * i);
    if (!SettingsValid(out.settings)) {
        Log::Error("navmesh file: build settings out of range");
        return std::nullopt;
    }
    std::string why;
    // The checksum shows only that the bytes are those that were summed, not that they form a
    // usable tile, so the structure is checked as well.
    if (!NavMeshBuilder::ValidateTile(data, size, &why)) {
        Log::Error("navmesh file: bad tile data ({})", why);
        return std::nullopt;
    }
    out.tile.assign(data, data + size);
    // The polygon count is not stored in the file's own header; it is taken from the tile's.
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof(h));
    out.polygonCount = h.polyCount;
    return out;
}

bool NavMeshData::SaveToFile(const std::filesystem::path& file) const {
    // A file without a tile would be refused on loading, so it is not written and an existing file
    // stays as it was.
    if (tile.empty()) {
        Log::Error("navmesh file {}: nothing to save", file.string());
        return false;
    }
    std::error_code ec;
    // A bare file name has no parent to create. The error is not looked at here; a missing
    // directory shows up when the stream fails below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside the target and then renamed over it, so a failed write leaves the previous
    // file in place: level.nav goes through level.nav.tmp.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which some platforms refuse for
        // an open file.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        std::string bytes = Serialize();
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Catches a failed open too, since writing to a stream that did not open leaves it failed.
        if (!f) {
            Log::Error("navmesh file {}: cannot write", file.string());
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        // Logged before the temporary file is removed, because the removal reuses ec.
        Log::Error("navmesh file {}: {}", file.string(), ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<NavMeshData> NavMeshData::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        Log::Error("navmesh file {}: cannot open", file.string());
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. A read that
    // stops early gives fewer bytes, which Deserialize refuses by length.
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return Deserialize(bytes);
}

}  // namespace engine
