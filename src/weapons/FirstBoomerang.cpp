/*
 * Moves a thrown object along two arcs computed from elapsed time. Launch picks a destination with
 * a camera ray, InitFlyPath prepares the outward leg, and Update runs FlyPath until arrival, which
 * starts the return leg or ends in StopFlying. Both legs share the start point, duration, timer
 * and curve fields, which are overwritten at the turn. SetSource has to come before each throw:
 * the source gives the sideways direction and the place to return to.
 */
#include "weapons/FirstBoomerang.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "weapons/WeaponCommon.h"

using namespace engine;

namespace game {

void FirstBoomerang::Awake() {
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    if (!pickableComp) pickableComp = HandleOn<IPickableItem>(gameObject());
}

void FirstBoomerang::SpawnHitEffect(Vector3 point, Quaternion rotation) {
    if (!hitEffect) return;
    if (GameObject* fx = Instantiate(hitEffect.get(), point, rotation)) engine::Destroy(fx, 1.0f);
}

bool FirstBoomerang::Launch() {
    Transform* cam = weapons::MainCameraTransform();
    if (!cam) return false;
    RaycastHit hit;
    if (!Physics::Raycast(cam->position(), cam->forward(), hit, kAimDistance, layerMask) || !hit.collider)
        return false;
    GameObject* struck = hit.collider->gameObject();
    if (struck->CompareTag(names::kTagHitBox) && hitEffect) {
        SpawnHitEffect(hit.point, struck->transform()->rotation());
        Launch(struck);
    } else if (!struck->CompareTag(names::kTagExceptPlayerBullet)) {
        SpawnHitEffect(hit.point, struck->transform()->rotation());
        Launch(hit.point);
    } else {
        return false;  // no leg: the player keeps the boomerang
    }
    if (rotate) rotate->SetEnabled(true);
    return true;
}

void FirstBoomerang::StartFlight() {
    gameObject()->SetActive(true);
    collideCount = 0;
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    // Kinematic during flight, so gravity and collisions do not disturb the positions FlyPath
    // sets; StopFlying hands the body back to physics.
    if (rigidbody) rigidbody->isKinematic = true;
}

void FirstBoomerang::Launch(GameObject* to) {
    if (!to) return;
    target = to->transform();
    following_ = true;
    targetPos = to->transform()->position();
    // Seeded here so the leg still has a destination if the object vanishes before the first
    // FlyPath.
    lastPosition = targetPos;
    InitFlyPath(targetPos);
    StartFlight();
}

void FirstBoomerang::Launch(Vector3 point) {
    target.reset();
    following_ = false;
    targetPos = point;
    lastPosition = point;
    InitFlyPath(point);
    StartFlight();
}

// Starts a leg from wherever the object stands now, so it must be in place before a launch. The
// rise speed is chosen so the height returns to 0 exactly at the end: 40 units at spd 20 with
// gravity 8 give a duration of 2 and a startSpd of 8, peaking at 4 units after 1 second.
void FirstBoomerang::BeginLeg(Vector3 position) {
    startPos = transform()->position();
    const float distance = Vector3::Distance(startPos, position);
    duration = spd > 0 ? std::max(1.0f, distance / spd) : 1.0f;
    startSpd = duration * gravity * 0.5f;
    timer = 0;
    isLaunched = true;
}

void FirstBoomerang::InitFlyPath(Vector3 position) {
    BeginLeg(position);
    // Multiplies the arc's height to give the sideways offset, so a peak of 4 swings 24 units
    // along the source's right; the return's -2 swings 8 the other way.
    curveDir = 6;
    curveVector = mSource ? mSource->right() : Vector3::zero;
    isFlyBack = false;
}

void FirstBoomerang::InitFlyBackPath(Vector3 position) {
    const Vector3 delta = position - transform()->position();
    BeginLeg(position);
    curveDir = -2;
    curveVector = mSource ? mSource->right() : Vector3(-delta.z, delta.y, delta.x);
    isFlyBack = true;
}

void FirstBoomerang::Update() {
    if (isLaunched) FlyPath();
}

void FirstBoomerang::FlyPath() {
    timer += Time::deltaTime();
    // The destination: the followed object, its last position once it is gone, or the point.
    Vector3 d = targetPos;
    if (target)
        d = target->position();
    else if (following_)
        d = lastPosition;
    lastPosition = d;

    Transform* self = transform();
    const float distance = Vector3::Distance(self->position(), d);
    // The wider return radius ends the flight short of the thrower, while the outward leg must
    // come within 0.5.
    const bool arrived = (isFlyBack && distance < kArrivalBack) || distance < kArrivalOut;
    if (!arrived) {
        // The leg's time never passes its duration, so a long frame ends on the destination
        // instead of beyond it.
        const float t = std::min(timer, duration);
        // The whole remaining line of the leg, not a velocity; recomputed each frame so the path
        // bends toward a moving destination.
        speed = d - startPos;
        const Vector3 base = startPos + speed * (t / duration);
        const float h = startSpd * t - 0.5f * gravity * t * t;
        const Vector3 p = base + Vector3(0, h, 0) + curveVector * (curveDir * h);
        const Vector3 current = self->position();
        // Faces away from the direction of travel; the length check avoids a look direction of
        // zero.
        if ((current - p).sqrMagnitude() > 1e-12f) self->LookAt(current + (current - p));
        self->SetPosition(p);
        return;
    }
    if (!isFlyBack) self->SetPosition(d);
    if (particle) {
        particle->gameObject()->SetActive(true);
        particle->transform()->SetPosition(self->position());
        particle->Play();
    }
    if (isFlyBack) {
        StopFlying();
        return;
    }
    // With no thrower left there is nothing to return to, so the flight ends at the far point.
    Transform* thrower = mSource.get();
    if (!thrower) {
        StopFlying();
        return;
    }
    Transform* outwardTarget = target.get();
    // Must precede the swap below, because it takes the curve direction from mSource while that is
    // still the thrower.
    InitFlyBackPath(thrower->position());
    targetPos = thrower->position();
    target = thrower;
    following_ = true;
    lastPosition = targetPos;
    // Now holds the object the outward leg followed, or nothing after a flight to a point.
    mSource = outwardTarget;
}

void FirstBoomerang::StopFlying() {
    isLaunched = false;
    if (rotate) rotate->SetEnabled(false);
    if (rigidbody) rigidbody->isKinematic = false;
    if (ITavikFPSController* player = weapons::MainPlayer())
        if (IPickableItem* item = pickableComp.get()) player->AddPickable(item);
}

void FirstBoomerang::OnTriggerEnter(Collider* other) {
    if (!other) return;
    IHitBox* box = other->gameObject()->GetComponent<IHitBox>();
    if (!box) return;
    Log::Info("hitbox {}", other->gameObject()->name());
    // Lives on the stack, so the record is valid only during the Damage call; the flight carries
    // on afterwards.
    BulletInfo hit(100.0f, names::kPlayerTeam);
    box->Damage(&hit);
}

}  // namespace game

using game::FirstBoomerang;
TAVIK_REGISTER(FirstBoomerang, Behaviour) {
    using B = FirstBoomerang;
    c.Field("particle", &B::particle);
    c.Field("layerMask", &B::layerMask);
    c.Field("rotate", &B::rotate);
    c.Field("hitEffect", &B::hitEffect);
    c.Field("gravity", &B::gravity);
    c.Field("spd", &B::spd);
    c.Method("StopFlying", &B::StopFlying);
}
