/*
 * Holds the world's single navigation mesh, builds it when needed and answers queries on it.
 * Changes to sources or settings only mark the mesh stale; the next query or AfterUpdate goes
 * through EnsureBuilt, which gathers the sources, runs the builder and hands the result to
 * Install, where the Detour mesh and query are set up. Loading a scene may install a baked tile
 * instead. Queries snap their points to a polygon with NearestPoly before asking Detour.
 * generation_ changes with the mesh, so cached data can tell it is out of date.
 */
#include "engine/nav/NavigationWorld.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManagerState.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

namespace {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "polygon references are 32 bits in this build");

constexpr int kMaxNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

void ToArr(const Vector3& v, float* a) {
    a[0] = v.x;
    a[1] = v.y;
    a[2] = v.z;
}
Vector3 FromArr(const float* a) {
    return {a[0], a[1], a[2]};
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

NavMeshHit Miss() {
    return NavMeshHit{};
}

}  // namespace

float NavMeshPath::length() const {
    float d = 0;
    for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
    return d;
}

// The callback holds a raw this, so its id is kept and the destructor erases it. Starting stale
// makes the first query build even if nothing has marked the mesh since.
NavigationWorld::NavigationWorld(World& world) : world_(world) {
    auto& sm = world_.sceneManager();
    sceneCallback_ = sm.nextCallbackId++;
    sm.loadedCallbacks[sceneCallback_] = [this](Scene& s, LoadSceneMode mode) {
        OnSceneLoaded(s, static_cast<int>(mode));
    };
    stale_ = true;
}

NavigationWorld::~NavigationWorld() {
    world_.sceneManager().loadedCallbacks.erase(sceneCallback_);
    Clear();
}

// ---------------------------------------------------------------- the mesh

bool NavigationWorld::Install(NavMeshData data) {
    // Everything new is set up in locals first and the members change only after the last check,
    // so a refusal leaves the present mesh in use.
    std::string why;
    if (!NavMeshBuilder::ValidateTile(data.tile.data(), data.tile.size(), &why)) {
        Log::Error("navmesh: refused tile data ({})", why);
        return false;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // The mesh gets its own copy from dtAlloc: DT_TILE_FREE_DATA makes Detour release it with
    // dtFree, and Detour writes links into the tile, while data_ keeps the bytes as built for
    // saving.
    auto* bytes = static_cast<unsigned char*>(dtAlloc(data.tile.size(), DT_ALLOC_PERM));
    if (!mesh || !bytes) {
        dtFreeNavMesh(mesh);
        dtFree(bytes);
        Log::Error("navmesh: out of memory");
        return false;
    }
    std::memcpy(bytes, data.tile.data(), data.tile.size());
    dtStatus st = mesh->init(bytes, static_cast<int>(data.tile.size()), DT_TILE_FREE_DATA);
    if (dtStatusFailed(st)) {
        dtFree(bytes);  // init does not take the data when it fails
        dtFreeNavMesh(mesh);
        Log::Error("navmesh: Detour refused the tile (status {:#x})", st);
        return false;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, kMaxNodes))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        Log::Error("navmesh: query set-up failed");
        return false;
    }
    // Clear must come before the assignments, since it frees and nulls the same members.
    Clear();
    mesh_ = mesh;
    query_ = query;
    data_ = std::move(data);
    ++generation_;
    stale_ = false;
    return true;
}

bool NavigationWorld::SetData(NavMeshData data) {
    return Install(std::move(data));
}

// The query refers to the mesh, so it goes first. stale_ becomes false as well: an emptied world
// stays without a mesh until something marks it stale or a build or install is requested.
void NavigationWorld::Clear() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    data_.reset();
    ++generation_;
    stale_ = false;
}

bool NavigationWorld::hasMesh() {
    EnsureBuilt();
    return mesh_ != nullptr;
}

const NavMeshData* NavigationWorld::data() {
    EnsureBuilt();
    return data_ ? &*data_ : nullptr;
}

// A failed build clears the old mesh, which no longer matches the input, whereas tile data that
// Install refuses leaves it in place.
bool NavigationWorld::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
    auto built = NavMeshBuilder::Build(input, settings);
    if (!built) {
        Clear();
        return false;
    }
    return Install(std::move(*built));
}

