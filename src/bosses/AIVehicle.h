#pragma once
// The driver of an enemy vehicle: it steers the vehicle physics component toward a designer-chosen
// target, straight or in steps with sideways offsets (alternating in the zigzag mode), switches the
// vehicle's hazard volumes on only while it moves, and destroys the vehicle when it stays stuck.
// Vehicle trigger boxes of the level make it drift, take the wheel from it or destroy it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "missionapi/Handle.h"
#include "missionapi/IBosses.h"

namespace engine {
class VehicleController;
}

namespace game {

class IDeathBox;

enum class AIVehicleMode : int { Move2Straight = 0, MoveRandom2Target = 1, ZicZac2Target = 2 };

class AIVehicle : public engine::Behaviour, public IAIVehicle {
public:
    AIVehicleMode Mode = AIVehicleMode::MoveRandom2Target;
    engine::Ref<engine::VehicleController> target;
    engine::Ref<engine::Transform> MoveTarget;
    std::string MoveTargetName;
    float MoveTargetStepMinDistance = 10;
    float MoveTargetStepMaxDistance = 15;
    float MoveTargetStraightDistance = 30;
    float MoveTargetStepMinOffsetDistance = 0;
    float MoveTargetStepMaxOffsetDistance = 0;
    engine::Ref<engine::GameObject> ExplosionParticle;  // template
    engine::CallbackList OnStuckEvent;
    bool m_ShouldCheckCarTriggerBoxExit = true;
    bool m_TriggedEventExit = false;
    bool shouldCheckStuck = true;
    bool shouldCheckDeathBox = true;
    std::vector<Handle<IDeathBox>> ListDeathBox;

    engine::Vector3 CurrentGoal;
    float SteerVal = 0, ForwardVal = 1, HandbrakeVal = 0;
    engine::Vector3 m_OriginPos;
    int ZicZacDirection = 1;
    engine::Vector3 m_CurrentBasePos;
    bool needGetNewGoal = true;
    bool shouldPauseVehicle = false;
    bool pauseAIControl = false;
    engine::Vector3 m_PositionAgo;
    float m_Distance1s = 0;
    float m_TimeToCheckPositionDriving = 0;
    bool isTurnOnDeathBox = true;

    static constexpr float kStuckWindow = 3;    // seconds of each stuck window
    static constexpr float kStuckDistance = 5;  // metres a vehicle must cover in a window

    // ---- IAIVehicle
    bool ShouldCheckCarTriggerBoxExit() const override { return m_ShouldCheckCarTriggerBoxExit; }
    bool TriggedEventExit() const override { return m_TriggedEventExit; }
    void SetTriggedEventExit(bool value) override { m_TriggedEventExit = value; }
    void Drift() override;
    engine::Routine AutoDestroy(float delay) override;
    void PauseAIControl() override { pauseAIControl = true; }

    void UnpauseAIControl() { pauseAIControl = false; }
    // Full brake and handbrake, and no more inputs until UnpauseVehicle.
    void PauseVehicle();
    void UnpauseVehicle() { shouldPauseVehicle = false; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void UpdateGoal();
    void SteerToGoal();
    void SendInputs();
    void CheckStuck();
    void CheckDeathBoxes();
};

}  // namespace game
