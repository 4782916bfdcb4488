#pragma once
// The base-attack mode's data: the record of the "BattleSimulationNetwork" table
// (BattleSimulationConfig: editor limits, prices, gold rules, defender unit types per level, attacker
// guns with their upgrade steps and specials, base layouts) and the base-mode records the game
// server sends (BSNMapInfo with its waves, BSNSoldierInfo, BSNGunInfo, CuuThuInfo). Every member
// name is also the key in the table and on the wire, spelled exactly so ("WaveNuber",
// "listWaveInfo").
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/GameEnums.h"
#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

namespace game {

// ---- defender unit types

struct BattleSimulationEnemyConfig {
    struct BaseData {
        float MaxSpeed = 0;
        float AlertSpeed = 0;
        TAVIK_RECORD(BaseData, MaxSpeed, AlertSpeed)
    };
    struct HealthData {
        float Health = 0;
        float Shields = 0;
        TAVIK_RECORD(HealthData, Health, Shields)
    };
    struct SecondaryFireParamsData {
        float SecondaryFireOdd = 0;
        TAVIK_RECORD(SecondaryFireParamsData, SecondaryFireOdd)
    };
    struct RateOfFireParamsData {
        float MinTimeBetweenVolleys = 0;
        float MaxExtraTimeBetweenVolleys = 0;
        int MinRoundsPerVolleys = 0;
        int MaxRoundsPerVolleys = 0;
        float RateOfFire = 0;
        int PelletPerShot = 0;
        TAVIK_RECORD(RateOfFireParamsData, MinTimeBetweenVolleys, MaxExtraTimeBetweenVolleys, MinRoundsPerVolleys,
                     MaxRoundsPerVolleys, RateOfFire, PelletPerShot)
    };
    struct AccuracyParamsData {
        float Inaccuracy = 0;
        TAVIK_RECORD(AccuracyParamsData, Inaccuracy)
    };
    struct GunData {
        float DelayTimeBeforeFire = 0;
        SecondaryFireParamsData SecondaryFireParams;
        RateOfFireParamsData RateOfFireParams;
        AccuracyParamsData AccuracyParams;
        TAVIK_RECORD(GunData, DelayTimeBeforeFire, SecondaryFireParams, RateOfFireParams, AccuracyParams)
    };
    struct AIDropData {
        int DropAmmo = 0;
        TAVIK_RECORD(AIDropData, DropAmmo)
    };
    // One level of a unit type.
    struct LevelBased {
        float Weight = 0;     // gold weight: a battle pays in proportion to the weights of the units killed
        int UpgradeCost = 0;  // gold price of reaching this level (index 0: unlocking the type)
        BaseData BaseScript;
        HealthData HealthScript;
        GunData GunScript;
        AIDropData AIDropScript;
        TAVIK_RECORD(LevelBased, Weight, UpgradeCost, BaseScript, HealthScript, GunScript, AIDropScript)
    };

    int Type = 0;                 // numbered from 1
    std::string DisplayName;      // "BSN_" + name: localization key; "inven_" + name: sprite
    std::string UnityPrefabName;  // template under "Prefabs/Enemy/BSN/"
    std::vector<LevelBased> LevelBasedCfgList;  // level L at index L - 1

    // Level `level` (from 1); null with an error line for a level outside 1 … count.
    const LevelBased* GetEnemyLevelConfig(int level) const;

    TAVIK_RECORD(BattleSimulationEnemyConfig, Type, DisplayName, UnityPrefabName, LevelBasedCfgList)
};

// ---- attacker guns

struct UpgradeInfo {
    int GoldRequired = 0;  // gold price of going from level k to k + 1 (entry 0 buys the gun)
    int BonusAmmo = 0;     // bullets that level k + 1 adds
    TAVIK_RECORD(UpgradeInfo, GoldRequired, BonusAmmo)
};

// The special upgrade of a gun, unlocked after its last normal step.
struct SpecialUpgrade {
    int GoldRequired = 0;
    TAVIK_RECORD(SpecialUpgrade, GoldRequired)
};
struct GoldenShotSpecialUpgrade : SpecialUpgrade {
    int ActiveProbabilityInPercent = 0;
    int BonusGoldPercentage = 0;
    TAVIK_RECORD_DERIVED(GoldenShotSpecialUpgrade, SpecialUpgrade, ActiveProbabilityInPercent, BonusGoldPercentage)
};
struct CriticalShotSpecialUpgrade : SpecialUpgrade {
    int ActiveProbabilityInPercent = 0;
    int DamageMultiply = 0;
    TAVIK_RECORD_DERIVED(CriticalShotSpecialUpgrade, SpecialUpgrade, ActiveProbabilityInPercent, DamageMultiply)
};
struct ZombieHighDamageSpecialUpgrade : SpecialUpgrade {
    int DamageMultiply = 0;
    TAVIK_RECORD_DERIVED(ZombieHighDamageSpecialUpgrade, SpecialUpgrade, DamageMultiply)
};
struct StopEnemySpecialUpgrade : SpecialUpgrade {
    float EffectTime = 0;
    TAVIK_RECORD_DERIVED(StopEnemySpecialUpgrade, SpecialUpgrade, EffectTime)
};
struct PowerfulSniperSpecialUpgrade : SpecialUpgrade {
    int Damage = 0;
    TAVIK_RECORD_DERIVED(PowerfulSniperSpecialUpgrade, SpecialUpgrade, Damage)
};

// One attacker gun. Levels: 0 not bought; 1 … N bought with that many normal steps
// (N = UpgradeInformation's length); N + 1 with the special unlocked as well.
struct BattleSimulationGunConfig {
    WeaponName Type = WeaponName::NONE;
    std::string DisplayName;
    std::string UnityPrefabName;
    int BulletDamage = 0;
    std::vector<UpgradeInfo> UpgradeInformation = std::vector<UpgradeInfo>(5);  // five zero steps when absent
    std::optional<GoldenShotSpecialUpgrade> GoldenShot;
    std::optional<CriticalShotSpecialUpgrade> CriticalShot;
    std::optional<ZombieHighDamageSpecialUpgrade> ZombieHighDamage;
    std::optional<StopEnemySpecialUpgrade> StopEnemy;
    std::optional<PowerfulSniperSpecialUpgrade> PowerfulSniper;

