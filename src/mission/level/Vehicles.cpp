/*
 * Drives the boat, the simple car and floating objects, and reacts to vehicles that cross a
 * trigger volume. For the boat, Update turns the phone's tilt into throttle and steering, and
 * FixedUpdate turns these into force, torque, motor angles and engine pitch, with accel carrying
 * the thrust from one physics step to the next. Floating objects take their height from the ocean
 * each frame. The trigger volume finds the vehicle behind a collider, gives its AI the chosen
 * orders and starts the delayed callback list.
 */
#include "mission/level/Vehicles.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/VehicleController.h"
#include "foundation/UlqDebug.h"
#include "mission/level/LevelScript.h"
#include "missionapi/Directory.h"
#include "missionapi/IBosses.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

// ---- BoatController

void BoatController::Start() {
    m_rigidbody = GetComponent<Rigidbody>();
    if (!m_rigidbody)
        UlqDebug::LogError("BoatController on '" + gameObject()->name() + "' has no physics body");
    // The limit for reverse thrust, derived once here, so a later change of m_FinalSpeed doesn't
    // move it.
    accelBreak = m_FinalSpeed * 3 / 10;  // exactly 30 for 100 (0.3f would make it 30.000002)
    initPosition();
}

void BoatController::initPosition() {
    m_androidInputInit = Input::acceleration();
}

void BoatController::setInputs(float iVerticalInput, float iHorizontalInput) {
    m_verticalInput = iVerticalInput;
    m_horizontalInput = iHorizontalInput;
}

void BoatController::Update() {
    const Vector3 a = Input::acceleration();
    // Tilt is measured from the rest tilt, with y reversed: from a rest of (0, -0.6), a reading of
    // (0.2, -0.9) gives steering 0.2 and throttle 0.3.
    Vector2 input(a.x - m_androidInputInit.x, -(a.y - m_androidInputInit.y));
    // Limits the length and keeps the direction: (1.2, 0.9) has length 1.5 and becomes (0.8, 0.6).
    if (input.sqrMagnitude() > 1) input = input.normalized();
    m_horizontalInput = input.x;
    m_verticalInput = input.y;
}

void BoatController::FixedUpdate() {
    const float dt = Time::deltaTime();
    // Thrust gained per physics step, not per second: 100 * 0.005 = 0.5 with the defaults. A
    // different physics rate therefore changes how fast the boat picks up.
    const float step = m_FinalSpeed * m_InertiaFactor;
    const float throttle = m_verticalInput;
    const float steering = m_horizontalInput;
    if (throttle > 0) {
        // Throttle scales the whole sum, not just the step: at full throttle 20 becomes 20.5, at
        // half throttle 10.25.
        if (accel < m_FinalSpeed) accel = throttle * (accel + step);
    } else if (throttle == 0) {
        // Without throttle the thrust runs down by one step per call, so 10 takes 20 calls to
        // reach 0.
        if (accel > 0) accel -= step;
        if (accel < 0) accel += step;
    } else if (accel > -accelBreak) {
        // Braking works at twice the step, 1 per call by default, and carries on into reverse
        // until accel reaches -accelBreak, which is -30.
        accel -= 2 * step;
    }
    if (m_rigidbody) {
        m_rigidbody->AddForce(transform()->forward() * accel);
        // Torque is about the boat's own axes: full throttle alone gives (-35, 0, 0), full
        // steering alone (0, 2, -35), so a turn also leans the hull.
        m_rigidbody->AddRelativeTorque(Vector3(-m_accelerationTorqueFactor * throttle,
                                               steering * m_turningFactor,
                                               -steering * m_turningTorqueFactor));
    }
    for (const auto& motor : m_motors) {
        if (!motor) continue;
        const Vector3 e = motor->localEulerAngles();
        // Brings the angle into -180 to 180, so that 350 counts as -10; otherwise the motor would
        // swing the long way round to its target.
        float yaw = e.y > 180 ? e.y - 360 : e.y;
        // Closes a share of the gap to the target angle: with dt 0.02 that is a fifth, so full
        // steering moves a straight motor from 0 to -14 in the first step. The cap at 1 stops a
        // long step from overshooting.
        yaw += (-70 * steering - yaw) * std::min(10 * dt, 1.0f);
        motor->SetLocalEulerAngles(Vector3(e.x, yaw, e.z));
    }
    if (m_enableAudio && m_boatAudioSource) {
        // Pitch follows the throttle's size, lower in reverse: 1.2 at full ahead, 0.84 at full
        // astern. A throttle of 0.1 would give 0.12 and is raised to the minimum of 0.4.
        float target = m_boatAudioMaxPitch * std::fabs(throttle) * (throttle < 0 ? 0.7f : 1.0f);
        target = std::max(target, m_boatAudioMinPitch);
        m_boatAudioSource->pitch += (target - m_boatAudioSource->pitch) * std::min(0.5f * dt, 1.0f);
    }
}