// The first active settings win, except that one in the active scene replaces one from elsewhere.
// With A in another scene and B and C in the active one, A is taken, then B, and C changes
// nothing.
NavMeshBuildSettings NavigationWorld::SceneSettings() const {
    const NavMeshSettings* best = nullptr;
    for (auto& r : settings_) {
        NavMeshSettings* s = r.get();
        if (!s || !s->isActiveAndEnabled()) continue;
        if (!best || (s->gameObject()->scene() == world_.activeScene() &&
                      best->gameObject()->scene() != world_.activeScene()))
            best = s;
    }
    return best ? best->settings() : NavMeshBuildSettings{};
}

NavMeshBuildInput NavigationWorld::GatherSources() const {
    NavMeshBuildInput input;
    for (auto& r : sources_) {
        NavMeshSource* s = r.get();
        if (!s || !s->isActiveAndEnabled() || s->gameObject()->isPrototype()) continue;
        s->AppendTriangles(input);
    }
    return input;
}

bool NavigationWorld::BuildForLoadedScenes() {
    NavMeshBuildInput input = GatherSources();
    if (input.triangleCount() == 0) {
        Clear();
        return false;
    }
    return Build(input, SceneSettings());
}

// building_ stops recursion: a query made while sources are gathered returns here and uses
// whatever mesh there is. stale_ is cleared even when the build fails, so a scene that cannot be
// built is not tried again on each query.
void NavigationWorld::EnsureBuilt() {
    if (!stale_ || building_) return;
    building_ = true;
    BuildForLoadedScenes();
    stale_ = false;
    building_ = false;
}

// A baked file covers one scene, so it is used only when no registered source belongs to another
// one. Install clears stale_, which keeps earlier source registrations from causing a rebuild over
// the baked mesh. A missing file leads quietly to the normal build.
void NavigationWorld::OnSceneLoaded(Scene& scene, int /*mode*/) {
    bool others = false;
    for (auto& r : sources_)
        if (r && r->gameObject()->scene() != &scene) others = true;
    if (!others) {
        if (auto bytes = world_.resources().ReadAssetFile("Scenes/" + scene.name() + ".navmesh")) {
            auto baked = NavMeshData::Deserialize(*bytes);
            if (baked && Install(std::move(*baked))) {
                Log::Debug("navmesh: scene '{}' uses its baked mesh", scene.name());
                return;
            }
            Log::Warn("navmesh: the baked mesh of scene '{}' cannot be used; building from the scene",
                      scene.name());
        }
    }
    building_ = true;
    BuildForLoadedScenes();
    stale_ = false;
    building_ = false;
}

bool NavigationWorld::SaveBaked(const std::filesystem::path& file) {
    const NavMeshData* d = data();
    if (!d) {
        Log::Error("navmesh: no mesh to save to {}", file.string());
        return false;
    }
    return d->SaveToFile(file);
}

// ---------------------------------------------------------------- queries

dtNavMeshQuery* NavigationWorld::query() {
    EnsureBuilt();
    return query_;
}

// Polygon flags are 1 << area, so the low 16 bits of the mask serve directly as include flags: -1
// gives 0xffff, all 16 areas, and 8 gives area 3 alone.
void NavigationWorld::FillFilter(dtQueryFilter& f, int areaMask) {
    f.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    f.setExcludeFlags(0);
}

