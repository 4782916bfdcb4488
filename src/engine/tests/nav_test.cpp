// Navigation: mesh build from scene sources, queries, the baked file, and agent steering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include "TempFolder.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/nav/NavCorners.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationWorld.h"

using namespace engine;

namespace {

// A 20 x 20 m floor with a 4 x 3 x 4 m block in the middle (an obstacle, or a walkable top too
// high to climb).
std::string ArenaScene(bool blockWalkable, float agentRadius = 0.5f) {
    // The floor is 0.2 thick and centred at -0.1, so its top is at y = 0. The block is 3 high and
    // centred at 1.5, so it stands on the floor and its top is at 3, far above the 0.4 an agent
    // can climb.
    return R"({"objects": [
      {"name": "Nav", "components": [{"type": "NavMeshSettings", "fields": {"agentRadius": )" +
           std::to_string(agentRadius) + R"(, "agentHeight": 2, "agentClimb": 0.4, "agentSlope": 45,
         "cellSize": 0.2, "cellHeight": 0.1}}]},
      {"name": "Floor", "position": [0, -0.1, 0],
       "components": [{"type": "NavMeshSource", "fields": {"box": [20, 0.2, 20]}}]},
      {"name": "Block", "position": [0, 1.5, 0],
       "components": [{"type": "NavMeshSource", "fields": {"box": [4, 3, 4], "walkable": )" +
           (blockWalkable ? "true" : "false") + R"(}}]}
    ]})";
}

class NavFixture : public ::testing::Test {
protected:
    // Returns nothing because the ASSERT macros require a void function. The registration has to
    // come first, since LoadScene finds the scene by its name.
    void Load(bool blockWalkable = false, float agentRadius = 0.5f) {
        SceneManager::RegisterScene("Arena", ArenaScene(blockWalkable, agentRadius));
        ASSERT_TRUE(SceneManager::LoadScene("Arena"));
        ASSERT_TRUE(NavMesh::hasMesh());
    }
    // The position is set before the agent is added, so the agent looks for the mesh where the
    // test wants it and not at the origin, which is inside the block. The scene keeps the object;
    // callers just borrow the pointer.
    NavMeshAgent* Spawn(const Vector3& at) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // Smallest distance from the block's footprint ([-2, 2] on x and z) to any point of the path.
    static float Clearance(const std::vector<Vector3>& pts) {
        // Fewer than two points make no segment, so the answer stays infinite and would pass a
        // clearance check; tests look at the number of corners separately.
        float best = Mathf::Infinity;
        for (size_t i = 1; i < pts.size(); ++i)
            for (int k = 0; k <= 100; ++k) {
                // Each segment is sampled at 101 points, since a path can cut through the block
                // between two corners that are both well clear of it. On a 16 m segment the
                // samples are 0.16 m apart.
                Vector3 p = Vector3::Lerp(pts[i - 1], pts[i], k / 100.0f);
                // The distance along each axis is zero within the footprint. A point at (2.5, 0,
                // 1) gives dx 0.5 and dz 0, hence 0.5; a point inside the block gives 0.
                float dx = std::max(0.0f, std::abs(p.x) - 2.0f), dz = std::max(0.0f, std::abs(p.z) - 2.0f);
                best = std::min(best, std::sqrt(dx * dx + dz * dz));
            }
        return best;
    }
    // googletest makes a new fixture for each test, so no scene, agent or mesh is carried over
    // from one test to the next.
    World world;
};

// ---------------------------------------------------------------- mesh and queries

struct AroundCase {
    bool blockWalkable;
    float radius;
};

// The second base supplies GetParam(), and the first keeps Load and Clearance within reach of the
// parameterized test.
class NavPathAround : public NavFixture, public ::testing::WithParamInterface<AroundCase> {};

TEST_P(NavPathAround, PathBendsAroundTheBlockKeepingTheAgentRadius) {
    Load(GetParam().blockWalkable, GetParam().radius);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A straight path has two corners, its ends. A third means that it bends somewhere.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -8, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 8, 0.05f);
    // The mesh is shrunk by the agent's radius, so a path for the agent's centre keeps that
    // distance from the block. The 0.05 slack is a quarter of a cell.
    EXPECT_GE(Clearance(path.corners), GetParam().radius - 0.05f);
    for (auto& c : path.corners) {
        EXPECT_NEAR(c.y, 0, 0.15f);
    }
}

INSTANTIATE_TEST_SUITE_P(Nav, NavPathAround,
                         ::testing::Values(AroundCase{false, 0.5f}, AroundCase{true, 0.5f},
                                           AroundCase{false, 1.0f}));

TEST_F(NavFixture, NavSamplePositionFindsNearestOrGivesInfinity) {
    Load();
    struct Case {
        Vector3 point;
        float maxDistance;
        int mask;
        bool found;
        // Read only when found is true; the cases without a hit leave it empty.
        Vector3 expect;
    } cases[] = {
        {{3, 0.5f, 3}, 1.0f, NavMesh::AllAreas, true, {3, 0, 3}},
        {{50, 0, 50}, 1.0f, NavMesh::AllAreas, false, {}},
        {{0, 0, 0}, 1.0f, NavMesh::AllAreas, false, {}},              // inside the block
        {{0, 3, 0}, 1.0f, NavMesh::AllAreas, false, {}},              // on the block's top (not walkable)
        {{3, 0, 3}, 1.0f, 1 << NavArea::Jump, false, {}},             // area not in the mask
        {{9.9f, 0, 0}, 1.0f, NavMesh::AllAreas, true, {9.2f, 0, 0}},  // ledge cell + radius in
    };
    // The expected 9.2 is the floor's edge at 10 less one 0.2 cell and less 0.6, which is the 0.5
    // radius taken as three whole cells.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.ToString(2));
        NavMeshHit hit;
        // The result is reported twice, as the return value and in hit.hit, and the two have to
        // agree.
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.mask), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.x, c.expect.x, 0.15f);
            EXPECT_NEAR(hit.position.y, c.expect.y, 0.15f);
            EXPECT_NEAR(hit.position.z, c.expect.z, 0.15f);
            // The hit names its area as a bit, in the same form as the mask that goes in, so it
            // can be tested against a mask directly.
            EXPECT_EQ(hit.mask, 1 << NavArea::Walkable);
        } else {
            // A miss leaves a position no caller can take for a real place. The sign is checked
            // too, because isinf also accepts minus infinity.
            EXPECT_TRUE(std::isinf(hit.position.x) && hit.position.x > 0);
            EXPECT_TRUE(std::isinf(hit.position.y) && hit.position.y > 0);
            EXPECT_TRUE(std::isinf(hit.position.z) && hit.position.z > 0);
        }
    }
}

