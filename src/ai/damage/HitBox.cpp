/*
 * Funnels bullets, explosions and plain damage into ApplyDamage, which scales the amount and
 * either hands it to the linked health or runs the box's own callbacks and break-off. The Damage
 * overloads differ in their filters: bullets and explosions check teams and accepted kinds, while
 * the float and DamageInfo forms ask only that the box is active. Awake gathers two sets of
 * sibling boxes, one sharing the last explosion seen and one sharing the impact-effect timer. Both
 * sets must exist before hits arrive, or that state stays on single boxes.
 */
#include "ai/damage/HitBox.h"

#include <algorithm>
#include <any>

#include "ai/damage/TeamRules.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/UlqDebug.h"
#include "missionapi/IAgent.h"
#include "missionapi/IBosses.h"
#include "missionapi/IMission.h"
#include "missionapi/MissionNames.h"

namespace game {

using engine::GameObject;

namespace {
constexpr float kZombieBodyShotDamage = 6;
constexpr float kDebrisLife = 5;
}  // namespace

// Rebuilds both groups from the hierarchy as it stands now, so boxes added later are not included.
// Without a ParentHixBoxGroup the explosion group stays empty, and without a brain and an animator
// the effect group is left as it was.
void HitBox::Awake() {
    myRigidBody = GetComponent<engine::Rigidbody>();
    ListHitBoxInGroup.clear();
    // The whole body, also the boxes of the same hierarchy that are not yet awake or active.
    if (ParentHixBoxGroup)
        for (HitBox* box : ParentHixBoxGroup->gameObject()->GetComponentsInChildren<HitBox>(true))
            ListHitBoxInGroup.emplace_back(box);
    IHealthScript* health = myScript_.get();
    if (health && health->myAIBaseScript() && health->animator()) {
        HitEffectGroup.clear();
        for (HitBox* box : health->animator()->gameObject()->GetComponentsInChildren<HitBox>(true))
            HitEffectGroup.emplace_back(box);
        HitEffectRemain = 0;
    }
}

// The last step may end slightly below zero: 0.05 left and a 0.1 second frame give -0.05. Readers
// must therefore test for above 0, not for equality.
void HitBox::Update() {
    if (HitEffectRemain > 0) HitEffectRemain -= engine::Time::deltaTime();
}

// Carries no team and no source, so neither the team check nor the Take flags apply.
void HitBox::Damage(float damage) {
    if (isActive_) ApplyDamage(damage, names::kNoTeam, DamageType::OTHER, nullptr, false);
}

void HitBox::Damage(const DamageInfo& info) {
    // The box's own head-shot flag decides; the record's source object and ragdoll wish stay behind.
    if (isActive_) ApplyDamage(info.Damage, info.SourceDamageTeamID, info.Type, nullptr, false);
}

// The record is changed in place for a zombie body shot, so the filters must pass first. A
// rejected bullet keeps its damage for whatever it meets next.
void HitBox::Damage(BulletInfo* info) {
    if (!info || !isActive_ || !CheckBulletAffect(info->shooterTeamID) || !TakeBulletDamage) return;
    IHealthScript* health = myScript_.get();
    IBaseScript* brain = health ? health->myAIBaseScript() : nullptr;
    // The fixed amount replaces the weapon's damage but is still scaled by the zone: with a
    // multiplier of 1.5 a body shot deals 6 * 1.5 = 9. Head shots keep the weapon's damage, and a
    // missing game manager counts as an ordinary mission.
    if (brain && brain->MyAgentType() == AgentType::ZOMBIE && !HeadShot_) {
        IGameManager* gm = IGameManager::Instance();
        // Later receivers of the same record see the lowered damage too.
        if (!gm || gm->MissionType() != MISSION_TYPE::BSN) info->damage = kZombieBodyShotDamage;
    }
    GameObject* source = info->BulletTranform ? info->BulletTranform->gameObject() : nullptr;
    ApplyDamage(info->damage, info->shooterTeamID, DamageType::GUN, source, false);
}

void HitBox::Damage(ExplosionInfo* info) {
    if (!info || !isActive_) return;
    // One hit per body per explosion; a record without an explosion object has no identity to compare.
    GameObject* blast = info->explosionObject.get();
    // The mark is set only by a box that accepted the blast. A box that refuses it leaves the body
    // open to another box of the group.
    if (ParentHixBoxGroup && blast && CurrentSourceObject.get() == blast) return;
    // The two branches are exclusive: when TakeExplosionDamage is on and the team check fails, the
    // hit ends here, even for a direct player explosion.
    if (TakeExplosionDamage) {
        if (NeedCheckExplosionDamageAffect && !CheckBulletAffect(info->shooterTeamID)) return;
        ApplyExplosion(*info);
    } else if (TakeDirectExplosionDamageFromMainPlayer && info->isDirectByMainPlayer) {
        ApplyExplosion(*info);
    }
}

void HitBox::ApplyExplosion(const ExplosionInfo& info) {
    // Holds its own reference for the loop below, which runs after the damage has gone through
    // health code or callbacks.
    engine::Ref<GameObject> blast = info.explosionObject;
    ApplyDamage(info.damage, info.shooterTeamID, DamageType::EXPLOSION, blast.get(), info.useRagdoll);
    for (auto& box : ListHitBoxInGroup)
        if (box) box->CurrentSourceObject = blast;
}

// With a health linked, the hit ends there: callbacks and break-off are for boxes without one. The
// multiplier is applied here and nowhere earlier, so callers pass unscaled damage; 40 on a box
// with multiplier 2.5 arrives as 100.
void HitBox::ApplyDamage(float damage, int TeamID, DamageType Type, GameObject* srouceGameObject,
                         bool useRagdoll) {
    const float scaled = damage * damageMultiplyer_;
    if (IHealthScript* health = myScript_.get()) {
        DamageInfo info(scaled, TeamID, Type, srouceGameObject, HeadShot_);
        info.UseRagdoll = useRagdoll;
        health->Damage(info);
        return;
    }
    if (!onHitBoxGetDameTrigger.empty()) {
        // Callbacks that take a parameter get the scaled damage in place of their designer value.
        const std::any value = scaled;
        // Iterates over a copy, so a callback that edits the list does not invalidate the loop.
        auto entries = onHitBoxGetDameTrigger.entries;
        for (const auto& e : entries)
            if (e.IsValid()) e.Execute(&value);
    }
    // Tested after the callbacks, as one of them may already have destroyed this object. The
    // pending check also keeps a second hit from spawning debris twice.
    if (gameObject()->CompareTag(names::kTagDestroyable) && !gameObject()->destroyPending()) {
        if (GameObject* debrisTemplate = DestroyPrefab.get()) {
            GameObject* debris =
                engine::Instantiate(debrisTemplate, transform()->position(), transform()->rotation());
            if (debris) engine::Destroy(debris, kDebrisLife);
        }
        engine::Destroy(gameObject());
        UlqDebug::Log("Destroy - " + gameObject()->name());
    }
}

// A linked health makes its target record decide and AffectByTeamID is ignored. Without a health,
// an empty list means that only the player's team counts.
bool HitBox::CheckBulletAffect(int shooterTeamID) const {
    if (IHealthScript* health = myScript_.get())
        return damage::HitCountsAgainst(health->myTargetScript(), shooterTeamID);
    if (AffectByTeamID.empty()) return shooterTeamID == names::kPlayerTeam;
    return std::find(AffectByTeamID.begin(), AffectByTeamID.end(), shooterTeamID) != AffectByTeamID.end();
}

// Agents with enabled skills or still in the air are left alone. The battle point is given once
// per agent for as long as its flag stays set, though later stuns still run.
void HitBox::StunAI(float duration) {
    IHealthScript* health = myScript_.get();
    IBaseScript* brain = health ? health->myAIBaseScript() : nullptr;
    if (!brain || !isActive_) return;
    if (brain->isEnableSkills()) return;
    GameObject* agent = GameObjectOf(brain);
    if (IAINhayDu* para = agent ? agent->GetComponent<IAINhayDu>() : nullptr; para && para->IsOnAir()) return;
    StartCoroutine(brain->StunAI(duration, false));
    // Fetched again because starting the stun runs brain code, which may change what the health
    // refers to.
    brain = health->myAIBaseScript();
    if (!brain || brain->IsGotBattlePointStun()) return;
    // Set before the team check, so allied agents are flagged too but earn nothing.
    brain->SetIsGotBattlePointStun(true);
    ITargetScript* record = health->myTargetScript();
    int team = record ? record->myTeamID() : names::kNoTeam;
    if (damage::IsAlliedToPlayer(team) || team == names::kPlayerTeam) return;
    if (IGameManager* gm = IGameManager::Instance())
        gm->AddBattlePoint(BattlePointType::NEM_SUNG_STUN, 1, 0, "");
}

void HitBox::StartHitEffectThrottle() {
    for (auto& box : HitEffectGroup)
        if (box) box->HitEffectRemain = kHitEffectTime;
    // Needed on its own because the effect group is empty for a box without a full agent.
    HitEffectRemain = kHitEffectTime;
}

// The vector is taken by value so that it outlives the wait, and the body is looked up only
// afterwards because it may be gone by then.
engine::Routine HitBox::AddForceVector(engine::Vector3 fv) {
    co_await engine::NextFrame{};
    if (engine::Rigidbody* body = myRigidBody.get()) body->AddForce(fv, engine::ForceMode::Impulse);
}

// The registered names omit the trailing underscore that some members carry. Damage is overloaded,
// so each registration needs a cast to select one; the DamageInfo form is not registered.
TAVIK_REGISTER(HitBox, engine::Behaviour) {
    using H = HitBox;
    c.Field("isActive", &H::isActive_);
    c.Field("AffectByTeamID", &H::AffectByTeamID);
    c.Field("damageMultiplyer", &H::damageMultiplyer_);
    c.Field("myScript", &H::myScript_);
    c.Field("onHitBoxGetDameTrigger", &H::onHitBoxGetDameTrigger);
    c.Field("TakeBulletDamage", &H::TakeBulletDamage);
    c.Field("TakeExplosionDamage", &H::TakeExplosionDamage);
    c.Field("TakeThrowItemDamage", &H::TakeThrowItemDamage_);
    c.Field("TakeDirectExplosionDamageFromMainPlayer", &H::TakeDirectExplosionDamageFromMainPlayer);
    c.Field("HeadShot", &H::HeadShot_);
    c.Field("NeedCheckExplosionDamageAffect", &H::NeedCheckExplosionDamageAffect);
    c.Field("DestroyPrefab", &H::DestroyPrefab);
    c.Field("ParentHixBoxGroup", &H::ParentHixBoxGroup);
    c.Field("UseHitEffectSpecial", &H::UseHitEffectSpecial);
    c.Field("addForceVector", &H::addForceVector);
    c.Field("canDoSingleHealthBoxDamage", &H::canDoSingleHealthBoxDamage);
    c.Field("isStopDashHitBox", &H::isStopDashHitBox);
    // The bullet overload first: the one most "Damage" messages carry.
    c.Method("Damage", static_cast<void (H::*)(BulletInfo*)>(&H::Damage));
    c.Method("Damage", static_cast<void (H::*)(ExplosionInfo*)>(&H::Damage));
    c.Method("Damage", static_cast<void (H::*)(float)>(&H::Damage));
    c.Method("StunAI", &H::StunAI);
    c.Method("AddForceVector", &H::AddForceVector);
}

}  // namespace game