unsigned int NavigationWorld::NearestPoly(const Vector3& point, const Vector3& extents,
                                          const dtQueryFilter& filter, Vector3* nearest) {
    dtNavMeshQuery* q = query();
    if (!q || !Finite(point) || !Finite(extents)) return 0;
    // Detour visits every tile position the box covers; the one tile's bounds are all there is.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    if (!tile || !tile->header) return 0;
    const float* bmin = tile->header->bmin;
    const float* bmax = tile->header->bmax;
    float c[3], e[3], lo[3], hi[3];
    ToArr(point, c);
    ToArr(extents, e);
    // Cuts the box to the tile. With x = 0, extent 2 and tile bounds 1..50, lo is 1 and hi is 2,
    // so the centre becomes 1.5 and the half-size 0.5. A box wholly outside gives lo > hi on some
    // axis and ends the search.
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::max(c[k] - std::abs(e[k]), bmin[k]);
        hi[k] = std::min(c[k] + std::abs(e[k]), bmax[k]);
        if (!(lo[k] <= hi[k])) return 0;
    }
    float boxCenter[3], boxHalf[3];
    for (int k = 0; k < 3; ++k) {
        boxCenter[k] = (lo[k] + hi[k]) * 0.5f;
        boxHalf[k] = (hi[k] - lo[k]) * 0.5f;
    }
    // Room for every polygon of the tile, so the result cannot be cut short and miss the nearest.
    near_.resize(static_cast<size_t>(std::max(1, tile->header->polyCount)));
    int n = 0;
    if (dtStatusFailed(
            q->queryPolygons(boxCenter, boxHalf, &filter, near_.data(), &n, static_cast<int>(near_.size()))))
        return 0;
    // As Detour picks: a polygon right under or over the point within climb height wins, otherwise
    // the straight-line nearest.
    dtPolyRef best = 0;
    float bestD = FLT_MAX, bestPt[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        float cp[3];
        bool over = false;
        if (dtStatusFailed(q->closestPointOnPoly(near_[static_cast<size_t>(i)], c, cp, &over))) continue;
        const float dx = c[0] - cp[0], dy = c[1] - cp[1], dz = c[2] - cp[2];
        float d;
        // With a climb of 0.4, a surface 0.3 below scores 0 and one 1.0 below scores 0.6 squared,
        // 0.36, so a polygon 0.5 to the side (0.25) beats the second but not the first.
        if (over) {
            d = std::abs(dy) - tile->header->walkableClimb;
            d = d > 0 ? d * d : 0;
        } else {
            d = dx * dx + dy * dy + dz * dz;
        }
        if (d < bestD) {
            bestD = d;
            best = near_[static_cast<size_t>(i)];
            std::memcpy(bestPt, cp, sizeof(cp));
        }
    }
    if (best && nearest) *nearest = FromArr(bestPt);
    return best;
}

// Search reach for Raycast and FindClosestEdge, whose point should be near the mesh already: 1 x 2
// x 1 m each way with the default settings, wider for a radius above 0.5.
Vector3 NavigationWorld::placeExtents() const {
    NavMeshBuildSettings s = data_ ? data_->settings : NavMeshBuildSettings{};
    float h = std::max(1.0f, 2.0f * s.agentRadius);
    return {h, std::max(2.0f, s.agentHeight), h};
}

// Twice the reach of placeExtents, so path ends a little off the mesh still snap: 2 x 4 x 2 m each
// way by default.
Vector3 NavigationWorld::pathExtents() const {
    NavMeshBuildSettings s = data_ ? data_->settings : NavMeshBuildSettings{};
    float h = std::max(2.0f, 4.0f * s.agentRadius);
    return {h, std::max(4.0f, 2.0f * s.agentHeight), h};
}

bool NavigationWorld::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = Miss();
    dtNavMeshQuery* q = query();
    if (!q || !Finite(point) || !(maxDistance >= 0) || !std::isfinite(maxDistance)) return false;
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    Vector3 p;
    const dtPolyRef ref = NearestPoly(point, {maxDistance, maxDistance, maxDistance}, filter, &p);
    if (!ref) return false;
    float d = Vector3::Distance(p, point);
    // The search box reaches past the radius at its corners: with maxDistance 1, a point off by
    // 0.9 in both x and z is in the box but 1.27 away.
    if (d > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    hit.position = p;
    hit.normal = Vector3::up;
    hit.distance = d;
    hit.mask = 1 << poly->getArea();
    hit.hit = true;
    return true;
}

