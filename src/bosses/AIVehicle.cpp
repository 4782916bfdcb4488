/*
 * Drives a vehicle in two halves joined by stored control values. Each frame, Update picks
 * CurrentGoal by Mode and turns the angle to it into steering and forward values; each physics
 * step, FixedUpdate converts the stored values into throttle and brake for the vehicle controller,
 * then measures progress and switches the hazard boxes. pauseAIControl therefore freezes the
 * decisions while the last inputs still go out, whereas shouldPauseVehicle stops the inputs
 * themselves. Start has to run first, since it finds the controller and seeds the positions used
 * by the goal choice and the stuck check.
 */
#include "bosses/AIVehicle.h"

#include <algorithm>
#include <cmath>

#include "bosses/BossCommon.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Vector3;

TAVIK_REGISTER(AIVehicle, engine::Behaviour) {
    using V = AIVehicle;
    c.Field("Mode", &V::Mode);
    c.Field("target", &V::target);
    c.Field("MoveTarget", &V::MoveTarget);
    c.Field("MoveTargetName", &V::MoveTargetName);
    c.Field("MoveTargetStepMinDistance", &V::MoveTargetStepMinDistance);
    c.Field("MoveTargetStepMaxDistance", &V::MoveTargetStepMaxDistance);
    c.Field("MoveTargetStraightDistance", &V::MoveTargetStraightDistance);
    c.Field("MoveTargetStepMinOffsetDistance", &V::MoveTargetStepMinOffsetDistance);
    c.Field("MoveTargetStepMaxOffsetDistance", &V::MoveTargetStepMaxOffsetDistance);
    c.Field("ExplosionParticle", &V::ExplosionParticle);
    c.Field("OnStuckEvent", &V::OnStuckEvent);
    c.Field("ShouldCheckCarTriggerBoxExit", &V::m_ShouldCheckCarTriggerBoxExit);
    c.Field("TriggedEventExit", &V::m_TriggedEventExit);
    c.Field("shouldCheckStuck", &V::shouldCheckStuck);
    c.Field("shouldCheckDeathBox", &V::shouldCheckDeathBox);
    c.Field("ListDeathBox", &V::ListDeathBox);
    c.Method("Drift", &V::Drift);
    c.Method("AutoDestroy", &V::AutoDestroy);
    c.Method("PauseAIControl", &V::PauseAIControl);
    c.Method("UnpauseAIControl", &V::UnpauseAIControl);
    c.Method("PauseVehicle", &V::PauseVehicle);
    c.Method("UnpauseVehicle", &V::UnpauseVehicle);
}

void AIVehicle::Start() {
    if (!target) target = GetComponent<engine::VehicleController>();
    if (!target) LogMissingOnce("AIVehicle.VehicleController", "an enemy vehicle without vehicle physics is not driven");
    ForwardVal = 1;
    // The goal starts at the vehicle's own position, so the random mode sees a distance of 0,
    // below its limit of 3, and picks a real goal on the first Update. Seeding m_PositionAgo keeps
    // the first stuck window from counting the distance to the world origin.
    CurrentGoal = m_OriginPos = m_PositionAgo = transform()->position();
    if (!MoveTarget && !MoveTargetName.empty()) {
        if (engine::GameObject* go = engine::GameObject::Find(MoveTargetName)) {
            MoveTarget = go->transform();
        } else {
            UlqDebug::LogWarning("AIVehicle '" + name() + "': no scene object named '" + MoveTargetName + "' to drive to");
        }
    }
    // Children are searched only when the list was left empty. A box on the vehicle's own object
    // is left out, because CheckDeathBoxes deactivates the object of a listed box and would switch
    // off the whole vehicle.
    if (ListDeathBox.empty())
        for (IDeathBox* box : GetComponentsInChildren<IDeathBox>(true))
            if (GameObjectOf(box) != gameObject()) ListDeathBox.emplace_back(box);
}

void AIVehicle::Update() {
    if (!target || pauseAIControl) return;
    UpdateGoal();
    SteerToGoal();
}