// ---- carScript

void carScript::Update() {
    // One press is enough: go stays set, and the torque is applied again every frame from then on.
    if (Input::GetKeyDown(KeyCode::Space)) go = true;
    if (!go) return;
    if (wheelRR) wheelRR->motorTorque = static_cast<float>(enginePower);
    if (wheelRL) wheelRL->motorTorque = static_cast<float>(enginePower);
}

// ---- Boyant

void Boyant::Start() {
    // An ocean assigned in the scene takes precedence over the shared instance.
    if (!ocean) ocean = Ocean::instance();
    if (!ocean) LogMissingOnce("Boyant.ocean", "no ocean in the scene: floating objects keep still");
    hasChoppy = ocean && ocean->choppyScale > 0;
    oldPos = transform()->position();
}

void Boyant::Update() {
    if (!ocean || !ocean->canSample()) {
        // Holds the object at its last sampled position, or its starting one, so nothing else
        // moves it while there is no water height to read.
        transform()->SetPosition(oldPos);
        return;
    }
    Vector3 p = transform()->position();
    // Choppy waves shift the surface sideways along x, so the height is read at the shifted point:
    // with x 10 and d 0.5 at 9.5. The object keeps its own x and z.
    const float d = hasChoppy ? ocean->GetChoppyAtLocation(p.x, p.z) : 0.0f;
    p.y = ocean->GetWaterHeightAtLocation(p.x - d, p.z) + buoyancy;
    transform()->SetPosition(p);
    oldPos = p;
}

// ---- CarTriggerBox

void CarTriggerBox::Awake() {
    mCollider = GetComponent<BoxCollider>();
    if (!mCollider) mCollider = gameObject()->AddComponent<BoxCollider>();
    mCollider->isTrigger = true;
    level::PutOnLayer(gameObject(), names::kLayerTransparentFX);
}

void CarTriggerBox::Start() {
    _triggerEnter = false;
    _triggerExit = false;
}

void CarTriggerBox::SetEnable() {
    gameObject()->SetActive(true);
}
void CarTriggerBox::SetDisable() {
    gameObject()->SetActive(false);
}

Routine CarTriggerBox::ExcueEvent(float delay, CallbackList* triggerEvents) {
    return level::RunListAfter(delay, triggerEvents);
}

GameObject* CarTriggerBox::VehicleOf(Collider* other) {
    if (!other || !other->gameObject()) return nullptr;
    if (other->gameObject()->GetComponent<VehicleController>()) return other->gameObject();
    // A vehicle's colliders may sit on children of the object that carries its physics.
    if (Rigidbody* body = other->attachedRigidbody())
        if (body->gameObject()->GetComponent<VehicleController>()) return body->gameObject();
    return nullptr;
}

