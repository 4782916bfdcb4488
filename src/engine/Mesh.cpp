/*
 * Holds the editing side of a mesh and the loader that builds one from JSON. The per-sub-mesh
 * lists are the source of truth for triangles, and the flat triangle array is rebuilt from them
 * after an edit. Setters check indices against the current vertices, so vertices must be set
 * before triangles. Changing vertices refreshes the bounds, while normals stay as they were until
 * they are set or recalculated. The loader goes through the same setters, so a file with bad
 * indices yields no mesh.
 */
#include "engine/Mesh.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

// RuntimeAssets takes ownership here; the returned pointer is only borrowed, so callers must not
// delete it.
Mesh* Mesh::Create(std::string name) {
    return RuntimeAssets::Current().Adopt(std::make_unique<Mesh>(std::move(name)));
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    // Fewer vertices than the triangles use: the triangles go (a mesh never points past its arrays).
    for (int i : triangles_) {
        // Only the upper limit needs testing, since CheckTriangles already refused negative
        // indices. Going from 8 vertices to 4 with an index 6 in use ends up here.
        if (i >= vertexCount()) {
            Log::Warn("Mesh '{}': {} vertices drop triangles that used vertex {}", name(), vertexCount(), i);
            // Empties each list but keeps their number, so sub-mesh indices stay valid for a later
            // SetTriangles.
            subMeshes_.assign(subMeshes_.size(), {});
            triangles_.clear();
            // The clear above invalidated the range being walked, so the loop has to end at once.
            break;
        }
    }
    RecalculateBounds();
}

// Both SetTriangles overloads call this before changing anything, which is what leaves the mesh
// untouched on failure. An empty list passes.
bool Mesh::CheckTriangles(const std::vector<int>& t) const {
    if (t.size() % 3 != 0) {
        Log::Warn("Mesh '{}': {} triangle indices is not a multiple of three", name(), t.size());
        return false;
    }
    for (int i : t) {
        if (i < 0 || i >= vertexCount()) {
            Log::Warn("Mesh '{}': triangle index {} outside the {} vertices", name(), i, vertexCount());
            return false;
        }
    }
    return true;
}

// Has to run after each edit of subMeshes_, or triangles() would return stale data. Lists {0,1,2}
// and {2,3,0} join to {0,1,2,2,3,0}.
void Mesh::JoinSubMeshes() {
    triangles_.clear();
    for (const auto& sm : subMeshes_) triangles_.insert(triangles_.end(), sm.begin(), sm.end());
}

bool Mesh::SetTriangles(std::vector<int> t) {
    if (!CheckTriangles(t)) return false;
    subMeshes_.assign(1, std::move(t));
    JoinSubMeshes();
    return true;
}

void Mesh::SetSubMeshCount(int n) {
    // Zero and negative counts become 1. Shrinking discards the triangles of the dropped lists,
    // hence the rejoin.
    subMeshes_.resize(static_cast<size_t>(n < 1 ? 1 : n));
    JoinSubMeshes();
}

bool Mesh::SetTriangles(std::vector<int> t, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::Warn("Mesh '{}': no sub-mesh {} (there are {})", name(), subMesh, subMeshCount());
        return false;
    }
    if (!CheckTriangles(t)) return false;
    // Replaces this one list; the others keep their triangles, though their place in the joined
    // array may shift.
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(t);
    JoinSubMeshes();
    return true;
}

// Returns a copy, and an empty list without a log line when the index is out of range.
std::vector<int> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return {};
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// Adds each face's cross product to its three corners, then normalizes the sums. The cross
// product's length is twice the face's area, so larger faces weigh more: a right triangle with
// legs of 2 adds a vector of length 4, one with legs of 1 a vector of length 1. Normals set
// earlier are overwritten.
void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::zero);
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Clockwise triangles face the viewer (left-handed).
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) n = n.normalized();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box: x values 5 to
    // 7 give 5 to 7, not 0 to 7.
    Vector3 mn = vertices_.front(), mx = vertices_.front();
    for (const auto& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    // One empty sub-mesh remains, because the count is at least 1 everywhere else.
    subMeshes_.assign(1, {});
    uv_.clear();
    uv2_.clear();
    normals_.clear();
    bounds_ = Bounds();
}

