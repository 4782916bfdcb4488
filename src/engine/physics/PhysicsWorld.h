#pragma once
// The physics world of one engine World, backed by a Bullet btDiscreteDynamicsWorld. Created by
// world.GetSystem<PhysicsWorld>() (colliders and bodies create it when they are enabled). It steps
// once per engine fixed step by that step's length, then delivers trigger and collision events.
//
// Events (delivered to every behaviour of the collider's object, and of its body's object when that
// is another one; disabled behaviours receive them too):
//   * triggers: OnTriggerEnter/Stay/Exit(other) for any trigger overlapping another collider when at
//     least one of the two has a Rigidbody or is a CharacterController; never static with static.
//     Stay is sent every fixed step.
//   * collisions: OnCollisionEnter/Stay/Exit for solid colliders touching when at least one belongs to
//     a non-kinematic body (or one is a controller hit by such a body).
//   * when a collider is disabled, its object deactivated or destroyed, the Exit events of its
//     current pairs are sent at once (while the collider still exists) to the other side, and to
//     its own side when its object is still active.
// Events are per collider pair: a body touching with two colliders reports two pairs. Both kinds
// come from Bullet's own narrow phase after the step (triggers are no-contact-response objects, so
// no ghost objects are involved): a trigger pair overlaps at a contact distance <= 0, a solid pair
// touches within 1 cm.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/World.h"
#include "engine/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;

namespace engine {

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;
    void OnObjectDestroyed(GameObject* go) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    // The default trigger rule of queries (true: queries hit triggers).
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool on);
    // When on (the default), moved transforms reach Bullet before every query; when off, only
    // before each step and on SyncTransforms. Collider fields changed in code (size, radius,
    // centre, height, direction, mesh) reach Bullet before the next step or on SyncTransforms;
    // queries always read layers and trigger flags as they are. A sync before a query costs what
    // moved since the last one (the transforms list their moves), not the size of the scene;
    // Transform::hasChanged is left alone.
    bool autoSyncTransforms() const;
    void SetAutoSyncTransforms(bool on);
    void SyncTransforms();
    // A number that stays the same while queries on `layerMask` find what they found (it syncs
    // first, as a query does): it changes with every step that can move a body (a dynamic one, a
    // kinematic one with a move to make, a vehicle), with bodies and colliders coming, going or
    // changing (shape, layer, trigger flag) and with colliders on those layers moving. Only a
    // trigger flag changed in code since the last sync goes unseen until the next. Without the sync
    // before queries it changes on every call.
    uint64_t QueryVersion(uint32_t layerMask);

    // Layer collision matrix (symmetric). Out-of-range layers are logged and ignored.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // Queries; see Physics.h for the rules.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction qti);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggerInteraction qti);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, uint32_t layerMask, QueryTriggerInteraction qti);
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance, uint32_t layerMask, QueryTriggerInteraction qti);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction qti);
    bool CheckSphere(const Vector3& center, float radius, uint32_t layerMask, QueryTriggerInteraction qti);

    // Number of steps taken so far.
    int64_t stepCount() const;
    // The Bullet world itself (benchmarks and tests compare against it; do not add objects).
    btDiscreteDynamicsWorld* bulletWorld();
    physics_detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