TEST_F(NavFixture, NavPathsOffTheMeshAreInvalidAndRaycastStopsAtTheBlock) {
    Load();
    NavMeshPath path;
    // The end lies 50 m beyond the floor, so it has no point on the mesh to path to. That is a
    // failure with no corners, unlike a goal on a separate piece of mesh, which still gives a
    // partial path.
    EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {60, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());

    NavMeshHit hit;
    // True means that something stopped the ray, not that the way is free. The later ray at z = 5
    // passes 3 m beside the block and gives false.
    EXPECT_TRUE(NavMesh::Raycast({-8, 0, 0}, {8, 0, 0}, hit, NavMesh::AllAreas));
    // The block's face is at -2 and the mesh ends one radius before it, so the ray stops near
    // -2.5, with the normal pointing back to where it came from.
    EXPECT_NEAR(hit.position.x, -2.5f, 0.25f);
    EXPECT_LT(hit.normal.x, -0.9f);
    EXPECT_FALSE(NavMesh::Raycast({-8, 0, 5}, {8, 0, 5}, hit, NavMesh::AllAreas));
}

TEST_F(NavFixture, NavPathToAnUnreachableIslandIsPartial) {
    Load(/*blockWalkable=*/true);  // the block's top is walkable but 3 m up: an island
    NavMeshPath path;
    // A partial path also returns true, so callers have to look at the status to learn whether the
    // goal can be reached.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {0, 3, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The path ends at floor level below the goal, not on the block's top at 3.
    EXPECT_NEAR(path.corners.back().y, 0, 0.15f);
    NavMeshAgent* a = Spawn({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({0, 3, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    // 150 frames are 5 seconds, enough for the 5 to 6 m from the start to the block.
    world.StepFrames(30 * 5);
    // The remaining distance is measured to the end of the partial path, so an agent sent to an
    // unreachable goal still counts as having arrived.
    EXPECT_LT(a->remainingDistance(), 0.01f);
    EXPECT_NEAR(a->transform()->position().x, path.corners.back().x, 0.05f);
}

TEST_F(NavFixture, NavTriangulationCoversTheFloorMinusTheBlock) {
    Load();
    NavMeshTriangulation tri = NavMesh::CalculateTriangulation();
    ASSERT_FALSE(tri.indices.empty());
    // Three indices make a triangle, and each triangle has one area. The loop below relies on the
    // first of these when it steps by three.
    ASSERT_EQ(tri.indices.size() % 3, 0u);
    ASSERT_EQ(tri.areas.size(), tri.indices.size() / 3);
    float area = 0;
    for (size_t i = 0; i < tri.indices.size(); i += 3) {
        const Vector3& a = tri.vertices[tri.indices[i]];
        const Vector3& b = tri.vertices[tri.indices[i + 1]];
        const Vector3& c = tri.vertices[tri.indices[i + 2]];
        // The cross product points up when the triangle is wound to face up, and its length is
        // twice the triangle's area, so one vector serves both checks.
        Vector3 n = Vector3::Cross(b - a, c - a);
        EXPECT_GE(n.y, 0) << "triangle " << i / 3 << " faces down";
        area += n.magnitude() * 0.5f;
    }
    // The floor less its ledge cell and the radius (18.4 m square) less the block grown by the
    // radius (5.2 m square), give or take the cells along the edges.
    EXPECT_NEAR(area, 18.4f * 18.4f - 5.2f * 5.2f, 8.0f);

    // The kept triangulation is the one just made, until the mesh changes: without the block the
    // floor is whole again.
    const NavMeshTriangulation& kept = NavMesh::Triangulation();
    EXPECT_EQ(kept.vertices, tri.vertices);
    EXPECT_EQ(kept.indices, tri.indices);
    GameObject* block = GameObject::Find("Block");
    ASSERT_NE(block, nullptr);
    // Switching the object off takes its source out of the scene. The comparison with the kept
    // triangulation has to come before this, because the next Triangulation() call answers for a
    // new mesh.
    block->SetActive(false);
    const NavMeshTriangulation& rebuilt = NavMesh::Triangulation();
    float whole = 0;
    for (size_t i = 0; i < rebuilt.indices.size(); i += 3) {
        const Vector3& a = rebuilt.vertices[rebuilt.indices[i]];
        whole += Vector3::Cross(rebuilt.vertices[rebuilt.indices[i + 1]] - a,
                                rebuilt.vertices[rebuilt.indices[i + 2]] - a)
                     .magnitude() *
                 0.5f;
    }
    // The whole floor is 338.6 square metres and the floor with its hole 311.5. The gap of 27 is
    // well over the tolerance of 8, so an old triangulation could not pass here.
    EXPECT_NEAR(whole, 18.4f * 18.4f, 8.0f);
}

// The fixture's Load is deliberately not called, so the World has neither a scene nor a source to
// build from.
TEST_F(NavFixture, NavNoSourcesMeansNoMeshAndQueriesFailCleanly) {
    EXPECT_FALSE(NavMesh::hasMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
    EXPECT_TRUE(std::isinf(hit.position.x));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_TRUE(NavMesh::CalculateTriangulation().indices.empty());
    NavMeshAgent* a = Spawn({0, 0, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({1, 0, 0}));
    // An agent without a mesh is still updated each frame, and those updates must get by with no
    // query to run.
    world.StepFrames(3);
}

// A mesh built when the scene loads, or on request, is the one the first query uses: the build is
// not repeated.
TEST_F(NavFixture, NavMeshBuiltForTheSceneIsNotBuiltAgainAtFirstUse) {
    Load();
    auto& nav = world.GetSystem<NavigationWorld>();
    // The generation changes when the mesh is replaced, so two equal readings mean that no build
    // took place between them.
    const uint64_t loaded = nav.generation();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 1, NavMesh::AllAreas));
    // A frame is stepped as well as a query made, since either of them could be what sets off a
    // second build.
    world.StepFrames(1, 1 / 30.0f);
    EXPECT_EQ(nav.generation(), loaded) << "built at load";

    // The new source makes the present mesh out of date. BuildForScene takes it in, and the query
    // that follows must see that nothing is left to do.
    GameObject::Create("Ramp")->AddComponent<NavMeshSource>()->box = {2, 0.2f, 2};
    ASSERT_TRUE(NavMesh::BuildForScene());
    const uint64_t requested = nav.generation();
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 1, NavMesh::AllAreas));
    world.StepFrames(1, 1 / 30.0f);
    EXPECT_EQ(nav.generation(), requested) << "built on request";
}

TEST(NavBuild, WindingAndSlopeDecideWhatIsWalkable) {
    struct Case {
        const char* what;
        float tilt;  // degrees about z
        bool woundDown;
        bool walkable;
    } cases[] = {
        {"flat", 0, false, true},
        {"flat, wound downward", 0, true, false},
        {"30 degree ramp", 30, false, true},
        {"60 degree ramp", 60, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The height gained per metre along x: 0.58 at 30 degrees and 1.73 at 60, so the 60 degree
        // ramp runs from about -8.7 to 8.7 over its 10 m.
        const float k = std::tan(c.tilt * Mathf::Deg2Rad);
        std::vector<Vector3> v{{-5, -5 * k, -5}, {5, 5 * k, -5}, {5, 5 * k, 5}, {-5, -5 * k, 5}};
        // Both lists cover the same square. With 0, 3, 1 the cross product of the edges points up;
        // with 0, 1, 3 it points down, and the surface is taken for the underside of something.
        std::vector<int> idx =
            c.woundDown ? std::vector<int>{0, 1, 3, 1, 2, 3} : std::vector<int>{0, 3, 1, 1, 3, 2};
        NavMeshBuildInput in;
        in.Add(v, idx);
        // Nothing walkable means no mesh at all, so Build returns an empty optional rather than a
        // mesh without polygons.
        EXPECT_EQ(NavMeshBuilder::Build(in, NavMeshBuildSettings{}).has_value(), c.walkable);
    }
    NavMeshBuildInput bad;
    // There are two vertices, so index 2 points past them. The whole triangle goes, which leaves
    // the input empty and gives the build nothing to work on.
    bad.Add({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});  // index past the vertices: dropped
    EXPECT_EQ(bad.triangleCount(), 0);
    EXPECT_FALSE(NavMeshBuilder::Build(bad, NavMeshBuildSettings{}));
    NavMeshBuildSettings wild;
    // The floor itself is good, so the refusal can come only from the cell size, by which the
    // build would have to divide.
    wild.cellSize = 0;
    NavMeshBuildInput floor;
    floor.AddBox({0, -0.1f, 0}, {10, 0.2f, 10});
    EXPECT_FALSE(NavMeshBuilder::Build(floor, wild));
}

TEST(NavColliders, SourcesGatherTheirStaticCollidersOnly) {
    World world;
    // The source on Level has no box of its own, so it stands for the colliders beneath it. The
    // crate carries a second source, which marks its collider as an obstacle instead of a floor.
    SceneManager::RegisterScene("Yard", R"({"objects": [
      {"name": "Level", "components": [{"type": "NavMeshSource"}], "children": [
        {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20]}}]},
        {"name": "Crate", "position": [0, 1.5, 0], "components": [
           {"type": "BoxCollider", "fields": {"size": [4, 3, 4]}},
           {"type": "NavMeshSource", "fields": {"walkable": false}}]},
        {"name": "Ball", "position": [5, 1, 5], "components": [
           {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
           {"type": "Rigidbody", "fields": {"useGravity": false}}]},
        {"name": "Zone", "position": [-5, 1, -5], "components": [
           {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]},
        {"name": "Gate", "position": [5, 1, -5], "components": [
           {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
           {"type": "Rigidbody", "fields": {"isKinematic": true}}]}
      ]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Yard"));
    NavMeshHit hit;
    // The crate covers x and z from -2 to 2, so the nearest mesh is over 2 m away and a search of
    // 1 m finds nothing.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas)) << "under the crate";
    // The radius is small on purpose. Had the ball's box cut a hole from 4 to 6, the nearest mesh
    // would be more than 1 m off, so a hit within 0.3 proves that the floor there is whole.
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.3f, NavMesh::AllAreas))
        << "a moving body is not level";
    EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, -5}, hit, 0.3f, NavMesh::AllAreas))
        << "a trigger is not level";
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, -5}, hit, 0.3f, NavMesh::AllAreas))
        << "a kinematic gate is level";
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GE(path.corners.size(), 3u);
}

