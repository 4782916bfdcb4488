/*
 * Answers lookups in the base-attack table and turns a map's slot texts into a total gold weight.
 * The finders scan their lists in order and return pointers into the table itself, so a result is
 * valid only while the table lives and its lists are not resized. GetTotalEnemyWeights joins the
 * parts: the layout bounds the slots, each slot text is parsed, and the unit found is weighed
 * through the type and level lookups.
 */
#include "foundation/BattleSimulationConfig.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"

namespace game {

// ---- BattleSimulationEnemyConfig

const BattleSimulationEnemyConfig::LevelBased* BattleSimulationEnemyConfig::GetEnemyLevelConfig(int level) const {
    // Level 0 must be refused as well as negatives, since level - 1 is the index: with three
    // entries, levels 1 to 3 read indexes 0 to 2.
    if (level < 1 || static_cast<std::size_t>(level) > LevelBasedCfgList.size()) {
        UlqDebug::LogError(UlqDebug::Join({"Enemy #", Type, ", ", DisplayName, " doesn't have level ", level,
                                           " in config file"}));
        return nullptr;
    }
    return &LevelBasedCfgList[static_cast<std::size_t>(level - 1)];
}

// ---- BattleSimulationGunConfig

int BattleSimulationGunConfig::GetBulletsNumber(int level) const {
    if (level <= 0) {
        UlqDebug::Log("Gun " + std::string(EnumName(Type)) + " has not been purchased");
        return -1;
    }
    // The level that stands for the special upgrade adds no bullets: with bonuses 10, 5, 5, level
    // 2 gives 15 and levels 3 and 4 both give 20.
    const std::size_t steps = std::min(static_cast<std::size_t>(level), UpgradeInformation.size());
    long long sum = 0;
    for (std::size_t i = 0; i < steps; ++i) sum += UpgradeInformation[i].BonusAmmo;
    // The sum is kept in 64 bits and clamped, so large table values saturate instead of
    // overflowing int.
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const UpgradeInfo* BattleSimulationGunConfig::GetNextLevelNormalUpgrade(int currentLevel) const {
    // At level N no normal step is left, which is the level where CanUnlockSpecialUpgrade becomes
    // true.
    if (currentLevel < 0 || static_cast<std::size_t>(currentLevel) >= UpgradeInformation.size()) return nullptr;
    return &UpgradeInformation[static_cast<std::size_t>(currentLevel)];
}

bool BattleSimulationGunConfig::CanUnlockSpecialUpgrade(int level) const {
    // With five steps, level 5 can unlock the special and level 6 already has it; no level
    // satisfies both tests.
    return level >= 0 && static_cast<std::size_t>(level) == UpgradeInformation.size();
}

bool BattleSimulationGunConfig::SpecialUpgradeUnlocked(int level) const {
    return level >= 0 && static_cast<std::size_t>(level) > UpgradeInformation.size();
}

std::array<const SpecialUpgrade*, 5> BattleSimulationGunConfig::SpecialUpgrades() const {
    // The pointers refer to the optionals inside this config, so they must not outlive it.
    auto p = [](const auto& o) -> const SpecialUpgrade* { return o ? &*o : nullptr; };
    return {p(GoldenShot), p(CriticalShot), p(ZombieHighDamage), p(StopEnemy), p(PowerfulSniper)};
}

const SpecialUpgrade* BattleSimulationGunConfig::GetSpecialUpgrade() const {
    // The array's order decides which special wins when a gun has several.
    for (const SpecialUpgrade* s : SpecialUpgrades())
        if (s) return s;
    return nullptr;
}

// ---- BattleSimulationConfig

const BattleSimulationEnemyConfig* BattleSimulationConfig::GetEnemyConfig(int type) const {
    for (const auto& e : EnemyCfgList)
        if (e.Type == type) return &e;
    UlqDebug::Log(UlqDebug::Join({"Enemy ID ", type, " does not exist."}));
    return nullptr;
}

const BattleSimulationGunConfig* BattleSimulationConfig::GetGunConfig(WeaponName type) const {
    for (const auto& g : GunCfgList)
        if (g.Type == type) return &g;
    // A value without a name is logged by its number.
    const std::string_view name = EnumName(type);
    UlqDebug::Log("Gun type #" + (name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name)) +
                  " doesn't exist.");
    return nullptr;
}

const BattleSimulationLayoutConfig* BattleSimulationConfig::GetLayoutConfig(int layoutID) const {
    for (const auto& l : LayoutCfgList)
        if (l.ID == layoutID) return &l;
    UlqDebug::LogError(UlqDebug::Join({"Layout #", layoutID, " does not exist."}));
    return nullptr;
}

float BattleSimulationConfig::GetEnemyWeight(int type, int level) const {
    const auto* enemy = GetEnemyConfig(type);
    // GetEnemyConfig has already logged the missing type.
    if (!enemy) return 0.0f;
    const auto* lv = enemy->GetEnemyLevelConfig(level);
    return lv ? lv->Weight : 0.0f;
}

int BattleSimulationConfig::GetBonusGold(int randomResult) const {
    long long sum = 0;
    for (std::size_t i = 0; i < RandomBonusGoldPercentage.size(); ++i) {
        sum += RandomBonusGoldPercentage[i];
        // With chances 50, 30, 20 a roll of 50 takes the first reward, 51 the second and 81 the
        // third; a roll of 101 passes the whole table and ends at the log line.
        if (sum >= randomResult) {
            if (i < RandomBonusGoldReward.size()) return RandomBonusGoldReward[i];
            break;
        }
    }
    UlqDebug::Log("GetBonusGold: Something happened. Please debug.");
    return 0;
}

int BattleSimulationConfig::GetNumberOfSetBits(int data) {
    // The unsigned cast is needed because std::popcount takes only unsigned types; -1 counts as
    // 32.
    return std::popcount(static_cast<std::uint32_t>(data));
}

// ---- BSNMapInfo

std::string BSNMapInfo::BSNWaveInfo::GetSlot(int slotID) const {
    // Maps the slot number, counted from 1, to the separately named members; the range test must
    // come before the array is indexed.
    const std::string* slots[] = {&Slot1, &Slot2, &Slot3, &Slot4, &Slot5, &Slot6, &Slot7, &Slot8, &Slot9, &Slot10};
    if (slotID < 1 || slotID > 10) return {};
    return *slots[slotID - 1];
}

void BSNMapInfo::BSNWaveInfo::SetSlotData(int slotID, std::string data) {
    std::string* slots[] = {&Slot1, &Slot2, &Slot3, &Slot4, &Slot5, &Slot6, &Slot7, &Slot8, &Slot9, &Slot10};
    if (slotID < 1 || slotID > 10) return;
    *slots[slotID - 1] = std::move(data);
}

namespace {
std::optional<int> ParseDecimal(std::string_view s) {
    if (s.empty()) return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be consumed, so "3x" is refused, as is a number too large for int.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}
}  // namespace

std::optional<BSNMapInfo::BSNSlotInfo> BSNMapInfo::GetSlotData(std::string_view raw_data) {
    if (raw_data.empty() || raw_data == "0") return std::nullopt;
    BSNSlotInfo slot;  // type 0, level 1 unless both parts parse
    const auto cut = raw_data.find('_');
    if (cut == std::string_view::npos) return slot;
    const auto type = ParseDecimal(raw_data.substr(0, cut));
    // Only the first underscore separates: "3_2_1" leaves "2_1" as the level, which does not
    // parse.
    const auto level = ParseDecimal(raw_data.substr(cut + 1));
    // Both parts are checked before either is stored, so "3_x" yields type 0, level 1 and never a
    // half-read type 3.
    if (!type || !level) return slot;
    slot.SoldierType = *type;
    slot.SoldierLevel = *level;
    return slot;
}

std::string BSNMapInfo::SetSlotData(const BSNSlotInfo& slot) {
    // GetSlotData reads this form back to the same values; type 0 at level 1 becomes "0_1", which
    // is distinct from the empty-slot mark "0".
    return std::to_string(slot.SoldierType) + "_" + std::to_string(slot.SoldierLevel);
}

bool BSNMapInfo::IsSlotUnlocked(int data, int slot) {
    // Slots count from 0 here, unlike in GetSlot: data 5 has slots 0 and 2 set. The mask keeps the
    // shift within 0 to 31, and the unsigned cast keeps the sign bit from being copied down.
    return ((static_cast<std::uint32_t>(data) >> (slot & 31)) & 1u) != 0;
}

float BSNMapInfo::GetTotalEnemyWeights() const {
    const auto cfg = ConfigManager::instance().BsnCfg;
    if (!cfg) {
        UlqDebug::LogWarning("BSNMapInfo.GetTotalEnemyWeights: no base-attack table is loaded");
        return 0.0f;
    }
    return GetTotalEnemyWeights(*cfg);
}

float BSNMapInfo::GetTotalEnemyWeights(const BattleSimulationConfig& cfg) const {
    // Must precede the casts to size_t below, where a negative count would become huge.
    if (WaveNuber <= 0) return 0.0f;
    const auto* layout = cfg.GetLayoutConfig(Layout);
    if (!layout) return 0.0f;
    // A wave holds ten slots, so a larger layout value is capped; zero or less leaves the inner
    // loop without a pass.
    const int slots = std::min(layout->MaxSpawnPoint, 10);
    // Limits the loop to waves that are really in the list, so a count of 5 with 3 entries sums
    // three.
    const std::size_t waves = std::min(static_cast<std::size_t>(WaveNuber), listWaveInfo.size());
    if (waves < static_cast<std::size_t>(WaveNuber))
        UlqDebug::LogWarning(UlqDebug::Join({"BSNMapInfo ", ID, ": WaveNuber ", WaveNuber, " but only ",
                                             static_cast<int>(listWaveInfo.size()), " waves"}));
    float sum = 0.0f;
    for (std::size_t w = 0; w < waves; ++w) {
        for (int s = 1; s <= slots; ++s) {
            // Empty slots are skipped without a lookup, while a malformed text is still looked up
            // as type 0, level 1.
            if (const auto slot = GetSlotData(listWaveInfo[w].GetSlot(s)))
                sum += cfg.GetEnemyWeight(slot->SoldierType, slot->SoldierLevel);
        }
    }
    return sum;
}

}  // namespace game
