/*
 * Turns the attacker's trigger contacts into camera orders: entering starts a move up or down by
 * isTopLimit, leaving stops it. Without a camera set, or for other colliders, nothing happens.
 */
#include "basemode/replay/ReplayCameraLimit.h"

#include "basemode/replay/ReplayCharacter.h"
#include "basemode/replay/ReplayTopDownCamera.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/physics/Collider.h"

namespace game {

using namespace engine;

namespace {

bool IsAttacker(const Collider* other) {
    // Parents are searched too, so a collider on a child of the attacker counts; a null collider
    // does not.
    return other && other->gameObject()->GetComponentInParent<ReplayCharacter>();
}

}  // namespace

void ReplayCameraLimit::OnTriggerEnter(Collider* other) {
    ReplayTopDownCamera* cam = camera.get();
    if (!cam || !IsAttacker(other)) return;
    if (isTopLimit)
        cam->OnTopLimitHit();
    else
        cam->OnBottomLimitHit();
}

void ReplayCameraLimit::OnTriggerExit(Collider* other) {
    if (ReplayTopDownCamera* cam = camera.get(); cam && IsAttacker(other)) cam->StopMovingCamera();
}

}  // namespace game

using engine::Behaviour;
using game::ReplayCameraLimit;
TAVIK_REGISTER(ReplayCameraLimit, Behaviour) {
    using L = ReplayCameraLimit;
    c.Field("isTopLimit", &L::isTopLimit);
    c.Field("camera", &L::camera);
}
