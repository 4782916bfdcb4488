#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: `height` end to end (never less than two radii) along the local
// axis `direction` (0 = X, 1 = Y, 2 = Z). The radius follows the larger of the two other axes'
// scale, the height the axis's own scale.
class CapsuleCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Vector3 ClosestPoint(const Vector3& position) const override;
    // Two hemispheres and a tube of 12 segments.
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<physics_detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    Bounds LocalBounds() const override;
    Bounds ComputeWorldBounds() const override;
    // World end points of the inner segment and the world radius.
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;
};

}  // namespace engine
