#pragma once
// The records that carry every hit of a mission from its source to its target, and how they travel.
//
// `DamageInfo` is a resolved hit on a health owner, passed by direct call (`IHitBox::Damage`,
// `IHealthScript::Damage`). `BulletInfo` is a bullet's hit and `ExplosionInfo` one explosion's hit,
// delivered to whatever was struck by the engine message "Damage" sent to the struck collider's
// object without requiring a receiver; a bare float travels the same way. Bullet and explosion
// records travel by pointer: every receiver of one message sees the same record, and a receiver
// may write into it (a hit box lowers a bullet's damage against zombies so later receivers see the
// lower value). Nobody keeps a pointer past the call.
//
//   BulletInfo hit(damage, shooterTeam);          // float damage, int team
//   SendDamage(collider->gameObject(), hit);      // "Damage" with &hit
//   SendDamage(barrel, 40.f);                     // "Damage" with a float
//   SendStunAI(collider->gameObject(), 2.f);      // "StunAI" with a float
//
// Receivers register the matching method for calls by name:
//   c.Method("Damage", static_cast<void (HitBox::*)(BulletInfo*)>(&HitBox::Damage));
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/GameEnums.h"
#include "missionapi/Handle.h"

namespace game {

class IHitBox;
class IBaseScript;

// What kind of weapon dealt a hit; it decides the kill rewards.
enum class DamageType : int {
    NONE = 0,        // the base-attack replay's removal of its enemies
    MELEE = 1,       // bare hands, also the melee dash
    LIGHTSABER = 2,  // the light saber
    GUN = 3,         // every bullet that reaches a hit box
    EXPLOSION = 4,   // every explosion that reaches a hit box; the scripted kill with rewards
    JETPACK = 5,     // ramming with the jetpack
    VEHICLE = 6,     // a death volume of the player's vehicle (team 0)
    THROW = 7,       // items the player throws
    OTHER = 8,       // a bare float on a hit box (lasers, death volumes), the scripted civilian kill
};

// What exploded; the explosion decides the player's battle points by it.
enum class ExplosionType : int {
    GRENADE = 0,
    RPG = 1,
    THUNGXANG = 2,  // a fuel barrel
};

// Member names, for EnumName(DamageType::GUN) == "GUN".
template <>
struct EnumNames<DamageType> {
    static constexpr std::string_view list[] = {"NONE",    "MELEE",   "LIGHTSABER", "GUN",  "EXPLOSION",
                                                "JETPACK", "VEHICLE", "THROW",      "OTHER"};
    static constexpr std::size_t count = sizeof(list) / sizeof(list[0]);
};
template <>
struct EnumNames<ExplosionType> {
    static constexpr std::string_view list[] = {"GRENADE", "RPG", "THUNGXANG"};
    static constexpr std::size_t count = sizeof(list) / sizeof(list[0]);
};

// A resolved hit on a health owner.
struct DamageInfo {
    float Damage = 0;              // taken off shields and health; any hit-box multiplier is applied
    int SourceDamageTeamID = -1;   // the attacker's team; 0 the player's; -1 no team
    DamageType Type = DamageType::NONE;
    engine::Ref<engine::GameObject> SourceDamgeGameObject;  // what dealt the hit (bullet, blast, player)
    bool HeadShot = false;         // landed on a head hit box
    bool UseRagdoll = false;       // a killing hit collapses the victim as a ragdoll

    DamageInfo() = default;
    DamageInfo(float _d, int _TeamId, DamageType _type, engine::GameObject* _object, bool _headshot)
        : Damage(_d), SourceDamageTeamID(_TeamId), Type(_type), SourceDamgeGameObject(_object),
          HeadShot(_headshot) {}
};

// A bullet's hit. Every constructor sets `isBullet`; fields it does not take stay 0 or none. Note
// the int constructor takes the shooter's team and the float one the damage.
struct BulletInfo {
    float damage = 0;
    int shooterTeamID = 0;                        // 0: the player's team
    engine::Ref<engine::Transform> BulletTranform;  // the bullet in flight, when there is one
    bool isBullet = true;                         // false on the record with which a blast kills the player

    BulletInfo() = default;
    explicit BulletInfo(float _damage) : damage(_damage) {}
    explicit BulletInfo(int _shooterTeamID) : shooterTeamID(_shooterTeamID) {}
    BulletInfo(float _damage, int _shooterTeamID) : damage(_damage), shooterTeamID(_shooterTeamID) {}
    BulletInfo(int shooterTeamId, engine::Transform* transform)
        : shooterTeamID(shooterTeamId), BulletTranform(transform) {}
};

// One explosion's hit on one receiver.
struct ExplosionInfo {
    float damage = 0;          // for this receiver, already scaled by distance where the blast scales
    int shooterTeamID = 0;     // whoever caused it; -1 nobody
    engine::Ref<engine::GameObject> explosionObject;  // the blast itself: one hit per body per blast
    float force = 0;
    bool isDirectByMainPlayer = false;  // a grenade or rocket of the player
    bool useRagdoll = false;

    ExplosionInfo() = default;
    ExplosionInfo(float _damage, int _shooterTeamID, engine::GameObject* _explosionObject, float _force,
                  bool _directByMainPlayer)
        : damage(_damage), shooterTeamID(_shooterTeamID), explosionObject(_explosionObject), force(_force),
          isDirectByMainPlayer(_directByMainPlayer) {}
};

// ---- the messages

// "Damage" to the object with the record (or the float), no receiver required; nothing for null.
void SendDamage(engine::GameObject* target, float damage);
void SendDamage(engine::GameObject* target, BulletInfo& info);
void SendDamage(engine::GameObject* target, ExplosionInfo& info);
// "StunAI" with the stun's length in seconds, no receiver required.
void SendStunAI(engine::GameObject* target, float seconds);
// "UpdateObjectMelee" with the attacking agent, sent to a melee victim just before its damage.
void SendUpdateObjectMelee(engine::GameObject* victim, IBaseScript* attacker);

// A component of the agent's model holding dismemberment settings; only `myRenderer` is read (the
// agent asks whether that renderer was visible in the last frame). The other fields carry no
// behaviour.
class DismembermentScript : public engine::Behaviour {
public:
    bool isEnabled = true;
    Handle<IHitBox> myHitBox;
    float damageMinimum = 1;
    std::vector<engine::Ref<engine::Material>> materialSet;
    engine::Ref<engine::GameObject> effect;  // object template
    engine::Ref<engine::SkinnedMeshRenderer> myRenderer;
    engine::Ref<engine::Transform> effectSpawn;
    bool shouldParentEffectToSpawn = false;

    // Whether `myRenderer` was visible in the last frame (false without one).
    bool IsVisibleLastFrame() const;
};

}  // namespace game
