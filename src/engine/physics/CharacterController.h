#pragma once
// An upright capsule moved only by Move. It collides with every solid collider on layers its layer
// collides with (static, kinematic, and dynamic bodies as fixed obstacles), never pushes anything,
// climbs steps up to stepOffset and walkable slopes up to slopeLimit, and slides down steeper ones.
// It rests skinWidth away from what it touches. Other dynamic bodies collide with it as with a
// kinematic capsule, and it sets off triggers.
//
// Move is a sweep-and-slide on Bullet convex sweeps: an up pass (the rise plus the step offset),
// a side pass (up to four slides along what it hits; non-walkable slopes act as walls), and a down
// pass (the fall, undoing the step, and a snap of up to stepOffset onto walkable ground while it was
// grounded). Touching walkable ground on the way down sets Below (and isGrounded).
#include "engine/physics/Collider.h"

namespace engine {

class CharacterController final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vector3 center;
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units, not per second); returns what was touched.
    CollisionFlags Move(const Vector3& motion);
    // Moves at `speed` (per second) horizontally with gravity; returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The last Move's displacement over Time::deltaTime().
    Vector3 velocity() const { return velocity_; }

    Vector3 ClosestPoint(const Vector3& position) const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<physics_detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    bool FollowsRotation() const override { return false; }
    Bounds LocalBounds() const override;
    Bounds ComputeWorldBounds() const override;

    // World radius and total height at the current scale.
    float worldRadius() const;
    float worldHeight() const;

private:
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;  // SimpleMove's accumulated gravity
};

}  // namespace engine
