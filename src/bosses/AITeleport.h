#pragma once
// Turns an enemy agent into a teleporting one: at random intervals, or as soon as it has taken
// enough damage, the agent vanishes, reappears a few seconds later at a point away from the player
// and comes back with the next entry's gun and firing pattern. It sits on an object of its own, as
// it keeps running while the agent's object is switched off.
#include <string>
#include <vector>

#include "bosses/BossCommon.h"
#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "missionapi/Handle.h"
#include "missionapi/IBosses.h"
#include "missionapi/MissionTypes.h"

namespace game {

class IBaseScript;

class AITeleport : public engine::Behaviour, public IAITeleport {
public:
    // The n-th teleport's gun and firing pattern.
    struct TeleportStruct {
        game::WeaponName WeaponName = game::WeaponName::NONE;
        float MinTimeBetweenVolley = 0.3f;
        float MaxExtraTimeBetweenVolley = 0.3f;
        int MinRoundPerVolley = 2;
        int MaxRoundPerVolley = 3;
        float RateOfFire = 10;
        float BurstRateOfFire = 10;
        int pelletsPerShot = 1;
        engine::CallbackList EventTeleport;
    };

    Handle<IBaseScript> AI;
    float minTime = 5;
    float maxTime = 7;
    float maxDamageToTeleport = 300;
    float DisappearTime = 3;
    std::vector<engine::Ref<engine::Transform>> PositionTeleport;
    std::vector<TeleportStruct> TeleportData;

    int teleportTime = 0;
    float currTimer = 0;
    float currDamage = 0;

    static constexpr float kMinDistanceFromPlayer = 9;
    static constexpr const char* kWeaponPrefix = "Prefabs/AIWeapon/";
    static constexpr const char* kControllerPrefix = "AIAnimController/";
    static constexpr const char* kMuzzleFlashPrefix = "FX/Prefabs/";

    void UpdateDamage(float damage) override;
    // The next teleport; without a destination the agent stays where it is and the rest happens.
    void TeleportAIToRandomPosition();
    void ChangeGun(game::WeaponName weaponName);
    engine::Routine DisappearRoutine(float duration);

    void Start() override;
    void Update() override;

    // The animator controller and muzzle flash of a gun for an agent kind; empty for none, and for
    // the flash "-" when the table leaves the gun's flash unchanged.
    static std::string ControllerFor(game::WeaponName weapon, AgentType kind);
    static std::string MuzzleFlashFor(game::WeaponName weapon);

private:
    IHealthScript* AgentHealth() const;
};

}  // namespace game

namespace game::bosses {
template <>
struct RecordLayout<AITeleport::TeleportStruct> {
    using R = AITeleport::TeleportStruct;
    static auto members() {
        return std::make_tuple(Member("WeaponName", &R::WeaponName),
                               Member("MinTimeBetweenVolley", &R::MinTimeBetweenVolley),
                               Member("MaxExtraTimeBetweenVolley", &R::MaxExtraTimeBetweenVolley),
                               Member("MinRoundPerVolley", &R::MinRoundPerVolley),
                               Member("MaxRoundPerVolley", &R::MaxRoundPerVolley), Member("RateOfFire", &R::RateOfFire),
                               Member("BurstRateOfFire", &R::BurstRateOfFire),
                               Member("pelletsPerShot", &R::pelletsPerShot),
                               Member("EventTeleport", &R::EventTeleport));
    }
};
}  // namespace game::bosses

TAVIK_BOSS_RECORD_FIELD(game::AITeleport::TeleportStruct)
