/*
 * Simulates the player's motorbike in two independent ways and draws dials for one of them.
 * TavikBike works in FixedUpdate: input and two ground rays become a force and a new rotation,
 * then the speed sets the engine sound. pro_bike5 works in Update: wheel speed gives engine speed,
 * engine speed picks the gear, and the tilt is tested near the end so that a crash can cancel the
 * torque set earlier in the frame. It writes its speeds to the World's shared BikeReadings, from
 * which Speedometer copies them for OnGUI.
 */
#include "mission/level/Motorbike.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/GUI.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "mission/level/LevelScript.h"
#include "missionapi/Directory.h"
#include "missionapi/IBosses.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

// ---- TavikBike

void TavikBike::SetGear(int gear) {
    // A negative gear wraps to a huge index here, but the test below checks the sign first. The
    // shorter list sets the limit: with four forces and three speeds, gear 3 is refused and the
    // previous pair stays.
    const auto g = static_cast<std::size_t>(gear);
    if (gear < 0 || !level::IndexInList(g, std::min(ForwardForceList.size(), ForwardMaxVelList.size()),
                                        "TavikBike", "the gear lists"))
        return;
    ForwardForcePower = ForwardForceList[g];
    MaxVel = ForwardMaxVelList[g];
}

// Gear 0 has to be loaded here: ForwardForcePower and MaxVel start at zero, which would mean no
// drive and an early return from UpdateSound.
void TavikBike::Start() {
    m_Body = GetComponent<Rigidbody>();
    if (!m_Body) UlqDebug::LogError("TavikBike on '" + gameObject()->name() + "' has no physics body");
    SetGear0();
    auto makeSource = [this](AudioClip* clip) {
        auto* s = gameObject()->AddComponent<AudioSource>();
        s->loop = true;
        s->playOnAwake = false;
        s->pitch = 0;
        s->volume = 0;
        s->SetClip(clip);
        s->Play();
        return s;
    };
    highRPMAudio = makeSource(highRPM.get());
    idleRPMAudio = makeSource(IdleRPM.get());
}

