/*
 * Holds the player's base-mode guns as a fixed set of slots, each a gun type with its level, plus
 * the equipped gun, and works out bullets and damage from the config table. Awake fills the slots
 * with defaults and then lays the user's saved records over them. Level queries read the slots,
 * while bullet and damage queries take the level from the caller and read the gun's config row.
 * The int queries answer -1 when they have no value to give, so callers must test for it before
 * using the number.
 */
#include "basemode/BSNAttackInfo.h"

#include <string>

#include "engine/Serialize.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "net/HTTP.h"

using namespace engine;

namespace game {

namespace {

// The order here fixes each gun's slot index. An entry beyond kGunCount fails to compile, but a
// missing one would silently leave a zero-valued type in the last slot.
constexpr std::array<WeaponName, BSNAttackInfo::kGunCount> kDefaultGuns = {
    WeaponName::PISTOL_MAKAROV,
    WeaponName::PISTOL_P228,
    WeaponName::PISTOL_GLOCK17,
    WeaponName::SHOTGUN_KS23,
    WeaponName::SHOTGUN_MOSSBERG500,
    WeaponName::SHOTGUN_SAIGA12,
    WeaponName::SMG_UMP45,
    WeaponName::SMG_VITYAZ,
    WeaponName::SMG_BIZON,
    WeaponName::AR_AK47,
    WeaponName::AR_AK12,
    WeaponName::AR_M4A1,
    WeaponName::SR_AWP,
    WeaponName::SR_G3,
};

bool IsBsnGunMode(WeaponMode mode) {
    switch (mode) {
        case WeaponMode::PISTOL:
        case WeaponMode::SMG:
        case WeaponMode::SHOTGUN:
        case WeaponMode::ASSAULT_RIFLE:
        case WeaponMode::SNIPER:
            return true;
        default:
            return false;
    }
}

// Types cast from saved integers may have no enumerator name, so the log falls back to the number.
std::string GunText(WeaponName name) {
    const std::string_view n = EnumName(name);
    return n.empty() ? std::to_string(static_cast<int>(name)) : std::string(n);
}

}  // namespace

void BSNAttackInfo::Awake() {
    InitAttackInfoFromUserData();
}

void BSNAttackInfo::InitDefaultGuns() {
    for (std::size_t i = 0; i < kGunCount; ++i) {
        m_purchasedGuns[i].type = kDefaultGuns[i];
        // Level 0 counts as not purchased in GetBulletsNumber, so a fresh player owns just the gun
        // that is equipped below.
        m_purchasedGuns[i].level = kDefaultGuns[i] == WeaponName::PISTOL_GLOCK17 ? 1 : 0;
    }
    m_equippedGunType = WeaponName::PISTOL_GLOCK17;
}

void BSNAttackInfo::InitAttackInfoFromUserData() {
    // Defaults go first: without an HTTP object they stand as they are, and a gun with no saved
    // record keeps its default level. If a type is recorded twice, the later record wins.
    InitDefaultGuns();
    const HTTP* http = HTTP::Existing();
    if (!http) return;
    const HTTPUserInfo& user = http->UserInfo();
    if (user.BSNGunInfoList) {
        for (const BSNGunInfo& record : *user.BSNGunInfoList) {
            const auto type = static_cast<WeaponName>(record.Type);
            if (!SetPurchasedGunLevel(type, record.Level))
                UlqDebug::LogWarning("BSN: gun record of type " + std::to_string(record.Type) +
                                     " is not a base-mode gun; skipped");
        }
    }
    if (user.Gamer) m_equippedGunType = static_cast<WeaponName>(user.Gamer->BsnEquippedGun);
}

bool BSNAttackInfo::SetPurchasedGunLevel(WeaponName type, int level) {
    const int i = GetPurchasedGunIndex(type);
    if (i < 0) return false;
    m_purchasedGuns[static_cast<std::size_t>(i)].level = level;
    return true;
}

int BSNAttackInfo::GetPurchasedGunIndex(WeaponName type) const {
    for (std::size_t i = 0; i < kGunCount; ++i)
        if (m_purchasedGuns[i].type == type) return static_cast<int>(i);
    return -1;
}

// Returns -1 for a type outside the slots, as distinct from 0 for a listed gun not yet bought.
int BSNAttackInfo::GetPurchasedGunLevel(WeaponName name) const {
    const int i = GetPurchasedGunIndex(name);
    return i < 0 ? -1 : m_purchasedGuns[static_cast<std::size_t>(i)].level;
}

int BSNAttackInfo::GetBulletsNumber(WeaponName type, int level) const {
    // Catches both 0 and the -1 that GetPurchasedGunLevel gives for an unlisted gun.
    if (level <= 0) {
        UlqDebug::Log("Gun #" + std::to_string(level) + " has not been purchased");
        return -1;
    }
    const BattleSimulationGunConfig* row = GunRow(type);
    if (!row) {
        UlqDebug::LogError("BSN: no base-attack gun row for " + GunText(type) + "; its bullets are unknown");
        return -1;
    }
    return row->GetBulletsNumber(level);
}

// Null when the config table is absent, so each caller checks the row before reading it.
const BattleSimulationGunConfig* BSNAttackInfo::GunRow(WeaponName name) {
    const auto& table = ConfigManager::instance().BsnCfg;
    return table ? table->GetGunConfig(name) : nullptr;
}

int BSNAttackInfo::GetBulletDamage(WeaponMode mode, WeaponName name, int level) const {
    if (!IsBsnGunMode(mode)) return -1;
    const BattleSimulationGunConfig* row = GunRow(name);
    if (!row) {
        // A gun without a row keeps the damage its weapon set up; the caller is told by -1.
        UlqDebug::LogError("BSN: no base-attack gun row for " + GunText(name) +
                           "; its damage stays unchanged");
        return -1;
    }
    // The special damage needs all three: a pistol or sniper mode, a level that unlocks it, and a
    // PowerfulSniper entry in the row. An SMG at an unlocking level still gets BulletDamage.
    if ((mode == WeaponMode::PISTOL || mode == WeaponMode::SNIPER) && row->SpecialUpgradeUnlocked(level) &&
        row->PowerfulSniper)
        return row->PowerfulSniper->Damage;
    return row->BulletDamage;
}

bool BSNAttackInfo::SpecialUnlocked(WeaponName name) const {
    const BattleSimulationGunConfig* row = GunRow(name);
    return row && row->SpecialUpgradeUnlocked(GetPurchasedGunLevel(name));
}

}  // namespace game

using game::BSNAttackInfo;
TAVIK_REGISTER(BSNAttackInfo, Behaviour) {}
