// The claim ids of a watched video's reward (the economy asks for the reward, src/modes).
#include <fmt/format.h>

#include "foundation/CommonHelper.h"
#include "net/HTTP.h"

namespace game {

using RewardType = HTTPGetRewardFromWatchAdRequest::RewardType;

HTTPGetRewardFromWatchAdRequest HTTP::MakeWatchAdClaim(RewardType rewardType, std::int64_t deviceTicks) const {
    HTTPGetRewardFromWatchAdRequest request;
    request.Type = rewardType;
    const char* kind = rewardType == RewardType::GEM ? "GEM" : "THELUC";
    request.UniqueID = CommonHelper::md5(fmt::format("{}-{}-{}", userInfo.GID, deviceTicks, kind));
    request.EncryptedKey = CommonHelper::GetEncryptedData(userInfo.GID, request.UniqueID);
    return request;
}

}  // namespace game