// ---------------------------------------------------------------- baked file

TEST_F(NavFixture, NavBakedFileRoundTripsAndRejectsBadBytes) {
    Load();
    // The pointer refers to data held by the navigation system, so it is used here only while that
    // mesh stays loaded.
    const NavMeshData* data = world.GetSystem<NavigationWorld>().data();
    ASSERT_TRUE(data);
    std::string bytes = data->Serialize();
    auto back = NavMeshData::Deserialize(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tile, data->tile);
    // 0.5 is the radius Load uses by default, so this shows that the settings travel in the file
    // along with the tile.
    EXPECT_FLOAT_EQ(back->settings.agentRadius, 0.5f);

    LogCapture cap;
    // The lengths run from an empty file to one lacking a single byte, so a read past the end at
    // any stage of the parsing has a case that would reach it.
    for (size_t cut :
         {size_t{0}, size_t{3}, size_t{16}, size_t{43}, size_t{44}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(NavMeshData::Deserialize(std::string_view(bytes).substr(0, cut)));
    }
    std::string flipped = bytes;
    // The length is unchanged, so comparing sizes cannot reveal this one; the contents themselves
    // have to be verified.
    flipped[bytes.size() / 2] ^= 0x5a;
    EXPECT_FALSE(NavMeshData::Deserialize(flipped));
    std::string version = bytes;
    version[4] = 9;
    EXPECT_FALSE(NavMeshData::Deserialize(version));
    EXPECT_TRUE(cap.Contains("navmesh file"));

    // A tile whose counts lie about its size never reaches Detour.
    std::vector<unsigned char> tile = data->tile;
    // The seventh 32-bit field of Detour's header. Flipping this bit changes the count by 64, so
    // the sizes worked out from the header no longer add up to the size of the tile.
    tile[6 * 4] ^= 0x40;  // polyCount
    EXPECT_FALSE(NavMeshBuilder::ValidateTile(tile.data(), tile.size()));
    // Data handed over in memory goes through the same test as data from a file, so this path is
    // no way round it.
    EXPECT_FALSE(world.GetSystem<NavigationWorld>().SetData(NavMeshData{tile, {}, 0}));
}

TEST(NavBaked, SceneUsesTheFileBesideItAndFallsBackWhenItIsBad) {
    namespace fs = std::filesystem;
    // Declared before the Worlds, so the folder is removed after they are gone.
    const tavik::test::TempFolder dir("tavik-nav");
    const fs::path root = dir.path();
    fs::create_directories(root / "Scenes");
    std::string baked;
    {
        World w;
        SceneManager::RegisterScene("Arena", ArenaScene(false));
        ASSERT_TRUE(SceneManager::LoadScene("Arena"));
        // The arena's mesh is saved under the name of the other scene. When Empty is loaded, its
        // mesh can then have come from nowhere but this file.
        ASSERT_TRUE(NavMesh::SaveBaked(root / "Scenes" / "Empty.navmesh"));
        // Binary mode keeps the bytes as they are on platforms that translate line ends in text
        // files.
        std::ifstream f(root / "Scenes" / "Empty.navmesh", std::ios::binary);
        baked.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    {
        // The scene itself has no sources: the only way to a mesh is the baked file.
        std::ofstream(root / "Scenes" / "Empty.json") << R"({"objects": [{"name": "Nothing"}]})";
        World w(WorldOptions{root, {}, nullptr, 1});
        NavMesh::hasMesh();  // the navigation system exists before the load
        ASSERT_TRUE(SceneManager::LoadScene("Empty"));
        ASSERT_TRUE(NavMesh::hasMesh());
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
        EXPECT_GE(path.corners.size(), 3u);
    }
    {
        std::ofstream(root / "Scenes" / "Arena.json") << ArenaScene(false);
        // Losing the last 7 bytes makes the file unusable, but unlike Empty this scene has
        // sources, so a mesh can still be built.
        std::ofstream(root / "Scenes" / "Arena.navmesh", std::ios::binary)
            << baked.substr(0, baked.size() - 7);
        World w(WorldOptions{root, {}, nullptr, 1});
        LogCapture cap;
        ASSERT_TRUE(SceneManager::LoadScene("Arena"));
        // Both halves matter: the log says why the baked mesh was passed over, and the next line
        // shows that the scene is not left without one.
        EXPECT_TRUE(cap.Contains("cannot be used"));
        EXPECT_TRUE(NavMesh::hasMesh());
    }
}

// A built tile laid open: where each section starts, so a test can craft a bad file from a good one.
struct TileView {
    // The bytes are what gets tested; header is a copy of their beginning. A change to header has
    // no effect until PutHeader writes it back.
    std::vector<unsigned char> bytes;
    dtMeshHeader header{};
    // Byte offsets from the start of the tile, one for each section in the order Detour stores
    // them. They hold until a section changes its size.
    size_t verts = 0, polys = 0, links = 0, detailMeshes = 0, detailVerts = 0, detailTris = 0, bv = 0;

    // Detour pads each section to a multiple of four bytes. Adding 3 and clearing the two low bits
    // rounds up: 5 becomes 8, and 8 stays 8.
    static size_t Align4(size_t x) { return (x + 3) & ~size_t{3}; }
    explicit TileView(std::vector<unsigned char> b) : bytes(std::move(b)) { Layout(); }
    // Each offset is the previous one plus the padded size of the section before it, so a wrong
    // count in the header shifts everything that follows.
    void Layout() {
        std::memcpy(&header, bytes.data(), sizeof(header));
        verts = Align4(sizeof(dtMeshHeader));
        // A vertex is three floats, 12 bytes; the detail vertices further on have the same form.
        polys = verts + Align4(12 * static_cast<size_t>(header.vertCount));
        links = polys + Align4(sizeof(dtPoly) * static_cast<size_t>(header.polyCount));
        detailMeshes = links + Align4(sizeof(dtLink) * static_cast<size_t>(header.maxLinkCount));
        detailVerts =
            detailMeshes + Align4(sizeof(dtPolyDetail) * static_cast<size_t>(header.detailMeshCount));
        detailTris = detailVerts + Align4(12 * static_cast<size_t>(header.detailVertCount));
        // A detail triangle takes four bytes: three vertex indices and one byte of edge flags.
        bv = detailTris + Align4(4 * static_cast<size_t>(header.detailTriCount));
    }
    template <class T>
    T Get(size_t at) const {
        T v;
        // Copying avoids reading a struct through a pointer into a byte array, which C++ does not
        // allow in general. T must be trivially copyable, and the caller vouches that the offset
        // and size stay inside the tile.
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        return v;
    }
    template <class T>
    void Put(size_t at, const T& v) {
        std::memcpy(bytes.data() + at, &v, sizeof(T));
    }
    void PutHeader() { Put(0, header); }
    dtPoly Poly(int i) const { return Get<dtPoly>(polys + sizeof(dtPoly) * static_cast<size_t>(i)); }
    void PutPoly(int i, const dtPoly& p) { Put(polys + sizeof(dtPoly) * static_cast<size_t>(i), p); }
    dtPolyDetail Detail(int i) const {
        return Get<dtPolyDetail>(detailMeshes + sizeof(dtPolyDetail) * static_cast<size_t>(i));
    }
    void PutDetail(int i, const dtPolyDetail& d) {
        Put(detailMeshes + sizeof(dtPolyDetail) * static_cast<size_t>(i), d);
    }
    // Each shared edge counts twice, once from either polygon, because Detour needs a link in both
    // directions. The result is thus the smallest number of links the tile can work with.
    int InternalEdges() const {
        int n = 0;
        for (int i = 0; i < header.polyCount; ++i) {
            const dtPoly p = Poly(i);
            // A neighbour entry of 0 means a wall, and one with DT_EXT_LINK leads to another tile;
            // neither needs a link within this tile.
            for (int k = 0; k < p.vertCount; ++k)
                if (p.neis[k] != 0 && !(p.neis[k] & DT_EXT_LINK)) ++n;
        }
        return n;
    }
    // The same tile with room for `count` links (the sections after the links move).
    void SetLinkCount(int count) {
        // The part before the links is copied as it stands, the link section is left out, and the
        // rest is appended after a new section of the wanted size.
        std::vector<unsigned char> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(links));
        // Growing the vector fills the new link section with zeros. Links are created when a tile
        // is added to a mesh, so their contents carry nothing that could be lost.
        out.resize(links + Align4(sizeof(dtLink) * static_cast<size_t>(count)));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(detailMeshes), bytes.end());
        bytes = std::move(out);
        header.maxLinkCount = count;
        // This must come before Layout, which reads the header from the bytes again and would
        // otherwise bring back the old count and the old offsets.
        PutHeader();
        Layout();
    }
};

