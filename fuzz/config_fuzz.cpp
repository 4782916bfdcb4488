// Feeds one input to each of the ten table readers in turn, then asks the lookups that walk what was
// read (the steps after parsing, the unlock trees, the base-attack lookups). Any input must give a
// table or a failure value: no crash, no exception, no unbounded growth.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Log.h"
#include "foundation/ConfigManager.h"

namespace {

using game::ConfigManager;

void AskTheTables(const ConfigManager& cm) {
    const std::vector<std::string> ignore{"C1L1"};
    (void)cm.GetChapterOpenByLevel(10);
    (void)cm.GetStoryMissionCodeName("C1L1");
    (void)cm.GetSceneNameFromIndex(1, 2);
    (void)cm.GetListPVPableMission(3, 4, ignore);
    (void)cm.GetRandomFarmMission(2, ignore);
    (void)cm.GetRandomFarmMissionByLevel(20, {});
    (void)cm.GetRandomChallengeMission(2, {});
    (void)cm.GetFarmSceneNameFromIndex(1);
    if (const auto& u = cm.UnlockSystemCfg()) {
        const game::UnlockMasks masks{0x155, 0x2AA, -1};
        for (int tier = 0; tier <= 7; ++tier) {
            (void)u->IsTierFullUnlock(tier, masks);
            game::UnlockTreeEnum tree{};
            int node = 0;
            (void)u->GetTierNoteData(tier, 0, tree, node);
        }
        for (int t = 0; t < 3; ++t)
            for (int n = 0; n < 14; ++n) {
                (void)u->IsParentUnlock(static_cast<game::UnlockTreeEnum>(t), n, masks);
                (void)u->GetBPUnlock(static_cast<game::UnlockTreeEnum>(t), n);
            }
    }
    if (const auto& b = cm.BsnCfg) {
        (void)b->GetBonusGold(50);
        for (const auto& g : b->GunCfgList) {
            (void)g.GetBulletsNumber(3);
            (void)g.GetSpecialUpgrade();
        }
        game::BSNMapInfo map;
        map.Layout = b->LayoutCfgList.empty() ? 1 : b->LayoutCfgList.front().ID;
        map.WaveNuber = 2;
        map.listWaveInfo.resize(2);
        map.listWaveInfo[0].Slot1 = "1_1";
        map.listWaveInfo[1].Slot2 = "2_3";
        (void)map.GetTotalEnemyWeights(*b);
    }
    if (const auto& o = cm.OtherCfg()) {
        (void)o->GrenadeThrowCooldown(2);
        (void)o->DroppedAmmoWithBonus(1 << 30, game::CombatGunClass::PIS, 2);
        for (const auto& boss : o->Bosses) (void)boss.GetHighestRankAchieve(12.5, 3000);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ConfigManager cm;  // a manager of its own: no World, nothing kept between inputs
    (void)cm.ReadOtherConfig(text);
    (void)cm.ReadGunConfig(text);
    (void)cm.ReadChapterConfig(text);
    (void)cm.ReadUnlockSystemConfig(text);
    (void)cm.ReadFarmMissionConfig(text);
    (void)cm.ReadChallengeMissionConfig(text);
    (void)cm.ReadWeeklyEventConfig(text);
    (void)cm.ReadAchievementConfig(text);
    (void)cm.ReadBattleSimulationConfig(text);
    (void)cm.ReadRewardInfoText(text);
    AskTheTables(cm);
    return 0;
}
