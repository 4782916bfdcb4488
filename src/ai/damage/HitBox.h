#pragma once
// The component on each collider of a damageable body (an agent's head, chest and limbs, a part of
// a boss, a prop without health of its own): the single door through which bullets, explosions,
// thrown items, blows, vehicles and death volumes reach a health. It filters hits by team and by the
// kinds it accepts, takes one hit per explosion per body, scales the damage by its zone's multiplier
// and marks head shots; then it feeds its agent's health, or, for bodies without health, runs its
// designer callback list and breaks off a "Destroyable" part. It also stuns its agent on request and
// keeps the timer that throttles bullet-impact effects on one body.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/Handle.h"
#include "missionapi/IDamageModel.h"

namespace game {

class HitBox : public engine::Behaviour, public IHitBox {
public:
    // Seconds during which one body shows no new bullet-impact effect after one was shown.
    static constexpr float kHitEffectTime = 0.3f;

    // ---- designer settings
    bool isActive_ = true;
    std::vector<int> AffectByTeamID;  // for a box without health: the teams whose shots count
    float damageMultiplyer_ = 1;
    Handle<IHealthScript> myScript_;
    engine::CallbackList onHitBoxGetDameTrigger;
    bool TakeBulletDamage = true;
    bool TakeExplosionDamage = true;
    bool TakeThrowItemDamage_ = true;
    bool TakeDirectExplosionDamageFromMainPlayer = false;
    bool HeadShot_ = false;
    bool NeedCheckExplosionDamageAffect = false;
    engine::Ref<engine::GameObject> DestroyPrefab;
    engine::Ref<engine::Transform> ParentHixBoxGroup;
    bool UseHitEffectSpecial = false;
    engine::Vector3 addForceVector{};
    bool canDoSingleHealthBoxDamage = true;  // no behaviour attached
    bool isStopDashHitBox = false;           // no behaviour attached

    // ---- run-time state
    // Counts down to 0; while above 0, bullets show no impact effect on this body.
    float HitEffectRemain = 0;
    // Every box under the agent's animator (they share the impact throttle).
    std::vector<engine::Ref<HitBox>> HitEffectGroup;
    // The boxes of the body under ParentHixBoxGroup (they share the once-per-explosion rule).
    std::vector<engine::Ref<HitBox>> ListHitBoxInGroup;
    // The last explosion that hit the body.
    engine::Ref<engine::GameObject> CurrentSourceObject;

    void Awake() override;
    void Update() override;

    // ---- IHitBox
    void Damage(float damage) override;
    void Damage(const DamageInfo& info) override;
    void Damage(BulletInfo* info) override;
    void Damage(ExplosionInfo* info) override;
    void StunAI(float duration) override;
    bool CheckBulletAffect(int shooterTeamID) const override;
    bool isActive() const override { return isActive_; }
    IHealthScript* myScript() const override { return myScript_.get(); }
    bool TakeThrowItemDamage() const override { return TakeThrowItemDamage_; }
    bool HeadShot() const override { return HeadShot_; }
    float damageMultiplyer() const override { return damageMultiplyer_; }

    // The common step of every hit that passed its filter.
    void ApplyDamage(float damage, int TeamID, DamageType Type, engine::GameObject* srouceGameObject,
                     bool useRagdoll);
    // After one frame, pushes the box's body by `fv` as an impulse.
    engine::Routine AddForceVector(engine::Vector3 fv);
    // Starts the throttle on this box and the boxes of its effect group.
    void StartHitEffectThrottle();

private:
    void ApplyExplosion(const ExplosionInfo& info);
    engine::Ref<engine::Rigidbody> myRigidBody;
};

}  // namespace game
