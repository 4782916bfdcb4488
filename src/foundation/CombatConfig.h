#pragma once
// The combat half of the global tunables (the "Other" table): base damage per weapon class, the
// tiered ladders that the unlock trees raise (fire rate, bullet speed, zoom, ammunition, movement),
// class specials, the grenade, the character abilities and the enemy bullets. Every member is 0 on
// construction and read-only after parsing.
//
// Tiers: a member whose name ends in a digit belongs to the tier of that number. The tier in force
// is the highest upgrade of its series that the player owns (tier 0 without one); the *Tier
// functions below choose it from the profile's unlock masks, the value getters read the member of a
// tier (a tier outside the ladder is clamped into it).
#include <cstdint>
#include <optional>

#include "foundation/GameEnums.h"
#include "platform/JsonRecord.h"

namespace game {

// The gun classes that own tunable ladders, by the prefix of their member names.
enum class CombatGunClass : int {
    RIF = 0,       // assault rifle (the sniper rifle shares its damage and ammunition bonus)
    Sniper = 1,    // sniper rifle (own fire rates only)
    PIS = 2,       // pistol
    SMG = 3,       // submachine gun
    Shotgun = 4,   // shotgun
    AntiTank = 5,  // rocket launcher (also the ammunition bonus of grenade pickups)
};

// Base damage and fire-rate ladders.
struct WeaponDamageTuning {
    int FirstPistolDmg = 0;
    int FirstRifleDmg = 0;
    int FirstSMGDmg = 0;
    int FirstShotgunDmg = 0;
    int FirstRPGDmg = 0;
    int FirstCrossBowDmg = 0;
    int FirstHandDmg = 0;
    int FirstJetpackDmg = 0;
    int FirstGrenadeDmg = 0;
    int FirstLightSaberDmg = 0;

    float RIFFireRate0 = 0, RIFFireRate1 = 0, RIFFireRate2 = 0, RIFFireRate3 = 0, RIFFireRate4 = 0;
    float SniperFireRate0 = 0, SniperFireRate1 = 0, SniperFireRate2 = 0, SniperFireRate3 = 0, SniperFireRate4 = 0;
    float PISFireRate0 = 0, PISFireRate1 = 0, PISFireRate2 = 0, PISFireRate3 = 0, PISFireRate4 = 0;
    float SMGFireRate0 = 0, SMGFireRate1 = 0, SMGFireRate2 = 0, SMGFireRate3 = 0, SMGFireRate4 = 0;
    float ShotgunFireRate0 = 0, ShotgunFireRate1 = 0, ShotgunFireRate2 = 0, ShotgunFireRate3 = 0,
          ShotgunFireRate4 = 0;
    float AntiTankFireRate0 = 0, AntiTankFireRate1 = 0, AntiTankFireRate2 = 0, AntiTankFireRate3 = 0,
          AntiTankFireRate4 = 0;

    TAVIK_RECORD(WeaponDamageTuning, FirstPistolDmg, FirstRifleDmg, FirstSMGDmg, FirstShotgunDmg, FirstRPGDmg,
                 FirstCrossBowDmg, FirstHandDmg, FirstJetpackDmg, FirstGrenadeDmg, FirstLightSaberDmg,
                 RIFFireRate0, RIFFireRate1, RIFFireRate2, RIFFireRate3, RIFFireRate4, SniperFireRate0,
                 SniperFireRate1, SniperFireRate2, SniperFireRate3, SniperFireRate4, PISFireRate0,
                 PISFireRate1, PISFireRate2, PISFireRate3, PISFireRate4, SMGFireRate0, SMGFireRate1,
                 SMGFireRate2, SMGFireRate3, SMGFireRate4, ShotgunFireRate0, ShotgunFireRate1,
                 ShotgunFireRate2, ShotgunFireRate3, ShotgunFireRate4, AntiTankFireRate0, AntiTankFireRate1,
                 AntiTankFireRate2, AntiTankFireRate3, AntiTankFireRate4)
};

// Bullet speed, zoom, zoom level and ammunition ladders.
struct WeaponLadderTuning : WeaponDamageTuning {
    float RIFBulletSpeed0 = 0, RIFBulletSpeed1 = 0, RIFBulletSpeed2 = 0, RIFBulletSpeed3 = 0;
    float PISBulletSpeed0 = 0, PISBulletSpeed1 = 0, PISBulletSpeed2 = 0, PISBulletSpeed3 = 0;
    float SMGBulletSpeed0 = 0, SMGBulletSpeed1 = 0, SMGBulletSpeed2 = 0, SMGBulletSpeed3 = 0;
    float ShotgunBulletSpeed0 = 0, ShotgunBulletSpeed1 = 0, ShotgunBulletSpeed2 = 0, ShotgunBulletSpeed3 = 0;
    float AntiTankBulletSpeed0 = 0, AntiTankBulletSpeed1 = 0, AntiTankBulletSpeed2 = 0, AntiTankBulletSpeed3 = 0;

