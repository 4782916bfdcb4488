/*
 * Keeps an agent's health and shields, and carries out its death. A hit enters through Damage or
 * SingleHitBoxDamage, which both lower the pools in ReduceHealthAndShields and go to DeathCheck
 * once health reaches zero. DeathCheck runs KillAI, then the brain's own kill, then spawns the
 * replacement object, and leaves the component disabled. That enabled flag is what stops KillAI
 * from running twice. Points are paid before DeathCheck, and only by Damage and NormalKillAddBP.
 * Update regrows the shields after a quiet spell and starts the crawl of a badly hurt zombie.
 */
#include "ai/damage/HealthScript.h"

#include <algorithm>
#include <exception>
#include <string>

#include "ai/damage/AIDrop.h"
#include "ai/damage/GunScript.h"
#include "ai/damage/TeamRules.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/SceneHelpers.h"
#include "foundation/UlqDebug.h"
#include "missionapi/ILevel.h"
#include "missionapi/IMission.h"
#include "missionapi/IModes.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"

namespace game {

using engine::GameObject;

namespace {
constexpr const char* kBomberDieMaterial = "Texture/Zun_bommer_dif_die";
constexpr float kRagdollRemoveDelay = 0.1f;
constexpr int kPlayerSideTeam = 2;  // the team of the player's helpers in the weekly events

// The kinds paid at the zombie rate for headshots and melee kills. DOG is not among them, so a dog
// killed by a headshot pays the ordinary HEAD_SHOT.
bool IsZombieKind(AgentType t) {
    return t == AgentType::ZOMBIE || t == AgentType::ZOMBIE_NO || t == AgentType::ZOMBIE_CHO ||
           t == AgentType::ZOMBIE_MU;
}

// False without a manager, so callers may pass the result of IGameManager::Instance() unchecked.
bool InWeeklyEvent(IGameManager* gm, WEEKLY_EVENT kind) {
    return gm && gm->MissionType() == MISSION_TYPE::WEEKLY_EVENT && gm->WeeklyEventType() == kind;
}
}  // namespace

void HealthScript::Awake() {
    soundScript = GetComponent<ISoundScript>();
    // A negative setting becomes a sliver of 0.1, and the next line takes the corrected value as
    // the ceiling for regrowth.
    if (shields_ < 0) shields_ = 0.1f;
    maxShields = shields_;
    // The plain ZOMBIE kind ignores the health set on it. This has to come before baseHealth_ is
    // taken, or the fraction sent to the brain would be measured against the wrong full value.
    if (IBaseScript* brain = myAIBaseScript_.get(); brain && brain->MyAgentType() == AgentType::ZOMBIE)
        health_ = kZombieHealth;
    baseHealth_ = health_;
    if (engine::Animator* anim = animator_.get()) {
        // The source sits on the model's object, not on the agent's. KillAI and PlaySpawnSound
        // both play through it, and without an animator both stay silent.
        auto* source = anim->gameObject()->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->spatialBlend = 1;
        source->maxDistance = 100;
        source->minDistance = 3;
        m_AnimatorAudioSource = source;
    }
}

// Gives kNoTeam when there is no target record, so callers need no null check of their own.
int HealthScript::AgentTeam() const {
    ITargetScript* record = myTargetScript_.get();
    return record ? record->myTeamID() : names::kNoTeam;
}

void HealthScript::Update() {
    const float dt = engine::Time::deltaTime();
    currentTimeBeforeShieldRegen_ -= dt;
    beenHitYetThisFrame = false;
    // Runs only while the shields are below the maximum, so the brain is told once per refill that
    // it may fire from cover again, not every frame.
    if (currentTimeBeforeShieldRegen_ < 0 && shields_ < maxShields) {
        shields_ = std::clamp(shields_ + shieldRegenRate * dt, 0.f, maxShields);
        // The exact comparison of floats works because clamp returns maxShields itself once the
        // sum passes it.
        if (shields_ == maxShields)
            if (IBaseScript* brain = myAIBaseScript_.get()) brain->ShouldFireFromCover(true);
    }
    IBaseScript* brain = myAIBaseScript_.get();
    if (!brain || brain->MyAgentType() != AgentType::ZOMBIE) return;
    // -10 marks a crawl timer that has not started. Once run out, the timer rests just at or below
    // zero, which is neither -10 nor positive, so the change to crawling happens a single time.
    if (health_ < kCrawlHealth && ChangeToBoTimer == -10) ChangeToBoTimer = kCrawlDelay;
    if (ChangeToBoTimer > 0) {
        ChangeToBoTimer -= dt;
        if (ChangeToBoTimer <= 0) brain->ChangeToCrawl();
    }
}

void HealthScript::Damage(const DamageInfo& info) {
    // A dead agent takes no more hits, so several bullets landing together cannot pay for the same
    // kill again through here.
    if (health_ <= 0) return;
    if (ITargetScript* record = myTargetScript_.get()) record->CheckForLOSAwareness(true);
    ReduceHealthAndShields(info.Damage);
    // Sticky: one hit that asks for a ragdoll decides the death, even if a later hit without the
    // request is the one that kills.
    if (!ShouldUseRagdollMode) ShouldUseRagdollMode = info.UseRagdoll;
    if (IAITeleport* teleport = teleportManager_.get()) teleport->UpdateDamage(info.Damage);
    if (health_ > 0) return;

    IGameManager* gm = IGameManager::Instance();
    if (damage::KillPaysPlayer(AgentTeam(), info.SourceDamageTeamID)) {
        UlqDebug::Log("Kill Enemy - " + std::string(EnumName(info.Type)));
        if (gm) gm->TrackMultilKill();
        BattlePointUpdate(info);
    }
    // A replay must not count the defender's death again. The headshot is reported before the
    // kill.
    if (gm && gm->MissionType() == MISSION_TYPE::BSN && !gm->IsReplaying()) {
        if (IBsnEnemy* defender = GetComponent<IBsnEnemy>()) {
            if (info.HeadShot) defender->Headshot();
            defender->OnKillBsnEnemy();
        }
    }
    DeathCheck();
}

// With shieldsBlockDamage the shields absorb first: shields 30 and damage 50 leave shields 0 and
// take 20 from health. Without it both pools take the full hit: shields drop to 0 and health loses
// 50. In either mode a hit larger than the shields tells the brain to stop firing from cover,
// until Update has refilled them.
void HealthScript::ReduceHealthAndShields(float damage) {
    IBaseScript* brain = myAIBaseScript_.get();
    auto suppressed = [&] {
        if (ISoundScript* s = soundScript.get()) s->PlaySuppressedAudio();
    };
    if (shieldsBlockDamage) {
        if (shields_ >= damage) {
            shields_ -= damage;
        } else {
            // Tested before the shields are zeroed, so the suppressed sound plays only for the hit
            // that breaks them, not for later hits on an agent already without shields.
            if (brain && brain->HaveCover() && shields_ > 0) suppressed();
            health_ -= damage - shields_;
            shields_ = 0;
            if (brain) brain->ShouldFireFromCover(false);
        }
    } else {
        if (shields_ < damage) {
            if (brain && brain->HaveCover() && shields_ > 0) suppressed();
            if (brain) brain->ShouldFireFromCover(false);
        }
        shields_ = std::max(shields_ - damage, 0.f);
        health_ -= damage;
    }
    // A body made with no health reads as empty rather than dividing by zero.
    if (brain) brain->SetHPValue(baseHealth_ > 0 ? health_ / baseHealth_ : 0.f);
    // Each hit restarts the wait, so steady fire keeps the shields from regrowing.
    currentTimeBeforeShieldRegen_ = timeBeforeShieldRegen;
    if (ISoundScript* s = soundScript.get()) s->PlayDamagedAudio();
}

// The payments add up: one for the kind of agent, then possible extras for a headshot, for the way
// of killing and for roping. A ZOMBIE killed by a melee headshot pays GIET_ZOMBIE_THUONG,
// HEAD_SHOT_ZOMBIE and MELEE_KILL_ZOMBIE, each with the brain's multiplier. Agents allied to the
// player or on the player's team pay nothing.
void HealthScript::BattlePointUpdate(const DamageInfo& info) {
    IBaseScript* brain = myAIBaseScript_.get();
    const int team = AgentTeam();
    if (!brain || damage::IsAlliedToPlayer(team) || team == names::kPlayerTeam) return;
    IGameManager* gm = IGameManager::Instance();
    if (!gm) return;
    const float bp = brain->BPMultiply();
    auto pay = [&](BattlePointType type) { gm->AddBattlePoint(type, bp, 0, ""); };

    const AgentType kind = brain->MyAgentType();
    const bool skills = brain->isEnableSkills();
    const std::string& name = brain->AgentName();
    switch (kind) {
        // An agent with skills is recognised by its exact name, so renaming one changes what it
        // pays. A skilled soldier with a name not listed here gets no payment for its kind,
        // whereas a skilled EVELYN falls back to GIET_BOSS_C5.
        case AgentType::SOLIDER:
            if (!skills)
                pay(BattlePointType::GIET_LINH);
            else if (name == "BossC3L7Name")
                pay(BattlePointType::GIET_BOSS_ZOMBIE);
            else if (name == "Mirage Spy")
                pay(BattlePointType::GIET_BOSS_C5);
            else if (name == "AS Commander")
                pay(BattlePointType::GIET_BOSS_C7);
            break;
        case AgentType::ZOMBIE:
        case AgentType::ZOMBIE_MU:
            pay(BattlePointType::GIET_ZOMBIE_THUONG);
            break;
        case AgentType::ZOMBIE_NO:
            pay(BattlePointType::GIET_ZOMBIE_NO);
            break;
        case AgentType::ZOMBIE_CHO:
            pay(BattlePointType::GIET_ZOMBIE_CHO);
            break;
        case AgentType::DOG:
            pay(BattlePointType::GIET_CHO);
            break;
        case AgentType::EVELYN:
            if (!skills)
                pay(BattlePointType::GIET_LINH);
            else if (name == "BossC3L7Name")
                pay(BattlePointType::GIET_BOSS_ZOMBIE);
            else
                pay(BattlePointType::GIET_BOSS_C5);
            break;
        case AgentType::NONE:
            break;
    }

    // A blast never earns the headshot extra, even when the hit is flagged as one.
    if (info.HeadShot && info.Type != DamageType::EXPLOSION)
        pay(IsZombieKind(kind) ? BattlePointType::HEAD_SHOT_ZOMBIE : BattlePointType::HEAD_SHOT);

    // Starts true and is cleared only by the default case, so jetpack, vehicle, thrown object and
    // lightsaber kills all raise the melee count too. A new damage type counts as not melee until
    // it gets its own case.
    bool meleeKind = true;
    switch (info.Type) {
        case DamageType::MELEE:
            pay(IsZombieKind(kind) ? BattlePointType::MELEE_KILL_ZOMBIE : BattlePointType::MELEE_KILL);
            break;
        case DamageType::JETPACK:
            pay(BattlePointType::JETPACK_KILL_ENEMY);
            break;
        case DamageType::VEHICLE:
            pay(BattlePointType::LAI_XE_KILL_ENEMY);
            break;
        case DamageType::THROW:
            pay(BattlePointType::NEM_VAT_DUNG_TRUNG);
            break;
        // Counts as a melee kill but pays no extra.
        case DamageType::LIGHTSABER:
            break;
        default:
            meleeKind = false;
            break;
    }
    if (meleeKind) gm->SetMeleeKillCount(gm->MeleeKillCount() + 1);

    if (ITavikFPSController* player = FindMainPlayer(); player && player->isRoping())
        pay(BattlePointType::DU_DAY_KILL_ENEMY);
}

void HealthScript::DeathCheck() {
    RunKillAI();
    if (IBaseScript* brain = myAIBaseScript_.get()) brain->KillAI();
    if (GameObject* spawn = DeadObjectSpawn.get()) {
        // Cleared before the spawn, so another call of DeathCheck cannot create the object twice.
        DeadObjectSpawn.reset();
        engine::Instantiate(spawn, transform()->position(), transform()->rotation());
    }
    // KillAI normally does this already. It matters when KillAI threw partway and never reached
    // its last line.
    SetEnabled(false);
}

// An exception in KillAI is logged and goes no further, so DeathCheck still stops the brain and
// spawns the replacement. The steps finished before the throw stay done, and the remaining ones
// are skipped.
void HealthScript::RunKillAI() {
    try {
        KillAI();
    } catch (const std::exception& e) {
        UlqDebug::Log(std::string("Try Catch Kill AI Fail : ") + e.what());
    }
}

void HealthScript::KillAI() {
    // The last line disables the component, so a second call ends here and the drop, the sound and
    // the kill count happen once.
    if (!enabled()) return;
    IGameManager* gm = IGameManager::Instance();
    IBaseScript* brain = myAIBaseScript_.get();
    const AgentType kind = brain ? brain->MyAgentType() : AgentType::NONE;
    const int team = AgentTeam();
    engine::Animator* anim = animator_.get();
    GameObject* model = anim ? anim->gameObject() : nullptr;

    // 1. The bomber zombie's body starts its burn-out.
    if (kind == AgentType::ZOMBIE_NO && model) {
        if (auto* skin = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
            if (auto* mat = engine::Resources::Load<engine::Material>(kBomberDieMaterial)) {
                skin->SetMaterial(mat);
                // The start time is written to the material read back from the renderer, not to
                // the one just loaded.
                if (engine::Material* own = skin->material())
                    own->SetFloat("_startTime", engine::Time::timeSinceLevelLoad());
            }
        }
    }

    // 2. The swarmed weekly event brings a zombie in where a soldier fell.
    if (InWeeklyEvent(gm, WEEKLY_EVENT::SWARMED) &&
        (kind == AgentType::SOLIDER || kind == AgentType::EVELYN) && team != names::kPlayerTeam &&
        team != kPlayerSideTeam && !(brain && brain->isFallable()) && !GetComponent<IAINhayDu>()) {
        // The routine is started on the manager, not on this agent, whose object may be destroyed
        // in step 5.
        if (engine::Behaviour* b = BehaviourOf(gm))
            b->StartCoroutine(gm->SpawnNewZombieInWeeklyEventSwarmed(0.1f, transform()->position(),
                                                                     transform()->rotation()));
    }

    // 3. Sound, fall, pose, corpse, held weapon and the body's removal.
    if (model) {
        if (engine::AudioSource* source = m_AnimatorAudioSource.get()) {
            IBossSoundManager* bossSounds = brain ? brain->BossSoundManager() : nullptr;
            engine::AudioClip* clip = nullptr;
            // A boss sound manager takes over completely: if it has no death clip, the agent dies
            // silently and the common sound is not tried.
            if (bossSounds)
                clip = bossSounds->Die();
            else if (gm)
                clip = gm->LoadDieSound(kind, brain && brain->IsFemale());
            if (clip) source->PlayOneShot(clip);
        }
        // Must come before the pose is chosen below and before step 5, since both read
        // ShouldUseRagdollMode. Breaking the holder removes what kept the agent from falling.
        if (brain && (brain->isFallable() || brain->IsFalling())) {
            ShouldUseRagdollMode = true;
            if (GameObject* holder = brain->FallPreventObj())
                if (IBreakable* breakable = holder->GetComponent<IBreakable>()) breakable->BreakFunction();
        }
        // The dog animation wins even in ragdoll mode, though step 5 will still release the body.
        // For the others, a ragdoll only sheds its parachute, and the death pose plays only
        // without a ragdoll.
        if (IDogZombieAnimation* dog = gameObject()->GetComponentInChildren<IDogZombieAnimation>(true)) {
            dog->PlayDieAnimation();
        } else if (ShouldUseRagdollMode) {
            if (IAINhayDu* para = GetComponent<IAINhayDu>()) para->DetachParachute();
        } else if (IAnimationScript* animation = brain ? brain->animationScript() : nullptr) {
            animation->PlayDie();
        }
        if (engine::Transform* parent = transform()->parent())
            if (IAISpawner* spawner = parent->gameObject()->GetComponent<IAISpawner>())
                spawner->AddCorpse(model);
        // The held weapon is found as the parent of the muzzle, so a muzzle that hangs directly
        // from some other object would hide that object instead.
        if (auto* gun = dynamic_cast<GunScript*>(gunScript_.get()); gun && gun->bulletSpawn) {
            if (engine::Transform* held = gun->bulletSpawn->parent()) held->gameObject()->SetActive(false);
        }
        // Only the model is removed here, after TimeToHideRagdoll or, when that is zero or less,
        // the default delay.
        engine::Destroy(model, TimeToHideRagdoll > 0 ? TimeToHideRagdoll : kBodyRemoveDelay);
    }

    // 4. The body's colliders stop blocking shots.
    collidersToEnable.clear();
    const int water = engine::LayerMask::NameToLayer(names::kLayerWater);
    if (model) {
        for (engine::Collider* c : model->GetComponentsInChildren<engine::Collider>(true)) {
            collidersToEnable.emplace_back(c);
            // A missing water layer gives a negative index, in which case the colliders keep their
            // layer. They are collected either way, because step 5 enables them.
            if (water >= 0) c->gameObject()->SetLayer(water);
        }
    }

    // 5. Ragdoll or pose.
    if (ShouldUseRagdollMode) {
        UlqDebug::Log("Use Ragdoll");
        // In this event the whole agent vanishes after 0.1 seconds and its bodies are never handed
        // to physics. The player's helpers are exempt and fall as usual.
        if (InWeeklyEvent(gm, WEEKLY_EVENT::PLASTIC_ARMY) && team != kPlayerSideTeam) {
            engine::Destroy(gameObject(), kRagdollRemoveDelay);
        } else if (model) {
            rigidbodies.clear();
            for (engine::Rigidbody* body : model->GetComponentsInChildren<engine::Rigidbody>(true)) {
                rigidbodies.emplace_back(body);
                // A kinematic body ignores forces and gravity, so each one must be released before
                // the model can collapse.
                body->isKinematic = false;
            }
            for (auto& c : collidersToEnable)
                if (c) c->SetEnabled(true);
        }
        if (anim) {
            if (auto* skin = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
                skin->updateWhenOffscreen = true;
            // A running animator would keep writing its pose over the bones that physics now
            // moves.
            anim->SetEnabled(false);
        }
    } else {
        UlqDebug::Log("Dont Use Ragdoll");
    }

    // 6. The aim rotation stops.
    if (engine::Behaviour* aim = BehaviourOf(rotateToAimGunScript.get())) aim->SetEnabled(false);

    // 7. The weapon drops and the gun stops.
    if (IGunScript* gun = gunScript_.get()) {
        // The drop gets the gun itself when both are the concrete classes, otherwise just the
        // place of death. The gun is disabled only afterwards.
        if (IAIDrop* drop = GetComponent<IAIDrop>()) {
            auto* concreteDrop = dynamic_cast<AIDrop*>(drop);
            auto* concreteGun = dynamic_cast<GunScript*>(gun);
            if (concreteDrop && concreteGun)
                concreteDrop->OnAIDie(concreteGun);
            else
                drop->OnAIDie(transform()->position());
        }
        if (engine::Behaviour* b = BehaviourOf(gunScript_.get())) b->SetEnabled(false);
    }

    // 8. The mission counts the kill.
    if (NotifyToGameManagerWhenDie && gm) gm->OnEnemyDie();

    SetEnabled(false);
}

// Kills without a hit, but pays as if the player had done it. The made-up explosion is no headshot
// and no melee type, so it earns the payment for the agent's kind and, if the player is roping,
// that extra, but nothing else.
void HealthScript::NormalKillAddBP() {
    DamageInfo info(0, names::kPlayerTeam, DamageType::EXPLOSION, nullptr, false);
    if (!damage::IsAlliedToPlayer(AgentTeam())) {
        UlqDebug::Log("Kill Enemy - " + std::string(EnumName(info.Type)));
        if (IGameManager* gm = IGameManager::Instance()) gm->TrackMultilKill();
        BattlePointUpdate(info);
    }
    DeathCheck();
}

void HealthScript::RemoveKill() {
    // Dropping the reference first makes KillAI skip the death sound. The component itself stays
    // on the model.
    m_AnimatorAudioSource.reset();
    DeathCheck();
    DestroyRagdoll();
}

void HealthScript::DestroyRagdoll() {
    if (engine::Animator* anim = animator_.get()) {
        // Added beside the delayed removal that KillAI has already set on the same model, so the
        // body need not wait for that longer delay.
        auto* timer = anim->gameObject()->AddComponent<DestroySelfTimer>();
        timer->Timer = 0.1f;
    }
}

void HealthScript::PlaySpawnSound() {
    engine::AudioSource* source = m_AnimatorAudioSource.get();
    IGameManager* gm = IGameManager::Instance();
    IBaseScript* brain = myAIBaseScript_.get();
    if (!source || !gm || !brain) return;
    if (engine::AudioClip* clip = gm->LoadSpawnSound(brain->MyAgentType(), brain->IsFemale()))
        source->PlayOneShot(clip);
}

// For an attack that touches several hit boxes at once. If three boxes each report 40 in one
// frame, health and shields take 40 once. The first value counts, not the largest. Unlike Damage,
// this pays no points and leaves the ragdoll choice alone.
engine::Routine HealthScript::SingleHitBoxDamage(float damage) {
    if (ITargetScript* record = myTargetScript_.get()) record->CheckForLOSAwareness(true);
    if (!beenHitYetThisFrame) {
        ReduceHealthAndShields(damage);
        if (health_ <= 0) DeathCheck();
        beenHitYetThisFrame = true;
    }
    co_await engine::NextFrame{};
    // Update clears the flag as well, but it no longer runs once a death has disabled the
    // component.
    beenHitYetThisFrame = false;
}

// The strings are the keys for these members and differ from some C++ names, such as "health" for
// health_, so a member can be renamed while its string stays. baseHealth_ is left out because
// Awake derives it.
TAVIK_REGISTER(HealthScript, engine::Behaviour) {
    using H = HealthScript;
    c.Field("health", &H::health_);
    c.Field("shields", &H::shields_);
    // Awake overwrites this with the shields value, so a number set beforehand has no effect.
    c.Field("maxShields", &H::maxShields);
    c.Field("shieldsBlockDamage", &H::shieldsBlockDamage);
    c.Field("shieldRegenRate", &H::shieldRegenRate);
    c.Field("timeBeforeShieldRegen", &H::timeBeforeShieldRegen);
    c.Field("NotifyToGameManagerWhenDie", &H::NotifyToGameManagerWhenDie);
    c.Field("TimeToHideRagdoll", &H::TimeToHideRagdoll);
    c.Field("DeadObjectSpawn", &H::DeadObjectSpawn);
    c.Field("ShouldUseRagdollMode", &H::ShouldUseRagdollMode);
    c.Field("animator", &H::animator_);
    c.Field("myAIBaseScript", &H::myAIBaseScript_);
    c.Field("myTargetScript", &H::myTargetScript_);
    c.Field("gunScript", &H::gunScript_);
    c.Field("rotateToAimGunScript", &H::rotateToAimGunScript);
    c.Field("teleportManager", &H::teleportManager_);
    c.Method("NormalKill", &H::NormalKill);
    c.Method("NormalKillAddBP", &H::NormalKillAddBP);
    c.Method("RemoveKill", &H::RemoveKill);
    c.Method("DestroyRagdoll", &H::DestroyRagdoll);
    c.Method("PlaySpawnSound", &H::PlaySpawnSound);
    c.Method("SingleHitBoxDamage", &H::SingleHitBoxDamage);
}

}  // namespace game
