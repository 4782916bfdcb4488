#include "foundation/CampaignConfig.h"

#include "foundation/UlqDebug.h"

namespace game {

int AchievementPercent(long long amount, int target) {
    if (target <= 0) {
        UlqDebug::LogWarning("AchievementPercent: target " + std::to_string(target) + " is not above 0");
        return 0;
    }
    if (amount <= 0) return 0;
    // 100 × amount overflows nothing below 9.2e16; past that the answer is 100 anyway.
    if (amount >= static_cast<long long>(target)) return 100;
    return static_cast<int>(amount * 100 / target);
}

}  // namespace game