    float RIFZoom0 = 0, RIFZoom1 = 0, RIFZoom2 = 0;
    float PISZoom0 = 0, PISZoom1 = 0, PISZoom2 = 0;
    float SMGZoom0 = 0, SMGZoom1 = 0, SMGZoom2 = 0;
    float ShotgunZoom0 = 0, ShotgunZoom1 = 0, ShotgunZoom2 = 0;
    float RIFZoom0Level = 0, RIFZoom1Level = 0, RIFZoom2Level = 0;
    float PISZoom0Level = 0, PISZoom1Level = 0, PISZoom2Level = 0;
    float SMGZoom0Level = 0, SMGZoom1Level = 0, SMGZoom2Level = 0;
    float ShotgunZoom0Level = 0, ShotgunZoom1Level = 0, ShotgunZoom2Level = 0;

    float RIFAmmo1 = 0, RIFAmmo2 = 0;
    float PISAmmo1 = 0, PISAmmo2 = 0;
    float SMGAmmo1 = 0, SMGAmmo2 = 0;
    float ShotgunAmmo1 = 0, ShotgunAmmo2 = 0;
    float AntiTankAmmo1 = 0, AntiTankAmmo2 = 0;

    TAVIK_RECORD_DERIVED(WeaponLadderTuning, WeaponDamageTuning, RIFBulletSpeed0, RIFBulletSpeed1,
                         RIFBulletSpeed2, RIFBulletSpeed3, PISBulletSpeed0, PISBulletSpeed1, PISBulletSpeed2,
                         PISBulletSpeed3, SMGBulletSpeed0, SMGBulletSpeed1, SMGBulletSpeed2, SMGBulletSpeed3,
                         ShotgunBulletSpeed0, ShotgunBulletSpeed1, ShotgunBulletSpeed2, ShotgunBulletSpeed3,
                         AntiTankBulletSpeed0, AntiTankBulletSpeed1, AntiTankBulletSpeed2,
                         AntiTankBulletSpeed3, RIFZoom0, RIFZoom1, RIFZoom2, PISZoom0, PISZoom1, PISZoom2,
                         SMGZoom0, SMGZoom1, SMGZoom2, ShotgunZoom0, ShotgunZoom1, ShotgunZoom2, RIFZoom0Level,
                         RIFZoom1Level, RIFZoom2Level, PISZoom0Level, PISZoom1Level, PISZoom2Level,
                         SMGZoom0Level, SMGZoom1Level, SMGZoom2Level, ShotgunZoom0Level, ShotgunZoom1Level,
                         ShotgunZoom2Level, RIFAmmo1, RIFAmmo2, PISAmmo1, PISAmmo2, SMGAmmo1, SMGAmmo2,
                         ShotgunAmmo1, ShotgunAmmo2, AntiTankAmmo1, AntiTankAmmo2)
};

// Movement ladders, class specials and the grenade.
struct WeaponSpecialTuning : WeaponLadderTuning {
    float RIFMoveSpeed0 = 0, RIFMoveSpeed1 = 0, RIFMoveSpeed2 = 0;
    float PISMoveSpeed0 = 0, PISMoveSpeed1 = 0, PISMoveSpeed2 = 0;
    float SMGMoveSpeed0 = 0, SMGMoveSpeed1 = 0, SMGMoveSpeed2 = 0;
    float ShotgunMoveSpeed0 = 0, ShotgunMoveSpeed1 = 0, ShotgunMoveSpeed2 = 0;
    float AntiTankMoveSpeed0 = 0, AntiTankMoveSpeed1 = 0, AntiTankMoveSpeed2 = 0;

