#pragma once
// An enemy agent's weapon. Once the brain hands it a target it decides each frame whether a shot is
// possible (awareness, stun, aim cone, range, line of sight, the delay before the first shot at a new
// target) and runs a firing cycle: perhaps a grenade throw, a volley of bursts, then a pause or a
// reload. Each shot takes bullets from a pool, aimed at the target with a random spread or ahead of
// the moving player, and makes the fire sound, the firing animation, the muzzle flash, the noise the
// other agents hear and the player's warning of an enemy firing. At start it also builds the held
// weapon model of the agent's drop weapon.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"

namespace game {

class GameObjectPool;

class GunScript : public engine::Behaviour, public IGunScript {
public:
    // ---- designer settings (times in seconds, angles in degrees, distances in metres)
    engine::Ref<engine::GameObject> bulletObject;  // without it the gun never fires
    engine::Ref<engine::Transform> bulletSpawn;    // the muzzle
    engine::Ref<engine::Transform> checkBullet;    // behind the muzzle, for the gun-in-wall test
    engine::Ref<engine::GameObject> muzzleFlash;
    engine::Ref<engine::Transform> muzzleFlashSpawn;
    float flashDestroyTime = 0.3f;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioClip> reloadSound;
    float reloadSoundVolume = 1;
    bool canCurrentlyFire = true;
    int pelletsPerShot = 1;
    bool isRocketLauncher = false;
    float rateOfFire = 2;      // bursts per second within a volley
    float burstFireRate = 12;  // shots per second within a burst
    int shotsPerBurst = 1;
    int minRoundsPerVolley = 1;
    int maxRoundsPerVolley = 10;
    float minPauseTime = 1;
    float randomPauseTimeAdd = 2;
    int bulletsUntilReload = 60;
    float reloadTime = 2;
    float inaccuracy = 1;              // half-width of the spread per axis
    float maxFiringAngle = 10;         // full cone, halved at creation
    float maxSecondaryFireAngle = 40;  // full cone, halved at creation
    float maxFiringRange = 50;
    bool baseOnTargetMoving = false;
    float BulletDamage = 1;
    float DelayFiringTime_ = 0.5f;
    float DelayTimeToHideIndicator_ = 7;
    float soundRadius = 7;
    float distInFrontOfTargetAllowedForCover = 3;
    float coverTransitionTime = 0.4f;
    engine::Ref<engine::GameObject> secondaryFireObject;
    float oddsToSecondaryFire = 0.1f;
    float minDistForSecondaryFire = 10;
    float maxDistForSecondaryFire = 50;
    float minTimeBetweenSecondaryFire = 4;
    bool needsLOSForSecondaryFire = false;
    float secondaryFireRandomRadius = 0;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // ---- IGunScript
    bool IsFiring() const override { return isFiring; }
    float DelayTimeToHideIndicator() const override { return DelayTimeToHideIndicator_; }
    float DelayFiringTime() const override { return DelayFiringTime_; }
    void SetDelayFiringTime(float seconds) override { DelayFiringTime_ = seconds; }
    engine::Event<>& onFire() override { return onFire_; }
    void AssignTarget(engine::Transform* newTarget, engine::Transform* newLOSTarget) override;
    void SetAware() override { aware = true; }
    void SetUnaware() override { aware = false; }
    void SetCanCurrentlyFire(bool value) override { canCurrentlyFire = value; }
    void SetEnemyBaseScript(IBaseScript* brain) override { myAIBaseScript = brain; }
    void SetFireBaseOnTargetMoving() override { baseOnTargetMoving = true; }
    void FireOneShotManual() override { FireOneShot(); }
    void StopFiringCycle() override;
    void ResetFireStatus() override;
    void InitThongso() override;
    // From the raw settings: the bursts and intervals (InitThongso) and the half cones.
    void DeriveFromSettings();
    void SetAudioSource(engine::AudioSource* source) override { audioSource = source; }
    void SetBulletSpawn(engine::Transform* t) override { bulletSpawn = t; }
    void SetMuzzleFlash(engine::GameObject* templ) override { muzzleFlash = templ; }
    void SetMuzzleFlashSpawn(engine::Transform* t) override { muzzleFlashSpawn = t; }
    void SetCheckBullet(engine::Transform* t) override { checkBullet = t; }
    void SetMinPauseTime(float value) override { minPauseTime = value; }
    void SetRandomPauseTimeAdd(float value) override { randomPauseTimeAdd = value; }
    void SetMinRoundsPerVolley(int value) override { minRoundsPerVolley = value; }
    void SetMaxRoundsPerVolley(int value) override { maxRoundsPerVolley = value; }
    void SetRateOfFire(float value) override { rateOfFire = value; }
    void SetBurstFireRate(float value) override { burstFireRate = value; }
    void SetPelletsPerShot(int value) override { pelletsPerShot = value; }
    void SetOddsToSecondaryFire(float value) override { oddsToSecondaryFire = value; }
    void SetSecondaryFireObject(engine::GameObject* templ) override { secondaryFireObject = templ; }
    void SetMinTimeBetweenSecondaryFire(float value) override { minTimeBetweenSecondaryFire = value; }

