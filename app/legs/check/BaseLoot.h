#pragma once
// The gold a won base attack pays, as the game server's rule computes it, for the checks of the
// roads that attack a base: trunc(W × trunc(P / 100 × D / M)) in single precision, at most D × P/100
// × the head-shot rate, and never below the defender's minimum.
#include <algorithm>
#include <cmath>

#include "foundation/BattleSimulationConfig.h"

namespace tavik {

inline int BaseLoot(const game::BattleSimulationConfig& cfg, float w, float m, int d, int defenderGoldNow) {
    if (!(m > 0) || d <= 0) return 0;
    const float rate = std::max(1.0f, cfg.HeadshotGoldBonusRate);
    const float perWeight =
        std::trunc(static_cast<float>(cfg.MaxAchievedGoldPercentage) / 100.0f * static_cast<float>(d) / m);
    int gold = static_cast<int>(std::trunc(std::clamp(w, 0.0f, m * rate) * perWeight));
    gold = std::min(gold, static_cast<int>(d * cfg.MaxAchievedGoldPercentage / 100.0 * rate));
    return std::clamp(gold, 0, std::max(0, defenderGoldNow - std::max(0, cfg.DefenderMinimumGoldRemaining)));
}

}  // namespace tavik
