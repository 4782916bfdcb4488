#pragma once
// The rewards of a won mission by its mode, read from the tables: what the mission-complete popup
// lists and what the game server pays are this one rule.
//
// - The bonus (bpThuong) on top of the run's battle points: a story mission's row "BP" on its first
//   clear (0 when it was cleared before); a farm mission's row "BP"; the weekly event's "BPPerWin";
//   a match's "PVPWinBP"; in endless survival the reached step's battle points per kill times the
//   kills; nothing for a challenge or a base attack.
// - The total (bpTong) is the run's points plus the bonus, and the experience gained equals it.
// - The endless step of k kills is i = (the kill levels strictly below k) - 1: none at or below the
//   first level, never past the shortest of "EndlessKillLevel", "EndlessRewardBP" and
//   "EndlessRewardKC"; its gems are "EndlessRewardKC"[i].
// - Stopping a challenge streak pays ChallengeStreakReward of the streak; a revive costs
//   ReviveGems.
// - The after-win multiplier multiplies each row it offers by "NhanKetQuaHeso": the run's points,
//   the bonus, the experience and, in a match, the rank points won.
#include <optional>

#include "foundation/GameEnums.h"

namespace game {

class ConfigManager;
struct OtherConfig;

namespace rewards {

struct EndlessStep {
    int index = -1;  // -1: no step reached
    int rate = 0;    // battle points per kill
    int gem = 0;
};
EndlessStep EndlessStepFor(int kills, const OtherConfig& other);

// The bonus of a won mission of `type` at (chapter, mission) (the farm row is the mission, the weekly
// event's week the chapter); `firstClear`: the story mission was not cleared before this win;
// `kills`: the run's kills. None when the mode's row is not in its table (or the table is absent).
std::optional<int> WinBonus(const ConfigManager& tables, MISSION_TYPE type, int chapter, int mission,
                            bool firstClear, int kills);

// The battle points that stopping a challenge streak of `streak` wins pays: with f = rate x base in
// single precision, f x (streak x (streak + 3)) / 2, the product in 32-bit integers, the rest in
// double precision, truncated toward zero.
int ChallengeStreakReward(int streak, float rate, int baseReward);

// The gems a revive costs with `used` revives taken already in the mission: the mode's base plus
// the steps 10, 15, 20, ... of the earlier revives, (5 used^2 + 15 used) / 2 (what the defeat
// popup's revive button shows).
int ReviveGems(int base, int used);

// An amount times the multiplier's factor (a factor below 1 counts as 1), kept within an int.
int Multiplied(int amount, int factor);

}  // namespace rewards
}  // namespace game