void AIVehicle::UpdateGoal() {
    const Vector3 pos = transform()->position();
    switch (Mode) {
        case AIVehicleMode::Move2Straight:
            if (MoveTarget) CurrentGoal = MoveTarget->position();
            break;
        case AIVehicleMode::MoveRandom2Target: {
            // The old goal is kept until the vehicle is within 3 units of it, so the random draws
            // happen once per leg and not every frame.
            if (!MoveTarget || Vector3::Distance(pos, CurrentGoal) >= 3) break;
            const Vector3 d = MoveTarget->position() - pos;
            if (d.magnitude() <= MoveTargetStraightDistance) {
                CurrentGoal = MoveTarget->position();
                break;
            }
            const float step = RandomHelper::Next(MoveTargetStepMinDistance, MoveTargetStepMaxDistance);
            const int n = RandomHelper::Next(0, 100);
            const float s = n > 50 ? RandomHelper::Next(MoveTargetStepMinOffsetDistance, MoveTargetStepMaxOffsetDistance)
                                   : RandomHelper::Next(-MoveTargetStepMaxOffsetDistance, -MoveTargetStepMinOffsetDistance);
            // With a step of 12 and s = -4 the goal lies 12 units toward the target and 4 to the
            // vehicle's left. The two offset ranges mirror each other, so a minimum above 0 keeps
            // the goal off the direct line on either side.
            CurrentGoal = pos + d.normalized() * step + transform()->right().normalized() * s;
            break;
        }
        case AIVehicleMode::ZicZac2Target: {
            if (!MoveTarget) break;
            // The goal is passed once it lies on the same side of the vehicle as the start
            // position. With the start at z = 0 and the goal at z = 10, a vehicle at z = 8 gives 2
            // * -8 = -16, not passed; at z = 12 it gives -2 * -12 = 24, passed.
            const bool passed = Vector3::Dot(CurrentGoal - pos, m_OriginPos - pos) > 0;
            if (!passed && !(CurrentGoal == m_OriginPos) && !needGetNewGoal) break;
            needGetNewGoal = false;
            const Vector3 d = MoveTarget->position() - pos;
            if (d.magnitude() <= MoveTargetStraightDistance) {
                CurrentGoal = MoveTarget->position();
                break;
            }
            // Despite its name this is a displacement from the vehicle, which is why pos is added
            // below.
            m_CurrentBasePos = d.normalized() * RandomHelper::Next(MoveTargetStepMinDistance, MoveTargetStepMaxDistance);
            const Vector3 offset = transform()->right().normalized() *
                                   (RandomHelper::Next(MoveTargetStepMinOffsetDistance, MoveTargetStepMaxOffsetDistance) *
                                    static_cast<float>(ZicZacDirection));
            // The sign flips only after a leg with an offset, so successive legs go right, left,
            // right.
            ZicZacDirection = -ZicZacDirection;
            CurrentGoal = pos + m_CurrentBasePos + offset;
            break;
        }
    }
}

void AIVehicle::SteerToGoal() {
    const Vector3 pos = transform()->position();
    const float a = Vector3::Angle(bosses::Flat(transform()->forward()), bosses::Flat(CurrentGoal - pos));
    // Below 30 degrees the vehicle gets full throttle; beyond that it slows with the angle, so 45
    // degrees gives 0.5. The floor of 0.15 keeps it rolling, since a standing vehicle could not
    // turn toward a goal behind it.
    ForwardVal = a < 30 ? 1.f : std::clamp(1 - a / 90, 0.15f, 0.9f);
    // The goal is taken at the vehicle's own height so that a height difference on tilted ground
    // does not leak into local.x, whose sign picks the side. Steering grows to full lock at 30
    // degrees: 15 degrees to the left gives -0.5.
    const Vector3 local = transform()->InverseTransformPoint(Vector3(CurrentGoal.x, pos.y, CurrentGoal.z));
    SteerVal = std::clamp(a / 30, 0.f, 1.f) * (local.x > 0 ? 1.f : -1.f);
}

