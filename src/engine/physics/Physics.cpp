/*
 * Static entry points that pass settings and queries on to the PhysicsWorld of the current World;
 * nothing is stored here. The overloads differ only in how arguments arrive: a Ray is split into
 * origin and direction, and a hit reference becomes a pointer, null when the caller wants just the
 * yes or no. Linecast is the one query that computes something first, turning two points into a
 * direction and a length.
 */
#include "engine/physics/Physics.h"

#include "engine/World.h"

namespace engine {

// Looked up again on every call rather than cached, so a call made after the current World changes
// reaches the new one. For the same reason gravity, the trigger rule and the layer matrix belong
// to one World: setting them does not carry over to another.
PhysicsWorld& Physics::W() {
    return World::Current().GetSystem<PhysicsWorld>();
}

Vector3 Physics::gravity() {
    return W().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    W().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return W().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool on) {
    W().SetQueriesHitTriggers(on);
}
bool Physics::autoSyncTransforms() {
    return W().autoSyncTransforms();
}
void Physics::SetAutoSyncTransforms(bool on) {
    W().SetAutoSyncTransforms(on);
}
// Needed by hand when autoSyncTransforms is off: queries then do not sync first, so a transform
// moved in code is still found at its last synced pose until this call or the next step.
void Physics::SyncTransforms() {
    W().SyncTransforms();
}

// Passing false for ignore makes the two layers collide again.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    W().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return W().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QTI qti) {
    return W().Raycast(origin, direction, nullptr, maxDistance, layerMask, qti);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QTI qti) {
    return W().Raycast(origin, direction, &hit, maxDistance, layerMask, qti);
}
// The number after the ray is a distance, not a mask. Raycast(ray, 1u << 8) converts silently to a
// maxDistance of 256 with the default layers; to give a mask, give the distance before it.
bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QTI qti) {
    return W().Raycast(ray.origin, ray.direction, nullptr, maxDistance, layerMask, qti);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QTI qti) {
    return W().Raycast(ray.origin, ray.direction, &hit, maxDistance, layerMask, qti);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask, QTI qti) {
    return W().RaycastAll(origin, direction, maxDistance, layerMask, qti);
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, QTI qti) {
    return W().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, qti);
}

// The direction is the whole difference and its length goes along as the limit, without which the
// ray would carry on past end. From (0, 0, 0) to (3, 0, 4) the direction is (3, 0, 4) and the
// limit 5. Equal points give a zero direction and a zero limit, which report nothing.
bool Physics::Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask, QTI qti) {
    Vector3 d = end - start;
    return W().Raycast(start, d, nullptr, d.magnitude(), layerMask, qti);
}
bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
                       QTI qti) {
    Vector3 d = end - start;
    return W().Raycast(start, d, &hit, d.magnitude(), layerMask, qti);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QTI qti) {
    return W().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, qti);
}
// With a Ray the radius comes second, ahead of maxDistance. Both are floats, so swapping them
// still compiles and sweeps a sphere of the wrong size.
bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, uint32_t layerMask, QTI qti) {
    return W().SphereCast(ray.origin, radius, ray.direction, nullptr, maxDistance, layerMask, qti);
}
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                         QTI qti) {
    return W().SphereCast(ray.origin, radius, ray.direction, &hit, maxDistance, layerMask, qti);
}
std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, uint32_t layerMask, QTI qti) {
    return W().SphereCastAll(origin, radius, direction, maxDistance, layerMask, qti);
}
std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               uint32_t layerMask, QTI qti) {
    return W().SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, qti);
}

// The pointers refer to live components that the caller does not own, so they should not be kept
// past the life of their objects.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QTI qti) {
    return W().OverlapSphere(center, radius, layerMask, qti);
}
// Its default mask is DefaultRaycastLayers while OverlapSphere defaults to AllLayers; pass the
// same mask to both where their answers have to agree.
bool Physics::CheckSphere(const Vector3& center, float radius, uint32_t layerMask, QTI qti) {
    return W().CheckSphere(center, radius, layerMask, qti);
}

}  // namespace engine
