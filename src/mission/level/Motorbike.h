#pragma once
// The player's motorbike of the bike levels, in its two forms: TavikBike, pushed by forces with
// four gears the level switches, grounding rays, automatic levelling and death on contact with an
// enemy vehicle; and pro_bike5, on two wheel colliders driven through an automatic gearbox, with
// speed-dependent steering lock, suspension recovery and a crash taken from its tilt. Speedometer
// draws pro_bike5's speed and engine-speed dials.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/DrawBehaviour.h"
#include "engine/render/Texture.h"

namespace game {

class TavikBike : public engine::Behaviour {
public:
    std::vector<float> ForwardForceList;
    std::vector<float> ForwardMaxVelList;
    float ForwardForcePower = 0;
    float MaxVel = 0;
    float SideForcePower = 0;
    float RotateSpeed = 0;
    float HelpForceOnAir = 0;
    float ForceOnAir = 10000;
    engine::Ref<engine::Transform> HeadBike;
    engine::Ref<engine::Transform> VisualBike;
    float MaxHeadBikeRotateVisual = 25;
    float MaxBikeRollRotateVisual = 30;
    engine::Ref<engine::Transform> WheelFront;
    engine::Ref<engine::Transform> WheelBack;
    float WheelRayCastNear = 0.38f;
    engine::Ref<engine::AudioClip> IdleRPM;
    engine::Ref<engine::AudioClip> highRPM;

    engine::Ref<engine::Rigidbody> m_Body;
    engine::Ref<engine::AudioSource> highRPMAudio;
    engine::Ref<engine::AudioSource> idleRPMAudio;
    float m_CurrentInputH = 0;
    float m_fOnAirTimer = 0;
    float m_fMaxOnAirTimer = 1.2f;

    void SetGear0() { SetGear(0); }
    void SetGear1() { SetGear(1); }
    void SetGear2() { SetGear(2); }
    void SetGear3() { SetGear(3); }
    // Takes force and top speed from entry `gear` of the two lists (logged and kept when short).
    void SetGear(int gear);
    void EnableHelpForceOnAir() { HelpForceOnAir = ForceOnAir; }
    void UpdateSound();
    void UpdateSoundNew();

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
};

// The steering lock of pro_bike5 by speed (km/h): straight lines between its points, held flat
// before the first and after the last.
struct BikeSteerCurve {
    std::vector<engine::Vector2> keys{{0, 20}, {100, 1}};
    float Evaluate(float speed) const;
};
void to_json(nlohmann::json& j, const BikeSteerCurve& c);
void from_json(const nlohmann::json& j, BikeSteerCurve& c);

// The readings every pro_bike5 of a World shares with the speed dials.
struct BikeReadings final : engine::EngineSystem {
    explicit BikeReadings(engine::World&) {}
    float bikeSpeed = 0;  // km/h, to one decimal
    float EngineRPM = 0;
};

class pro_bike5 : public engine::Behaviour {
public:
    engine::Ref<engine::WheelCollider> coll_frontWheel;
    engine::Ref<engine::WheelCollider> coll_rearWheel;
    bool HighSpeedAtStart = false;
    float stiffPowerGain = 0;
    float tmpMassShift = 0;
    float normalCoM = 0;
    float CoMWhenCrahsed = 0;
    engine::Ref<engine::Transform> CoM;
    bool crashed = false;
    float crashAngle01 = 0, crashAngle02 = 0, crashAngle03 = 0, crashAngle04 = 0;
    engine::Ref<engine::Transform> steeringWheel;
    int normalFrontSuspSpring = 0;
    int normalRearSuspSpring = 0;
    bool forgeBlocked = true;
    BikeSteerCurve wheelbarRestrictCurve;
    float tempMaxWheelAngle = 0;
    float EngineTorque = 0;
    int airRes = 0;
    float MaxEngineRPM = 0;
    float EngineRedline = 0;
    float MinEngineRPM = 0;
    std::vector<float> GearRatio;
    int CurrentGear = 0;
    float CurrentSteerAngle = 0;
    float LastFrameInput = 0;

    // The World's shared readings.
    static BikeReadings& Readings() { return engine::World::Current().GetSystem<BikeReadings>(); }
    static float bikeSpeed() { return Readings().bikeSpeed; }
    static float EngineRPM() { return Readings().EngineRPM; }

    void SetAirResistanceTo0() { airRes = 0; }
    void SetAirResistanceTo1() { airRes = 1; }
    void SetAirResistanceTo2() { airRes = 2; }
    void SetAirResistanceTo3() { airRes = 3; }
    void SetAirResistanceTo4() { airRes = 4; }
    void SetAirResistanceTo5() { airRes = 5; }
    void SetAirResistanceTo6() { airRes = 6; }
    void SetAirResistanceTo7() { airRes = 7; }
    void SetAirResistanceTo8() { airRes = 8; }
    void SetOnStartState();
    // Up to the lowest gear that keeps the engine below its top speed, down to the highest that
    // keeps it above its lowest.
    void ShiftGears();
    void ApplyLocalPositionToVisuals(engine::WheelCollider* collider);
    void RearSuspensionRestoration();
    void FrontSuspensionRestoration(int sprWeakness);

    void Start() override;
    void Update() override;

private:
    // The ratio of the current gear, or none (logged once) when the list has no such gear.
    bool GearRatioOk();
    float RearRpm() const;
    bool gearWarned_ = false;
};

class Speedometer : public engine::DrawBehaviour {
public:
    static constexpr const char* kBikeObjectName = "rigid_bike";
    engine::Ref<engine::Texture> GUIDashboard;
    engine::Ref<engine::Texture> chronoTex;
    engine::Ref<engine::Texture> dashboardArrow;
    float topSpeed = 0, stopAngle = 0, topSpeedAngle = 0;
    float topRPM = 0, stopRPMAngle = 0, topRPMAngle = 0;
    float speed = 0, RPM = 0;
    engine::Ref<pro_bike5> linkToBike;

    engine::Routine SetSpeedometerSettings(std::string par);
    void findCurrentBike();

    void Start() override;
    void FixedUpdate() override;
    void OnGUI() override;
};

}  // namespace game
