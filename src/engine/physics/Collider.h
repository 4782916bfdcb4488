#pragma once
// Base of every collider component. A collider joins the physics world while it is enabled on an
// active object: as static geometry, as a trigger, or as part of the nearest enabled Rigidbody on
// its object or above it (several colliders of one body form one compound shape). Its shape follows
// the transform's world pose (before every query and step) and lossy scale; fields (centre, size,
// radius, ...) may be changed at any time and are picked up at the next step (or SyncTransforms).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct ColliderSlot;
struct ShapeHolder;
class WorldImpl;
}  // namespace physics_detail

class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTrigger*) and never pushes anything.
    bool isTrigger = false;

    // World-space box around the collider (an empty box at the origin while it is disabled or
    // its object inactive).
    Bounds bounds() const;
    // The body this collider moves with (its own object's or the nearest one above), or null.
    Rigidbody* attachedRigidbody() const;
    // The point of the collider nearest to position (position itself when inside). Boxes, spheres
    // and capsules are exact; meshes use their triangles (convex meshes: the hull's surface only).
    virtual Vector3 ClosestPoint(const Vector3& position) const;
    Vector3 ClosestPointOnBounds(const Vector3& position) const;
    // A ray against this collider alone (ignores layers and the trigger rule).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The collider's surface as world-space triangles, appended (indices offset by the vertices
    // already there). Boxes and meshes are exact; spheres and capsules are approximated.
    // Triangles face outward: (v1 - v0) x (v2 - v0) points out of the solid.
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // ---- used by the physics layer
    // Everything the physics shape is built from (compared to notice field changes).
    struct ShapeKey {
        std::array<float, 8> v{};
        uint64_t version = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual void GetShapeKey(ShapeKey& key) const = 0;
    // The shape at the given (absolute) world scale, centred on the collider's centre. Null when
    // the collider has nothing to collide with (an empty mesh; wheels).
    virtual std::unique_ptr<physics_detail::ShapeHolder> BuildShape(const Vector3& scale) const = 0;
    // The collider's centre in its object's local (unscaled) space.
    virtual Vector3 ShapeCenter() const { return Vector3::zero; }
    // Character controllers stay upright whatever their object's rotation.
    virtual bool FollowsRotation() const { return true; }
    // The shape's box in local space (scaled by the transform when placed in the world).
    virtual Bounds LocalBounds() const = 0;

    // World box of the shape at the transform's current pose (bounds() when enabled).
    virtual Bounds ComputeWorldBounds() const;
    // World pose of the shape's centre.
    void ShapeFrame(Vector3& position, Quaternion& rotation) const;
    physics_detail::ColliderSlot& slot() const { return *slot_; }

protected:
    Collider();

private:
    std::unique_ptr<physics_detail::ColliderSlot> slot_;
};

}  // namespace engine
