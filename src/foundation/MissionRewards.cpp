/*
 * Computes whole-number reward and revive amounts from config tables and the numbers passed in,
 * keeping no state of its own. WinBonus picks the table by mission type and takes the endless rate
 * from EndlessStepFor; the other public functions are plain formulas.
 */
#include "foundation/MissionRewards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/ConfigManager.h"

namespace game::rewards {

namespace {

template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

int Saturated(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

EndlessStep EndlessStepFor(int kills, const OtherConfig& other) {
    // Counts the levels strictly below kills: with levels 10, 20, 30, 25 kills count 2 and pick
    // index 1, while exactly 10 kills count 0 and give the empty step. This relies on ascending
    // levels.
    const auto below = std::count_if(other.EndlessKillLevel.begin(), other.EndlessKillLevel.end(),
                                     [kills](int level) { return level < kills; });
    const auto shortest =
        std::min({other.EndlessKillLevel.size(), other.EndlessRewardBP.size(), other.EndlessRewardKC.size()});
    if (below == 0 || shortest == 0) return {};
    const auto i = std::min(static_cast<std::size_t>(below) - 1, shortest - 1);
    return {static_cast<int>(i), other.EndlessRewardBP[i], other.EndlessRewardKC[i]};
}

// nullopt means the table or row is absent, 0 that there is no bonus; a repeated story clear still
// needs its row. PVP and ENDLESS give 0 when OtherCfg is absent.
std::optional<int> WinBonus(const ConfigManager& tables, MISSION_TYPE type, int chapter, int mission,
                            bool firstClear, int kills) {
    switch (type) {
        case MISSION_TYPE::STORY: {
            const auto& chapters = tables.ChapterCfgList();
            const ChapterConfig* c = chapters ? At(*chapters, chapter) : nullptr;
            const ChapterMissionConfig* row = c ? At(c->ListMission, mission) : nullptr;
            if (!row) return std::nullopt;
            return firstClear ? row->BP : 0;
        }
        case MISSION_TYPE::FARM: {
            const auto& farm = tables.FarmMissionCfgList();
            const FarmMissionConfig* row = farm ? At(*farm, mission) : nullptr;
            if (!row) return std::nullopt;
            return row->BP;
        }
        case MISSION_TYPE::WEEKLY_EVENT: {
            const auto& weeks = tables.WeeklyEventCfgList();
            const WeeklyEventConfig* row = weeks ? At(*weeks, chapter) : nullptr;
            if (!row) return std::nullopt;
            return row->BPPerWin;
        }
        case MISSION_TYPE::PVP: {
            const auto& other = tables.OtherCfg();
            return other ? other->PVPWinBP : 0;
        }
        case MISSION_TYPE::ENDLESS: {
            const auto& other = tables.OtherCfg();
            if (!other) return 0;
            return Saturated(static_cast<std::int64_t>(EndlessStepFor(kills, *other).rate) *
                             std::max(0, kills));
        }
        case MISSION_TYPE::BOSS:
        case MISSION_TYPE::CHALLENGE:
        case MISSION_TYPE::BSN:
            return 0;
    }
    return 0;
}

int ChallengeStreakReward(int streak, float rate, int baseReward) {
    const float f = rate * static_cast<float>(baseReward);
    // The product wraps as a 32-bit integer's would.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(
        static_cast<std::int64_t>(streak) * (static_cast<std::int64_t>(streak) + 3)));
    // Streak 2, rate 0.5 and base 100 give 50 * 10 / 2 = 250.
    const double reward = std::trunc(static_cast<double>(f) * static_cast<double>(product) / 2.0);
    // Written as a negated > so that NaN, which fails the comparison, also returns here and never
    // reaches the cast.
    if (!(reward > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(std::min(reward, static_cast<double>(std::numeric_limits<int>::max())));
}

int ReviveGems(int base, int used) {
    // Adds 10, 25 and 45 to base for 1, 2 and 3 uses. One of k and k + 3 is even, so 5k(k + 3)
    // halves exactly.
    const std::int64_t k = std::max(0, used);
    return Saturated(static_cast<std::int64_t>(base) + (5 * k * k + 15 * k) / 2);
}

int Multiplied(int amount, int factor) {
    // A factor below 1 counts as 1, so 50 with factor 0 stays 50.
    return Saturated(static_cast<std::int64_t>(amount) * std::max(1, factor));
}

}  // namespace game::rewards
