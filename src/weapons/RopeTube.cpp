/*
 * Builds and updates a tube mesh that runs along the start object's local z axis. Generate and
 * Refresh both pass the shape through Checked, compute the vertices with Rings and turn the start
 * object so that its z axis meets the end point. The triangle lists depend on the side count
 * alone, which lets Refresh keep them while the points move. Generate must come first, since
 * Refresh works on the mesh it returned.
 */
#include "weapons/RopeTube.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/UlqDebug.h"

using namespace engine;

namespace game {

// Works on a copy, so the caller's shape keeps its own count. The triangle builders must be given
// the checked count, or their indices would not match the vertices of Rings.
RopeTubeShape RopeTube::Checked(RopeTubeShape shape) {
    if (shape.sides < 3) {
        UlqDebug::LogWarning("RopeTube: " + std::to_string(shape.sides) + " sides; the tube is built with 3");
        shape.sides = 3;
    }
    return shape;
}

void RopeTube::Rings(const RopeTubeShape& shape, float length, bool refresh, std::vector<Vector3>& vertices,
                     std::vector<Vector2>& uv) {
    const int s = shape.sides;
    const int ring = s + 1;
    // Ten sides give rings of 11 and 44 vertices in all. Cap and side have separate rings at the
    // same place because they need different texture coordinates and normals.
    vertices.assign(static_cast<std::size_t>(4 * ring), Vector3::zero);
    uv.assign(static_cast<std::size_t>(4 * ring), Vector2::zero);
    const float rx = shape.diameter * shape.scaleX / 2.0f;
    const float ry = shape.diameter * shape.scaleY / 2.0f;
    // The tile value multiplies the length: a tube 10 long with a value of 2 ends at texture
    // coordinate 20.
    const float vFar = length * shape.textureTileMeters;
    for (int r = 0; r < 4; ++r) {
        const float z = r < 2 ? 0.0f : length;
        for (int k = 0; k <= s; ++k) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(s);
            const float c = std::cos(a), sn = std::sin(a);
            const auto i = static_cast<std::size_t>(r * ring + k);
            vertices[i] = Vector3(c * rx, sn * ry, z);
            if (r == 0 || r == 3) {
                // Caps are mapped flat: cosine and sine go from -1 … 1 to 0 … 1, so the ring
                // becomes a circle filling the texture square.
                uv[i] = Vector2(Mathf::Clamp01((c + 1) / 2), Mathf::Clamp01((sn + 1) / 2));
            } else {
                const float u = (static_cast<float>(k) / static_cast<float>(s) + 0.04f) * 0.6f;
                const bool nearRing = r == 1;
                const float v = refresh ? (nearRing ? vFar : 0.0f) : (nearRing ? 0.0f : vFar);
                uv[i] = Vector2(u, v);
            }
        }
    }
}

std::vector<int> RopeTube::SideTriangles(int sides) {
    const int ring = sides + 1;
    std::vector<int> t;
    t.reserve(static_cast<std::size_t>(6 * sides));
    for (int k = 0; k < sides; ++k) {
        // With 10 sides and k = 0 these are 11, 12, 22 and 23, one quad between the second and
        // third ring. The last quad ends on the seam vertices 21 and 32, so no index has to wrap
        // round.
        const int a = ring + k, b = ring + k + 1, c = 2 * ring + k, d = 2 * ring + k + 1;
        t.insert(t.end(), {b, c, a, d, c, b});
    }
    return t;
}

std::vector<int> RopeTube::CapTriangles(int sides) {
    const int ring = sides + 1;
    std::vector<int> t;
    // Each cap is a fan of sides - 2 triangles, so 10 sides need 48 indices for both. The clamp
    // keeps a count below 2 from becoming a huge unsigned size.
    t.reserve(static_cast<std::size_t>(std::max(0, 6 * sides - 12)));
    for (int i = 2; i <= sides - 1; ++i) t.insert(t.end(), {0, i, i - 1});
    const int end = 3 * ring;
    // The order of the corners is the reverse of the first cap's, so that the two caps face away
    // from each other.
    for (int k = 0; k <= sides - 3; ++k) t.insert(t.end(), {end + k + 1, end + k + 2, end});
    return t;
}

namespace {
void FaceEnd(GameObject* start, Transform* end) {
    const Vector3 to = end->position() - start->transform()->position();
    // Points that coincide give no direction to look in; the start object then keeps its rotation.
    if (to.sqrMagnitude() > 1e-12f) start->transform()->LookAt(end->position());
}
}  // namespace

Mesh* RopeTube::Generate(GameObject* start, Transform* end, const RopeTubeShape& rawShape, Material* material,
                         float& length) {
    if (!start || !end) return nullptr;
    const RopeTubeShape shape = Checked(rawShape);
    length = Vector3::Distance(start->transform()->position(), end->position());
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    Rings(shape, length, false, vertices, uv);
    FaceEnd(start, end);
    Mesh* mesh = Mesh::Create("RopeTube");
    mesh->SetVertices(std::move(vertices));
    mesh->SetUV(std::move(uv));
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(SideTriangles(shape.sides), 0);
    mesh->SetTriangles(CapTriangles(shape.sides), 1);
    mesh->RecalculateNormals();
    auto* renderer = start->GetComponent<MeshRenderer>();
    if (!renderer) {
        renderer = start->AddComponent<MeshRenderer>();
        // The material is applied only to a renderer added here; one that already exists keeps its
        // own materials.
        renderer->SetSharedMaterials({material, material});
    }
    auto* filter = start->GetComponent<MeshFilter>();
    if (!filter) filter = start->AddComponent<MeshFilter>();
    filter->SetSharedMesh(mesh);
    return mesh;
}

void RopeTube::Refresh(Mesh* mesh, GameObject* start, Transform* end, const RopeTubeShape& rawShape,
                       float& length) {
    if (!mesh || !start || !end) return;
    const RopeTubeShape shape = Checked(rawShape);
    length = Vector3::Distance(start->transform()->position(), end->position());
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    Rings(shape, length, true, vertices, uv);
    FaceEnd(start, end);
    // The vertex count is 4 × (sides + 1), so equal counts mean equal sides: 10 sides give 44, 12
    // give 52. Clearing first keeps old triangles from pointing past a shorter vertex list.
    if (mesh->vertexCount() != static_cast<int>(vertices.size())) {
        // The side count changed since the mesh was made: its triangles are rebuilt with it.
        mesh->Clear();
        mesh->SetVertices(std::move(vertices));
        mesh->SetUV(std::move(uv));
        mesh->SetSubMeshCount(2);
        mesh->SetTriangles(SideTriangles(shape.sides), 0);
        mesh->SetTriangles(CapTriangles(shape.sides), 1);
        mesh->RecalculateNormals();
        return;
    }
    // Triangles and normals stay as they are, since a change of length alone does not tilt the
    // tube's faces.
    mesh->SetVertices(std::move(vertices));
    mesh->SetUV(std::move(uv));
}

}  // namespace game
