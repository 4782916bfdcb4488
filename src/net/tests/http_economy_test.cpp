// The watched-video claim ids and the user's gun record of the base shop.
#include <gtest/gtest.h>

#include "net/tests/NetTestSupport.h"

namespace game {
namespace {

using testing::NetFixture;

// Covers two results the client works out from its own state, with no server address set and no
// reply pumped: claim ids made from a clock tick, and the gun list that UpgradeGun fills and then
// searches.
class HttpEconomyTest : public ::testing::Test, public NetFixture {};

TEST_F(HttpEconomyTest, WatchAdClaimIdsFollowTheClockTick) {
    using RewardType = HTTPGetRewardFromWatchAdRequest::RewardType;
    const auto a = http->MakeWatchAdClaim(RewardType::GEM, 1000);
    const auto b = http->MakeWatchAdClaim(RewardType::GEM, 1000);
    // Only the tick differs from the first claim, so the changed id must come from it.
    const auto c = http->MakeWatchAdClaim(RewardType::GEM, 1001);
    EXPECT_EQ(a.UniqueID, b.UniqueID);
    EXPECT_NE(a.UniqueID, c.UniqueID);
    EXPECT_EQ(a.UniqueID.size(), 32u);
    EXPECT_EQ(a.EncryptedKey.size(), 32u);
    EXPECT_EQ(a.Type, RewardType::GEM);
}

TEST_F(HttpEconomyTest, UpgradeGunAddsAMissingGunAtLevelOne) {
    HTTPUserInfo user;
    user.GID = 3;
    http->SetUserInfo(user);
    EXPECT_EQ(http->UpgradeGun(4), 1);
    ASSERT_TRUE(http->UserInfo().BSNGunInfoList.has_value());
    EXPECT_EQ(http->UserInfo().BSNGunInfoList->size(), 1u);
    // This GID is the owning user's id, 3, and not the gun number 4 passed in.
    EXPECT_EQ(http->UserInfo().BSNGunInfoList->at(0).GID, 3);
    http->UserInfo().BSNGunInfoList->at(0).Level = 5;
    // The second call finds the stored entry and returns its level, 5, rather than adding another
    // at level 1.
    EXPECT_EQ(http->UpgradeGun(4), 5);
    EXPECT_EQ(http->UserInfo().BSNGunInfoList->size(), 1u);
}

}  // namespace
}  // namespace game
