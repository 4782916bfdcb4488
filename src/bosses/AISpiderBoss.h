#pragma once
// The spider boss: a walking boss in an arena walled by border colliders, with health on the boss
// health bar. Its behaviour is a stack of states (SpiderBossStates.h): the top runs every frame; a
// new state replaces the top or is pushed above it to be discarded later, so that the state below
// resumes. This is its body and the services its states use: the stack, the patrol points, the
// turning of its upper body and guns toward the player, the aiming test, the wall-hit test that
// ends a dash, damage, death and its callback lists.
#include <memory>
#include <string>
#include <vector>

#include "bosses/BossCommon.h"
#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "missionapi/Handle.h"
#include "missionapi/IBosses.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
}

namespace game {

class IHPBarGUI;
class AISpiderBoss;

// The shape of every state of the spider boss.
class ISpiderBossState {
public:
    virtual ~ISpiderBossState() = default;
    // The frame step and the late frame step (after the animation), with the frame time.
    virtual void Update(float deltaTime) = 0;
    virtual void LateUpdate(float deltaTime) = 0;
    // The state's class name, for the log.
    virtual const char* TypeName() const = 0;
};

class BaseSpiderBossState : public ISpiderBossState {
public:
    explicit BaseSpiderBossState(AISpiderBoss* boss) : theSpiderBoss(boss) {}

protected:
    AISpiderBoss* theSpiderBoss;
    static constexpr bool KEEP_PREVIOUS_STATE = true;
};

class AISpiderBoss : public engine::Behaviour, public IAISpiderBoss {
public:
    struct FireEffectParams {
        engine::Ref<engine::GameObject> muzzlePrefab;  // template
        float muzzleLifeTime = 0;
        engine::Vector3 muzzleLocalRotation;
        engine::Ref<engine::AudioClip> fireSfx;
    };
    struct FireParams {
        engine::Ref<engine::GameObject> bulletPrefab;  // template: an enemy bullet or a rocket
        int minBullets = 0;
        int maxBullets = 0;
        float inaccuracy = 0;  // metres of random offset of the aim point in x and z
        float fireRate = 0;    // shots per second
        float bulletDamage = 0;
        bool baseOnTargetMoving = false;  // lead the moving player (machine gun only)
        FireEffectParams fireEffect;
    };
    struct DashSkillParams {
        float dashSpeed = 0;
        float minIdleTimeAfterDashing = 0;
        float maxIdleTimeAfterDashing = 0;
        float minDashDistance = 0;  // wall hits this close to the dash's start are ignored
    };
    struct FireWallSkillParams {
        engine::Ref<engine::GameObject> fireWallTransform;
        float skillActiveTime = 0;
        float minDelayTimeAfterCastSkill = 0;
        float maxDelayTimeAfterCastSkill = 0;
    };

    float health = 0;
    std::string bossLocalizationName;
    engine::Ref<engine::Transform> upperBody;
    engine::Ref<engine::Transform> leftGun;
    engine::Ref<engine::Transform> rightGun;
    engine::Ref<engine::Transform> centerGun;
    engine::Ref<engine::Transform> leftGunBulletSpawn;
    engine::Ref<engine::Transform> rightGunBulletSpawn;
    engine::Ref<engine::Transform> centerGunBulletSpawn;
    uint32_t layerMask = 0;
    Handle<IHPBarGUI> hpBar;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Transform> borders;
    std::string destroyMessage;
    std::vector<engine::Ref<engine::Transform>> patrolPos;
    float stopMinTime = 4;
    float stopMaxTime = 6;
    float moveSpeed = 5;
    engine::Ref<engine::AudioClip> moveSfx;
    float runSpeed = 5;
    engine::Ref<engine::AudioClip> runSfx;
    float bodyAngularSpeed = 45;
    float upperBodyAngularSpeed = 30;
    float gunAngularSpeed = 30;
    float acceptableRotationDeltaToPlayer = 0.05f;
    float timeBetweenShots = 0;
    float useRpgPercentage = 0;
    FireParams rpgFireParams;
    FireParams machineFireParams;
    float maxAimAngle = 10;
    float timeBetweenSkillsCasts = 0;
    bool prioritizeSkillsCastOverNormalFiring = true;
    float useDashSkillPercentage = 0;
    DashSkillParams dashSkillParams;
    FireWallSkillParams fireWallSkillParams;
    engine::CallbackList onSpiderBossDie;
    engine::CallbackList onDestroySpiderBossGameObject;
    engine::CallbackList onCastSkillDash;
    engine::CallbackList onCastSkillFireWall;
    std::string fireRpgTrigger;
    std::string fireMachineTrigger;
    std::string useRightGunBool;
    std::string moveBool;
    std::string runBool;
    std::string rotateBool;
    std::string dieTrigger;
    std::string startDashingTrigger;
    std::string stopDashingTrigger;
    float dieAnimTime = 0;