// Works in two passes: the first decides which optional arrays survive, the second appends the
// data. Results gather in locals, so this mesh may itself be one of the instances.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& instances) {
    std::vector<Vector3> verts, normals;
    std::vector<Vector2> uv, uv2;
    std::vector<int> tris;
    bool keepUv = true, keepUv2 = true, keepNormals = true;
    bool any = false;
    for (const auto& ci : instances) {
        const Mesh* m = ci.mesh;
        if (!m) continue;
        any = true;
        const size_t n = m->vertices_.size();
        // An array counts as present when it has one entry per vertex, so a mesh without vertices
        // doesn't veto it.
        keepUv = keepUv && m->uv_.size() == n;
        keepUv2 = keepUv2 && m->uv2_.size() == n;
        keepNormals = keepNormals && m->normals_.size() == n;
    }
    if (!any) {
        Clear();
        return;
    }
    for (const auto& ci : instances) {
        const Mesh* m = ci.mesh;
        if (!m) continue;
        // Taken before this mesh's vertices are appended. After a first mesh of 4 vertices, index
        // 2 of the second becomes 6.
        const int base = static_cast<int>(verts.size());
        for (const auto& v : m->vertices_) verts.push_back(ci.transform.MultiplyPoint3x4(v));
        for (int i : m->triangles_) tris.push_back(base + i);
        if (keepUv) uv.insert(uv.end(), m->uv_.begin(), m->uv_.end());
        if (keepUv2) uv2.insert(uv2.end(), m->uv2_.begin(), m->uv2_.end());
        if (keepNormals) {
            // Normals follow the inverse transpose, so non-uniform scale keeps them perpendicular.
            Matrix4x4 nm = ci.transform.determinant() != 0.0f ? ci.transform.inverse().transpose() : ci.transform;
            for (const auto& v : m->normals_) normals.push_back(nm.MultiplyVector(v).normalized());
        }
    }
    vertices_ = std::move(verts);
    subMeshes_.assign(1, std::move(tris));
    JoinSubMeshes();
    uv_ = keepUv ? std::move(uv) : std::vector<Vector2>{};
    uv2_ = keepUv2 ? std::move(uv2) : std::vector<Vector2>{};
    normals_ = keepNormals ? std::move(normals) : std::vector<Vector3>{};
    RecalculateBounds();
}

void Mesh::CopyFrom(const Mesh& other) {
    if (&other == this) return;
    vertices_ = other.vertices_;
    triangles_ = other.triangles_;
    subMeshes_ = other.subMeshes_;
    uv_ = other.uv_;
    uv2_ = other.uv2_;
    normals_ = other.normals_;
    bounds_ = other.bounds_;
}

// ---------------------------------------------------------------- loading

namespace {

// Reads a list of N-number entries into out. A missing key counts as success and leaves out empty,
// which makes the arrays optional; a malformed entry returns false with out possibly half filled,
// so the caller must discard it.
template <class V, int N>
bool ReadPoints(const nlohmann::json& body, const char* key, std::vector<V>& out, const std::string& path) {
    auto it = body.find(key);
    if (it == body.end()) return true;
    if (!it->is_array()) {
        Log::Warn("Mesh '{}': \"{}\" is not a list", path, key);
        return false;
    }
    out.reserve(it->size());
    for (const auto& p : *it) {
        if (!p.is_array() || p.size() != N) {
            Log::Warn("Mesh '{}': an entry of \"{}\" is not {} numbers", path, key, N);
            return false;
        }
        V v;
        for (int i = 0; i < N; ++i) {
            // Integers pass as well as fractions. Without this test get<float> would throw on a
            // string or null.
            if (!p[i].is_number()) {
                Log::Warn("Mesh '{}': an entry of \"{}\" is not {} numbers", path, key, N);
                return false;
            }
            v[i] = p[i].get<float>();
        }
        out.push_back(v);
    }
    return true;
}

std::unique_ptr<Object> LoadMesh(ResourceCache& cache, std::string_view path) {
    TextAsset* text = cache.LoadText(path);
    if (!text) return nullptr;
    // With exceptions turned off, a syntax error gives a discarded value, which fails the
    // is_object test below.
    auto j = nlohmann::json::parse(text->text(), nullptr, false);
    if (!j.is_object() || !j.contains("mesh") || !j["mesh"].is_object()) {
        Log::Warn("Mesh '{}': not a {{\"mesh\": {{...}}}} file", path);
        return nullptr;
    }
    const auto& body = j["mesh"];
    const std::string p(path);
    std::vector<Vector3> verts, normals;
    std::vector<Vector2> uv, uv2;
    if (!ReadPoints<Vector3, 3>(body, "vertices", verts, p) || !ReadPoints<Vector2, 2>(body, "uv", uv, p) ||
        !ReadPoints<Vector2, 2>(body, "uv2", uv2, p) || !ReadPoints<Vector3, 3>(body, "normals", normals, p))
        return nullptr;
    std::vector<int> tris;
    // Without a "triangles" key the list stays empty, and SetTriangles accepts that.
    if (auto it = body.find("triangles"); it != body.end()) {
        if (!it->is_array()) {
            Log::Warn("Mesh '{}': \"triangles\" is not a list", path);
            return nullptr;
        }
        for (const auto& i : *it) {
            if (!i.is_number_integer()) {
                Log::Warn("Mesh '{}': a triangle index is not an integer", path);
                return nullptr;
            }
            tris.push_back(i.get<int>());
        }
    }
    // The name is the part after the last slash: "props/rock" gives "rock", and a path without a
    // slash is used whole.
    auto mesh = std::make_unique<Mesh>(p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1));
    mesh->SetAssetPath(p);
    // Vertices go in first because SetTriangles checks its indices against them; the other way
    // round, any triangle would be refused.
    mesh->SetVertices(std::move(verts));
    if (!mesh->SetTriangles(std::move(tris))) return nullptr;
    mesh->SetUV(std::move(uv));
    mesh->SetUV2(std::move(uv2));
    mesh->SetNormals(std::move(normals));
    return mesh;
}

// The initializer runs during static initialization and registers LoadMesh under the Mesh type;
// the bool exists just to give it something to initialize.
[[maybe_unused]] const bool kMeshLoader = [] {
    ResourceCache::RegisterLoader(typeid(Mesh), &LoadMesh);
    return true;
}();

}  // namespace
}  // namespace engine