    // -1 (with a log line) for level 0 or below; else the BonusAmmo of the first min(level, N) steps.
    int GetBulletsNumber(int level) const;
    // Step `currentLevel` while currentLevel < N; null otherwise.
    const UpgradeInfo* GetNextLevelNormalUpgrade(int currentLevel) const;
    bool CanUnlockSpecialUpgrade(int level) const;  // level == N
    bool SpecialUpgradeUnlocked(int level) const;   // level > N
    // GoldenShot, CriticalShot, ZombieHighDamage, StopEnemy, PowerfulSniper; null where absent.
    std::array<const SpecialUpgrade*, 5> SpecialUpgrades() const;
    // The first present special; null when none.
    const SpecialUpgrade* GetSpecialUpgrade() const;

    TAVIK_RECORD(BattleSimulationGunConfig, Type, DisplayName, UnityPrefabName, BulletDamage, UpgradeInformation,
                 GoldenShot, CriticalShot, ZombieHighDamage, StopEnemy, PowerfulSniper)
};

// ---- base layouts

struct BattleSimulationLayoutConfig {
    int ID = 0;  // the layout number (BSNMapInfo.Layout)
    std::string DisplayName;
    std::string UnitySceneName;  // the scene a test of a saved map loads
    int MaxSpawnPoint = 0;       // spawn slots of the layout (a wave has ten)
    int StartSpawnPoint = 0;     // slots 1 … StartSpawnPoint unlocked from the start
    int UnlockPrice = 0;
    std::vector<int> SpawnPointsUnlockPrice;  // price of the next slot, by the number already unlocked
    std::vector<int> WaveUnlockPrice;         // price of the next wave, by its number counted from 0
    TAVIK_RECORD(BattleSimulationLayoutConfig, ID, DisplayName, UnitySceneName, MaxSpawnPoint, StartSpawnPoint,
                 UnlockPrice, SpawnPointsUnlockPrice, WaveUnlockPrice)
};

// ---- the table's root

struct BattleSimulationConfig {
    int MinWave = 0;
    int MaxWave = 0;
    int MaxEnemyPerType = 0;         // placed units of one type, for types below 10
    int MaxSpecialEnemyPerType = 0;  // the same for types 10 and above
    int MaxChestsPerDay = 0;
    int BpCostPerChest = 0;
    int MaxLostCountAllowed = 0;
    float DaysToRemoveRevenge = 0;
    int MaxEnemyPerWave = 0;
    int EnergyPerAttack = 0;
    int GoldPerAttack = 0;
    int GoldPerRematch = 0;
    int MaxAchievedGoldPercentage = 0;
    float HeadshotGoldBonusRate = 0;
    int MaxRankPointGap = 0;
    int DefenderMinimumGoldRemaining = 0;
    int DefendWin = 0;
    int DefendLose = 0;
    int AttackWin = 0;
    int AttackLose = 0;
    std::vector<BattleSimulationEnemyConfig> EnemyCfgList;
    std::vector<BattleSimulationGunConfig> GunCfgList;
    WeaponName DefaultWeaponType = WeaponName::PISTOL_GLOCK17;
    std::vector<BattleSimulationLayoutConfig> LayoutCfgList;
    std::vector<int> RandomBonusGoldPercentage;  // chances of the bonus-gold table
    std::vector<int> RandomBonusGoldReward;      // its rewards, parallel to the chances

    // The first entry of that type / gun / id, in list order; null (with a log line) when none.
    const BattleSimulationEnemyConfig* GetEnemyConfig(int type) const;
    const BattleSimulationGunConfig* GetGunConfig(WeaponName type) const;
    const BattleSimulationLayoutConfig* GetLayoutConfig(int layoutID) const;
    // The gold weight of a unit type at a level; 0 when the type or the level is missing (logged).
    float GetEnemyWeight(int type, int level) const;
    // The reward at the first index where the running sum of the chances reaches randomResult; 0
    // (logged) when it never does or the reward list is shorter.
    int GetBonusGold(int randomResult) const;
    // The number of set bits of the 32-bit value.
    static int GetNumberOfSetBits(int data);

