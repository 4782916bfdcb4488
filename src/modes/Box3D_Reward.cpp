/*
 * Update runs each box as a two-phase clock: timeCount fills during a rest, then timePlay runs
 * while the box moves between startPos and endPos. When the move phase ends, both points advance
 * one slot and WrapAround may send the box to the back of the row. Start has to run first, since
 * it takes the first slot from the placed position, and Numberinstance has to hold the row's size
 * before a wrap.
 */
#include "modes/Box3D_Reward.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

namespace {
const Vector3 kForward{0, 0, 1};
// The class-level count lives with its World, so no count leaks between Worlds.
struct BoxCount : EngineSystem {
    explicit BoxCount(World&) {}
    int value = 0;
};
}  // namespace

int& Box3D_Reward::Numberinstance() {
    return World::Current().GetSystem<BoxCount>().value;
}

float Box3D_Reward::RealNow() {
    return static_cast<float>(Time::realtimeSinceStartup());
}

void Box3D_Reward::Start() {
    startTime = RealNow();
    startPos = transform()->localPosition();
    endPos = startPos + kForward * journeyLength;
    timeCount = 0;
    timePlay = 0;
}

void Box3D_Reward::Update() {
    if (timeCount > timeWait && timePlay < journeyLength) {
        // The clamp holds the box at its target once it arrives: at speed 4 and length 12 the trip
        // takes 3 seconds, while the phase lasts 12.
        const float t = Mathf::Clamp01((RealNow() - startTime) * speed / journeyLength);
        transform()->SetLocalPosition(isReverse ? Vector3::Lerp(endPos, startPos, t)
                                                : Vector3::Lerp(startPos, endPos, t));
        timePlay += Time::unscaledDeltaTime();
        if (timePlay >= journeyLength) {
            timeCount = 0;
            startPos = endPos;
            endPos = startPos + kForward * journeyLength;
            speed = 9;
            WrapAround();
        }
    } else {
        timePlay = 0;
        // Refreshed on every resting frame, so the slide's elapsed time starts near zero instead
        // of including the rest.
        startTime = RealNow();
        timeCount += Time::unscaledDeltaTime();
    }
}

void Box3D_Reward::WrapAround() {
    if (startPos.z <= 0) return;
    // With 5 boxes 12 apart, the front box goes to z = -48; x and y become 0.
    const Vector3 back = kForward * -(journeyLength * static_cast<float>(Numberinstance() - 1));
    transform()->SetLocalPosition(back);
    startPos = back;
    endPos = startPos + kForward * journeyLength;
    if (Root_3D) Root_3D->transform()->SetLocalRotation(Quaternion::identity);
}

void Box3D_Reward::StepTo(bool reverse) {
    isReverse = reverse;
    speed = 18;
    timePlay = 0;
    startPos = endPos;
    endPos = startPos + kForward * journeyLength;
    startTime = RealNow();
    timeCount += Time::unscaledDeltaTime();
    WrapAround();
}

void Box3D_Reward::MoveRight() {
    StepTo(false);
}

void Box3D_Reward::MoveLeft() {
    StepTo(true);
}

}  // namespace game

using game::Box3D_Reward;
TAVIK_REGISTER(Box3D_Reward, engine::Behaviour) {
    c.Field("Root_3D", &Box3D_Reward::Root_3D);
    c.Field("speed", &Box3D_Reward::speed);
    c.Field("journeyLength", &Box3D_Reward::journeyLength);
    c.Field("timeWait", &Box3D_Reward::timeWait);
    c.Field("lb_name", &Box3D_Reward::lb_name);
}
