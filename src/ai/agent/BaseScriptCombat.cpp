// The brain's melee attack, stun, crawl and death.
#include "ai/agent/AnimationScript.h"
#include "ai/agent/BaseScript.h"
#include "ai/agent/BossSoundManager.h"
#include "ai/agent/CustomAIBehaviour.h"
#include "ai/agent/DogZombieAnimation.h"
#include "ai/agent/RotateToAimGunScript.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "ui/UIPanel.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kCrawlController = "AIAnimController/ZombieBo_Controller";
}

// Compares squared distances, so meleeRange must already be squared. The target counts as reached
// if its position, a point 0.8 below it or a point 0.5 above it is in range, which evens out
// height differences. With meleeRange 4 and a target 2.2 straight above, 4.84 fails, but the
// lowered point is 1.4 away and 1.96 passes. No target means out of range.
bool BaseScript::IsInAIMeleeRange() const {
    Transform* target = targetTransform.get();
    if (!target) return false;
    // Measures from the spine bone if there is one, then from the perception record's own target
    // object, and from the root only as a last resort.
    Transform* from = headLookScript && headLookScript->spineBone ? headLookScript->spineBone.get()
                      : myTargetScript                            ? myTargetScript->targetObjectTransform()
                                                                  : transform();
    const Vector3 p = from->position();
    const Vector3 t = target->position();
    return (t - p).sqrMagnitude() < meleeRange || (t - Vector3::up * 0.8f - p).sqrMagnitude() < meleeRange ||
           (t + Vector3::up * 0.5f - p).sqrMagnitude() < meleeRange;
}

// Starts the sound and the driver's animation, waits for the moment of impact, then deals the hit.
// With a driver, isMeleeing is still set when this routine returns; StopMelee has to be called to
// clear it.
Routine BaseScript::AttackInMelee() {
    isMeleeing = true;
    if (NavMeshAgent* a = ActiveAgent()) a->speed = 0;
    if (MyAgentType_ == AgentType::ZOMBIE_CHO || MyAgentType_ == AgentType::DOG) {
        // Runs as its own routine, so the 0.2 s sound delay does not push back the damage timer
        // below.
        StartCoroutine(PlayMeleeSoundDelay(0.2f));
    } else {
        PlayMeleeSound();
    }
    if (game::BossSoundManager* sounds = mBossSoundManager.get()) sounds->PlayMeleeAudio();
    bool animated = true;
    if (AnimationScript* driver = ActiveAnimationScript()) {
        driver->StartCoroutine(driver->StartMelee());
    } else if (DogZombieAnimation* dog = ActiveDogAnimation()) {
        dog->StartCoroutine(dog->StartMelee());
    } else {
        animated = false;
        LogStuckOnce("no animation driver ends its melee attack");
    }
    co_await WaitForSeconds{timeUntilMeleeDamageIsDealt};
    DealDamage(meleeDamage, meleeRange, targetTransform ? targetTransform->position() : Vector3::zero);
    // Without a driver nothing else ends the attack: it ends with its hit.
    if (!animated) StopMelee();
}

// The arguments are ignored: damage and range come from the fields. Range is tested again at the
// moment of impact, so a target that stepped away during the wind-up takes nothing, and a stun
// that began meanwhile cancels the hit. An agent with a dog driver, even a disabled one, deals no
// damage here.
void BaseScript::DealDamage(float /*damage*/, float /*range*/, Vector3 /*enemyPos*/) {
    if (isStunning || dogAnimationScript || !IsInAIMeleeRange()) return;
    ITargetScript* record = myTargetScript.get();
    const Target* enemy = record ? record->currentEnemyTarget() : nullptr;
    ITargetScript* victim = enemy ? enemy->targetScript.get() : nullptr;
    if (!victim) return;
    SendUpdateObjectMelee(GameObjectOf(victim), this);
    victim->ApplyDamage(meleeDamage);
}

// Replaces the zero speed that AttackInMelee put on the navigation agent.
void BaseScript::StopMelee() {
    SetProperSpeed();
    isMeleeing = false;
}

void BaseScript::PlayMeleeSound() {
    IGameManager* gm = IGameManager::Instance();
    AudioSource* source = m_AudioSource.get();
    if (!gm || !source) return;
    if (AudioClip* clip = gm->LoadMeleeSound(MyAgentType_, IsFemale_)) source->PlayOneShot(clip);
}