    float RIF_SPECIAL1 = 0, RIF_SPECIAL2 = 0, RIF_SPECIAL3 = 0;  // pass-through percentage of rifle bullets
    int SHOTGUN_SPECIAL0 = 0, SHOTGUN_SPECIAL1 = 0, SHOTGUN_SPECIAL2 = 0;  // pellets per shotgun shot
    int ShotgunPelletCount0 = 0, ShotgunPelletCount1 = 0, ShotgunPelletCount2 = 0;
    float AntiTankRadius0 = 0, AntiTankRadius1 = 0, AntiTankRadius2 = 0;
    float AT_SPECIAL1 = 0, AT_SPECIAL2 = 0;  // turning speed of a homing rocket
    float CrossBowBulletSpeed0 = 0;

    float GrenadeFireRate0 = 0, GrenadeFireRate1 = 0, GrenadeFireRate2 = 0, GrenadeFireRate3 = 0,
          GrenadeFireRate4 = 0;
    int GrenadeMaxAmmo0 = 0, GrenadeMaxAmmo1 = 0, GrenadeMaxAmmo2 = 0;
    float GrenadeRadius0 = 0, GrenadeRadius1 = 0, GrenadeRadius2 = 0;
    float ExplosionKillSelfRadius = 0;

    TAVIK_RECORD_DERIVED(WeaponSpecialTuning, WeaponLadderTuning, RIFMoveSpeed0, RIFMoveSpeed1, RIFMoveSpeed2,
                         PISMoveSpeed0, PISMoveSpeed1, PISMoveSpeed2, SMGMoveSpeed0, SMGMoveSpeed1,
                         SMGMoveSpeed2, ShotgunMoveSpeed0, ShotgunMoveSpeed1, ShotgunMoveSpeed2,
                         AntiTankMoveSpeed0, AntiTankMoveSpeed1, AntiTankMoveSpeed2, RIF_SPECIAL1, RIF_SPECIAL2,
                         RIF_SPECIAL3, SHOTGUN_SPECIAL0, SHOTGUN_SPECIAL1, SHOTGUN_SPECIAL2, ShotgunPelletCount0,
                         ShotgunPelletCount1, ShotgunPelletCount2, AntiTankRadius0, AntiTankRadius1,
                         AntiTankRadius2, AT_SPECIAL1, AT_SPECIAL2, CrossBowBulletSpeed0, GrenadeFireRate0,
                         GrenadeFireRate1, GrenadeFireRate2, GrenadeFireRate3, GrenadeFireRate4,
                         GrenadeMaxAmmo0, GrenadeMaxAmmo1, GrenadeMaxAmmo2, GrenadeRadius0, GrenadeRadius1,
                         GrenadeRadius2, ExplosionKillSelfRadius)
};

// The whole combat half: character abilities and enemy tuning on top of the weapon tunables,
// and the tier rules.
struct CombatConfig : WeaponSpecialTuning {
    float CharacterMeleeRangle0 = 0, CharacterMeleeRangle1 = 0, CharacterMeleeRangle2 = 0,
          CharacterMeleeRangle3 = 0;
    float CharacterThrowForce0 = 0, CharacterThrowForce1 = 0;
    float CharacterThrowStun0 = 0;
    float CharacterPickRange0 = 0, CharacterPickRange1 = 0, CharacterPickRange2 = 0, CharacterPickRange3 = 0;
    float CharacterPickSpeed0 = 0, CharacterPickSpeed1 = 0, CharacterPickSpeed2 = 0;
    float CharacterDefaultSpeed = 0;
    float ShieldDuration = 0;
    float ShieldCooldown = 0;
    float BlinkDistance = 0;
    float BlinkCooldown = 0;
    float LockZoomTime = 0;

    float AIBulletSpeed = 0;
    float AIBulletTangTocTime = 0;
    float AIBulletInitTime = 0;
    float MeleeRange = 0;
    float MeleeDelayTime = 0;