    int patrolPosIndex = -1;
    bool useRightGun = false;
    float lastFire = 0;
    float lastSkill = 0;
    float maxHealth = 0;
    bool isDead = false;
    engine::Quaternion lastFrameUpperBodyRotation;
    float lastFrameGunRotation = 0;
    engine::Vector3 startDashPos;
    // Raised by the wall-hit test; a dash listens to it while it is on the stack.
    engine::Event<> onHitWalls;

    ~AISpiderBoss() override;

    // ---- the state stack
    ISpiderBossState* currentState() const { return states.empty() ? nullptr : states.back().get(); }
    // Without keeping, the top is taken off first; then the new state is pushed.
    void ChangeStateTo(std::unique_ptr<ISpiderBossState> newState, bool keepCurrentStateForRevertingBackInFuture);
    // Takes the top off, so that the state below resumes.
    void DiscardCurrentState();
    int StateCount() const { return static_cast<int>(states.size()); }

    // ---- services for the states
    // A random patrol point other than the current one; with fewer than two points the current
    // one stays (the only one when there is one).
    void PickNewPatrolPos();
    void RotateToLookAtPlayer();
    void LookAtPlayerInstantly();
    bool IsLookingAtPlayer(bool useRpg, bool useRightGun) const;
    // A collider touched the body: a dash ends against a border wall beyond minDashDistance.
    void CheckCollisionToStopDashing(engine::Collider* col);

    // ---- damage, death and scene hooks
    void Damage(float damage);
    void Damage(ExplosionInfo* explosion) override;
    void DisplayKillMessageAndAddBP();
    void PlayMoveSfx();
    void PlayRunSfx();

    // ---- read access for the states
    engine::Animator* AnimatorController() const { return animator.get(); }
    // The current patrol point; null (logged once) when the index lies outside the list.
    engine::Transform* CurrentPatrolPos() const;
    float RotateAngularSpeed() const { return bodyAngularSpeed; }
    float AcceptableRotationDeltaToPlayer() const { return acceptableRotationDeltaToPlayer; }
    float MinStopTime() const { return stopMinTime; }
    float MaxStopTime() const { return stopMaxTime; }
    float MoveSpeed() const { return moveSpeed; }
    float RunSpeed() const { return runSpeed; }
    float TimeBetweenShots() const { return timeBetweenShots; }
    float UseRpgPercentage() const { return useRpgPercentage; }
    uint32_t PhysicsLayerMask() const { return layerMask; }
    engine::Transform* CenterGunBulletSpawn() const { return centerGunBulletSpawn.get(); }
    engine::Transform* RightGunBulletSpawn() const { return rightGunBulletSpawn.get(); }
    engine::Transform* LeftGunBulletSpawn() const { return leftGunBulletSpawn.get(); }
    const FireParams& RpgFireParams() const { return rpgFireParams; }
    const FireParams& MachineFireParams() const { return machineFireParams; }
    bool PrioritizeSkillsCastOverNormalFiring() const { return prioritizeSkillsCastOverNormalFiring; }
    float TimeBetweenSkillsCasts() const { return timeBetweenSkillsCasts; }
    float UseDashSkillPercentage() const { return useDashSkillPercentage; }
    const DashSkillParams& DashSkillParameters() const { return dashSkillParams; }
    const FireWallSkillParams& FireWallSkillParameters() const { return fireWallSkillParams; }
    engine::AudioSource* Audio() const { return audioSource.get(); }
    // health / maxHealth; 0 while the maximum is 0 or less.
    float HealthPercentage() const;
    bool UseRightGun() const { return useRightGun; }
    void SetUseRightGun(bool v) { useRightGun = v; }
    float LastFireTime() const { return lastFire; }
    void SetLastFireTime(float t) { lastFire = t; }
    float LastSkillTime() const { return lastSkill; }
    void SetLastSkillTime(float t) { lastSkill = t; }
    // The animator's parameters by name (nothing for an empty name or without an animator).
    void SetAnimBool(const std::string& name, bool value) const;
    void SetAnimTrigger(const std::string& name) const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;

private:
    void RotateUpperBody(bool lookInstantly);
    void RotateGuns();
    engine::Routine Die();
    engine::Vector3 rpgGunDirection() const;
    engine::Vector3 machineGunDirection() const;