// SteerToGoal overwrites the steering and throttle set here on the next Update unless
// pauseAIControl is set; it does not touch HandbrakeVal.
void AIVehicle::Drift() {
    HandbrakeVal = 1;
    SteerVal = RandomHelper::Next(0, 100) <= 50 ? -1.f : 1.f;
    ForwardVal = 0;
    UlqDebug::CLog("Trggier Drift event");
}

void AIVehicle::PauseVehicle() {
    shouldPauseVehicle = true;
    // SendInputs is silent while the flag is set, so this one call is the last input the vehicle
    // receives and has to carry both brakes.
    if (target) target->Move(target->steering, target->throttle, 1, 1);
}

engine::Routine AIVehicle::AutoDestroy(float delay) {
    // Kept before the wait: the routine may run on another component and outlive this one.
    engine::Ref<engine::GameObject> vehicle = gameObject();
    engine::Ref<engine::GameObject> explosion = ExplosionParticle;
    co_await engine::WaitForSeconds{delay};
    // Several of these routines can wait on one vehicle, for example from a trigger box and from
    // CheckStuck. The first to finish destroys it, and the others stop here without a second
    // explosion.
    if (!vehicle || vehicle->destroyPending()) co_return;
    if (explosion) engine::Instantiate(explosion, vehicle->transform()->position(), engine::Quaternion::identity);
    engine::Destroy(vehicle.get());
}

void AIVehicle::FixedUpdate() {
    SendInputs();
    if (shouldCheckStuck) CheckStuck();
    if (shouldCheckDeathBox) CheckDeathBoxes();
}

void AIVehicle::SendInputs() {
    if (shouldPauseVehicle || !target) return;
    const float steering = std::clamp(SteerVal, -1.f, 1.f);
    const float handbrake = std::clamp(HandbrakeVal, 0.f, 1.f);
    const float f = std::clamp(ForwardVal, 0.f, 1.f);
    const float r = std::clamp(-ForwardVal, 0.f, 1.f);
    const float speed = target->speed();
    float throttle = 0, brake = 0;
    // At a standstill or in reverse, a backward demand is negative throttle, and a forward demand
    // brakes until the backward roll is nearly over. With ForwardVal 0.5, a speed of -2 gives
    // brake 0.5 and a speed of 0 gives throttle 0.5. Above 0.1 a backward demand is plain braking.
    if (speed <= 0.1f) {
        if (r > 0.1f) {
            throttle = -r;
        } else if (f > 0.1f) {
            if (speed < -0.1f) {
                brake = f;
            } else {
                throttle = f;
            }
        }
    } else {
        throttle = f;
        brake = r;
    }
    target->Move(steering, throttle, brake, handbrake);
}

void AIVehicle::CheckStuck() {
    const Vector3 pos = transform()->position();
    // The length of the path is summed, not the distance from the window's start, so a vehicle
    // that circles does not count as stuck.
    m_Distance1s += Vector3::Distance(m_PositionAgo, pos);
    m_PositionAgo = pos;
    m_TimeToCheckPositionDriving += engine::Time::deltaTime();
    if (m_TimeToCheckPositionDriving < kStuckWindow) return;
    m_TimeToCheckPositionDriving = 0;
    if (m_Distance1s <= kStuckDistance) {
        bosses::RunIfAny(OnStuckEvent);
        // The delay is shorter than a stuck window, so the vehicle is normally gone before the
        // check could fire again.
        StartCoroutine(AutoDestroy(0.5f));
    }
    m_Distance1s = 0;
}

void AIVehicle::CheckDeathBoxes() {
    engine::Rigidbody* body = target ? target->rigidbody() : GetComponent<engine::Rigidbody>();
    if (!body) return;
    const Vector3 v = body->velocity();
    // The size of the horizontal speed decides, whatever the direction of travel.
    const bool moving = std::sqrt(v.x * v.x + v.z * v.z) >= 1;
    // Boxes are touched only when the state changes, not on each physics step. The flag starts
    // true, so a vehicle standing at the start has its boxes switched off on the first check.
    if (moving == isTurnOnDeathBox) return;
    for (auto& box : ListDeathBox)
        if (engine::GameObject* go = box.gameObject()) go->SetActive(moving);
    isTurnOnDeathBox = moving;
}

}  // namespace game
