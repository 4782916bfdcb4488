#pragma once
// The six states of the spider boss: idle, turning before a walk, walking or running to a patrol
// point, one volley of rockets or machine-gun fire, the dash at the player and the fire wall. The
// volley and the fire wall are pushed above the state that started them and discarded at their
// end; every other change replaces the top of the stack.
#include <string>

#include "bosses/AISpiderBoss.h"
#include "engine/Math.h"
#include "missionapi/Handle.h"

namespace game::SpiderBossStates {

class IdleState : public BaseSpiderBossState {
public:
    // Idle for a time drawn from the boss's stop times, or from the given range.
    explicit IdleState(AISpiderBoss* boss);
    IdleState(AISpiderBoss* boss, float minStopTime, float maxStopTime);
    void Update(float deltaTime) override;
    void LateUpdate(float deltaTime) override;
    const char* TypeName() const override { return "IdleState"; }
    float StopTimer() const { return stopTimer; }

private:
    bool ShouldChangeToSkillState() const;
    void ChangeToSkillState();
    bool ShouldChangeToFireState() const;
    void ChangeToFireState();
    float stopTimer = 0;
};

class RotateBeforeMovingState : public BaseSpiderBossState {
public:
    explicit RotateBeforeMovingState(AISpiderBoss* boss);
    void Update(float deltaTime) override;
    void LateUpdate(float deltaTime) override;
    const char* TypeName() const override { return "RotateBeforeMovingState"; }

private:
    bool IsPatrolPosInLeftSide() const;
    float GetAngleToPatrolPos() const;
    bool originalIsPatrolPosInLeftSide = false;
    float angularSpeed = 0;
};

class MoveState : public BaseSpiderBossState {
public:
    explicit MoveState(AISpiderBoss* boss);
    void Update(float deltaTime) override;
    void LateUpdate(float deltaTime) override;
    const char* TypeName() const override { return "MoveState"; }
    bool Running() const { return running_; }

private:
    // True on arrival (or when there is no patrol point to walk to).
    bool Moving(float deltaTime);
    bool ShouldChangeToFireState() const;
    void ChangeToFireState();
    void PlayMoveAnimation();
    std::string moveAnimBoolKey;
    float moveSpeed = 0;
    bool running_ = false;
};

class FireState : public BaseSpiderBossState {
public:
    explicit FireState(AISpiderBoss* boss);
    void Update(float deltaTime) override;
    void LateUpdate(float deltaTime) override;
    const char* TypeName() const override { return "FireState"; }
    bool UsesRpg() const { return useRpg; }
    int RoundsLeft() const { return currentRoundsPerVolley; }

private:
    bool HasClearSightToTarget(bool useRpg, bool useRightGun) const;
    engine::Transform* GetBulletSpawn(bool useRpg, bool useRightGun) const;
    engine::Vector3 GetBulletSpawnPosition(bool useRpg, bool useRightGun) const;
    engine::GameObject* SpawnBullet(bool useRpg, bool useRightGun, const AISpiderBoss::FireParams& fireParams);
    engine::Vector3 GetRpgFireDirection(bool useRightGun) const;
    engine::Vector3 GetMachineFireDirection();
    void PlayFireAnim(bool useRpg, bool useRightGun);
    void PlayFireEffects(bool useRpg, bool useRightGun);
    static float GetInaccuracyDelta(float inaccuracy);
    engine::Transform* AimPoint() const;

    bool useRpg = false;
    float fireCooldown = 0;
    int currentRoundsPerVolley = 0;
    float lastShot = 0;
    Handle<ITargetScript> player;
    AISpiderBoss::FireParams fireParams;
};

class DashSkillState : public BaseSpiderBossState {
public:
    explicit DashSkillState(AISpiderBoss* boss);
    // Leaving the stack, the dash stops listening for wall hits.
    ~DashSkillState() override;
    void Update(float deltaTime) override;
    void LateUpdate(float deltaTime) override;
    const char* TypeName() const override { return "DashSkillState"; }
    engine::Vector3 DashTarget() const { return dashTarget; }

    static constexpr float acceptedStoppingDistance = 0.5f;

private:
    engine::Vector3 GetDashTarget() const;
    bool hasReachedTarget() const;
    void BackToIdle();
    engine::Vector3 dashTarget;
    engine::Vector3 dashDirection;
    AISpiderBoss::DashSkillParams skillParams;
    int listener_ = 0;
    bool ended_ = false;
};

class FireWallSkillState : public BaseSpiderBossState {
public:
    explicit FireWallSkillState(AISpiderBoss* boss);
    void Update(float deltaTime) override;
    void LateUpdate(float /*deltaTime*/) override {}
    const char* TypeName() const override { return "FireWallSkillState"; }

private:
    float lifeTime = 0;
    float startTime = 0;
    float endTime = -1;
    float delayTime = 0;
};

}  // namespace game::SpiderBossStates