struct CraftCase {
    const char* name;
    const char* reason;  // in the log line
    // A plain function pointer is enough because none of the lambdas below captures anything.
    void (*craft)(TileView&);
};

// Each entry damages one thing in a tile that is otherwise good, so the refusal can be traced to
// that rule. Both the direct load and the scene load go through the whole table.
const CraftCase kCraftCases[] = {
    {"a polygon's detail mesh has no triangles", "without detail triangles",
     [](TileView& t) {
         // The second polygon is changed here, which is why the test asks for a mesh of at least
         // two.
         dtPolyDetail d = t.Detail(1);
         d.triCount = 0;
         t.PutDetail(1, d);
     }},
    {"a polygon's detail mesh has no boundary edge", "without a boundary edge",
     [](TileView& t) {
         const dtPolyDetail d = t.Detail(0);
         // The fourth byte of each triangle holds its edge flags. Clearing them all leaves the
         // polygon with no detail edge marked as lying on its boundary.
         for (int k = 0; k < d.triCount; ++k) t.bytes[t.detailTris + 4 * (d.triBase + k) + 3] = 0;
     }},
    {"no links at all", "fewer links", [](TileView& t) { t.SetLinkCount(0); }},
    {"one link fewer than the neighbour edges", "fewer links",
     [](TileView& t) { t.SetLinkCount(t.InternalEdges() - 1); }},
    {"a NaN polygon vertex", "polygon vertex not finite",
     [](TileView& t) { t.Put(t.verts + 4, std::numeric_limits<float>::quiet_NaN()); }},
    {"an infinite polygon vertex", "polygon vertex not finite",
     [](TileView& t) { t.Put(t.verts + 12 * 3 + 8, -std::numeric_limits<float>::infinity()); }},
    {"a vertex past the coordinate range", "out of range", [](TileView& t) { t.Put(t.verts, 3.0e7f); }},
    {"area 40", "area past the last area",
     [](TileView& t) {
         dtPoly p = t.Poly(0);
         // 40 fits the six bits Detour keeps for an area, so the polygon itself stays well formed
         // and just the value is beyond the engine's areas.
         p.setArea(40);
         t.PutPoly(0, p);
     }},
    {"a neighbour across an edge it does not share", "do not share their edge",
     [](TileView& t) {
         // Polygon 0 names, across another of its edges, the neighbour of one of its edges.
         dtPoly p = t.Poly(0);
         int shared = -1;
         // Finds the first edge with a neighbour inside the tile; the loop ends as soon as shared
         // is set.
         for (int k = 0; k < p.vertCount && shared < 0; ++k)
             if (p.neis[k] != 0 && !(p.neis[k] & DT_EXT_LINK)) shared = k;
         // In a lambda a failed ASSERT returns from the lambda alone. The test then notices that
         // the bytes have not changed and stops there.
         ASSERT_GE(shared, 0);
         // The neighbour numbers stay valid, but they sit on the wrong edges. The remainder leads
         // from the last edge back to the first.
         std::swap(p.neis[shared], p.neis[(shared + 1) % p.vertCount]);
         t.PutPoly(0, p);
     }},
    {"a polygon wound the wrong way", "not convex or wound",
     [](TileView& t) {
         dtPoly p = t.Poly(0);
         // Reverses only the vertices in use, since the polygon's array has room for more than it
         // holds.
         std::reverse(p.verts, p.verts + p.vertCount);
         t.PutPoly(0, p);
     }},
    {"NaN bounds", "tile bounds",
     [](TileView& t) {
         t.header.bmax[1] = std::numeric_limits<float>::quiet_NaN();
         t.PutHeader();
     }},
    {"a tile a thousandth of a cell wide", "narrower than a cell",
     [](TileView& t) {
         // The cells are 0.2 wide, so 0.0002 is a thousandth of one.
         t.header.bmax[0] = t.header.bmin[0] + 0.0002f;
         t.PutHeader();
     }},
    {"a quantisation factor past 16 bits", "quantisation factor",
     [](TileView& t) {
         t.header.bvQuantFactor = 1.0e6f;
         t.PutHeader();
     }},
};

