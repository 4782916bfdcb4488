#pragma once
// Plain records and enums of the physics layer: query results, contacts, collisions, force modes,
// body constraints and character-controller flags.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;
class CharacterController;

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How AddForce / AddTorque values are read:
//   Force          continuous, in newtons (mass-dependent), integrated over the next step;
//   Acceleration   continuous, ignores mass;
//   Impulse        instant, in newton-seconds (mass-dependent);
//   VelocityChange instant, ignores mass.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Axes a body may not move along or turn about (world axes). Values combine with | and &.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Where a CharacterController.Move touched something: None, or a combination of the three.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// One hit of a ray or sphere cast. The pointers are valid until objects are destroyed; do not
// keep them across frames.
struct RaycastHit {
    Vector3 point;       // world point of the hit (for sphere casts: the contact point)
    Vector3 normal;      // surface normal at the hit, facing the caster
    float distance = 0;  // along the ray / sweep, from its origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    Transform* transform = nullptr;  // the body's transform, else the collider's
    int triangleIndex = -1;          // mesh colliders only
};

// One contact of a collision, seen from the object receiving the callback.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // points from the other collider toward this one
    float separation = 0;  // negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // its attached body (null for static colliders)
    GameObject* gameObject = nullptr;    // the body's object, else the collider's
    Transform* transform = nullptr;      // that object's transform
    std::vector<ContactPoint> contacts;  // empty for Exit
    // The other body's velocity minus this body's, taken before the step that produced the
    // contact (so an impact reads the closing speed, not the speed after the bounce).
    Vector3 relativeVelocity;
    Vector3 impulse;  // total impulse the solver applied at the contacts
};

// One collider touched during CharacterController::Move.
struct ControllerColliderHit {
    Vector3 point;
    Vector3 normal;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the hit collider's object
    Transform* transform = nullptr;
    Vector3 moveDirection;  // the Move's motion, normalised
    float moveLength = 0;   // the Move's motion length
    CharacterController* controller = nullptr;
};

// Implemented by behaviours that want OnControllerColliderHit: the controller looks for it on the
// components of its own object (class MyScript : public Behaviour, public ControllerHitReceiver).
class ControllerHitReceiver {
public:
    virtual ~ControllerHitReceiver() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

}  // namespace engine
