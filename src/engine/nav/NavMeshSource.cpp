/*
 * Turns one object's geometry into world-space triangles for a navigation mesh build. While
 * enabled, the component is on NavigationWorld's source list; a build calls AppendTriangles on it,
 * which adds the box, the mesh asset, the triangles set in code and the colliders, all with the
 * one area from effectiveArea. Joining, leaving or setting new triangles makes the mesh due for a
 * rebuild.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/nav/NavigationWorld.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

TAVIK_REGISTER(NavMeshSource, Behaviour) {
    c.Field("walkable", &NavMeshSource::walkable);
    c.Field("area", &NavMeshSource::area);
    c.Field("box", &NavMeshSource::box);
    c.Field("center", &NavMeshSource::center);
    c.Field("mesh", &NavMeshSource::mesh);
    c.Field("includeColliders", &NavMeshSource::includeColliders);
}

void NavMeshSource::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    if (auto* nav = World::Current().FindSystem<NavigationWorld>()) nav->MarkStale();
}

// An area outside 0..15 becomes an obstacle, so a bad scene value blocks the way instead of
// reaching the builder: 16 gives 1, while 3 stays 3.
int NavMeshSource::effectiveArea() const {
    if (!walkable) return NavArea::NotWalkable;
    return area >= 0 && area < NavArea::Count ? area : NavArea::NotWalkable;
}

void NavMeshSource::AppendTriangles(NavMeshBuildInput& input) const {
    const int a = effectiveArea();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    auto addLocal = [&](const std::vector<Vector3>& v, const std::vector<int>& idx) {
        std::vector<Vector3> w;
        w.reserve(v.size());
        for (const auto& p : v) w.push_back(m.MultiplyPoint3x4(p));
        input.Add(w, idx, a);
    };
    // Height may be zero, so (4, 0, 4) gives a flat slab, while a zero width or depth skips the
    // box.
    if (box.x > 0 && box.y >= 0 && box.z > 0) {
        NavMeshBuildInput local;
        local.AddBox(center, box, a);
        addLocal(local.vertices, local.indices);
    }
    if (!mesh.empty()) {
        if (const Mesh* me = Resources::Load<Mesh>(mesh)) {
            addLocal(me->vertices(), me->triangles());
        } else {
            Log::Warn("NavMeshSource '{}': no mesh '{}'", name(), mesh);
        }
    }
    if (!indices_.empty()) addLocal(vertices_, indices_);
    if (includeColliders) {
        std::vector<Vector3> v;
        std::vector<int> idx;
        for (Collider* col : gameObject()->GetComponentsInChildren<Collider>(false)) {
            if (!col->enabled() || col->isTrigger || dynamic_cast<CharacterController*>(col)) continue;
            // Moving bodies are not level geometry (kinematic ones, such as doors, are kept).
            if (Rigidbody* body = col->attachedRigidbody(); body && !body->isKinematic) continue;
            // A collider belongs to the nearest source above it.
            const NavMeshSource* owner = nullptr;
            // Walks up from the collider to the first object with a source, enabled or not, so
            // geometry under a nested source is not added twice.
            for (Transform* t = col->transform(); t && !owner; t = t->parent())
                owner = t->gameObject()->GetComponent<NavMeshSource>();
            if (owner != this) continue;
            v.clear();
            idx.clear();
            col->AppendWorldTriangles(v, idx);
            // These vertices are already in world space, so they bypass addLocal, which would
            // transform them a second time.
            input.Add(v, idx, a);
        }
    }
}

void NavMeshSource::Awake() {
    World::Current().GetSystem<NavigationWorld>();
}

void NavMeshSource::OnEnable() {
    World::Current().GetSystem<NavigationWorld>().AddSource(this);
}

void NavMeshSource::OnDisable() {
    if (auto* nav = World::Current().FindSystem<NavigationWorld>()) nav->RemoveSource(this);
}

}  // namespace engine