TEST_F(NavFixture, NavBakedTileThatWouldFaultAQueryIsRefused) {
    Load();
    const NavMeshData* data = world.GetSystem<NavigationWorld>().data();
    ASSERT_TRUE(data);
    // A full copy, so the tiles handed to SetData later cannot alter the starting point of the
    // next case.
    const NavMeshData good = *data;
    ASSERT_GE(good.polygonCount, 2);
    // The undamaged tile has to pass first. Otherwise each refusal below might have a cause that
    // has nothing to do with the damage.
    ASSERT_TRUE(NavMeshData::Deserialize(good.Serialize()));
    for (const CraftCase& c : kCraftCases) {
        SCOPED_TRACE(c.name);
        TileView t(good.tile);
        c.craft(t);
        // Makes sure the damage was really done; swapping two equal neighbour entries, for
        // example, would change nothing and test nothing.
        ASSERT_NE(t.bytes, good.tile);
        NavMeshData bad{t.bytes, good.settings, good.polygonCount};
        // A new capture for each case, so a reason logged for an earlier tile cannot satisfy this
        // one.
        LogCapture cap;
        // The file passes its own checks (size, checksum); the tile does not.
        EXPECT_FALSE(NavMeshData::Deserialize(bad.Serialize()));
        EXPECT_TRUE(cap.Contains("bad tile data")) << "no log line";
        EXPECT_TRUE(cap.Contains(c.reason)) << "the log line does not say why";
        // The tile is also offered directly, since a check made only while reading files would let
        // it in here.
        EXPECT_FALSE(world.GetSystem<NavigationWorld>().SetData(bad));
    }
    // The mesh in use is untouched by the refused ones.
    NavMeshPath path;
    // Asked at the end, after all the refusals, so a tile that was half installed on the way would
    // show up as a broken path.
    EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
}

