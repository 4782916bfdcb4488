#pragma once
// The navigation mesh of one World, and the agents walking on it.
//
// Where the mesh comes from:
//   - When a scene finishes loading and a baked file Scenes/NAME.navmesh exists under the asset
//     root (and no other loaded scene has navigation sources), the mesh is read from it.
//   - Otherwise it is built (Recast) from every active NavMeshSource of the loaded scenes, with the
//     agent settings of the first active NavMeshSettings (active scene first; defaults without one).
//   - A source or settings component enabled, disabled or destroyed later marks the mesh stale; it
//     is rebuilt once, at the next query or agent step.
// The system exists from the first navigation component's Awake or the first NavMesh call.
//
// Agents (NavMeshAgent) step in AfterUpdate with the scaled frame time, after every Update and
// before LateUpdate; at time scale 0 they stand still.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshSource;
class NavMeshSettings;
class Scene;

class NavigationWorld final : public EngineSystem {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;

    // ---- the mesh
    // Replaces the mesh (agents are placed again and re-plan their paths). False for bad data.
    bool SetData(NavMeshData data);
    void Clear();
    bool hasMesh();
    // The current mesh's bytes and settings (null without a mesh).
    const NavMeshData* data();
    bool Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);
    // Gathers and builds from the loaded scenes now.
    bool BuildForLoadedScenes();
    // What BuildForLoadedScenes would build from.
    NavMeshBuildInput GatherSources() const;
    NavMeshBuildSettings SceneSettings() const;
    bool SaveBaked(const std::filesystem::path& file);
    // Increases on every mesh change (agents use it to notice a new mesh).
    uint64_t generation() const { return generation_; }
    void MarkStale() { stale_ = true; }

    // ---- queries (see NavMesh.h)
    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);
    bool FindClosestEdge(const Vector3& source, NavMeshHit& hit, int areaMask);
    NavMeshTriangulation CalculateTriangulation();
    // The same, kept until the mesh changes (the reference holds until then).
    const NavMeshTriangulation& Triangulation();

    // ---- used by agents and sources
    dtNavMeshQuery* query();  // builds a stale mesh first; null without a mesh
    static void FillFilter(dtQueryFilter& f, int areaMask);
    // The polygon nearest to `point` within the box of half size `extents` (0 without one), and its
    // nearest point. Only the part of the box inside the mesh's bounds is searched, so a huge box
    // costs no more than the mesh.
    unsigned int NearestPoly(const Vector3& point, const Vector3& extents, const dtQueryFilter& filter,
                             Vector3* nearest = nullptr);
    // Half extents of the box searched around a point placed on the mesh (agents, Warp) and
    // around path ends (CalculatePath, SetDestination).
    Vector3 placeExtents() const;
    Vector3 pathExtents() const;
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    void AddSource(NavMeshSource* s);
    void RemoveSource(NavMeshSource* s);
    void AddSettings(NavMeshSettings* s);
    void RemoveSettings(NavMeshSettings* s);

    void AfterUpdate(float dt) override;

private:
    void EnsureBuilt();
    void OnSceneLoaded(Scene& scene, int mode);
    bool Install(NavMeshData data);

    World& world_;
    int sceneCallback_ = 0;
    std::optional<NavMeshData> data_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    uint64_t generation_ = 0;
    NavMeshTriangulation triangulation_;
    uint64_t triangulationGeneration_ = UINT64_MAX;  // the mesh triangulation_ was made of
    bool stale_ = false;
    bool building_ = false;
    std::vector<unsigned int> polys_;  // path query buffers, kept between calls
    std::vector<unsigned int> near_;
    std::vector<float> straight_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshSource>> sources_;
    std::vector<Ref<NavMeshSettings>> settings_;
};

}  // namespace engine
