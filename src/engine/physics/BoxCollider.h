#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center` (both in the object's local space).
class BoxCollider final : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    Vector3 ClosestPoint(const Vector3& position) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<physics_detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    Bounds LocalBounds() const override { return Bounds(center, size); }
};

}  // namespace engine
