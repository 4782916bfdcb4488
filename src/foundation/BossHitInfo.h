#pragma once
// The server's record of one boss fight (boss-information and end-boss replies).
#include "foundation/GameEnums.h"
#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

namespace game {

struct BossHitInfo {
    int GID = 0;
    int SoDamage = 0;             // damage dealt in the fight
    platform::DateTime ThoiGian;  // when the fight took place
    BossType Loai{};              // the boss kind (only Boss1 is used)
    double LastRank = 0;          // the player's rank; 100 or more counts as no rank
    TAVIK_RECORD(BossHitInfo, GID, SoDamage, ThoiGian, Loai, LastRank)
};

}  // namespace game
