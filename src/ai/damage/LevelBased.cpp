/*
 * Picks one stat bundle by the player's farm progress and copies it into the sibling components
 * when an enemy wakes. The level comes from the profile, Bundle searches the designer list for it,
 * and UpdateAttributes writes the result. When no bundle applies, the template's own values stay
 * in force. Components are looked up one by one, so an enemy lacking one of them still receives
 * the rest.
 */
#include "ai/damage/LevelBased.h"

#include <stdexcept>
#include <string>

#include "ai/damage/GunScript.h"
#include "ai/damage/HealthScript.h"
#include "engine/Serialize.h"
#include "foundation/GamerInfo.h"
#include "missionapi/IAgent.h"
#include "missionapi/IDamageModel.h"
#include "net/HTTP.h"

namespace game {

namespace {
// The JSON library's from_json hook returns nothing, so a failed read can be reported only by
// throwing.
template <class T>
void ReadRecord(const nlohmann::json& j, T& v) {
    std::string error;
    if (!platform::FromJsonValue(j, v, &error)) throw std::runtime_error(error);
}

// The bundle of `level`: none below the first threshold; else the one whose successor lies above it,
// or the last.
template <class T>
const T* Bundle(const std::vector<T>& list, int level) {
    // Relies on ascending thresholds. With 1, 5 and 10, level 7 stops at the second entry because
    // 10 lies above it, level 12 falls through to the last, and level 0 gives null. The pointer
    // refers into the list, so it is valid only while the list is unchanged.
    if (list.empty() || level < list.front().userLevel) return nullptr;
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i + 1].userLevel > level) return &list[i];
    return &list.back();
}
}  // namespace

// These overloads must stay in the records' namespace, where the JSON library finds them by
// argument type.
void to_json(nlohmann::json& j, const LevelBasedSoldierData& v) {
    j = platform::ToJsonValue(v);
}
void from_json(const nlohmann::json& j, LevelBasedSoldierData& v) {
    ReadRecord(j, v);
}
void to_json(nlohmann::json& j, const LevelBasedZombieData& v) {
    j = platform::ToJsonValue(v);
}
void from_json(const nlohmann::json& j, LevelBasedZombieData& v) {
    ReadRecord(j, v);
}

float GetBattlePointMultiply(int bonusPercentage) {
    // The cast comes before the division to keep the fraction: 50 gives 1.5, whereas integer
    // division would give 1.
    return 1 + static_cast<float>(bonusPercentage) / 100;
}

int CurrentFarmIndex() {
    const GamerInfo* profile = HTTP::CurrentProfile();
    return profile ? profile->FarmIndex : 0;
}

// ---- soldiers

void LevelBasedSoldier::Awake() {
    // The index counts from 0 and is raised by one, so a new or missing profile looks up level 1.
    // With a first threshold of 1, soldiers get a bundle from the start.
    UpdateAttributes(GetDataBundle(CurrentFarmIndex() + 1));
}

const LevelBasedSoldierData* LevelBasedSoldier::GetDataBundle(int currentUserLevel) const {
    return Bundle(levelBasedSoliderData, currentUserLevel);
}

