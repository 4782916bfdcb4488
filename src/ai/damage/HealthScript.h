#pragma once
// The health of one enemy agent (soldier, zombie, dog or boss). Every hit arrives as a DamageInfo,
// mostly through the agent's hit boxes. It lowers shields and health, tells the brain of the hit
// (awareness, cover, hit-point bar, crawl), and at zero health runs the death: the player's kill
// rewards (by kill kind, head shot, weapon kind and rope), the multi-kill tracker, the die sound,
// ragdoll or die animation, the weapon drop, the corpse registration and the mission manager's kill
// event. It also regenerates shields and plays the spawn sound.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/Handle.h"
#include "missionapi/IAgent.h"
#include "missionapi/IBosses.h"
#include "missionapi/IDamageModel.h"

namespace game {

class HealthScript : public engine::Behaviour, public IHealthScript {
public:
    // Health below this makes a plain zombie crawl (once, shortly after).
    static constexpr float kCrawlHealth = 9;
    static constexpr float kCrawlDelay = 0.2f;
    static constexpr float kZombieHealth = 10;
    static constexpr float kBodyRemoveDelay = 4;

    // ---- designer settings
    float health_ = 100;
    float shields_ = 25;
    float maxShields = 10;  // set at creation to the starting shields
    bool shieldsBlockDamage = false;
    float shieldRegenRate = 10;
    float timeBeforeShieldRegen = 5;
    bool NotifyToGameManagerWhenDie = true;
    float TimeToHideRagdoll = 0;  // above 0: seconds until the body goes; otherwise 4
    engine::Ref<engine::GameObject> DeadObjectSpawn;
    bool ShouldUseRagdollMode = false;
    engine::Ref<engine::Animator> animator_;
    Handle<IBaseScript> myAIBaseScript_;
    Handle<ITargetScript> myTargetScript_;
    Handle<IGunScript> gunScript_;
    Handle<IRotateToAimGunScript> rotateToAimGunScript;
    Handle<IAITeleport> teleportManager_;

    void Awake() override;
    void Update() override;

    // ---- IHealthScript
    void Damage(const DamageInfo& info) override;
    float health() const override { return health_; }
    void SetHealth(float value) override { health_ = value; }
    // A new full health (the farm scaling): the health and the base of its fraction.
    void SetStartHealth(float value) { health_ = baseHealth_ = value; }
    float shields() const override { return shields_; }
    void SetShields(float value) override { shields_ = value; }
    IBaseScript* myAIBaseScript() const override { return myAIBaseScript_.get(); }
    ITargetScript* myTargetScript() const override { return myTargetScript_.get(); }
    IGunScript* gunScript() const override { return gunScript_.get(); }
    engine::Animator* animator() const override { return animator_.get(); }
    IAITeleport* teleportManager() const override { return teleportManager_.get(); }
    void SetTeleportManager(IAITeleport* manager) override { teleportManager_ = manager; }
    void SetShouldUseRagdollMode(bool value) override { ShouldUseRagdollMode = value; }
    void NormalKill() override { DeathCheck(); }
    void RemoveKill() override;
    void DestroyRagdoll() override;
    void PlaySpawnSound() override;

    // ---- the steps
    void ReduceHealthAndShields(float damage);
    void BattlePointUpdate(const DamageInfo& info);
    void DeathCheck();
    void KillAI();
    // A kill rewarded as the player's explosion kill (scene wiring).
    void NormalKillAddBP();
    // A hit that counts once per frame however many boxes it touches (scene wiring).
    engine::Routine SingleHitBoxDamage(float damage);

    float baseHealth() const { return baseHealth_; }
    float currentTimeBeforeShieldRegen() const { return currentTimeBeforeShieldRegen_; }
    engine::AudioSource* dieSoundSource() const { return m_AnimatorAudioSource.get(); }

private:
    int AgentTeam() const;
    void RunKillAI();

    float baseHealth_ = 0;
    float currentTimeBeforeShieldRegen_ = 0;
    bool beenHitYetThisFrame = false;
    Handle<ISoundScript> soundScript;
    engine::Ref<engine::AudioSource> m_AnimatorAudioSource;
    std::vector<engine::Ref<engine::Collider>> collidersToEnable;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    float ChangeToBoTimer = -10;  // -10: the crawl is not scheduled yet
};

}  // namespace game