TEST(NavBaked, SceneBuildsFromItsSourcesWhenTheBakedTileWouldFault) {
    namespace fs = std::filesystem;
    const tavik::test::TempFolder dir("tavik-nav-craft");
    const fs::path root = dir.path();
    fs::create_directories(root / "Scenes");
    NavMeshData good;
    {
        World w;
        SceneManager::RegisterScene("Arena", ArenaScene(false));
        ASSERT_TRUE(SceneManager::LoadScene("Arena"));
        // Copied by value because the navigation system and its data are gone once this World ends
        // at the brace.
        good = *w.GetSystem<NavigationWorld>().data();
    }
    std::ofstream(root / "Scenes" / "Arena.json") << ArenaScene(false);
    for (const CraftCase& c : kCraftCases) {
        SCOPED_TRACE(c.name);
        TileView t(good.tile);
        c.craft(t);
        // Saving writes the damaged tile as it is and replaces the file of the previous case. The
        // extra parentheses keep the commas inside the braces from being taken as separators of
        // macro arguments.
        ASSERT_TRUE((NavMeshData{t.bytes, good.settings, good.polygonCount}.SaveToFile(root / "Scenes" /
                                                                                       "Arena.navmesh")));
        // A new World for each case, so the mesh checked below cannot be left over from the one
        // before.
        World w(WorldOptions{root, {}, nullptr, 1});
        LogCapture cap;
        ASSERT_TRUE(SceneManager::LoadScene("Arena"));
        EXPECT_TRUE(cap.Contains("cannot be used"));
        // The first queries run on the mesh built from the scene.
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        NavMeshHit hit;
        // The nearest mesh is at x = 9.2, 20.8 m from the point, so the search has to go over most
        // of the mesh and would run into a damaged polygon.
        EXPECT_TRUE(NavMesh::SamplePosition({30, 0, 3}, hit, 25.0f, NavMesh::AllAreas));
        EXPECT_TRUE(NavMesh::FindClosestEdge({5, 0, 5}, hit, NavMesh::AllAreas));
    }
}