void TavikBike::FixedUpdate() {
    if (!m_Body) return;
    if (ITavikFPSController* player = level::MainPlayer(); player && player->DeadAlready()) return;
    const float dt = Time::deltaTime();
    Transform* t = transform();
    const float speed = m_Body->velocity().magnitude();

    // The limit cuts the engine force rather than the velocity, so the bike can still coast or
    // fall faster than MaxVel. Falling speed counts towards the limit too.
    Vector3 force = speed < MaxVel ? t->forward() * ForwardForcePower : Vector3::zero;
    const float h = Input::GetAxisRaw("Horizontal");
    // Dead zone and gain: an input of 0.2 gives 0, 0.45 gives 0.5, and 0.7 or more gives 1.
    // MoveTowards then limits the change to 8 per second, so going from 0 to full takes 0.125 s.
    const float target = h == 0 ? 0.0f : Mathf::Sign(h) * Mathf::Clamp((std::fabs(h) - 0.2f) * 2, 0.0f, 1.0f);
    m_CurrentInputH = Mathf::MoveTowards(m_CurrentInputH, target, 8 * dt);
    force += t->right() * m_CurrentInputH * SideForcePower;

    auto grounded = [this](const Ref<Transform>& wheel) {
        return wheel && Physics::Raycast(wheel->position(), Vector3::down, WheelRayCastNear,
                                         Physics::DefaultRaycastLayers);
    };
    const bool front = grounded(WheelFront);
    const bool back = grounded(WheelBack);
    const float k = front || back ? 1.0f : 0.33f;

    // Euler angles run from 0 to 360, so 350 becomes -10 and the fix turns by +10 within this one
    // step. A roll of 30 degrees or more to either side is left alone.
    float roll = t->eulerAngles().z;
    if (roll > 180) roll -= 360;
    const Quaternion rollFix =
        roll > -30 && roll < 30 ? Quaternion::Euler(0, 0, -roll) : Quaternion::identity;

    // Only the sign of m_CurrentInputH turns the body, at a fixed rate; its size scales the side
    // force and the visible lean.
    Quaternion yaw = Quaternion::identity;
    if (m_CurrentInputH > 0) yaw = Quaternion::Euler(0, k * dt * RotateSpeed, 0);
    if (m_CurrentInputH < 0) yaw = Quaternion::Euler(0, -k * dt * RotateSpeed, 0);
    if (m_CurrentInputH != 0) {
        if (HeadBike)
            HeadBike->SetLocalRotation(Quaternion::Euler(0, m_CurrentInputH * MaxHeadBikeRotateVisual, 0));
        if (VisualBike)
            VisualBike->SetLocalRotation(Quaternion::Euler(0, 0, -m_CurrentInputH * MaxBikeRollRotateVisual));
    } else {
        if (HeadBike) HeadBike->SetLocalRotation(Quaternion::identity);
        if (VisualBike) VisualBike->SetLocalRotation(Quaternion::identity);
    }

    const Quaternion rotation = m_Body->rotation();
    if (front && back) {
        m_Body->SetRotation(rotation * yaw * rollFix);
        m_fOnAirTimer = 0;
        m_Body->AddForce(force);
    } else if (front || back) {
        // With one wheel down, the bike tips at 30 degrees per second to bring the other down. A
        // negative angle raises the nose, as in the airborne branch, so it lowers a lifted back
        // wheel.
        const Quaternion pitch = Quaternion::Euler(front ? -dt * 30 : dt * 30, 0, 0);
        m_Body->SetRotation(rotation * yaw * pitch * rollFix);
        m_fOnAirTimer = 0;
        m_Body->AddForce(force);
    } else {
        const Vector3 fwd = t->forward();
        Vector3 flat(fwd.x, 0, fwd.z);
        Quaternion pitch = Quaternion::identity;
        if (Vector3::Angle(fwd, flat) > 30) pitch = Quaternion::Euler(fwd.y < 0 ? -dt * 90 : dt * 90, 0, 0);
        m_Body->SetRotation(rotation * yaw * pitch * rollFix);
        // The longer the flight, the weaker the push: 0.6 s of the default 1.2 s gives a factor of
        // 0.65. At the cap it stays at 0.3 and loses its vertical part, until a wheel touches down
        // and resets the timer.
        m_fOnAirTimer = std::min(m_fOnAirTimer + dt, m_fMaxOnAirTimer);
        Vector3 air = force * Mathf::Lerp(1, 0.3f, m_fOnAirTimer / m_fMaxOnAirTimer);
        if (m_fOnAirTimer >= m_fMaxOnAirTimer) air.y = 0;
        if (HelpForceOnAir > 0) air += flat.normalized() * HelpForceOnAir;
        if (speed < MaxVel) m_Body->AddForce(air);
    }
    UpdateSound();
}

void TavikBike::UpdateSound() {
    if (!m_Body || MaxVel <= 0) return;
    const float speed = m_Body->velocity().magnitude();
    const float r = Random::Range(0.0f, 0.15f);
    // x is the share of the high loop, with a little random flutter. At half of MaxVel and r = 0.1
    // it is 0.2: the idle loop gets pitch 1.2 and volume 0.4, the high loop 0.2 and 0.1. Capping
    // the speed keeps x at 0.75 or below, so neither volume turns negative.
    const float x = std::max(r + std::min(speed, MaxVel) / MaxVel - 0.4f, 0.0f);
    if (idleRPMAudio) {
        idleRPMAudio->pitch = x + 1;
        idleRPMAudio->volume = (1 - x) * 0.5f;
    }
    if (highRPMAudio) {
        highRPMAudio->pitch = x;
        highRPMAudio->volume = x * 0.5f;
    }
}