void CarTriggerBox::OnTriggerEnter(Collider* other) {
    if (TriggerOnce && _triggerEnter) return;
    GameObject* vehicle = VehicleOf(other);
    if (!vehicle) return;
    // Any vehicle uses up the single run, even one without an AI; the orders below need the AI,
    // the callback list doesn't.
    _triggerEnter = true;
    if (IAIVehicle* ai = vehicle->GetComponent<IAIVehicle>()) {
        if (shouldDrift) ai->Drift();
        if (shouldDestroy) StartCoroutine(ai->AutoDestroy(destroyAfter));
        if (shouldStopAI) ai->PauseAIControl();
    }
    StartCoroutine(ExcueEvent(Delay, &OnTriggerEnterEvent));
}

void CarTriggerBox::OnTriggerExit(Collider* other) {
    if (TriggerOnce && _triggerExit) return;
    GameObject* vehicle = VehicleOf(other);
    if (!vehicle) return;
    IAIVehicle* ai = vehicle->GetComponent<IAIVehicle>();
    // The exit list is for AI vehicles that ask for this check. The mark is kept on the vehicle,
    // so it won't fire another box's exit list while it is set, and a vehicle turned away here
    // doesn't use up this box's single run.
    if (!ai || !ai->ShouldCheckCarTriggerBoxExit() || ai->TriggedEventExit()) return;
    _triggerExit = true;
    ai->SetTriggedEventExit(true);
    StartCoroutine(ExcueEvent(Delay, &OnTriggerExitEvent));
}

}  // namespace game

using engine::Behaviour;
using namespace game;

// accelBreak, accel and the rest tilt are left out, since Start or the physics steps work them
// out.
TAVIK_REGISTER(BoatController, Behaviour) {
    c.Field("m_motors", &BoatController::m_motors);
    c.Field("m_enableAudio", &BoatController::m_enableAudio);
    c.Field("m_boatAudioSource", &BoatController::m_boatAudioSource);
    c.Field("m_boatAudioMinPitch", &BoatController::m_boatAudioMinPitch);
    c.Field("m_boatAudioMaxPitch", &BoatController::m_boatAudioMaxPitch);
    c.Field("m_FinalSpeed", &BoatController::m_FinalSpeed);
    c.Field("m_InertiaFactor", &BoatController::m_InertiaFactor);
    c.Field("m_turningFactor", &BoatController::m_turningFactor);
    c.Field("m_accelerationTorqueFactor", &BoatController::m_accelerationTorqueFactor);
    c.Field("m_turningTorqueFactor", &BoatController::m_turningTorqueFactor);
    c.Method("initPosition", &BoatController::initPosition);
}

TAVIK_REGISTER(carScript, Behaviour) {
    c.Field("wheelRR", &carScript::wheelRR);
    c.Field("wheelRL", &carScript::wheelRL);
    c.Field("enginePower", &carScript::enginePower);
}

TAVIK_REGISTER(Boyant, Behaviour) {
    c.Field("ocean", &Boyant::ocean);
    c.Field("buoyancy", &Boyant::buoyancy);
}

TAVIK_REGISTER(CarTriggerBox, Behaviour) {
    c.Field("TriggerOnce", &CarTriggerBox::TriggerOnce);
    c.Field("Delay", &CarTriggerBox::Delay);
    c.Field("OnTriggerEnterEvent", &CarTriggerBox::OnTriggerEnterEvent);
    c.Field("OnTriggerExitEvent", &CarTriggerBox::OnTriggerExitEvent);
    c.Field("shouldDrift", &CarTriggerBox::shouldDrift);
    c.Field("shouldDestroy", &CarTriggerBox::shouldDestroy);
    c.Field("shouldStopAI", &CarTriggerBox::shouldStopAI);
    c.Field("destroyAfter", &CarTriggerBox::destroyAfter);
    c.Method("SetEnable", &CarTriggerBox::SetEnable);
    c.Method("SetDisable", &CarTriggerBox::SetDisable);
}
