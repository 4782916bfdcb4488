/*
 * Slides the camera along z by coroutines, one step a frame, until a limit is reached or a call
 * stops it. Start only aligns the depth; after that the limit calls choose the direction and the
 * character's position is not read again.
 */
#include "basemode/replay/ReplayTopDownCamera.h"

#include "basemode/replay/ReplayCharacter.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {

using namespace engine;

void ReplayTopDownCamera::Start() {
    replayCharacter = FindObjectOfType<ReplayCharacter>();
    if (ReplayCharacter* c = replayCharacter.get()) {
        Vector3 p = transform()->position();
        p.z = c->transform()->position().z;
        transform()->SetPosition(p);
    }
}

void ReplayTopDownCamera::OnTopLimitHit() {
    // The running slide is stopped first, so that an upward and a downward one cannot work against
    // each other.
    StopAllCoroutines();
    StartCoroutine(MoveUp());
}

void ReplayTopDownCamera::OnBottomLimitHit() {
    StopAllCoroutines();
    StartCoroutine(MoveDown());
}

void ReplayTopDownCamera::StopMovingCamera() {
    StopAllCoroutines();
}

Routine ReplayTopDownCamera::MoveUp() {
    // The limit is tested before the step, so the last step can pass it by up to a frame's travel:
    // 0.12 units at speed 6 and 0.02 s.
    while (transform()->position().z < topLimitPosition) {
        Vector3 p = transform()->position();
        p.z += moveSpeed * Time::unscaledDeltaTime();
        transform()->SetPosition(p);
        co_await NextFrame{};
    }
}

Routine ReplayTopDownCamera::MoveDown() {
    while (transform()->position().z > bottomLimitPosition) {
        Vector3 p = transform()->position();
        p.z -= moveSpeed * Time::unscaledDeltaTime();
        transform()->SetPosition(p);
        co_await NextFrame{};
    }
}

}  // namespace game

using engine::Behaviour;
using game::ReplayTopDownCamera;
// replayCharacter is not registered; Start looks it up in the scene.
TAVIK_REGISTER(ReplayTopDownCamera, Behaviour) {
    using C = ReplayTopDownCamera;
    c.Field("moveSpeed", &C::moveSpeed);
    c.Field("topLimitPosition", &C::topLimitPosition);
    c.Field("bottomLimitPosition", &C::bottomLimitPosition);
    c.Method("OnTopLimitHit", &C::OnTopLimitHit);
    c.Method("OnBottomLimitHit", &C::OnBottomLimitHit);
    c.Method("StopMovingCamera", &C::StopMovingCamera);
}
