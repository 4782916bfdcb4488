#pragma once
// Enemies of farm missions grow stronger as the player climbs farm cycles. LevelBasedSoldier and
// LevelBasedZombie sit on soldier and zombie templates with a designer list of stat bundles, one per
// farm level threshold in ascending order; when the enemy is made the component picks the bundle of
// the player's farm progress and writes it into the enemy's brain, gun, drop and health, with the
// battle-point bonus of its kill.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "platform/JsonRecord.h"

namespace game {

struct CoverParams {
    float timeBetweenCoverSafety = 0, maxTimeInCover = 0, minTimeInCover = 0;
    TAVIK_RECORD(CoverParams, timeBetweenCoverSafety, maxTimeInCover, minTimeInCover)
};

struct BaseScriptData {
    float maxSpeed = 0, alertSpeed = 0, idleSpeed = 0;
    CoverParams coverParameters;
    TAVIK_RECORD(BaseScriptData, maxSpeed, alertSpeed, idleSpeed, coverParameters)
};

struct SecondaryFireParams {
    float secondaryFireOdds = 0;
    TAVIK_RECORD(SecondaryFireParams, secondaryFireOdds)
};

struct RateOfFireParams {
    float minTimeBetweenVolleys = 0, maxExtraTimeBetweenVolleys = 0, rateOfFire = 0;
    int minRoundsPerVolley = 0, maxRoundsPerVolley = 0, pelletsPerShot = 0;
    TAVIK_RECORD(RateOfFireParams, minTimeBetweenVolleys, maxExtraTimeBetweenVolleys, rateOfFire,
                 minRoundsPerVolley, maxRoundsPerVolley, pelletsPerShot)
};

struct AccuracyParams {
    float inaccuracy = 0, maxFiringAngle = 0, maxSecondaryFireAngle = 0, maxFiringRange = 0;
    bool baseOnTargetMoving = false;
    TAVIK_RECORD(AccuracyParams, inaccuracy, maxFiringAngle, maxSecondaryFireAngle, maxFiringRange,
                 baseOnTargetMoving)
};

struct GunScriptData {
    float delayTimeBeforeFire = 0;
    SecondaryFireParams secondaryFireParameters;
    RateOfFireParams rateOfFireParameters;
    AccuracyParams accuracyParameters;
    TAVIK_RECORD(GunScriptData, delayTimeBeforeFire, secondaryFireParameters, rateOfFireParameters,
                 accuracyParameters)
};

struct AIDropData {
    int dropAmmo = 0;
    TAVIK_RECORD(AIDropData, dropAmmo)
};

struct HealthScriptData {
    float health = 0;
    TAVIK_RECORD(HealthScriptData, health)
};

// One soldier bundle: from `userLevel` on.
struct LevelBasedSoldierData {
    int userLevel = 0;
    int bonusBattlePointPercentage = 50;
    BaseScriptData baseScript;
    GunScriptData gunScript;
    AIDropData aiDropData;
    TAVIK_RECORD(LevelBasedSoldierData, userLevel, bonusBattlePointPercentage, baseScript, gunScript,
                 aiDropData)

