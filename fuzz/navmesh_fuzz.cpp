// Baked navigation-mesh files as a scene load reads them, then the first queries a game makes on
// the mesh: nearest points, paths, ray casts along the surface, the nearest edge, the whole mesh as
// triangles, and an agent walking to a target. The input is read twice: as it stands (the file's
// own checks), and with its size and checksum fields made to match its bytes, so that mutations
// reach the tile's checks and, past them, Detour.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <recastnavigation/DetourNavMesh.h>

#include "FuzzSupport.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationWorld.h"

using namespace engine;

namespace {

constexpr std::size_t kFileHeader = 44;

std::uint32_t Fnv1a(const unsigned char* p, std::size_t n) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

void PutU32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

void Query(const NavMeshData& data) {
    World world;
    NavigationWorld& nav = world.GetSystem<NavigationWorld>();
    if (!nav.SetData(data)) return;
    dtMeshHeader h;
    std::memcpy(&h, data.tile.data(), sizeof(h));
    const Vector3 lo(h.bmin[0], h.bmin[1], h.bmin[2]), hi(h.bmax[0], h.bmax[1], h.bmax[2]);
    const Vector3 mid = (lo + hi) * 0.5f, span = hi - lo;
    const Vector3 points[] = {mid, lo, hi, mid + Vector3(span.x * 0.3f, 0, -span.z * 0.4f),
                              mid - Vector3(span.x * 2, 0, span.z * 3), mid + Vector3(0, span.y + 5, 0)};
    NavMeshHit hit;
    for (const Vector3& p : points) {
        (void)NavMesh::SamplePosition(p, hit, 1.0f, NavMesh::AllAreas);
        (void)NavMesh::SamplePosition(p, hit, 1.0e30f, NavMesh::AllAreas);
        (void)NavMesh::SamplePosition(p, hit, 2.0f, 1 << NavArea::Jump);
        (void)NavMesh::FindClosestEdge(p, hit, NavMesh::AllAreas);
        NavMeshPath path;
        (void)NavMesh::CalculatePath(points[0], p, NavMesh::AllAreas, path);
        (void)NavMesh::CalculatePath(p, points[3], NavMesh::AllAreas, path);
        (void)NavMesh::Raycast(points[0], p, hit, NavMesh::AllAreas);
    }
    const NavMeshTriangulation tri = NavMesh::CalculateTriangulation();
    for (int i : tri.indices)
        if (i < 0 || static_cast<std::size_t>(i) >= tri.vertices.size()) std::abort();

    GameObject* go = GameObject::Create("Walker");
    go->transform()->SetPosition(points[3]);
    NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = 50;
    agent->acceleration = 200;
    (void)agent->SetDestination(points[1]);
    world.StepFrames(4, 0.25);
    (void)agent->SetDestination(points[4]);
    world.StepFrames(2, 0.25);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string bytes(fuzz::Text(data, size));
    if (auto read = NavMeshData::Deserialize(bytes)) Query(*read);
    if (bytes.size() < kFileHeader || bytes.compare(0, 4, "TNAV") != 0) return 0;
    const auto* tile = reinterpret_cast<const unsigned char*>(bytes.data()) + kFileHeader;
    const std::size_t tileSize = bytes.size() - kFileHeader;
    const std::uint32_t sum = Fnv1a(tile, tileSize);
    std::string fixed = bytes;
    PutU32(fixed, 4, 1);
    PutU32(fixed, 8, static_cast<std::uint32_t>(tileSize));
    PutU32(fixed, 12, sum);
    if (fixed != bytes)
        if (auto read = NavMeshData::Deserialize(fixed)) Query(*read);
    return 0;
}