    // ---- the steps
    // The LOS target without the targets' delay.
    void ChangeTargets(engine::Transform* newl, engine::Transform* newt);
    // Forgets the target and becomes unaware.
    void EndEngage();
    bool HasClearSightToTarget();
    void StartFiringCycle();
    engine::Routine BulletFiringCycle();
    engine::Routine Fire();
    void FireOneShot();
    void FireOneGrenade();
    engine::GameObject* CreateBullet(engine::Vector3 position, engine::Quaternion rotation);
    void RegisterBulletPool();

    // ---- state read by tests
    bool isAware() const { return aware; }
    bool IsWaiting() const { return isWaiting; }
    bool StillDelayBeforeFiring() const { return stillDelaybeforeFiring; }
    bool FiringCycleRunning() const { return firingCycleCoroutineRunning; }
    int CurrentBulletsUntilReload() const { return currentBulletsUntilReload; }
    int MinBurstsPerVolley() const { return minBurstsPerVolley; }
    int MaxBurstsPerVolley() const { return maxBurstsPerVolley; }
    float TimeBetweenBursts() const { return timeBetweenBursts; }
    float TimeBetweenBurstBullets() const { return timeBetweenBurstBullets; }
    engine::Transform* targetTransform() const { return targetTransform_.get(); }
    engine::Vector3 LastPosTargetSeen() const { return lastPosTargetSeen; }
    engine::GameObject* MuzzleFlashObject() const { return muzzleFlashObj.get(); }

private:
    IBaseScript* Brain() const { return myAIBaseScript.get(); }
    int AgentTeam() const;
    engine::Transform* AgentTransform() const;
    void InitBullet(engine::GameObject* bullet);
    void BuildHeldWeapon();
    engine::Routine SetTimeUntilBeforeFiring();
    engine::Routine SetTimeUntilNextGrenade();

    Handle<IBaseScript> myAIBaseScript;
    Handle<IAIDrop> my_AIDrop;
    std::vector<int> enemyTeams;
    float timeBetweenBursts = 0.5f;
    float timeBetweenBurstBullets = 1.f / 12;
    int minBurstsPerVolley = 1;
    int maxBurstsPerVolley = 10;
    int currentRoundsPerVolley = 0;
    int currentBulletsUntilReload = 0;
    engine::Ref<engine::Transform> targetTransform_;
    engine::Ref<engine::Transform> LOSTargetTransform;
    uint32_t LOSLayermask = 0;
    engine::Vector3 lastPosTargetSeen{};
    bool aware = false;
    bool isFiring = false;
    bool isWaiting = false;
    bool firingCycleCoroutineRunning = false;
    bool stillDelaybeforeFiring = true;  // a new gun waits for its first target
    bool canThrowGrenade = true;
    bool canFireGrenadeAgain = false;
    bool isNormalBullet = true;
    engine::Ref<GameObjectPool> bulletPool;
    engine::Ref<engine::GameObject> muzzleFlashObj;
    engine::Event<> onFire_;
    engine::Coroutine firingCycle;
};

}  // namespace game
