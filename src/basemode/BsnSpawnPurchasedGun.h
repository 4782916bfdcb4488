#pragma once
// Lays the equipped base-mode gun at the player's feet when the mission starts: the player starts
// bare-handed and picks the gun up, loaded with the bullets of its purchased level. The player
// adds this component to itself in every mission whose designed weapon is not kept.
//
//   player object: TavikFPSController, BSNAttackInfo, BsnSpawnPurchasedGun {"spawnOffset": 2}
//
// Nothing is laid for a gun without a drop form (the player then stays empty-handed).
#include "engine/Component.h"
#include "missionapi/IPlayer.h"

namespace game {

class BSNAttackInfo;

class BsnSpawnPurchasedGun : public engine::Behaviour {
public:
    float spawnOffset = 2;  // metres ahead of the player, along its whole forward

    // Empties the player's hands, then SpawnPurchasedGun().
    void Start() override;
    // Creates the drop form of the equipped gun with its purchased bullets, marked as the equipped
    // base-mode gun, spawnOffset ahead of the player. Returns the laid object, or null.
    engine::GameObject* SpawnPurchasedGun();

private:
    ITavikFPSController* Player() const;
    BSNAttackInfo* AttackInfo(ITavikFPSController* player) const;
};

}  // namespace game