void TavikBike::UpdateSoundNew() {
    float h = Input::GetAxisRaw("Horizontal");
    float v = Input::GetAxisRaw("Vertical");
    if (std::fabs(h) < 0.5f) h = 0;
    if (std::fabs(v) < 0.5f) v = 0;
    const bool high = h > 0 || v > 0;
    if (highRPMAudio) {
        highRPMAudio->pitch = 1;
        highRPMAudio->volume = high ? 1.0f : 0.0f;
    }
    if (idleRPMAudio) {
        idleRPMAudio->pitch = 1;
        idleRPMAudio->volume = high ? 0.0f : 1.0f;
    }
}

void TavikBike::OnCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject;
    GameObject* hit = c.collider ? c.collider->gameObject() : nullptr;
    // The vehicle component may sit on the object that was hit or on the collider's own object, so
    // both are asked.
    const bool vehicle =
        (other && other->GetComponent<IAIVehicle>()) || (hit && hit->GetComponent<IAIVehicle>());
    if (!vehicle) return;
    if (ITavikFPSController* player = level::MainPlayer())
        player->DamageWithReason(1000, "Death_Bike_Colide_Vehice");
    else
        LogMissingOnce("TavikBike.player", "no player on the bike");
}

// ---- pro_bike5

float BikeSteerCurve::Evaluate(float speed) const {
    // An empty curve gives 0, which lets Update steer straight ahead only. With the default
    // points, 50 km/h gives 20 - 19 * 50 / 100 = 10.5 degrees.
    if (keys.empty()) return 0;
    if (speed <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Skipping the points below the speed leaves a.x < speed <= b.x, so the division has a
        // positive divisor.
        if (speed > keys[i].x) continue;
        const Vector2 a = keys[i - 1], b = keys[i];
        return b.x > a.x ? a.y + (b.y - a.y) * (speed - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

void to_json(nlohmann::json& j, const BikeSteerCurve& c) {
    j = nlohmann::json::array();
    for (const Vector2& k : c.keys) j.push_back({k.x, k.y});
}

void from_json(const nlohmann::json& j, BikeSteerCurve& c) {
    c.keys.clear();
    for (const auto& k : j) c.keys.emplace_back(k.at(0).get<float>(), k.at(1).get<float>());
    // Evaluate scans upwards and stops at the first point not below the speed, so the points must
    // be in ascending order.
    std::sort(c.keys.begin(), c.keys.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
}

// Also repairs the gear, so callers may index GearRatio with CurrentGear right after a true
// result. With three ratios, the gear 4 from SetOnStartState becomes 2.
bool pro_bike5::GearRatioOk() {
    if (GearRatio.empty()) {
        if (!gearWarned_)
            UlqDebug::LogWarning("pro_bike5: GearRatio is empty; no engine speed, no gear changes");
        gearWarned_ = true;
        return false;
    }
    if (CurrentGear < 0 || CurrentGear >= static_cast<int>(GearRatio.size())) {
        level::IndexInList(static_cast<std::size_t>(std::max(CurrentGear, 0)), GearRatio.size(), "pro_bike5",
                           "GearRatio");
        CurrentGear = std::clamp(CurrentGear, 0, static_cast<int>(GearRatio.size()) - 1);
    }
    return true;
}

float pro_bike5::RearRpm() const {
    return coll_rearWheel ? coll_rearWheel->rpm() : 0.0f;
}

void pro_bike5::Start() {
    auto* body = GetComponent<Rigidbody>();
    if (body && CoM) body->SetCenterOfMass(CoM->localPosition());
    // Scaled in place: an initial 100 becomes 2000, and running Start a second time would multiply
    // it again.
    EngineTorque *= 20;
    if (coll_frontWheel) normalFrontSuspSpring = static_cast<int>(coll_frontWheel->suspensionSpring.spring);
    if (coll_rearWheel) normalRearSuspSpring = static_cast<int>(coll_rearWheel->suspensionSpring.spring);
    if (!coll_frontWheel || !coll_rearWheel) UlqDebug::LogError("pro_bike5 needs both wheel colliders");
    if (HighSpeedAtStart) SetOnStartState();
}

void pro_bike5::SetOnStartState() {
    airRes = 3;
    CurrentGear = 4;
    Readings().bikeSpeed = 100;
    if (auto* body = GetComponent<Rigidbody>()) body->SetVelocity(transform()->forward() * 40);
}

// Works on the engine speed that Update has just stored, so it must run after that step. The new
// gear shows in the reading one frame later; if no ratio fits, the gear stays.
void pro_bike5::ShiftGears() {
    if (!GearRatioOk()) return;
    const float rpm = RearRpm();
    const float engine = EngineRPM();
    if (engine >= MaxEngineRPM) {
        // Expects ratios that fall from first to last. With 10, 6, 4, a wheel at 1200 rpm and a
        // MaxEngineRPM of 10000, the first gives 12000 and the second 7200, so gear 1 is taken.
        for (std::size_t i = 0; i < GearRatio.size(); ++i)
            if (rpm * GearRatio[i] < MaxEngineRPM) {
                CurrentGear = static_cast<int>(i);
                break;
            }
    }
    if (engine <= MinEngineRPM) {
        // Testing before decrementing lets the unsigned index reach 0 without wrapping.
        for (std::size_t i = GearRatio.size(); i-- > 0;)
            if (rpm * GearRatio[i] > MinEngineRPM) {
                CurrentGear = static_cast<int>(i);
                break;
            }
    }
}

void pro_bike5::ApplyLocalPositionToVisuals(WheelCollider* collider) {
    if (!collider || collider->transform()->childCount() == 0) return;
    Transform* wheel = collider->transform()->GetChild(0);
    Transform* ct = collider->transform();
    const Vector3 centre = ct->TransformPoint(collider->center);
    RaycastHit hit;
    // The ray reaches to the bottom of a fully extended wheel. On a hit the model's centre sits
    // one radius above the contact; otherwise it hangs at full travel.
    if (Physics::Raycast(centre, -ct->up(), hit, collider->suspensionDistance + collider->radius))
        wheel->SetPosition(hit.point + ct->up() * collider->radius);
    else
        wheel->SetPosition(centre - ct->up() * collider->suspensionDistance);
    const Vector3 e = wheel->localEulerAngles();
    // x is kept because it holds the spin so far, and the Rotate below adds to it: 60 rpm is 360
    // degrees per second, thus 7.2 degrees in 0.02 s.
    wheel->SetLocalEulerAngles(Vector3(e.x, collider->steerAngle - e.z, e.z));
    wheel->Rotate(Vector3(Time::deltaTime() * collider->rpm() / 60 * 360, 0, 0));
}

void pro_bike5::RearSuspensionRestoration() {
    if (!coll_rearWheel) return;
    JointSpring& s = coll_rearWheel->suspensionSpring;
    if (s.spring > static_cast<float>(normalRearSuspSpring)) s.spring -= 500;
}

void pro_bike5::FrontSuspensionRestoration(int sprWeakness) {
    if (!coll_frontWheel) return;
    JointSpring& s = coll_frontWheel->suspensionSpring;
    // forgeBlocked starts out true, so the first full Update drops the spring to sprWeakness,
    // which is 0 there. Each call then adds 500 until the normal value is reached: 20000 takes 40
    // calls.
    if (forgeBlocked) {
        s.spring = static_cast<float>(sprWeakness);
        forgeBlocked = false;
    }
    if (s.spring < static_cast<float>(normalFrontSuspSpring)) s.spring += 500;
}

void pro_bike5::Update() {
    auto* body = GetComponent<Rigidbody>();
    if (!body || !coll_frontWheel || !coll_rearWheel) return;
    BikeReadings& readings = Readings();
    const float dt = Time::deltaTime();

    if (GearRatioOk()) {
        readings.EngineRPM = RearRpm() * GearRatio[static_cast<std::size_t>(CurrentGear)];
        // A value past the redline becomes MaxEngineRPM, which still meets the >= test in
        // ShiftGears and so starts the upshift.
        if (readings.EngineRPM > EngineRedline) readings.EngineRPM = MaxEngineRPM;
    } else {
        readings.EngineRPM = 0;
    }
    ShiftGears();
    ApplyLocalPositionToVisuals(coll_frontWheel.get());
    ApplyLocalPositionToVisuals(coll_rearWheel.get());

    const float speed = body->velocity().magnitude();
    if (!crashed) {
        // Both grow with speed: airRes 3 at 40 m/s gives a drag of 0.57 and an angular drag of 9.
        // After a crash the low values set further down must stay, hence the test.
        body->drag = static_cast<float>(airRes) * speed / 210;
        body->angularDrag = speed / 20 + 7;
    }
    readings.bikeSpeed = Utils::Round(speed * 3.6f, 1);
    if (GameObject* rider = GameObject::Find(names::kBikePlayer))
        rider->SendMessage(names::kMsgUpdateCurrentBikeSpeed, std::any(body->velocity()),
                           SendMessageOptions::DontRequireReceiver);
    else
        LogMissingOnce("pro_bike5.rider",
                       std::string("no object \"") + names::kBikePlayer + "\" takes the bike's speed");

    if (!crashed) {
        coll_rearWheel->motorTorque = EngineTorque * 0.9f;
        if (CoM) {
            CoM->SetLocalPosition(Vector3(CoM->localPosition().x, normalCoM, tmpMassShift));
            body->SetCenterOfMass(CoM->localPosition());
        }
    }
    RearSuspensionRestoration();
    FrontSuspensionRestoration(0);
    coll_rearWheel->brakeTorque = 0;
    // Lost sideways grip returns by 0.05 per frame, so a stiffPowerGain of 0.5 is gone after about
    // ten frames.
    stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
    coll_frontWheel->sidewaysFriction.stiffness = 1 - stiffPowerGain;
    coll_rearWheel->sidewaysFriction.stiffness = 1 - stiffPowerGain;

    tempMaxWheelAngle = wheelbarRestrictCurve.Evaluate(readings.bikeSpeed);
    const float h = Input::GetAxisRaw("Horizontal");
    // Holding the axis at 1 adds 20 degrees per second, up to the lock for the current speed.
    // Releasing it or changing sides, seen as a negative product with the last input, puts the
    // angle straight to 0.
    float angle = Mathf::Clamp(CurrentSteerAngle + h * 20 * dt, -tempMaxWheelAngle, tempMaxWheelAngle);
    if (h == 0 || h * LastFrameInput < 0) angle = 0;
    LastFrameInput = h;
    if (!crashed) {
        coll_frontWheel->steerAngle = angle;
        CurrentSteerAngle = angle;
        if (steeringWheel) {
            const Quaternion wheelRot = coll_frontWheel->transform()->rotation();
            steeringWheel->SetRotation(wheelRot * Quaternion::Euler(0, angle, wheelRot.z));
        }
    }

    const Vector3 e = transform()->localEulerAngles();
    // Each pair of angles is an inclusive band. A band of 70 to 290 covers both sides, since a
    // lean of -80 reads as 280.
    const bool rolled = crashAngle01 <= e.z && e.z <= crashAngle02;
    const bool pitched = crashAngle03 <= e.x && e.x <= crashAngle04;
    // Runs again on each frame the tilt stays in a band, so the receiver of the crash message has
    // to accept repeats. Nothing here clears crashed.
    if (rolled || pitched) {
        Log::Info("Crashed");
        body->drag = 0.1f;
        body->angularDrag = 0.01f;
        crashed = true;
        if (CoM) {
            CoM->SetLocalPosition(Vector3(0, CoMWhenCrahsed, 0));
            body->SetCenterOfMass(CoM->localPosition());
        }
        if (GameObject* gm = GameObject::Find(names::kGameManager))
            gm->SendMessage(names::kMsgBikeCrashed, {}, SendMessageOptions::DontRequireReceiver);
    }
    if (crashed) coll_rearWheel->motorTorque = 0;
}

// ---- Speedometer

void Speedometer::Start() {
    GameObject* bike = GameObject::Find(kBikeObjectName);
    linkToBike = bike ? bike->GetComponent<pro_bike5>() : nullptr;
    findCurrentBike();
}

void Speedometer::findCurrentBike() {
    if (GameObject::Find(kBikeObjectName)) {
        StartCoroutine(SetSpeedometerSettings("sport"));
    } else {
        LogMissingOnce("Speedometer.bike",
                       std::string("no object \"") + kBikeObjectName + "\": the dials stay still");
    }
}

// par is taken by value so that the coroutine owns its text across the wait; a reference could
// outlast the caller's temporary.
Routine Speedometer::SetSpeedometerSettings(std::string par) {
    if (par != "sport") co_return;
    topSpeed = 210;
    stopAngle = -215;
    topSpeedAngle = 0;
    topRPM = 12000;
    stopRPMAngle = -200;
    topRPMAngle = 0;
    co_await WaitForSeconds{0.5f};
    GameObject* bike = GameObject::Find(kBikeObjectName);
    linkToBike = bike ? bike->GetComponent<pro_bike5>() : nullptr;
}

// The values come from the shared readings, so the dials do not depend on linkToBike.
void Speedometer::FixedUpdate() {
    speed = pro_bike5::bikeSpeed();
    RPM = pro_bike5::EngineRPM();
}

void Speedometer::OnGUI() {
    const ScreenState& screen = World::Current().screen();
    const float W = static_cast<float>(screen.width);
    const float H = static_cast<float>(screen.height);
    auto dial = [&](Texture* face, float x, float y, float div, float start, float stop, float value,
                    float top) {
        if (!face) return;
        const float fw = static_cast<float>(face->width());
        const float fh = static_cast<float>(face->height());
        GUI::DrawTexture(Rect(x, y, fw / div, fh / div), face);
        if (!dashboardArrow) return;
        const float nw = static_cast<float>(dashboardArrow->width());
        const float nh = static_cast<float>(dashboardArrow->height());
        const Vector2 pivot(x + fw / (2 * div), y + fh / (2 * div));
        // RotateAroundPivot changes the matrix for later drawing too; without the restore, the
        // second dial would be turned as well.
        const Matrix4x4 saved = GUI::matrix();
        // At 105 of 210 the speed needle stands halfway between -215 and 0, at -107.5 degrees. A
        // top of zero, as before the settings are made, leaves it at the start angle and avoids
        // the division.
        GUIUtility::RotateAroundPivot(Mathf::Lerp(start, stop, top > 0 ? value / top : 0), pivot);
        GUI::DrawTexture(Rect(pivot.x, pivot.y - nh / (2 * div), nw / div, nh / div), dashboardArrow.get());
        GUI::SetMatrix(saved);
    };
    dial(GUIDashboard.get(), 0.85f * W, 0.8f * H, 2, stopAngle, topSpeedAngle, speed, topSpeed);
    dial(chronoTex.get(), 0.7f * W, 0.7f * H, 1.5f, stopRPMAngle, topRPMAngle, RPM, topRPM);
}

}  // namespace game

using engine::Behaviour;
using engine::DrawBehaviour;
using namespace game;

TAVIK_REGISTER(TavikBike, Behaviour) {
    c.Field("ForwardForceList", &TavikBike::ForwardForceList);
    c.Field("ForwardMaxVelList", &TavikBike::ForwardMaxVelList);
    c.Field("SideForcePower", &TavikBike::SideForcePower);
    c.Field("RotateSpeed", &TavikBike::RotateSpeed);
    c.Field("HelpForceOnAir", &TavikBike::HelpForceOnAir);
    c.Field("ForceOnAir", &TavikBike::ForceOnAir);
    c.Field("HeadBike", &TavikBike::HeadBike);
    c.Field("VisualBike", &TavikBike::VisualBike);
    c.Field("MaxHeadBikeRotateVisual", &TavikBike::MaxHeadBikeRotateVisual);
    c.Field("MaxBikeRollRotateVisual", &TavikBike::MaxBikeRollRotateVisual);
    c.Field("WheelFront", &TavikBike::WheelFront);
    c.Field("WheelBack", &TavikBike::WheelBack);
    c.Field("WheelRayCastNear", &TavikBike::WheelRayCastNear);
    c.Field("IdleRPM", &TavikBike::IdleRPM);
    c.Field("highRPM", &TavikBike::highRPM);
    c.Method("SetGear0", &TavikBike::SetGear0);
    c.Method("SetGear1", &TavikBike::SetGear1);
    c.Method("SetGear2", &TavikBike::SetGear2);
    c.Method("SetGear3", &TavikBike::SetGear3);
    c.Method("EnableHelpForceOnAir", &TavikBike::EnableHelpForceOnAir);
    c.Method("UpdateSoundNew", &TavikBike::UpdateSoundNew);
}

TAVIK_REGISTER(pro_bike5, Behaviour) {
    c.Field("coll_frontWheel", &pro_bike5::coll_frontWheel);
    c.Field("coll_rearWheel", &pro_bike5::coll_rearWheel);
    c.Field("HighSpeedAtStart", &pro_bike5::HighSpeedAtStart);
    c.Field("tmpMassShift", &pro_bike5::tmpMassShift);
    c.Field("normalCoM", &pro_bike5::normalCoM);
    c.Field("CoMWhenCrahsed", &pro_bike5::CoMWhenCrahsed);
    c.Field("CoM", &pro_bike5::CoM);
    c.Field("crashAngle01", &pro_bike5::crashAngle01);
    c.Field("crashAngle02", &pro_bike5::crashAngle02);
    c.Field("crashAngle03", &pro_bike5::crashAngle03);
    c.Field("crashAngle04", &pro_bike5::crashAngle04);
    c.Field("steeringWheel", &pro_bike5::steeringWheel);
    c.Field("wheelbarRestrictCurve", &pro_bike5::wheelbarRestrictCurve);
    c.Field("EngineTorque", &pro_bike5::EngineTorque);
    c.Field("airRes", &pro_bike5::airRes);
    c.Field("MaxEngineRPM", &pro_bike5::MaxEngineRPM);
    c.Field("EngineRedline", &pro_bike5::EngineRedline);
    c.Field("MinEngineRPM", &pro_bike5::MinEngineRPM);
    c.Field("GearRatio", &pro_bike5::GearRatio);
    c.Field("CurrentGear", &pro_bike5::CurrentGear);
    // The index ties name and function together: 3 pairs SetAirResistanceTo3 with setters[3]. Loop
    // limit and table have to change together, or the read leaves the array.
    for (int i = 0; i <= 8; ++i) {
        static void (pro_bike5::*const setters[])() = {
            &pro_bike5::SetAirResistanceTo0, &pro_bike5::SetAirResistanceTo1,
            &pro_bike5::SetAirResistanceTo2, &pro_bike5::SetAirResistanceTo3,
            &pro_bike5::SetAirResistanceTo4, &pro_bike5::SetAirResistanceTo5,
            &pro_bike5::SetAirResistanceTo6, &pro_bike5::SetAirResistanceTo7,
            &pro_bike5::SetAirResistanceTo8};
        c.Method("SetAirResistanceTo" + std::to_string(i), setters[i]);
    }
    c.Method("SetOnStartState", &pro_bike5::SetOnStartState);
}

TAVIK_REGISTER(Speedometer, DrawBehaviour) {
    c.Field("GUIDashboard", &Speedometer::GUIDashboard);
    c.Field("chronoTex", &Speedometer::chronoTex);
    c.Field("dashboardArrow", &Speedometer::dashboardArrow);
    c.Method("findCurrentBike", &Speedometer::findCurrentBike);
}