TEST_F(NavFixture, NavSearchBoxMuchLargerThanTheMeshCostsNoMoreThanTheMesh) {
    // The search covers the part of the box over the mesh only (a box of every tile position it
    // covers would never end).
    Load();
    NavMeshHit hit;
    // Even with a limit of 1e30 the answer is the nearest point of the mesh: the floor's edge at
    // 9.2, with z kept at 3.
    ASSERT_TRUE(NavMesh::SamplePosition({60, 0, 3}, hit, 1.0e30f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 9.2f, 0.15f);
    EXPECT_NEAR(hit.position.z, 3, 0.15f);
    ASSERT_TRUE(NavMesh::SamplePosition({1.0e5f, 0, 3}, hit, 1.0e30f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 9.2f, 0.15f);
    // The mesh is almost 100 km away and the limit is 10 km, so the distance still decides
    // although the search box is cut down to the mesh.
    EXPECT_FALSE(NavMesh::SamplePosition({1.0e5f, 0, 3}, hit, 1.0e4f, NavMesh::AllAreas));
    NavMeshPath path;
    // A normal query afterwards shows that the huge searches left the shared query object in
    // working order.
    EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
}

// ---------------------------------------------------------------- agents

struct ArriveCase {
    float stoppingDistance;
    bool autoBraking;
};

class NavAgentArrive : public NavFixture, public ::testing::WithParamInterface<ArriveCase> {};

TEST_P(NavAgentArrive, ArrivesAroundTheBlockAndStopsAtTheStoppingDistance) {
    Load();
    NavMeshAgent* a = Spawn({-8, 0, 0});
    a->stoppingDistance = GetParam().stoppingDistance;
    a->autoBraking = GetParam().autoBraking;
    a->speed = 3.5f;
    a->acceleration = 8;
    ASSERT_TRUE(a->isOnNavMesh());
    // With no path there is no distance, and infinity keeps a test such as remaining <=
    // stoppingDistance from reporting an arrival before the agent has been sent anywhere.
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    EXPECT_FALSE(a->hasPath());
    const Vector3 goal{8, 0, 0};
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(a->hasPath());
    // The path is ready when SetDestination returns, so no frame has to pass before the distance
    // below can be read.
    EXPECT_FALSE(a->pathPending());
    // The straight line is exactly 16 m and runs through the block, so the way round has to be
    // longer.
    EXPECT_GT(a->remainingDistance(), 16.0f);

    std::vector<Vector3> trail{a->transform()->position()};
    float maxSpeed = 0;
    bool arrived = false;
    // 600 frames are 20 seconds, against about 5 for 17 m at full speed. The limit ends the test
    // if the agent does not settle.
    for (int f = 0; f < 30 * 20 && !arrived; ++f) {
        world.Step(1.0 / 30);
        trail.push_back(a->transform()->position());
        // The goal is approached from the left, so a larger x means that the agent ran past it,
        // even if it came back later.
        EXPECT_LE(trail.back().x, goal.x + 0.01f) << "ran past the destination";
        float v = a->velocity().magnitude();
        if (f == 0) {
            // From rest, one frame at 8 m/s² can give at most 8 / 30 = 0.27 m/s.
            EXPECT_LE(v, 8.0f / 30 + 1e-3f) << "first frame beyond the acceleration";
        }
        maxSpeed = std::max(maxSpeed, v);
        EXPECT_GE(a->remainingDistance(), GetParam().stoppingDistance - 0.01f) << "overshot at frame " << f;
        // Both conditions are needed: the distance alone could be met by an agent still rolling,
        // and the speed alone by one that has not set off.
        arrived = a->remainingDistance() <= GetParam().stoppingDistance + 0.01f &&
                  a->velocity().magnitude() < 1e-3f;
    }
    ASSERT_TRUE(arrived) << "remaining " << a->remainingDistance();
    // Full speed takes 3.5² / (2 * 8) = 0.77 m to build up, so on a path of over 16 m it has to be
    // reached, and it must not be exceeded.
    EXPECT_NEAR(maxSpeed, 3.5f, 0.01f);
    Vector3 end = a->transform()->position();
    // The height is set to 0 because the mesh may lie a little above the floor, and that must not
    // count toward the distance.
    EXPECT_NEAR(Vector3::Distance({end.x, 0, end.z}, goal), GetParam().stoppingDistance, 0.05f);
    // The trail, not the planned path, is measured here, so an agent cutting a corner while
    // steering is caught.
    EXPECT_GE(Clearance(trail), 0.45f) << "walked through the block";
    // It holds still once there.
    Vector3 rest = a->transform()->position();
    world.StepFrames(10);
    EXPECT_LT(Vector3::Distance(rest, a->transform()->position()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Nav, NavAgentArrive,
                         ::testing::Values(ArriveCase{0, true}, ArriveCase{1.5f, true}, ArriveCase{0, false},
                                           ArriveCase{2, false}));

TEST_F(NavFixture, NavAgentStandsStillAtTimeScaleZero) {
    Load();
    // The line z = 5 passes the block at a distance, so the motion is straight and easy to work
    // out.
    NavMeshAgent* a = Spawn({-8, 0, 5});
    ASSERT_TRUE(a->SetDestination({8, 0, 5}));
    Time::SetTimeScale(0);
    Vector3 at = a->transform()->position();
    world.StepFrames(30);
    // Compared exactly: with no game time passing, even a tiny drift would be wrong.
    EXPECT_EQ(a->transform()->position().x, at.x);
    Time::SetTimeScale(0.5f);
    world.StepFrames(30);  // 0.5 s of game time: 0.77 m reaching 3.5 m/s at 8 m/s^2, then 0.22 m
    float moved = a->transform()->position().x - at.x;
    // Reaching 3.5 m/s takes 3.5 / 8 = 0.4375 s and leaves 0.0625 s at full speed. The tolerance
    // covers the difference between moving in steps and the formula.
    EXPECT_NEAR(moved, 0.984f, 0.03f);
}

TEST_F(NavFixture, NavAgentWarpMoveAndTransformStayOnTheMesh) {
    Load();
    NavMeshAgent* a = Spawn({-8, 0, -8});
    ASSERT_TRUE(a->isOnNavMesh());
    // A warp to a place without mesh is refused, and the agent must still be usable for the next
    // one.
    EXPECT_FALSE(a->Warp({60, 0, 60}));
    EXPECT_TRUE(a->Warp({-5, 0.3f, 0}));
    EXPECT_NEAR(a->transform()->position().x, -5, 0.05f);
    EXPECT_NEAR(a->transform()->position().y, 0, 0.15f);
    // Pushing into the block slides to its eroded edge.
    a->Move({4, 0, 0});
    // The full move would end at -1, inside the block. The mesh stops one radius short of the face
    // at -2, so the agent stays near -2.5.
    EXPECT_NEAR(a->transform()->position().x, -2.5f, 0.2f);
    // Game code moving the Transform moves the agent; baseOffset raises the Transform.
    a->baseOffset = 1;
    a->transform()->SetPosition({6, 1, 6});
    // The agent takes over the Transform's new place during a step, so without one nextPosition
    // would still give the old place.
    world.Step(1.0 / 30);
    EXPECT_NEAR(a->nextPosition().x, 6, 0.05f);
    EXPECT_NEAR(a->transform()->position().y, 1, 0.15f);
    // Without updatePosition the simulation advances and the Transform stays.
    a->updatePosition = false;
    ASSERT_TRUE(a->SetDestination({6, 0, -6}));
    world.StepFrames(15);
    EXPECT_NEAR(a->transform()->position().z, 6, 1e-4f);
    // In half a second the agent covers about 1 m from z = 6, which brings the simulated position
    // to roughly 5 while the Transform stays behind.
    EXPECT_LT(a->nextPosition().z, 5.5f);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
}

TEST_F(NavFixture, NavAgentTurnsAtItsAngularSpeed) {
    Load();
    NavMeshAgent* a = Spawn({-8, 0, -8});
    a->angularSpeed = 90;
    // With high acceleration the agent is soon moving along +x, so the turn is limited by the
    // angular speed and not by how fast it gets going.
    a->acceleration = 100;
    ASSERT_TRUE(a->SetDestination({8, 0, -8}));  // along +x; the agent faces +z
    world.StepFrames(15);                        // 0.5 s
    // Half a second at 90 degrees a second is 45 degrees of the quarter turn.
    EXPECT_NEAR(Vector3::Angle(a->transform()->forward(), Vector3::forward), 45.0f, 4.0f);
    // Another second would be enough for 90 degrees more, while just 45 are left, so the agent has
    // to stop turning once it faces its way.
    world.StepFrames(30);
    EXPECT_NEAR(Vector3::Angle(a->transform()->forward(), Vector3::right), 0.0f, 1.0f);
}

// The agents' corners with the corridor's portals kept from step to step are Detour's own, to the
// bit: walks through a field of blocks (corners on every trip), pushed off their way now and then
// (polygons gained at the front of the corridor) and sent elsewhere midway (a corridor of others).
TEST(NavCorners, KeptPortalsGiveTheCorridorsOwnCornersToTheBit) {
    World world;
    std::string scene = R"({"objects": [
      {"name": "Nav", "components": [{"type": "NavMeshSettings", "fields": {"agentRadius": 0.4,
         "agentHeight": 2, "agentClimb": 0.4, "agentSlope": 45, "cellSize": 0.2, "cellHeight": 0.1}}]},
      {"name": "Floor", "position": [0, -0.1, 0],
       "components": [{"type": "NavMeshSource", "fields": {"box": [30, 0.2, 30]}}]})";
    // Lays out four columns and three rows, with odd blocks shifted 2 m in z and sizes that vary.
    // Block 5, for example, is centred at x = -10 + 7 = -3 and z = -9 + 8 + 2 = 1 and measures 4
    // by 4.
    for (int i = 0; i < 12; ++i)
        scene += R"(, {"name": "Block", "position": [)" + std::to_string(-10 + (i % 4) * 7) + ", 1, " +
                 std::to_string(-9 + (i / 4) * 8 + (i % 2) * 2) +
                 R"(], "components": [{"type": "NavMeshSource", "fields": {"box": [)" +
                 std::to_string(2 + i % 3) + ", 2, " + std::to_string(1 + (i * 7) % 4) +
                 R"(], "walkable": false}}]})";
    scene += "]}";
    SceneManager::RegisterScene("Blocks", scene);
    ASSERT_TRUE(SceneManager::LoadScene("Blocks"));
    NavigationWorld& nav = world.GetSystem<NavigationWorld>();
    dtNavMeshQuery* q = nav.query();
    ASSERT_NE(q, nullptr);
    dtQueryFilter filter;
    NavigationWorld::FillFilter(filter, NavMesh::AllAreas);
    // A generator of its own with a fixed seed, so each run walks the same trips and a failing
    // trip and step can be found again.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a value from 0 up to but not including 1, and 24
        // bits fit a float without rounding. The unsigned product above wraps by definition.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto somewhere = [&](dtPolyRef& ref, float* at) {
        for (;;) {
            // Points are drawn from -14 to 14, a metre inside the edge of the 30 m floor. Those
            // that fall in a block may find no polygon and are drawn again.
            const Vector3 p(next() * 28 - 14, 0, next() * 28 - 14);
            Vector3 on;
            ref = nav.NearestPoly(p, nav.pathExtents(), filter, &on);
            if (!ref) continue;
            at[0] = on.x;
            at[1] = on.y;
            at[2] = on.z;
            return;
        }
    };
    constexpr int kMax = 32, kMaxPath = 256;
    dtPathCorridor corridor;
    ASSERT_TRUE(corridor.init(kMaxPath));
    // Lives through all the trips on purpose: the portals it keeps from one corridor must not leak
    // into the corners of the next.
    nav_detail::CorridorCorners kept;
    int corners = 0, withTurns = 0;
    for (int trip = 0; trip < 40; ++trip) {
        dtPolyRef startRef, endRef;
        float start[3], end[3];
        somewhere(startRef, start);
        // Puts the corridor at the new start with a single polygon, dropping what the last trip
        // left.
        corridor.reset(startRef, start);
        for (int leg = 0; leg < 2; ++leg) {  // the second leg leaves midway for elsewhere
            somewhere(endRef, end);
            dtPolyRef path[kMaxPath];
            int count = 0;
            // Starts from where the corridor is now, so the second leg goes on from the place at
            // which the first one was broken off.
            q->findPath(corridor.getFirstPoly(), endRef, corridor.getPos(), end, &filter, path, &count, kMaxPath);
            ASSERT_GT(count, 0);
            corridor.setCorridor(end, path, count);
            for (int step = 0; step < 200; ++step) {
                float v1[kMax * 3], v2[kMax * 3];
                unsigned char f1[kMax], f2[kMax];
                dtPolyRef r1[kMax], r2[kMax];
                // Detour's own answer comes first and serves as the reference. The corridor is not
                // moved until both have been asked, so both see the same state.
                const int n1 = corridor.findCorners(v1, f1, r1, kMax, q, &filter);
                const int n2 = kept.Find(corridor, *q, nav.generation(), v2, f2, r2, kMax);
                ASSERT_EQ(n1, n2) << "trip " << trip << " step " << step;
                // memcmp compares the bits, stricter than ==, which treats 0.0 and -0.0 as equal.
                // Only the first n1 entries are compared, because the rest of the arrays is not
                // initialized.
                ASSERT_EQ(std::memcmp(v1, v2, sizeof(float) * 3 * static_cast<size_t>(n1)), 0);
                ASSERT_EQ(std::memcmp(f1, f2, static_cast<size_t>(n1)), 0);
                ASSERT_EQ(std::memcmp(r1, r2, sizeof(dtPolyRef) * static_cast<size_t>(n1)), 0);
                corners += n1;
                // More than one corner means that there is a turn before the target.
                withTurns += n1 > 1;
                // No corners means that the target has been reached. The first leg is also left at
                // step 40, so the corridor changes while portals are being kept.
                if (n1 == 0 || (leg == 0 && step == 40)) break;
                // Toward the first corner (a small step, a long one, or off to the side).
                const float* pos = corridor.getPos();
                const float k = next();
                // One step in five is 5 cm, most are 35 cm and one in ten is 1.5 m, so some steps
                // stay within a polygon and others can cross several.
                const float reach = k < 0.2f ? 0.05f : k < 0.9f ? 0.35f : 1.5f;
                float dx = v1[0] - pos[0], dz = v1[2] - pos[2];
                const float d = std::sqrt(dx * dx + dz * dz);
                // At the corner itself there is no direction to follow, and the division below
                // would produce NaN.
                if (d < 1e-4f) break;
                float to[3] = {pos[0] + dx / d * std::min(reach, d), pos[1], pos[2] + dz / d * std::min(reach, d)};
                if (k > 0.95f) {
                    // (dz, -dx) is the direction turned by a quarter, so in one step out of twenty
                    // the walker is pushed 2 m sideways off its way.
                    to[0] += dz / d * 2;
                    to[2] -= dx / d * 2;
                }
                // The corridor moves along the mesh and updates its polygons, so the position
                // reached can differ from the one asked for when a block is in the way.
                corridor.movePosition(to, q, &filter);
            }
        }
    }
    // Without turns the two methods would agree trivially, so the test also demands that enough of
    // them were met.
    EXPECT_GT(withTurns, 100) << "the trips turned round the blocks";
    EXPECT_GT(corners, 1000);
}

}  // namespace