    int UserLevel() const { return userLevel; }
    int BonusBattlePointPercentage() const { return bonusBattlePointPercentage; }
    const BaseScriptData& Base() const { return baseScript; }
    const GunScriptData& Gun() const { return gunScript; }
    const AIDropData& AI() const { return aiDropData; }
    float MaxSpeed() const { return baseScript.maxSpeed; }
    float AlertSpeed() const { return baseScript.alertSpeed; }
    const CoverParams& CoverParameters() const { return baseScript.coverParameters; }
    float TimeBetweenCoverSafety() const { return baseScript.coverParameters.timeBetweenCoverSafety; }
    float MaxTimeInCover() const { return baseScript.coverParameters.maxTimeInCover; }
    float MinTimeInCover() const { return baseScript.coverParameters.minTimeInCover; }
    float DelayTimeBeforeFire() const { return gunScript.delayTimeBeforeFire; }
    const SecondaryFireParams& SecondaryFireParameters() const { return gunScript.secondaryFireParameters; }
    const RateOfFireParams& RateOfFireParameters() const { return gunScript.rateOfFireParameters; }
    const AccuracyParams& AccuracyParameters() const { return gunScript.accuracyParameters; }
    float SecondaryFireOdds() const { return gunScript.secondaryFireParameters.secondaryFireOdds; }
    float MinTimeBetweenVolleys() const { return gunScript.rateOfFireParameters.minTimeBetweenVolleys; }
    float MaxExtraTimeBetweenVolleys() const {
        return gunScript.rateOfFireParameters.maxExtraTimeBetweenVolleys;
    }
    int MinRoundsPerVolleys() const { return gunScript.rateOfFireParameters.minRoundsPerVolley; }
    int MaxRoundsPerVolleys() const { return gunScript.rateOfFireParameters.maxRoundsPerVolley; }
    float RateOfFire() const { return gunScript.rateOfFireParameters.rateOfFire; }
    int PelletsPerShot() const { return gunScript.rateOfFireParameters.pelletsPerShot; }
    float Inaccuracy() const { return gunScript.accuracyParameters.inaccuracy; }
    float MaxFiringAngle() const { return gunScript.accuracyParameters.maxFiringAngle; }
    float MaxSecondaryAngle() const { return gunScript.accuracyParameters.maxSecondaryFireAngle; }
    float MaxFiringRange() const { return gunScript.accuracyParameters.maxFiringRange; }
    bool BaseOnTargetMoving() const { return gunScript.accuracyParameters.baseOnTargetMoving; }
    int DropAmmo() const { return aiDropData.dropAmmo; }
};

// One zombie bundle: from `userLevel` on.
struct LevelBasedZombieData {
    int userLevel = 0;
    int bonusBattlePointPercentage = 50;
    BaseScriptData baseScript;
    HealthScriptData healthScript;
    TAVIK_RECORD(LevelBasedZombieData, userLevel, bonusBattlePointPercentage, baseScript, healthScript)

    int UserLevel() const { return userLevel; }
    int BonusBattlePointPercentage() const { return bonusBattlePointPercentage; }
    const BaseScriptData& Base() const { return baseScript; }
    const HealthScriptData& Health() const { return healthScript; }
    float MaxSpeed() const { return baseScript.maxSpeed; }
    float AlertSpeed() const { return baseScript.alertSpeed; }
    float IdleSpeed() const { return baseScript.idleSpeed; }
};

// Designer fields of these records, read and written through the record mapper.
void to_json(nlohmann::json& j, const LevelBasedSoldierData& v);
void from_json(const nlohmann::json& j, LevelBasedSoldierData& v);
void to_json(nlohmann::json& j, const LevelBasedZombieData& v);
void from_json(const nlohmann::json& j, LevelBasedZombieData& v);

// The battle-point multiplier of a bonus in percent: 1 + bonus / 100.
float GetBattlePointMultiply(int bonusPercentage);

// The player's farm progress (the profile's FarmIndex; 0 without a profile).
int CurrentFarmIndex();

class LevelBasedSoldier : public engine::Behaviour {
public:
    std::vector<LevelBasedSoldierData> levelBasedSoliderData;  // ascending userLevel

    void Awake() override;

    // The bundle of that level (the greatest threshold at or below it), or null below the first.
    const LevelBasedSoldierData* GetDataBundle(int currentUserLevel) const;
    // Writes the bundle into the brain, gun and drop on this object; nothing for null.
    void UpdateAttributes(const LevelBasedSoldierData* dataBundle);
    float GetBattlePointMultiply(int bonusPercentage) const {
        return game::GetBattlePointMultiply(bonusPercentage);
    }
};

class LevelBasedZombie : public engine::Behaviour {
public:
    std::vector<LevelBasedZombieData> levelBasedZombieData;  // ascending userLevel

    void Awake() override;

    const LevelBasedZombieData* GetDataBundle(int currentUserLevel) const;
    // Writes the bundle into the brain and health on this object; nothing for null.
    void UpdateAttributes(const LevelBasedZombieData* dataBundle);
    float GetBattlePointMultiply(int bonusPercentage) const {
        return game::GetBattlePointMultiply(bonusPercentage);
    }
};

}  // namespace game
