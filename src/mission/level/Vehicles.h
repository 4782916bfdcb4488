#pragma once
// The vehicle and water levels' components: the boat steered by tilting the phone
// (BoatController), a bare two-wheel drive (carScript), objects riding the ocean's surface (Boyant)
// and the trigger volume for enemy vehicles (CarTriggerBox).
#include <vector>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ocean.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace game {

class IAIVehicle;

class BoatController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> m_motors;
    bool m_enableAudio = true;
    engine::Ref<engine::AudioSource> m_boatAudioSource;
    float m_boatAudioMinPitch = 0.4f;
    float m_boatAudioMaxPitch = 1.2f;
    float m_FinalSpeed = 100;
    float m_InertiaFactor = 0.005f;
    float accelBreak = 0;
    float m_turningFactor = 2;
    float m_accelerationTorqueFactor = 35;
    float m_turningTorqueFactor = 35;
    float m_verticalInput = 0;
    float m_horizontalInput = 0;
    engine::Vector3 m_androidInputInit;
    float accel = 0;
    engine::Ref<engine::Rigidbody> m_rigidbody;

    void setInputs(float iVerticalInput, float iHorizontalInput);
    // The device's tilt now becomes its rest tilt.
    void initPosition();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};

class carScript : public engine::Behaviour {
public:
    engine::Ref<engine::WheelCollider> wheelRR;
    engine::Ref<engine::WheelCollider> wheelRL;
    int enginePower = 0;
    bool go = false;

    void Update() override;
};

class Boyant : public engine::Behaviour {
public:
    engine::Ref<engine::Ocean> ocean;
    float buoyancy = 0;
    bool hasChoppy = false;
    engine::Vector3 oldPos;

    void Start() override;
    void Update() override;
};

class CarTriggerBox : public engine::Behaviour {
public:
    bool TriggerOnce = true;
    float Delay = 0;
    engine::CallbackList OnTriggerEnterEvent;
    engine::CallbackList OnTriggerExitEvent;
    bool shouldDrift = false;
    bool shouldDestroy = false;
    bool shouldStopAI = false;
    float destroyAfter = 3;
    bool _triggerEnter = false;
    bool _triggerExit = false;
    engine::Ref<engine::BoxCollider> mCollider;

    void SetEnable();
    void SetDisable();
    static engine::Routine ExcueEvent(float delay, engine::CallbackList* triggerEvents);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    // The object of a vehicle (the one carrying the vehicle physics component) the collider
    // belongs to, or null.
    static engine::GameObject* VehicleOf(engine::Collider* other);
};

}  // namespace game
