#pragma once
// An agent walking on the navigation mesh.
//
// Paths are Detour paths kept in a path corridor; the steering is our own, so that it is exact:
//   - the agent follows the straightened path (its corners) at a speed that grows by
//     `acceleration` per second up to `speed`;
//   - with `autoBraking` it slows so that it comes to rest where the remaining distance equals
//     `stoppingDistance` (never closer, never past the destination); without it, it runs at full
//     speed and stops there at once;
//   - it turns toward its direction of travel at `angularSpeed` degrees per second
//     (`updateRotation`), independently of the path it follows;
//   - positions stay on the mesh surface; the Transform is the mesh position raised by
//     `baseOffset`, written when `updatePosition` is true (nextPosition always advances).
// Paths are computed at once inside SetDestination (pathPending is never true after the call).
// There is no avoidance between agents; `radius` and `height` are kept for the game only (the
// mesh was built for the scene's agent settings).
// A Transform moved by game code while updatePosition is true moves the agent with it.
// Agents step in the World's AfterUpdate with the scaled frame time (NavigationWorld.h).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavigationWorld;

class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Designer fields.
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = NavMesh::AllAreas;

    // False (with a log line) when the agent is not on the mesh or the destination is not near it.
    bool SetDestination(const Vector3& target);
    // The end of the current path (on the mesh), or the agent's position without one.
    Vector3 destination() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    // Along the path to its end; +infinity without a path.
    float remainingDistance() const;
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    Vector3 velocity() const { return velocity_; }
    // Without a path the agent moves by this velocity (slowing at `acceleration`); with one, its
    // magnitude becomes the agent's current speed.
    void SetVelocity(const Vector3& v);
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    void ResetPath();
    // Places the agent at the mesh point nearest `position`; false when none is near.
    bool Warp(const Vector3& position);
    // Moves by an offset along the mesh surface (blocked by its edges).
    void Move(const Vector3& offset);
    bool isOnNavMesh() const;
    Vector3 nextPosition() const;
    void SetNextPosition(const Vector3& p);
    Vector3 steeringTarget() const { return hasPath_ ? steeringTarget_ : nextPosition(); }
    // The current path from the agent (corners from its position to the end).
    NavMeshPath path() const;
    // Follows a path computed with NavMesh::CalculatePath (its last corner is the destination).
    bool SetPath(const NavMeshPath& p);

    void OnEnable() override;
    void OnDisable() override;

    // Called by NavigationWorld.
    void Step(float dt);

private:
    struct Impl;
    bool EnsurePlaced();
    bool PlaceAt(const Vector3& point);
    bool Plan(const Vector3& target);
    void RefreshCorners();
    void WriteTransform();
    void Turn(float dt);
    NavigationWorld* nav() const;

    std::unique_ptr<Impl> impl_;
    bool hasPath_ = false;
    bool isStopped_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathComplete;
    float currentSpeed_ = 0;
    Vector3 velocity_;
    Vector3 desiredVelocity_;
    Vector3 steeringTarget_;
    Vector3 requested_;
    bool warnedOffMesh_ = false;
};

}  // namespace engine
