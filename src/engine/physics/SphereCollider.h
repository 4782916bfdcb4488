#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the radius grows with the largest axis of the scale.
class SphereCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    Vector3 ClosestPoint(const Vector3& position) const override;
    // A UV sphere of 8 rings and 12 segments.
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<physics_detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    Bounds LocalBounds() const override;
    Bounds ComputeWorldBounds() const override;
    // World centre and radius.
    float worldRadius() const;
};

}  // namespace engine
