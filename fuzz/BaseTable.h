// The base-attack table the record fuzz targets check against: the shipped table's limits (five
// waves, eight units a wave, six unit types of five levels, three layouts of six, eight and ten
// spawn points), built here so that no asset file is read per input.
#pragma once
#include "foundation/BattleSimulationConfig.h"

namespace fuzz {

inline const game::BattleSimulationConfig& BaseTable() {
    static const game::BattleSimulationConfig table = [] {
        game::BattleSimulationConfig t;
        t.MinWave = 2;
        t.MaxWave = 5;
        t.MaxEnemyPerWave = 8;
        t.MaxEnemyPerType = 6;
        t.MaxSpecialEnemyPerType = 2;
        t.DaysToRemoveRevenge = 7;
        for (int type = 1; type <= 6; ++type) {
            game::BattleSimulationEnemyConfig e;
            e.Type = type;
            e.LevelBasedCfgList.resize(5);
            for (int level = 0; level < 5; ++level) e.LevelBasedCfgList[static_cast<std::size_t>(level)].Weight = 1.0f + level;
            t.EnemyCfgList.push_back(e);
        }
        for (int id = 1; id <= 3; ++id) {
            game::BattleSimulationLayoutConfig l;
            l.ID = id;
            l.MaxSpawnPoint = 4 + 2 * id;
            t.LayoutCfgList.push_back(l);
        }
        return t;
    }();
    return table;
}

}  // namespace fuzz