    std::vector<std::unique_ptr<ISpiderBossState>> states;
    // States taken off the stack during a step are kept until the step is over.
    std::vector<std::unique_ptr<ISpiderBossState>> retired_;
};

}  // namespace game

namespace game::bosses {
template <>
struct RecordLayout<AISpiderBoss::FireEffectParams> {
    using R = AISpiderBoss::FireEffectParams;
    static auto members() {
        return std::make_tuple(Member("muzzlePrefab", &R::muzzlePrefab), Member("muzzleLifeTime", &R::muzzleLifeTime),
                               Member("muzzleLocalRotation", &R::muzzleLocalRotation), Member("fireSfx", &R::fireSfx));
    }
};
template <>
struct RecordLayout<AISpiderBoss::FireParams> {
    using R = AISpiderBoss::FireParams;
    static auto members() {
        return std::make_tuple(Member("bulletPrefab", &R::bulletPrefab), Member("minBullets", &R::minBullets),
                               Member("maxBullets", &R::maxBullets), Member("inaccuracy", &R::inaccuracy),
                               Member("fireRate", &R::fireRate), Member("bulletDamage", &R::bulletDamage),
                               Member("baseOnTargetMoving", &R::baseOnTargetMoving),
                               Member("fireEffect", &R::fireEffect));
    }
};
template <>
struct RecordLayout<AISpiderBoss::DashSkillParams> {
    using R = AISpiderBoss::DashSkillParams;
    static auto members() {
        return std::make_tuple(Member("dashSpeed", &R::dashSpeed),
                               Member("minIdleTimeAfterDashing", &R::minIdleTimeAfterDashing),
                               Member("maxIdleTimeAfterDashing", &R::maxIdleTimeAfterDashing),
                               Member("minDashDistance", &R::minDashDistance));
    }
};
template <>
struct RecordLayout<AISpiderBoss::FireWallSkillParams> {
    using R = AISpiderBoss::FireWallSkillParams;
    static auto members() {
        return std::make_tuple(Member("fireWallTransform", &R::fireWallTransform),
                               Member("skillActiveTime", &R::skillActiveTime),
                               Member("minDelayTimeAfterCastSkill", &R::minDelayTimeAfterCastSkill),
                               Member("maxDelayTimeAfterCastSkill", &R::maxDelayTimeAfterCastSkill));
    }
};
}  // namespace game::bosses

TAVIK_BOSS_RECORD_FIELD(game::AISpiderBoss::FireEffectParams)
TAVIK_BOSS_RECORD_FIELD(game::AISpiderBoss::FireParams)
TAVIK_BOSS_RECORD_FIELD(game::AISpiderBoss::DashSkillParams)
TAVIK_BOSS_RECORD_FIELD(game::AISpiderBoss::FireWallSkillParams)
