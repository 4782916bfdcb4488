/*
 * Keeps a private copy of a triangle list and offers it to the physics layer as a collision shape,
 * and to callers as nearest points or world triangles. The setters replace the arrays and raise a
 * version counter; GetShapeKey reports that counter, so comparing keys reveals new geometry
 * without comparing arrays. The queries read the same arrays in local space and place them with
 * the transform's current matrix on every call.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

TAVIK_REGISTER(MeshCollider, Collider) {
    c.Field("convex", &MeshCollider::convex);
    c.Property("vertices", &MeshCollider::verticesCopy, &MeshCollider::SetVerticesField);
    c.Property("indices", &MeshCollider::indicesCopy, &MeshCollider::SetIndicesField);
    c.Property("mesh", &MeshCollider::meshPath, &MeshCollider::SetMeshPath);
}

using namespace physics_detail;

const Mesh* MeshCollider::sharedMesh() const {
    return mesh_.get();
}

// Both checks run before anything is assigned, which is what leaves the collider unchanged on
// failure. With 3 vertices, indices {0, 1, 3} fail because 3 >= 3; two empty arrays pass and clear
// the collider.
bool MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        Log::Error("mesh collider '{}': {} indices is not a whole number of triangles", name(),
                   indices.size());
        return false;
    }
    for (int i : indices) {
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            Log::Error("mesh collider '{}': index {} is outside the {} vertices", name(), i, vertices.size());
            return false;
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    mesh_.reset();
    ++version_;
    return true;
}

void MeshCollider::SetMesh(const Mesh* mesh) {
    if (!mesh) {
        vertices_.clear();
        indices_.clear();
    } else {
        vertices_ = mesh->vertices();
        indices_ = mesh->triangles();
    }
    mesh_ = Ref<const Mesh>(mesh);
    ++version_;
}

// The path is stored before loading, so meshPath() returns it even when the load fails. An empty
// path or a failed load keeps the current triangles.
void MeshCollider::SetMeshPath(const std::string& path) {
    meshPath_ = path;
    if (path.empty()) return;
    const Mesh* m = Resources::Load<Mesh>(path);
    if (!m) {
        Log::Warn("mesh collider '{}': no mesh '{}'", name(), path);
        return;
    }
    SetMesh(m);
}

// The registry sets one array at a time, so the indices cannot be checked against the vertices
// here; the triangle loops below skip any index out of range instead.
void MeshCollider::SetVerticesField(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    ++version_;
}

void MeshCollider::SetIndicesField(std::vector<int> i) {
    indices_ = std::move(i);
    ++version_;
}

void MeshCollider::GetShapeKey(ShapeKey& key) const {
    // convex is a public field that changes without touching version_, so it needs its own place
    // in the key.
    key.v = {convex ? 1.0f : 0.0f, 0, 0, 0, 0, 0, 0, 0};
    key.version = version_;
}

std::unique_ptr<ShapeHolder> MeshCollider::BuildShape(const Vector3& scale) const {
    return MakeMesh(vertices_, indices_, scale, convex);
}

Bounds MeshCollider::LocalBounds() const {
    if (vertices_.empty()) return Bounds();
    // Starting from the first vertex keeps the local origin out of the box: x values 5 and 7 give
    // 5..7, not 0..7.
    Bounds b(vertices_.front(), Vector3::zero);
    for (const Vector3& v : vertices_) b.Encapsulate(v);
    return b;
}

Vector3 MeshCollider::ClosestPoint(const Vector3& position) const {
    const Transform* t = transform();
    Matrix4x4 m = t->localToWorldMatrix();
    const int n = static_cast<int>(vertices_.size());
    // Fallback for a mesh without a usable triangle; otherwise the first triangle replaces it, as
    // bestD starts at infinity.
    Vector3 best = ComputeWorldBounds().ClosestPoint(position);
    float bestD = Mathf::Infinity;
    // Written as i + 2 so that an empty array cannot wrap the unsigned size, and one or two
    // leftover indices are ignored.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        Vector3 q = ClosestOnTriangle(position, m.MultiplyPoint3x4(vertices_[a]),
                                      m.MultiplyPoint3x4(vertices_[b]), m.MultiplyPoint3x4(vertices_[c]));
        float d = (q - position).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const Transform* t = transform();
    Matrix4x4 m = t->localToWorldMatrix();
    // Must be read before the vertices are appended: with 4 already there, triangle 0, 1, 2
    // becomes 4, 5, 6.
    const int base = static_cast<int>(vertices.size());
    const int n = static_cast<int>(vertices_.size());
    for (const Vector3& v : vertices_) vertices.push_back(m.MultiplyPoint3x4(v));
    Vector3 s = t->lossyScale();
    // True for an odd number of negative scale axes, which mirrors the mesh and reverses its
    // winding: (-1, 1, 1) flips, (-1, -1, 1) does not. Swapping two corners turns the faces
    // outward again.
    bool flip = (s.x < 0) != ((s.y < 0) != (s.z < 0));
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        if (flip) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

}  // namespace engine
