// Mesh assets ({"mesh": {...}} JSON) as Resources loads them, and what the engine then computes
// from a loaded mesh (bounds, normals, sub-mesh triangles).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Mesh.h"
#include "engine/Resources.h"
#include "engine/World.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    World world;
    Resources::RegisterText("Fuzz/Mesh", std::string(fuzz::Text(data, size)));
    Mesh* mesh = Resources::Load<Mesh>("Fuzz/Mesh");
    if (!mesh) return 0;
    for (int i : mesh->triangles())
        if (i < 0 || i >= mesh->vertexCount()) std::abort();
    (void)mesh->bounds();
    mesh->RecalculateNormals();
    if (mesh->normals().size() != mesh->vertices().size()) std::abort();
    for (int s = 0; s < mesh->subMeshCount(); ++s) (void)mesh->GetTriangles(s);
    return 0;
}
