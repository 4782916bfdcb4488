#pragma once
// The physics facade as game code calls it (Physics::Raycast, Physics::OverlapSphere, ...), over
// the current World's PhysicsWorld, and every physics component.
//
// Query rules:
//   * only colliders on layers in layerMask are reported;
//   * triggers are reported when the rule says so: Collide, Ignore, or UseGlobal (the default:
//     Physics::queriesHitTriggers(), true unless set);
//   * colliders the ray or sphere starts inside are not reported, nor back faces of mesh
//     triangles (the side opposite to (v1 - v0) x (v2 - v0));
//   * the layer collision matrix does not apply to queries (only the mask does);
//   * boxes, spheres and capsules are hit exactly; meshes through Bullet's triangle ray test;
//   * a zero direction, a negative or zero distance or radius report nothing;
//   * maxDistance may be Mathf::Infinity;
//   * the *All variants return one hit per collider, nearest first.
#include <cstdint>
#include <vector>

#include "engine/Layers.h"
#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

class Physics {
public:
    static constexpr uint32_t DefaultRaycastLayers = LayerMask::DefaultRaycastLayers;
    static constexpr uint32_t AllLayers = LayerMask::Everything;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr float Infinity = Mathf::Infinity;
    using QTI = QueryTriggerInteraction;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    static void SyncTransforms();

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers, QTI qti = QTI::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QTI qti = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers, QTI qti = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers, QTI qti = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QTI qti = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QTI qti = QTI::UseGlobal);
    // A ray from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask = DefaultRaycastLayers,
                         QTI qti = QTI::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         uint32_t layerMask = DefaultRaycastLayers, QTI qti = QTI::UseGlobal);

    // A sphere swept from origin; hit.distance is how far its centre travelled, hit.point the
    // contact point.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                           QTI qti = QTI::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, float maxDistance = Infinity,
                           uint32_t layerMask = DefaultRaycastLayers, QTI qti = QTI::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                           uint32_t layerMask = DefaultRaycastLayers, QTI qti = QTI::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius,
                                                 const Vector3& direction, float maxDistance = Infinity,
                                                 uint32_t layerMask = DefaultRaycastLayers,
                                                 QTI qti = QTI::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                                                 uint32_t layerMask = DefaultRaycastLayers,
                                                 QTI qti = QTI::UseGlobal);

    // Every collider touching or inside the sphere (a body's colliders each appear once).
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                uint32_t layerMask = AllLayers, QTI qti = QTI::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, uint32_t layerMask = DefaultRaycastLayers,
                            QTI qti = QTI::UseGlobal);

private:
    static PhysicsWorld& W();
};

}  // namespace engine