bool NavigationWorld::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    dtNavMeshQuery* q = query();
    if (!q || !Finite(from) || !Finite(to)) return false;
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    float sp[3], ep[3];
    Vector3 start, end;
    const dtPolyRef startRef = NearestPoly(from, pathExtents(), filter, &start);
    const dtPolyRef endRef = NearestPoly(to, pathExtents(), filter, &end);
    if (!startRef || !endRef) return false;
    ToArr(start, sp);
    ToArr(end, ep);
    polys_.resize(kMaxPathPolys);
    int n = 0;
    dtStatus st = q->findPath(startRef, endRef, sp, ep, &filter, polys_.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // When the goal is cut off, Detour returns the way to the closest polygon it reached, so the
    // last polygon is compared with the goal too. The end point then moves onto that polygon,
    // because the corner search must finish inside the corridor.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys_[n - 1] != endRef;
    if (partial) {
        float c[3];
        if (dtStatusSucceed(q->closestPointOnPoly(polys_[n - 1], ep, c, nullptr)))
            std::memcpy(ep, c, sizeof(c));
    }
    straight_.resize(kMaxCorners * 3);
    int ns = 0;
    st = q->findStraightPath(sp, ep, polys_.data(), n, straight_.data(), nullptr, nullptr, &ns, kMaxCorners);
    if (dtStatusFailed(st) || ns == 0) return false;
    path.corners.reserve(static_cast<size_t>(ns));
    for (int i = 0; i < ns; ++i) path.corners.push_back(FromArr(&straight_[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// True means an edge stopped the ray. False means the way is clear or the query failed; when
// clear, hit still holds the target, the distance and the area mask of the last polygon crossed.
bool NavigationWorld::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    hit = Miss();
    dtNavMeshQuery* q = query();
    if (!q || !Finite(source) || !Finite(target)) return false;
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    float b[3], sp[3];
    Vector3 start;
    const dtPolyRef startRef = NearestPoly(source, placeExtents(), filter, &start);
    if (!startRef) return false;
    ToArr(start, sp);
    ToArr(target, b);
    float t = 0, normal[3] = {0, 0, 0};
    dtPolyRef polys[256];
    int n = 0;
    if (dtStatusFailed(q->raycast(startRef, sp, b, &filter, &t, normal, polys, &n, 256))) return false;
    const Vector3 s = FromArr(sp);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (n > 0) mesh_->getTileAndPolyByRefUnsafe(polys[n - 1], &tile, &poly);
    hit.hit = true;
    hit.mask = poly ? 1 << poly->getArea() : 0;
    if (t >= 1.0f || t == FLT_MAX) {
        hit.position = target;
        hit.distance = Vector3::Distance(s, target);
        hit.normal = Vector3::zero;
        hit.hit = false;
        return false;
    }
    hit.position = Vector3::LerpUnclamped(s, target, t);
    // Detour casts in the xz plane, so the height on the straight line can be off the ground; the
    // last polygon gives the surface height. If that lookup fails, the interpolated height stays.
    if (n > 0) {
        float h = 0, p[3];
        ToArr(hit.position, p);
        if (dtStatusSucceed(q->getPolyHeight(polys[n - 1], p, &h))) hit.position.y = h;
    }
    hit.normal = FromArr(normal);
    hit.distance = Vector3::Distance(s, hit.position);
    return true;
}

bool NavigationWorld::FindClosestEdge(const Vector3& source, NavMeshHit& hit, int areaMask) {
    hit = Miss();
    dtNavMeshQuery* q = query();
    if (!q || !Finite(source)) return false;
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    float sp[3];
    Vector3 start;
    const dtPolyRef startRef = NearestPoly(source, placeExtents(), filter, &start);
    if (!startRef) return false;
    ToArr(start, sp);
    const dtNavMesh* cm = mesh_;
    const float* bmin = cm->getTile(0)->header->bmin;
    const float* bmax = cm->getTile(0)->header->bmax;
    // The tile's diagonal plus a metre exceeds the straight distance between any two points of its
    // bounds: a flat 30 x 40 m tile gives 51.
    float radius = Vector3::Distance(FromArr(bmin), FromArr(bmax)) + 1.0f;
    float dist = 0, pos[3], normal[3];
    if (dtStatusFailed(q->findDistanceToWall(startRef, sp, radius, &filter, &dist, pos, normal)))
        return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(startRef, &tile, &poly);
    hit.position = FromArr(pos);
    hit.normal = FromArr(normal);
    hit.distance = dist;
    hit.mask = 1 << poly->getArea();
    hit.hit = true;
    return true;
}

NavMeshTriangulation NavigationWorld::CalculateTriangulation() {
    return Triangulation();
}

// The result is cached until generation_ moves. The reference points at the member, so its
// contents change at a later call after a new mesh; CalculateTriangulation returns a copy instead.
const NavMeshTriangulation& NavigationWorld::Triangulation() {
    EnsureBuilt();
    if (triangulationGeneration_ == generation_) return triangulation_;
    triangulationGeneration_ = generation_;
    NavMeshTriangulation& out = triangulation_;
    out = {};
    if (!mesh_) return out;
    const dtNavMesh* m = mesh_;
    for (int ti = 0; ti < m->getMaxTiles(); ++ti) {
        const dtMeshTile* tile = m->getTile(ti);
        if (!tile || !tile->header) continue;
        const int base = static_cast<int>(out.vertices.size());
        for (int i = 0; i < tile->header->vertCount; ++i)
            out.vertices.push_back(FromArr(&tile->verts[i * 3]));
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            if (p.getType() != DT_POLYTYPE_GROUND) continue;
            // Splits the convex polygon into a fan around its first vertex: five vertices give
            // (0,1,2), (0,2,3) and (0,3,4). Two corners are swapped when the normal points down,
            // so the triangles face up.
            for (int k = 2; k < p.vertCount; ++k) {
                int a = p.verts[0], b = p.verts[k - 1], c = p.verts[k];
                Vector3 va = out.vertices[base + a], vb = out.vertices[base + b], vc = out.vertices[base + c];
                if (Vector3::Cross(vb - va, vc - va).y < 0) std::swap(b, c);
                out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
                out.areas.push_back(p.getArea());
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- agents and sources

void NavigationWorld::AddAgent(NavMeshAgent* a) {
    AddUnique(agents_, a);
}
void NavigationWorld::RemoveAgent(NavMeshAgent* a) {
    RemoveOne(agents_, a);
}
// Only marks the mesh stale, so many sources joining one after another cost a single build at the
// next use.
void NavigationWorld::AddSource(NavMeshSource* s) {
    AddUnique(sources_, s);
    stale_ = true;
}
void NavigationWorld::RemoveSource(NavMeshSource* s) {
    RemoveOne(sources_, s);
    stale_ = true;
}
void NavigationWorld::AddSettings(NavMeshSettings* s) {
    AddUnique(settings_, s);
    stale_ = true;
}
void NavigationWorld::RemoveSettings(NavMeshSettings* s) {
    RemoveOne(settings_, s);
    stale_ = true;
}

void NavigationWorld::AfterUpdate(float dt) {
    EnsureBuilt();
    // A copy, since a Step may make agents join or leave the list; r.get() is tested because an
    // agent may be gone by its turn.
    auto agents = agents_;
    for (auto& r : agents) {
        NavMeshAgent* a = r.get();
        if (a && a->isActiveAndEnabled() && !a->destroyPending()) a->Step(dt);
    }
}

// ---------------------------------------------------------------- facade

namespace {
NavigationWorld& Nav() {
    return World::Current().GetSystem<NavigationWorld>();
}
}  // namespace

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    return Nav().SamplePosition(point, hit, maxDistance, areaMask);
}
bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
    return Nav().CalculatePath(from, to, areaMask, path);
}
bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    return Nav().Raycast(source, target, hit, areaMask);
}
bool NavMesh::FindClosestEdge(const Vector3& source, NavMeshHit& hit, int areaMask) {
    return Nav().FindClosestEdge(source, hit, areaMask);
}
NavMeshTriangulation NavMesh::CalculateTriangulation() {
    return Nav().CalculateTriangulation();
}
const NavMeshTriangulation& NavMesh::Triangulation() {
    return Nav().Triangulation();
}
// Names match exactly, and the free areas 3..15 have none. Check for -1 before using the result:
// as an area mask the same value selects every area.
int NavMesh::GetAreaFromName(std::string_view name) {
    if (name == "Walkable") return NavArea::Walkable;
    if (name == "Not Walkable") return NavArea::NotWalkable;
    if (name == "Jump") return NavArea::Jump;
    return -1;
}
bool NavMesh::BuildForScene() {
    return Nav().BuildForLoadedScenes();
}
bool NavMesh::SaveBaked(const std::filesystem::path& file) {
    return Nav().SaveBaked(file);
}
bool NavMesh::hasMesh() {
    return Nav().hasMesh();
}

}  // namespace engine