    TAVIK_RECORD(BattleSimulationConfig, MinWave, MaxWave, MaxEnemyPerType, MaxSpecialEnemyPerType, MaxChestsPerDay,
                 BpCostPerChest, MaxLostCountAllowed, DaysToRemoveRevenge, MaxEnemyPerWave, EnergyPerAttack,
                 GoldPerAttack, GoldPerRematch, MaxAchievedGoldPercentage, HeadshotGoldBonusRate, MaxRankPointGap,
                 DefenderMinimumGoldRemaining, DefendWin, DefendLose, AttackWin, AttackLose, EnemyCfgList,
                 GunCfgList, DefaultWeaponType, LayoutCfgList, RandomBonusGoldPercentage, RandomBonusGoldReward)
};

// ---- server records

// One base map of a player.
struct BSNMapInfo {
    // One wave of a map: the unit on each of the ten spawn slots, in slot text form ("3_2": a
    // level-2 unit of type 3; empty, "0" or null: no unit).
    struct BSNWaveInfo {
        int ID = 0;
        int MID = 0;  // the map's ID
        std::string Slot1, Slot2, Slot3, Slot4, Slot5, Slot6, Slot7, Slot8, Slot9, Slot10;

        // Slot 1 … 10; the empty text for any other number.
        std::string GetSlot(int slotID) const;
        // Stores into slot 1 … 10; any other number changes nothing.
        void SetSlotData(int slotID, std::string data);

        TAVIK_RECORD(BSNWaveInfo, ID, MID, Slot1, Slot2, Slot3, Slot4, Slot5, Slot6, Slot7, Slot8, Slot9, Slot10)
    };
    // A parsed slot.
    struct BSNSlotInfo {
        int SoldierType = 0;
        int SoldierLevel = 1;
        friend bool operator==(const BSNSlotInfo&, const BSNSlotInfo&) = default;
    };

    int ID = 0;
    int GID = 0;                 // the owner
    int Layout = 0;              // the ID of its BattleSimulationLayoutConfig
    int SlotUnlockedStatus = 0;  // bit k: slot k + 1 unlocked (shared by all waves)
    int WaveNuber = 0;
    std::vector<BSNWaveInfo> listWaveInfo;

    // None for an empty slot (empty text or "0"); otherwise type and level from "T_L", or type 0 and
    // level 1 when either part is not a decimal integer.
    static std::optional<BSNSlotInfo> GetSlotData(std::string_view raw_data);
    // "T_L".
    static std::string SetSlotData(const BSNSlotInfo& slot);
    // Bit `slot` (mod 32) of `data`.
    static bool IsSlotUnlocked(int data, int slot);

    // The gold weight of every unit on slots 1 … the layout's MaxSpawnPoint of waves 0 … WaveNuber - 1
    // (locked slots count too); 0 when WaveNuber is 0 or less. A missing layout weighs 0 (logged);
    // a missing unit type or level adds nothing (logged). Without an argument: the table in
    // ConfigManager::instance().BsnCfg (0 when absent).
    float GetTotalEnemyWeights() const;
    float GetTotalEnemyWeights(const BattleSimulationConfig& cfg) const;

    TAVIK_RECORD(BSNMapInfo, ID, GID, Layout, SlotUnlockedStatus, WaveNuber, listWaveInfo)
};

// A defender unit type a player owns.
struct BSNSoldierInfo {
    int ID = 0;
    int GID = 0;
    int Type = 0;
    int Level = 0;
    TAVIK_RECORD(BSNSoldierInfo, ID, GID, Type, Level)
};

// An attacker gun a player owns (Type: a WeaponName value; Level: as BattleSimulationGunConfig).
struct BSNGunInfo {
    int ID = 0;
    int GID = 0;
    int Type = 0;
    int Level = 0;
    TAVIK_RECORD(BSNGunInfo, ID, GID, Type, Level)
};

// A revenge entry: a player who attacked this player's base.
struct CuuThuInfo {
    int GID = 0;       // the list owner
    int TargetID = 0;  // the attacker
    platform::DateTime ThoiGianXoa;  // when the entry leaves the list (the attack was 7 days before)
    int Type = 0;      // 1: the attack took gold; 0: it failed
    std::string CuuThuName;
    int CuuThuLevel = 0;
    int GoldLost = 0;
    TAVIK_RECORD(CuuThuInfo, GID, TargetID, ThoiGianXoa, Type, CuuThuName, CuuThuLevel, GoldLost)
};

// A record without members.
struct BSNReplayInfo {
    static void JsonWriteMembers(const BSNReplayInfo&, platform::Json&) {}
    static bool JsonReadMember(BSNReplayInfo&, const std::string&, const platform::Json&) { return false; }
};

}  // namespace game
