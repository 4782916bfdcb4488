// A defender's base map as another player's reply brings it: the input is the map's JSON. A map
// the check lets through must be one a battle can fight in bounded work (its waves, its units and
// their weight within the table); whatever the map, the battle never plans more waves than the
// table allows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "BaseTable.h"
#include "FuzzSupport.h"
#include "foundation/RecordChecks.h"
#include "platform/JsonRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    auto map = platform::FromJsonText<game::BSNMapInfo>(fuzz::Text(data, size));
    if (!map) return 0;
    const auto& table = fuzz::BaseTable();
    const int waves = game::BattleWaves(*map, &table);
    if (waves < 0 || waves > table.MaxWave) std::abort();
    if (game::BattleWaves(*map, nullptr) > 10) std::abort();
    if (game::CheckBaseMap(*map, table)) return 0;
    if (map->WaveNuber != waves || map->listWaveInfo.size() > static_cast<std::size_t>(table.MaxWave)) std::abort();
    int units = 0;
    for (const auto& wave : map->listWaveInfo) {
        int inWave = 0;
        for (int slot = 1; slot <= 10; ++slot)
            if (game::BSNMapInfo::GetSlotData(wave.GetSlot(slot))) ++inWave;
        if (inWave > table.MaxEnemyPerWave) std::abort();
        units += inWave;
    }
    const float weight = map->GetTotalEnemyWeights(table);
    if (!std::isfinite(weight) || weight < 0 || weight > 5.0f * static_cast<float>(units)) std::abort();
    return 0;
}