Routine BaseScript::PlayMeleeSoundDelay(float delay) {
    co_await WaitForSeconds{delay};
    PlayMeleeSound();
}

void BaseScript::PlayStunSound() {
    IGameManager* gm = IGameManager::Instance();
    AudioSource* source = m_AudioSource.get();
    if (!gm || !source) return;
    if (AudioClip* clip = gm->LoadStunSound(MyAgentType_, IsFemale_)) source->PlayOneShot(clip);
}

Routine BaseScript::StunAI(float duration, bool /*batVePhaiSau*/) {
    Ref<BaseScript> self(this);
    isStunning = true;
    if (AnimationScript* driver = animationScript_.get()) {
        driver->SetStun(true);
    } else if (DogZombieAnimation* dog = dogAnimationScript.get()) {
        dog->PlayStunAnimation(true);
    }
    PlayStunSound();
    // Drops the current path so the agent does not keep walking to its old destination while
    // stunned.
    if (NavMeshAgent* a = ActiveAgent()) a->ResetPath();
    EndEngage();
    AIStatus = "Choáng";
    co_await WaitForSeconds{duration};
    // The routine runs on the caller's component: the brain may be gone by now.
    if (!self) co_return;
    isStunning = false;
    if (AnimationScript* driver = animationScript_.get()) {
        driver->SetStun(false);
        if (IGunScript* gun = gunScript_.get()) gun->SetAware();
    } else if (DogZombieAnimation* dog = dogAnimationScript.get()) {
        dog->PlayStunAnimation(false);
    }
    AIStatus = "";
}

Routine BaseScript::HearSound(Vector3 soundPos) {
    Ref<BaseScript> self(this);
    co_await WaitForSeconds{0.4f};
    if (!self) co_return;
    // Stored before the investigating behaviour is created and initiated, so the position is
    // already in place when that behaviour starts.
    lastHeardNoisePos = soundPos;
    SetOverrideBehaviour(GetNewBehaviour(AIBehaviour::InvestigateSound), false);
}

// Affects only the ZOMBIE type. The agent's speed is set directly as well, so the slowdown applies
// at once.
void BaseScript::ChangeToCrawl() {
    if (MyAgentType_ != AgentType::ZOMBIE) return;
    maxSpeed_ = 2;
    idleSpeed_ = 2;
    if (NavMeshAgent* a = ActiveAgent()) a->speed = 2;
    CrawlingState_ = true;
    if (Animator* anim = animationScript_ ? animationScript_->animator() : nullptr)
        anim->SetController(kCrawlController);
    // An inactive object cannot run routines; it still gets the crawl speeds, flag and controller,
    // but skips the short stun.
    if (gameObject()->activeInHierarchy()) StartCoroutine(CrawlStun());
}

Routine BaseScript::CrawlStun() {
    isStunning = true;
    co_await WaitForSeconds{0.6f};
    isStunning = false;
}

void BaseScript::KillAI() {
    if (!enabled() || dead_) return;
    // Off at once: a second lethal hit in the same frame finds the brain disabled (the object itself
    // goes only at the end of the frame), so the death runs once.
    dead_ = true;
    SetEnabled(false);
    if (GUIPanel) GUIPanel->gameObject()->SetActive(false);
    if (TheLuoiRoot) TheLuoiRoot->SetActive(false);
    // Runs after dead_ is set and the brain is disabled, so a callback that calls KillAI again
    // returns at once.
    if (!onAIDieTrigger_.empty()) onAIDieTrigger_.Execute();
    // A behaviour already waiting for destruction is skipped, so it is not killed twice.
    if (CustomAIBehaviour* b = combatBehaviour.get(); b && !b->destroyPending()) b->KillBehaviour();
    if (CustomAIBehaviour* b = idleBehaviour.get(); b && !b->destroyPending()) b->KillBehaviour();
    if (!mEnemyWarningIndicator_ && ShowEnemyWarningIndicator_) MakeWarningIndicator();
    if (IEnemyWarningIndicator* marker = mEnemyWarningIndicator_.get()) marker->DestroyIndicator();
    Destroy(gameObject());
}

}  // namespace game
