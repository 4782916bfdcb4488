/*
 * Turns the player's unlock masks and the parsed tunables into the combat values in force. The
 * work has two steps: a tier function reduces a mask to a tier number, then a getter uses that
 * number as an index into a table of member pointers and reads the member from this object. The
 * tables are compile-time constants holding no values, so one set serves any CombatConfig
 * instance. The functions at the end either compute further from a tier's value or test the
 * advanced mask directly. Nothing here changes the config.
 */
#include "foundation/CombatConfig.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "foundation/UlqDebug.h"

namespace game {
namespace {

using F = float CombatConfig::*;

// A ladder: the members of tiers 0..n-1 (null where the class has no such member).
template <std::size_t N>
float ReadLadder(const CombatConfig& c, const F (&ladder)[N], int tier) {
    // The tier is clamped, so a ladder of five reads tier 9 as tier 4 and tier -1 as tier 0. N
    // comes from the array itself, so a longer ladder needs no change here.
    const int t = std::clamp(tier, 0, static_cast<int>(N) - 1);
    const F m = ladder[static_cast<std::size_t>(t)];
    // A null entry must be caught before the member pointer is applied, since dereferencing a null
    // member pointer is undefined.
    return m ? c.*m : 0.0f;
}

// Picks the class's row, then leaves clamping and null entries to ReadLadder.
template <std::size_t R, std::size_t N>
float ReadClassLadder(const CombatConfig& c, const F (&table)[R][N], CombatGunClass cls, int tier) {
    const int row = static_cast<int>(cls);
    // Unlike a tier, a class outside the table is not clamped, because a neighbouring row would
    // hold another gun's values; it reads as 0.
    if (row < 0 || row >= static_cast<int>(R)) return 0.0f;
    return ReadLadder(c, table[static_cast<std::size_t>(row)], tier);
}

// Rows in CombatGunClass order: RIF, Sniper, PIS, SMG, Shotgun, AntiTank.
constexpr F kFireRate[6][5] = {
    {&CombatConfig::RIFFireRate0, &CombatConfig::RIFFireRate1, &CombatConfig::RIFFireRate2,
     &CombatConfig::RIFFireRate3, &CombatConfig::RIFFireRate4},
    {&CombatConfig::SniperFireRate0, &CombatConfig::SniperFireRate1, &CombatConfig::SniperFireRate2,
     &CombatConfig::SniperFireRate3, &CombatConfig::SniperFireRate4},
    {&CombatConfig::PISFireRate0, &CombatConfig::PISFireRate1, &CombatConfig::PISFireRate2,
     &CombatConfig::PISFireRate3, &CombatConfig::PISFireRate4},
    {&CombatConfig::SMGFireRate0, &CombatConfig::SMGFireRate1, &CombatConfig::SMGFireRate2,
     &CombatConfig::SMGFireRate3, &CombatConfig::SMGFireRate4},
    {&CombatConfig::ShotgunFireRate0, &CombatConfig::ShotgunFireRate1, &CombatConfig::ShotgunFireRate2,
     &CombatConfig::ShotgunFireRate3, &CombatConfig::ShotgunFireRate4},
    {&CombatConfig::AntiTankFireRate0, &CombatConfig::AntiTankFireRate1, &CombatConfig::AntiTankFireRate2,
     &CombatConfig::AntiTankFireRate3, &CombatConfig::AntiTankFireRate4},
};

// The rows keep the CombatGunClass order of kFireRate. A class without the ladder still needs its
// row of nulls, or the classes after it would read the wrong guns.
constexpr F kBulletSpeed[6][4] = {
    {&CombatConfig::RIFBulletSpeed0, &CombatConfig::RIFBulletSpeed1, &CombatConfig::RIFBulletSpeed2,
     &CombatConfig::RIFBulletSpeed3},
    {nullptr, nullptr, nullptr, nullptr},
    {&CombatConfig::PISBulletSpeed0, &CombatConfig::PISBulletSpeed1, &CombatConfig::PISBulletSpeed2,
     &CombatConfig::PISBulletSpeed3},
    {&CombatConfig::SMGBulletSpeed0, &CombatConfig::SMGBulletSpeed1, &CombatConfig::SMGBulletSpeed2,
     &CombatConfig::SMGBulletSpeed3},
    {&CombatConfig::ShotgunBulletSpeed0, &CombatConfig::ShotgunBulletSpeed1, &CombatConfig::ShotgunBulletSpeed2,
     &CombatConfig::ShotgunBulletSpeed3},
    {&CombatConfig::AntiTankBulletSpeed0, &CombatConfig::AntiTankBulletSpeed1,
     &CombatConfig::AntiTankBulletSpeed2, &CombatConfig::AntiTankBulletSpeed3},
};

// Sniper and AntiTank have no zoom members, so both rows read 0 at each tier.
constexpr F kZoom[6][3] = {
    {&CombatConfig::RIFZoom0, &CombatConfig::RIFZoom1, &CombatConfig::RIFZoom2},
    {nullptr, nullptr, nullptr},
    {&CombatConfig::PISZoom0, &CombatConfig::PISZoom1, &CombatConfig::PISZoom2},
    {&CombatConfig::SMGZoom0, &CombatConfig::SMGZoom1, &CombatConfig::SMGZoom2},
    {&CombatConfig::ShotgunZoom0, &CombatConfig::ShotgunZoom1, &CombatConfig::ShotgunZoom2},
    {nullptr, nullptr, nullptr},
};

// Parallel to kZoom: the same rows are filled, so one tier from ZoomTier indexes both tables.
constexpr F kZoomLevel[6][3] = {
    {&CombatConfig::RIFZoom0Level, &CombatConfig::RIFZoom1Level, &CombatConfig::RIFZoom2Level},
    {nullptr, nullptr, nullptr},
    {&CombatConfig::PISZoom0Level, &CombatConfig::PISZoom1Level, &CombatConfig::PISZoom2Level},
    {&CombatConfig::SMGZoom0Level, &CombatConfig::SMGZoom1Level, &CombatConfig::SMGZoom2Level},
    {&CombatConfig::ShotgunZoom0Level, &CombatConfig::ShotgunZoom1Level, &CombatConfig::ShotgunZoom2Level},
    {nullptr, nullptr, nullptr},
};

// Only the Sniper row is empty here; AntiTank has movement members although it has no zoom.
constexpr F kMoveSpeed[6][3] = {
    {&CombatConfig::RIFMoveSpeed0, &CombatConfig::RIFMoveSpeed1, &CombatConfig::RIFMoveSpeed2},
    {nullptr, nullptr, nullptr},
    {&CombatConfig::PISMoveSpeed0, &CombatConfig::PISMoveSpeed1, &CombatConfig::PISMoveSpeed2},
    {&CombatConfig::SMGMoveSpeed0, &CombatConfig::SMGMoveSpeed1, &CombatConfig::SMGMoveSpeed2},
    {&CombatConfig::ShotgunMoveSpeed0, &CombatConfig::ShotgunMoveSpeed1, &CombatConfig::ShotgunMoveSpeed2},
    {&CombatConfig::AntiTankMoveSpeed0, &CombatConfig::AntiTankMoveSpeed1, &CombatConfig::AntiTankMoveSpeed2},
};

// Tier 0 has no bonus.
constexpr F kAmmo[6][3] = {
    {nullptr, &CombatConfig::RIFAmmo1, &CombatConfig::RIFAmmo2},
    {nullptr, &CombatConfig::RIFAmmo1, &CombatConfig::RIFAmmo2},
    {nullptr, &CombatConfig::PISAmmo1, &CombatConfig::PISAmmo2},
    {nullptr, &CombatConfig::SMGAmmo1, &CombatConfig::SMGAmmo2},
    {nullptr, &CombatConfig::ShotgunAmmo1, &CombatConfig::ShotgunAmmo2},
    {nullptr, &CombatConfig::AntiTankAmmo1, &CombatConfig::AntiTankAmmo2},
};

// The ladders from here on belong to no gun class, so they are single rows read through ReadLadder
// directly.
constexpr F kGrenadeFireRate[5] = {&CombatConfig::GrenadeFireRate0, &CombatConfig::GrenadeFireRate1,
                                   &CombatConfig::GrenadeFireRate2, &CombatConfig::GrenadeFireRate3,
                                   &CombatConfig::GrenadeFireRate4};
constexpr F kMelee[4] = {&CombatConfig::CharacterMeleeRangle0, &CombatConfig::CharacterMeleeRangle1,
                         &CombatConfig::CharacterMeleeRangle2, &CombatConfig::CharacterMeleeRangle3};
constexpr F kPickRange[4] = {&CombatConfig::CharacterPickRange0, &CombatConfig::CharacterPickRange1,
                             &CombatConfig::CharacterPickRange2, &CombatConfig::CharacterPickRange3};
constexpr F kPickSpeed[3] = {&CombatConfig::CharacterPickSpeed0, &CombatConfig::CharacterPickSpeed1,
                             &CombatConfig::CharacterPickSpeed2};
constexpr F kThrowForce[2] = {&CombatConfig::CharacterThrowForce0, &CombatConfig::CharacterThrowForce1};

// The tier of the first owned upgrade, the series given from the highest tier down.
template <class E>
int HighestOwned(std::int64_t mask, std::initializer_list<E> highestFirst) {
    // The count starts at the length of the list and drops by one per upgrade not owned. With four
    // fire-rate upgrades and FIRE_RATE3 as the highest owned, it starts at 4, misses once and
    // returns 3.
    int tier = static_cast<int>(highestFirst.size());
    for (E e : highestFirst) {
        if (HasUnlock(mask, e)) return tier;
        --tier;
    }
    // No upgrade of the series is owned, which is the base tier.
    return 0;
}

}  // namespace

// The tier comes from an upgrade's position in the list, not from its name, so the list must run
// from highest to lowest without gaps. The same holds for the tier functions below.
int CombatConfig::FireRateTier(std::int64_t m) {
    using E = GunBasicUnlockEnum;
    return HighestOwned(m, {E::FIRE_RATE4, E::FIRE_RATE3, E::FIRE_RATE2, E::FIRE_RATE1});
}
int CombatConfig::BulletSpeedTier(std::int64_t m) {
    using E = GunBasicUnlockEnum;
    return HighestOwned(m, {E::BULLET_SPEED3, E::BULLET_SPEED2, E::BULLET_SPEED1});
}
int CombatConfig::ZoomTier(std::int64_t m) {
    using E = GunBasicUnlockEnum;
    return HighestOwned(m, {E::ZOOM2, E::ZOOM1});
}
int CombatConfig::AmmoTier(std::int64_t m) {
    using E = GunBasicUnlockEnum;
    return HighestOwned(m, {E::AMMO2, E::AMMO1});
}
// From here on the mask is the character unlock mask; the functions above take the basic gun mask.
// Both are plain 64-bit integers, so the compiler does not notice a swap.
int CombatConfig::MoveSpeedTier(std::int64_t m) {
    using E = CharacterUnlockEnum;
    return HighestOwned(m, {E::MOVE_SPEED2, E::MOVE_SPEED1});
}
int CombatConfig::MeleeRangeTier(std::int64_t m) {
    using E = CharacterUnlockEnum;
    return HighestOwned(m, {E::MELEE_RANGE3, E::MELEE_RANGE2, E::MELEE_RANGE1});
}
int CombatConfig::PickRangeTier(std::int64_t m) {
    using E = CharacterUnlockEnum;
    return HighestOwned(m, {E::PICK_RANGE3, E::PICK_RANGE2, E::PICK_RANGE1});
}
int CombatConfig::PickSpeedTier(std::int64_t m) {
    using E = CharacterUnlockEnum;
    return HighestOwned(m, {E::PICK_SPEED2, E::PICK_SPEED1});
}
int CombatConfig::ThrowTier(std::int64_t m) {
    return HighestOwned(m, {CharacterUnlockEnum::THROW1});
}

// The only class ladder in which all six rows are filled with the class's own members.
float CombatConfig::FireRate(CombatGunClass c, int tier) const {
    return ReadClassLadder(*this, kFireRate, c, tier);
}
float CombatConfig::BulletSpeed(CombatGunClass c, int tier) const {
    return ReadClassLadder(*this, kBulletSpeed, c, tier);
}
float CombatConfig::Zoom(CombatGunClass c, int tier) const {
    return ReadClassLadder(*this, kZoom, c, tier);
}
float CombatConfig::ZoomLevel(CombatGunClass c, int tier) const {
    return ReadClassLadder(*this, kZoomLevel, c, tier);
}
float CombatConfig::MoveSpeed(CombatGunClass c, int tier) const {
    return ReadClassLadder(*this, kMoveSpeed, c, tier);
}
// The Sniper row points at the rifle's members, so both classes get the same factor. Tier 0 is
// null in each row and gives 0.
float CombatConfig::AmmoFactor(CombatGunClass c, int tier) const {
    return ReadClassLadder(*this, kAmmo, c, tier);
}
float CombatConfig::GrenadeFireRate(int tier) const {
    return ReadLadder(*this, kGrenadeFireRate, tier);
}
float CombatConfig::CharacterMeleeRange(int tier) const {
    return ReadLadder(*this, kMelee, tier);
}
float CombatConfig::CharacterPickRange(int tier) const {
    return ReadLadder(*this, kPickRange, tier);
}
float CombatConfig::CharacterPickSpeed(int tier) const {
    return ReadLadder(*this, kPickSpeed, tier);
}
float CombatConfig::CharacterThrowForce(int tier) const {
    return ReadLadder(*this, kThrowForce, tier);
}

// With 30 rounds and a factor of 0.25 the bonus is 7.5, rounded down to 7, giving 37. With 3
// rounds and 0.1 it rounds down to 0, is raised to 1 and gives 4.
int CombatConfig::DroppedAmmoWithBonus(int amount, CombatGunClass c, int ammoTier) const {
    // An empty gun must leave here, as the minimum bonus below would otherwise put a round in it.
    if (ammoTier <= 0 || amount <= 0) return amount;
    // The minimum also applies when the factor is 0, so an owned ammunition tier adds at least one
    // round whatever the table says.
    const double bonus = std::max(1.0, std::floor(static_cast<double>(amount) * AmmoFactor(c, ammoTier)));
    const double total = static_cast<double>(amount) + bonus;
    // Converting a double beyond the int range is undefined, so the total is capped first. The sum
    // is made in double, which holds each int exactly.
    if (!(total < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(total);
}

float CombatConfig::GrenadeThrowCooldown(int tier) const {
    const float rate = GrenadeFireRate(tier);
    // The negated test also catches NaN, which a plain rate <= 0 would let through to the
    // division.
    if (!(rate > 0.0f)) {
        // The clamp repeats the one in ReadLadder, so the log names the member that was really
        // read.
        UlqDebug::LogWarning("CombatConfig : GrenadeFireRate" + std::to_string(std::clamp(tier, 0, 4)) +
                             " is not above 0; the throw cooldown is 0");
        return 0.0f;
    }
    // A rate of 2 throws per second gives 0.5 seconds between throws.
    return 1.0f / rate;
}

// Only the highest owned special counts; they do not add up. E:: names the unlock, while the bare
// name is the tunable member of this object.
float CombatConfig::RifleThroughPercent(std::int64_t m) const {
    using E = GunAdvanceUnlockEnum;
    if (HasUnlock(m, E::RIF_SPECIAL3)) return RIF_SPECIAL3;
    if (HasUnlock(m, E::RIF_SPECIAL2)) return RIF_SPECIAL2;
    if (HasUnlock(m, E::RIF_SPECIAL1)) return RIF_SPECIAL1;
    return 0.0f;
}

// Without a special the result is the tier 0 member rather than a literal 0, so the base pellet
// count stays tunable.
int CombatConfig::ShotgunPellets(std::int64_t m) const {
    using E = GunAdvanceUnlockEnum;
    if (HasUnlock(m, E::SHOTGUN_SPECIAL2)) return SHOTGUN_SPECIAL2;
    if (HasUnlock(m, E::SHOTGUN_SPECIAL1)) return SHOTGUN_SPECIAL1;
    return SHOTGUN_SPECIAL0;
}

// The optional keeps "no special owned" apart from an owned special whose tunable is 0.
std::optional<float> CombatConfig::HomingTurnSpeed(std::int64_t m) const {
    using E = GunAdvanceUnlockEnum;
    if (HasUnlock(m, E::AT_SPECIAL2)) return AT_SPECIAL2;
    if (HasUnlock(m, E::AT_SPECIAL1)) return AT_SPECIAL1;
    return std::nullopt;
}

}  // namespace game
