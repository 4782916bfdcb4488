/*
 * Turns the equipped gun into an object the player can pick up. The gun's type comes from
 * BSNAttackInfo, gives the weapon mode, and the two together select the drop template, which is
 * instantiated ahead of the player and then given its rounds. A missing piece on the way ends the
 * attempt with null, after Start has already emptied the hands.
 */
#include "basemode/BsnSpawnPurchasedGun.h"

#include <string>

#include "basemode/BSNAttackInfo.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/UlqDebug.h"
#include "missionapi/Directory.h"
#include "missionapi/Handle.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/ILevel.h"

using namespace engine;

namespace game {

ITavikFPSController* BsnSpawnPurchasedGun::Player() const {
    // A controller on this object wins over the main player, so the component also works when
    // placed on a separate object.
    if (auto* own = gameObject()->GetComponent<ITavikFPSController>()) return own;
    return FindMainPlayer();
}

BSNAttackInfo* BsnSpawnPurchasedGun::AttackInfo(ITavikFPSController* player) const {
    GameObject* go = GameObjectOf(player);
    // The player's own record comes first, then one on this object; a null player skips straight
    // to the second.
    if (auto* info = go ? go->GetComponent<BSNAttackInfo>() : nullptr) return info;
    return gameObject()->GetComponent<BSNAttackInfo>();
}

void BsnSpawnPurchasedGun::Start() {
    ITavikFPSController* player = Player();
    if (!player) {
        LogMissingOnce("TavikFPSController", "no player: the purchased gun is not laid out");
        return;
    }
    player->SetCurrentWeaponMode(WeaponMode::HAND);
    player->SetCurrentWeaponName(WeaponName::NONE);
    SpawnPurchasedGun();
}

GameObject* BsnSpawnPurchasedGun::SpawnPurchasedGun() {
    ITavikFPSController* player = Player();
    if (!player) return nullptr;
    BSNAttackInfo* info = AttackInfo(player);
    if (!info) {
        UlqDebug::LogWarning("BSN: the player carries no BSNAttackInfo; no purchased gun is laid out");
        return nullptr;
    }
    const WeaponName gun = info->equippedGunType();
    const WeaponMode mode = IAIDrop::GetWeaponModeFromName(gun);
    GameObject* tmpl = player->LoadDropWeapon(mode, gun);
    if (!tmpl) return nullptr;  // no drop form: the player stays empty-handed

    Transform* me = TransformOf(player);
    if (!me) return nullptr;
    // With spawnOffset 2, a player at (0, 0, 0) facing (0, 0, 1) gets the gun at (0, 0, 2). The
    // forward keeps its vertical part, so a tilted player moves the gun up or down as well. The
    // rotation is the template's, not the player's.
    const Vector3 position = me->position() + me->forward().normalized() * spawnOffset;
    GameObject* drop = Instantiate(tmpl, position, tmpl->transform()->rotation());
    if (!drop) return nullptr;
    if (IPickableItem* pick = drop->GetComponent<IPickableItem>()) {
        // An equipped gun at level 0 also yields -1 here, and so keeps the template's rounds.
        const int bullets = info->GetBulletsNumber(gun, info->GetPurchasedGunLevel(gun));
        // Without a row for the gun its template's rounds stay rather than an empty gun.
        if (bullets >= 0) pick->SetAmmo(bullets);
        pick->SetBsnEquippedGun(true);
    } else {
        UlqDebug::LogWarning("BSN: the drop form of " + std::string(EnumName(gun)) + " has no pickable item");
    }
    return drop;
}

}  // namespace game

using game::BsnSpawnPurchasedGun;
// Lets object data set the offset by name.
TAVIK_REGISTER(BsnSpawnPurchasedGun, Behaviour) {
    c.Field("spawnOffset", &BsnSpawnPurchasedGun::spawnOffset);
}