    TAVIK_RECORD_DERIVED(CombatConfig, WeaponSpecialTuning, CharacterMeleeRangle0, CharacterMeleeRangle1,
                         CharacterMeleeRangle2, CharacterMeleeRangle3, CharacterThrowForce0, CharacterThrowForce1,
                         CharacterThrowStun0, CharacterPickRange0, CharacterPickRange1, CharacterPickRange2,
                         CharacterPickRange3, CharacterPickSpeed0, CharacterPickSpeed1, CharacterPickSpeed2,
                         CharacterDefaultSpeed, ShieldDuration, ShieldCooldown, BlinkDistance, BlinkCooldown,
                         LockZoomTime, AIBulletSpeed, AIBulletTangTocTime, AIBulletInitTime, MeleeRange,
                         MeleeDelayTime)

    // ---- tier choice: the highest owned upgrade of the series, tested from the highest down
    static int FireRateTier(std::int64_t gunBasicUnlock);     // FIRE_RATE1..4 -> 0..4
    static int BulletSpeedTier(std::int64_t gunBasicUnlock);  // BULLET_SPEED1..3 -> 0..3
    static int ZoomTier(std::int64_t gunBasicUnlock);         // ZOOM1..2 -> 0..2
    static int AmmoTier(std::int64_t gunBasicUnlock);         // AMMO2 before AMMO1 -> 0 (no bonus), 1, 2
    static int MoveSpeedTier(std::int64_t characterUnlock);   // MOVE_SPEED1..2 -> 0..2
    static int MeleeRangeTier(std::int64_t characterUnlock);  // MELEE_RANGE1..3 -> 0..3
    static int PickRangeTier(std::int64_t characterUnlock);   // PICK_RANGE1..3 -> 0..3
    static int PickSpeedTier(std::int64_t characterUnlock);   // PICK_SPEED1..2 -> 0..2
    static int ThrowTier(std::int64_t characterUnlock);       // THROW1 -> 0..1

    // ---- values of a tier (0 for a class without that ladder)
    float FireRate(CombatGunClass c, int tier) const;     // all six classes, tiers 0..4
    float BulletSpeed(CombatGunClass c, int tier) const;  // RIF, PIS, SMG, Shotgun, AntiTank; 0..3
    float Zoom(CombatGunClass c, int tier) const;         // RIF, PIS, SMG, Shotgun; 0..2
    float ZoomLevel(CombatGunClass c, int tier) const;    // RIF, PIS, SMG, Shotgun; 0..2
    float MoveSpeed(CombatGunClass c, int tier) const;    // RIF, PIS, SMG, Shotgun, AntiTank; 0..2
    float AmmoFactor(CombatGunClass c, int tier) const;   // RIF, PIS, SMG, Shotgun, AntiTank; 1..2 (0: none)
    float GrenadeFireRate(int tier) const;                // 0..4
    float CharacterMeleeRange(int tier) const;            // 0..3
    float CharacterPickRange(int tier) const;             // 0..3
    float CharacterPickSpeed(int tier) const;             // 0..2
    float CharacterThrowForce(int tier) const;            // 0..1

    // Rounds in a dropped gun once its pickup comes into play: the amount grows by amount × the
    // class's factor of the ammunition tier, rounded down and at least 1; tier 0 adds nothing.
    int DroppedAmmoWithBonus(int amount, CombatGunClass c, int ammoTier) const;
    // Seconds between two grenade throws: 1 ÷ the tier's fire rate; 0 (and a log line) when that
    // rate is 0 or less.
    float GrenadeThrowCooldown(int tier) const;

    // Advanced-tree specials.
    float RifleThroughPercent(std::int64_t gunAdvanceUnlock) const;  // RIF_SPECIAL3..1, else 0
    int ShotgunPellets(std::int64_t gunAdvanceUnlock) const;         // SHOTGUN_SPECIAL2..1, else tier 0
    // The homing rocket's turning speed; none without AT_SPECIAL1/2 (the rocket keeps its own).
    std::optional<float> HomingTurnSpeed(std::int64_t gunAdvanceUnlock) const;
};

}  // namespace game
