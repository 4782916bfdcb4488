#pragma once
// The attacker's guns of the base-attack mode, on the player object: the fourteen base-mode guns
// with their purchased levels and the gun taken into battle. The weapons ask it for their bullet
// damage when they are set up and for their specials when they fire.
//
//   IBSNAttackInfo* info = player->GetComponent<IBSNAttackInfo>();
//   int level = info->GetPurchasedGunLevel(WeaponName::AR_AK47);          // -1: not a base-mode gun
//   int damage = info->GetBulletDamage(WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47, level);
//
// The levels come from the logged-in user's gun records when the component is created (the
// defaults without a login). The gun rows are the base-attack table's (ConfigManager's BsnCfg).
#include <array>

#include "engine/Component.h"
#include "foundation/BattleSimulationConfig.h"
#include "foundation/GameEnums.h"
#include "missionapi/IModes.h"

namespace game {

class BSNAttackInfo : public engine::Behaviour, public IBSNAttackInfo {
public:
    struct BsnPurchasedGun {
        WeaponName type = WeaponName::NONE;
        int level = 0;  // 0: not bought
    };
    static constexpr std::size_t kGunCount = 14;
    using PurchasedGuns = std::array<BsnPurchasedGun, kGunCount>;

    void Awake() override;

    // The defaults, then the levels of the user data's gun records in list order (a later record of
    // the same gun wins; a record of a gun outside the fourteen is skipped with a log line), then
    // the equipped gun of the profile. Without a login the defaults stay.
    void InitAttackInfoFromUserData();
    // The fourteen guns at their starting levels (PISTOL_GLOCK17 at 1, every other at 0), equipped
    // gun PISTOL_GLOCK17.
    void InitDefaultGuns();
    // Sets the level of a base-mode gun; false (nothing changes) for any other gun.
    bool SetPurchasedGunLevel(WeaponName type, int level);

    const PurchasedGuns& purchasedGuns() const { return m_purchasedGuns; }
    WeaponName equippedGunType() const { return m_equippedGunType; }
    void SetEquippedGunType(WeaponName type) { m_equippedGunType = type; }

    // The gun's index in purchasedGuns, -1 for a gun that is not a base-mode gun.
    int GetPurchasedGunIndex(WeaponName type) const;

    // The bullets of a gun bought at that level: the row's BonusAmmo of the first `level` steps; -1
    // (logged) for a level of 0 or below, and -1 (logged by the table) without a row for the gun.
    int GetBulletsNumber(WeaponName type, int level) const;

    // ---- IBSNAttackInfo
    int GetPurchasedGunLevel(WeaponName name) const override;
    // -1 for a mode outside PISTOL, SMG, SHOTGUN, ASSAULT_RIFLE, SNIPER; -1 (logged) when the
    // table has no row for the gun; else the row's BulletDamage, or for PISTOL and SNIPER with the
    // special unlocked at that level the row's PowerfulSniper damage when it has one.
    int GetBulletDamage(WeaponMode mode, WeaponName name, int level) const override;
    // The gun's row has its special unlocked at the gun's purchased level (false without a row).
    bool SpecialUnlocked(WeaponName name) const override;

    // The base-attack row of a gun, or null (logged by the table) when absent or the tables are not read.
    static const BattleSimulationGunConfig* GunRow(WeaponName name);

private:
    PurchasedGuns m_purchasedGuns{};
    WeaponName m_equippedGunType = WeaponName::PISTOL_GLOCK17;
};

}  // namespace game