// Overwrites values outright instead of scaling them, so applying the same bundle twice does not
// compound. The bundle's idle speed is not used for soldiers.
void LevelBasedSoldier::UpdateAttributes(const LevelBasedSoldierData* data) {
    if (!data) return;
    if (IBaseScript* brain = GetComponent<IBaseScript>()) {
        brain->SetMaxSpeed(data->MaxSpeed());
        brain->SetAlertSpeed(data->AlertSpeed());
        brain->SetTimeBetweenSafetyChecks(data->TimeBetweenCoverSafety());
        brain->SetMaxTimeInCover(data->MaxTimeInCover());
        brain->SetMinTimeInCover(data->MinTimeInCover());
        brain->SetBPMultiply(game::GetBattlePointMultiply(data->BonusBattlePointPercentage()));
    }
    // Raw settings: the gun derives its bursts and intervals and halves its cones when it wakes.
    if (auto* gun = GetComponent<GunScript>()) {
        gun->DelayFiringTime_ = data->DelayTimeBeforeFire();
        gun->oddsToSecondaryFire = data->SecondaryFireOdds();
        gun->minPauseTime = data->MinTimeBetweenVolleys();
        gun->randomPauseTimeAdd = data->MaxExtraTimeBetweenVolleys();
        gun->minRoundsPerVolley = data->MinRoundsPerVolleys();
        gun->maxRoundsPerVolley = data->MaxRoundsPerVolleys();
        gun->rateOfFire = data->RateOfFire();
        gun->pelletsPerShot = data->PelletsPerShot();
        gun->inaccuracy = data->Inaccuracy();
        gun->maxFiringAngle = data->MaxFiringAngle();
        gun->maxSecondaryFireAngle = data->MaxSecondaryAngle();
        gun->maxFiringRange = data->MaxFiringRange();
        gun->baseOnTargetMoving = data->BaseOnTargetMoving();
        // A gun that woke before this component works its values out again from the new ones.
        if (gun->awoken()) gun->DeriveFromSettings();
    } else if (IGunScript* other = GetComponent<IGunScript>()) {
        other->SetDelayFiringTime(data->DelayTimeBeforeFire());
        other->SetOddsToSecondaryFire(data->SecondaryFireOdds());
        other->SetMinPauseTime(data->MinTimeBetweenVolleys());
        other->SetRandomPauseTimeAdd(data->MaxExtraTimeBetweenVolleys());
        other->SetMinRoundsPerVolley(data->MinRoundsPerVolleys());
        other->SetMaxRoundsPerVolley(data->MaxRoundsPerVolleys());
        other->SetRateOfFire(data->RateOfFire());
        other->SetPelletsPerShot(data->PelletsPerShot());
        // Can only switch the mode on; a false value leaves the gun's present setting alone.
        if (data->BaseOnTargetMoving()) other->SetFireBaseOnTargetMoving();
    }
    if (IAIDrop* drop = GetComponent<IAIDrop>()) drop->SetDropAmmo(data->DropAmmo());
}

// ---- zombies

// One level lower than the soldiers' for the same profile.
void LevelBasedZombie::Awake() {
    // With a farm index of 4, zombies look up level 4 and soldiers level 5. At index 0 a list
    // starting at threshold 1 yields null, so the zombie keeps its template stats.
    UpdateAttributes(GetDataBundle(CurrentFarmIndex()));
}

const LevelBasedZombieData* LevelBasedZombie::GetDataBundle(int currentUserLevel) const {
    return Bundle(levelBasedZombieData, currentUserLevel);
}

// Shields are not part of the bundle and keep their template value. The battle-point multiplier
// goes to the brain, as for soldiers.
void LevelBasedZombie::UpdateAttributes(const LevelBasedZombieData* data) {
    if (!data) return;
    if (IBaseScript* brain = GetComponent<IBaseScript>()) {
        brain->SetMaxSpeed(data->MaxSpeed());
        brain->SetAlertSpeed(data->AlertSpeed());
        brain->SetIdleSpeed(data->IdleSpeed());
        brain->SetBPMultiply(game::GetBattlePointMultiply(data->BonusBattlePointPercentage()));
    }
    // The health is also the full health, so the health fraction stays within 0 and 1.
    if (auto* health = GetComponent<HealthScript>())
        health->SetStartHealth(data->Health().health);
    else if (IHealthScript* other = GetComponent<IHealthScript>())
        other->SetHealth(data->Health().health);
}

// Only the list is registered. The chosen bundle is not remembered, since its values live on in
// the components that received them.
TAVIK_REGISTER(LevelBasedSoldier, engine::Behaviour) {
    c.Field("levelBasedSoliderData", &LevelBasedSoldier::levelBasedSoliderData);
}

TAVIK_REGISTER(LevelBasedZombie, engine::Behaviour) {
    c.Field("levelBasedZombieData", &LevelBasedZombie::levelBasedZombieData);
}

}  // namespace game
