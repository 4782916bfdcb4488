// Gems for energy, gold and battle points; the unlock trees; video, daily and challenge rewards.
#include "TestSupport.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "foundation/CommonHelper.h"

namespace gstest {
namespace {

using game::UnlockTreeEnum;

// Runs purchases and reward claims through a test server and compares the reply with the player's
// gems, energy, gold, battle points and unlocks afterwards. The limits and prices come mostly from
// the server's own tables, so most expectations follow the configuration instead of fixed numbers.
// Tests on this fixture use StartStory to spend energy, while the unlock test starts its server
// with a chosen number of gems. Steps within a test build on each other: balances carry over, so a
// purchase moved or added changes the sums expected further down. Refusals are checked by their
// status and, in several places, by balances that stayed as they were.
class EconomyTest : public ServerTest {
protected:
    game::HTTPStartMissionResponse StartStory(Player& p) {
        game::HTTPStartMissionRequest rq;
        return p.Call<Operation::StartMission>(rq);
    }
};

// Two mission starts open a gap below the cap. The gap is then the largest amount on sale: zero, a
// negative count and one point more are refused, and exactly the gap is sold at the price per
// point.
TEST_F(EconomyTest, EnergyCostsGemsUpToTheCap) {
    Player p = Login("energy-buyer");
    const int price = other().MotTheLucGem;
    StartStory(p);
    StartStory(p);
    const int missing = other().MaxTheLuc - p.gamer().TheLuc;
    const int gems = p.gamer().Gem;
    game::HTTPMuaTheLucRequest rq;
    for (int count : {0, -1, missing + 1}) {
        rq.TheLucCount = count;
        EXPECT_EQ(p.Call<Operation::MuaTheLuc>(rq).Status, Status::E_UNKNOWN) << count;
    }
    rq.TheLucCount = missing;
    ASSERT_EQ(p.Call<Operation::MuaTheLuc>(rq).Status, Status::OK);
    EXPECT_EQ(p.gamer().TheLuc, other().MaxTheLuc);
    EXPECT_EQ(p.gamer().Gem, gems - missing * price);
    // At the cap not even one point is sold.
    rq.TheLucCount = 1;
    EXPECT_EQ(p.Call<Operation::MuaTheLuc>(rq).Status, Status::E_UNKNOWN);
    EXPECT_EQ(p.gamer().Gem, gems - missing * price);

    // More than the gems left pay for: refused, nothing changes.
    const int afford = p.gamer().Gem / price;
    // Spends more energy than the remaining gems can buy back. The loop starts one mission more
    // than the whole number of times the mission cost fits into afford: with 25 affordable points
    // and a cost of 10 it runs for i = 0, 1 and 2, spending 30.
    for (int i = 0; i * other().StoryMissionTheLuc <= afford; ++i) StartStory(p);
    const int energy = p.gamer().TheLuc;
    rq.TheLucCount = other().MaxTheLuc - energy;
    // Proves the setup before the refusal is tested: the count fills the gap exactly, so it is
    // within the cap and the price is the reason left to refuse it.
    ASSERT_GT(rq.TheLucCount * price, p.gamer().Gem);
    EXPECT_EQ(p.Call<Operation::MuaTheLuc>(rq).Status, Status::E_UNKNOWN);
    // Fetches the profile again, so that the comparison does not rest on what was known before the
    // refused call.
    p.Call<Operation::UpdateUserInfo>();
    EXPECT_EQ(p.gamer().TheLuc, energy);
}

TEST_F(EconomyTest, GoldBySimplePurchaseOrBundle) {
    Player p = Login("gold-buyer");
    const int gold = p.gamer().Gold, gems = p.gamer().Gem;
    // GoldCount in a SIMPLE purchase is the total the player needs to hold, not the amount to add.
    // The server sells the difference and rounds its price up to whole gems: at 100 gold a gem, a
    // gap of 101 costs 2 gems, yet adds just 101 gold.
    game::HTTPMuaGoldRequest rq;
    rq.Type = game::MuaGoldType::SIMPLE;
    rq.GoldCount = gold + other().GemToGold + 1;  // the price; the missing part rounds up to two gems
    auto simple = p.Call<Operation::MuaGold>(rq);
    ASSERT_EQ(simple.Status, Status::OK);
    EXPECT_EQ(simple.GemNeed, 2);
    EXPECT_EQ(simple.GoldNeed, other().GemToGold + 1);
    EXPECT_EQ(simple.Type, game::MuaGoldType::SIMPLE);
    EXPECT_EQ(p.gamer().Gold, rq.GoldCount) << "the player holds the price, no more";
    // A price the player holds already sells nothing and charges nothing.
    auto held = p.Call<Operation::MuaGold>(rq);
    ASSERT_EQ(held.Status, Status::OK);
    EXPECT_EQ(held.GemNeed, 0);
    EXPECT_EQ(p.gamer().Gem, gems - 2);

    // A bundle adds its full gold on top of what is held, unlike the SIMPLE purchase that fills up
    // to a total. The sums below therefore include the earlier purchase and its two gems.
    rq.Type = game::MuaGoldType::BUNDLE;
    rq.Level = 0;
    auto bundle = p.Call<Operation::MuaGold>(rq);
    ASSERT_EQ(bundle.Status, Status::OK);
    EXPECT_EQ(bundle.GemNeed, other().BundleList[0].Gem);
    EXPECT_EQ(bundle.Level, 0);
    EXPECT_EQ(p.gamer().Gold, gold + other().GemToGold + 1 + other().BundleList[0].Gold);
    EXPECT_EQ(p.gamer().Gem, gems - 2 - other().BundleList[0].Gem);

    // The last bundle and the million gold are there to cost more than the gems left, so both
    // depend on the configured prices and the starting gems. The cast makes a kind outside the
    // enumerators used here, as a number in a request could.
    struct Case {
        const char* name;
        game::MuaGoldType type;
        int count, level;
    } refused[] = {
        {"no gold", game::MuaGoldType::SIMPLE, 0, 0},
        {"no such bundle", game::MuaGoldType::BUNDLE, 0, 99},
        {"bundle beyond the gems", game::MuaGoldType::BUNDLE, 0,
         static_cast<int>(other().BundleList.size()) - 1},
        {"gold beyond the gems", game::MuaGoldType::SIMPLE, 1'000'000, 0},
        {"unknown kind", static_cast<game::MuaGoldType>(5), 10, 0},
    };
    for (const auto& c : refused) {
        game::HTTPMuaGoldRequest r;
        r.Type = c.type;
        r.GoldCount = c.count;
        r.Level = c.level;
        EXPECT_EQ(p.Call<Operation::MuaGold>(r).Status, Status::E_UNKNOWN) << c.name;
    }
}

// Leaves room for 10 more in both currencies and grants plenty of gems, so that a shortage of gems
// cannot be what refuses the purchases. Eleven battle points would come to one past the largest
// int.
TEST_F(EconomyTest, PurchasesThatWouldPassWhatACurrencyHoldsAreRefused) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Player p = Login("rich");
    EditProfile(p.gid, [](gameserver::ServerProfile& s) {
        s.Gamer.Gold = kMax - 10;
        s.Gamer.BattlePoint = kMax - 10;
        s.Gamer.Gem = 1'000'000;
    });
    // EditProfile changes the profile on the server's side, so the player's copy is fetched before
    // its gems are taken as the baseline.
    p.Call<Operation::UpdateUserInfo>();
    const int gems = p.gamer().Gem;

    game::HTTPMuaGoldRequest gold;
    gold.Type = game::MuaGoldType::BUNDLE;
    gold.Level = 0;
    // A first bundle of 10 gold or less would fit, and the refusal below would then test nothing.
    ASSERT_GT(other().BundleList[0].Gold, 10);
    EXPECT_EQ(p.Call<Operation::MuaGold>(gold).Status, Status::E_UNKNOWN);
    game::HTTPMuaExpRequest exp;
    exp.Exp = 11;
    exp.Tree = UnlockTreeEnum::GUN_BASIC_TREE;
    EXPECT_EQ(p.Call<Operation::MuaExp>(exp).Status, Status::E_UNKNOWN);
    p.Call<Operation::UpdateUserInfo>();
    EXPECT_EQ(p.gamer().Gem, gems) << "nothing charged";
    EXPECT_EQ(p.gamer().Gold, kMax - 10);
    EXPECT_EQ(p.gamer().BattlePoint, kMax - 10);
}

// Starts with 1000 gems, out of which the tests pay for battle points and for the reset of the
// trees.
class UnlockTest : public ServerTest {
protected:
    void SetUp() override {
        gameserver::ServerOptions options;
        options.startGems = 1000;
        StartServer(options);
    }
    game::HTTPUnlockUpdateResponse Unlock(Player& p, UnlockTreeEnum tree, int node) {
        game::HTTPUnlockUpdateRequest rq;
        rq.Tree = tree;
        rq.UpdateID = node;
        return p.Call<Operation::UnlockUpdate>(rq);
    }
};

TEST_F(UnlockTest, NodesCostBattlePointsNeedTheirParentAndResetGivesThemBack) {
    Player p = Login("skills");
    const int zoom1 = static_cast<int>(game::GunBasicUnlockEnum::ZOOM1);
    const int zoom2 = static_cast<int>(game::GunBasicUnlockEnum::ZOOM2);
    const auto& cfg = server_->tables().unlocks();
    const int price1 = cfg.GetBPUnlock(UnlockTreeEnum::GUN_BASIC_TREE, zoom1);
    const int price2 = cfg.GetBPUnlock(UnlockTreeEnum::GUN_BASIC_TREE, zoom2);
    ASSERT_GT(price1, 0);
    EXPECT_EQ(Unlock(p, UnlockTreeEnum::GUN_BASIC_TREE, zoom1).Status, Status::E_UNKNOWN)
        << "no battle points";

    // Battle points bought with gems for the node, bought at once.
    const int gems = p.gamer().Gem;
    // Taken before the purchase because battle points bought with gems can also raise the level,
    // and each level gained pays gems back. The balance checked below counts both.
    const int level = p.gamer().Level;
    game::HTTPMuaExpRequest buy;
    // Buys exactly the node's price and names the node in UpdateID, so one call both buys the
    // points and spends them. That is why the balance ends at 0 with ZOOM1 owned.
    buy.Exp = price1;
    buy.Tree = UnlockTreeEnum::GUN_BASIC_TREE;
    buy.UpdateID = zoom1;
    auto bought = p.Call<Operation::MuaExp>(buy);
    ASSERT_EQ(bought.Status, Status::OK) << bought.ErrorMsg;
    // Whole-number division rounded up: a price of 250 at 100 points a gem gives (250 + 99) / 100
    // = 3 gems.
    EXPECT_EQ(bought.gemsSpent, (price1 + other().GemToExp - 1) / other().GemToExp);
    EXPECT_EQ(bought.unlockNodeName, "ZOOM1");
    EXPECT_EQ(bought.unlockTier, 1);
    EXPECT_EQ(p.gamer().Gem, gems - bought.gemsSpent + other().GemThuongLenLevel * (p.gamer().Level - level));
    EXPECT_TRUE(p.gamer().CheckGunBasicUnlock(game::GunBasicUnlockEnum::ZOOM1));
    EXPECT_EQ(p.gamer().BattlePoint, 0);

    // The run's points and the first clear's come to the second node's price.
    const int firstClear = (*server_->tables().config().ChapterCfgList())[0].ListMission[0].BP;
    // The run must bring the rest itself, so the first clear alone may not reach the price. With a
    // price of 30 and a first clear of 10, the run is given 20 points.
    ASSERT_GT(price2, firstClear);
    ClearStory(p, 1, price2 - firstClear);
    struct Case {
        const char* name;
        UnlockTreeEnum tree;
        int node;
    } refused[] = {
        {"owned already", UnlockTreeEnum::GUN_BASIC_TREE, zoom1},
        {"parent not owned", UnlockTreeEnum::GUN_BASIC_TREE,
         static_cast<int>(game::GunBasicUnlockEnum::AMMO2)},
        {"no such node", UnlockTreeEnum::GUN_BASIC_TREE, 60},
        {"no such tree", static_cast<UnlockTreeEnum>(9), zoom1},
    };
    // Tried while the player holds exactly the price of ZOOM2. A refusal that took points would
    // make the unlock after the loop fail.
    for (const auto& c : refused) EXPECT_EQ(Unlock(p, c.tree, c.node).Status, Status::E_UNKNOWN) << c.name;
    auto second = Unlock(p, UnlockTreeEnum::GUN_BASIC_TREE, zoom2);
    ASSERT_EQ(second.Status, Status::OK) << second.ErrorMsg;
    EXPECT_EQ(second.unlockNodeName, "ZOOM2");
    EXPECT_EQ(second.unlockTier, 2);
    EXPECT_EQ(p.gamer().BattlePoint, 0);

    // Another player's nodes: their GID with this player's token is refused.
    Player q = Login("other-skills");
    // Built by hand and sent through the plain client, because the request must pair one player's
    // GID with the other's token.
    game::HTTPUnlockUpdateRequest theirs;
    theirs.GID = q.gid;
    theirs.AccessToken = p.token;
    theirs.UpdateID = zoom1;
    EXPECT_EQ(client_->Call<Operation::UnlockUpdate>(theirs).Status, Status::E_INVALID_ACCESS_TOKEN);
    q.Call<Operation::UpdateUserInfo>();
    EXPECT_EQ(q.gamer().GunBasicUnlock, 0);

    const int before = p.gamer().Gem;
    ASSERT_EQ(p.Call<Operation::ResetAllUnlockTree>().Status, Status::OK);
    // The reset returns the points of both nodes, including those first bought with gems, and
    // charges its own fee in gems.
    EXPECT_EQ(p.gamer().BattlePoint, price1 + price2);
    EXPECT_EQ(p.gamer().Gem, before - other().ResetAllUnlockTreeGem);
    EXPECT_TRUE(p.gamer().DoesntUnlockAnySkill());
}

// The digest of a claim, made here from the settings file (as the client makes it).
std::string ClaimKey(int gid, const std::string& uniqueId) {
    std::ifstream file(kAssets + "/Settings/Digest.json");
    std::ostringstream text;
    text << file.rdbuf();
    auto settings = platform::FromJsonText<game::DigestSettings>(text.str());
    EXPECT_TRUE(settings);
    // The digest covers the prefix, the decimal text of the player's id plus the addend, and the
    // claim's id, in that order. With an id of 7 and an addend of 100 the middle part is "107".
    // The sum is made in 64 bits, so it cannot overflow an int.
    return platform::Md5Hex(settings->Prefix +
                            std::to_string(static_cast<std::int64_t>(gid) + settings->Addend) + uniqueId);
}

TEST_F(EconomyTest, VideoRewardsAreCappedPerDayAndEachClaimPaysOnce) {
    using RewardType = game::HTTPGetRewardFromWatchAdRequest::RewardType;
    Player p = Login("viewer");
    int serial = 0;
    // Sends a claim that is valid unless told otherwise: an empty id becomes a fresh one from the
    // serial number, and an empty key becomes the right digest. The key is made after the id,
    // which it covers.
    auto claim = [&](RewardType type, std::string id = {}, std::string key = {}) {
        game::HTTPGetRewardFromWatchAdRequest rq;
        rq.Type = type;
        rq.UniqueID = id.empty() ? platform::Md5Hex("claim-" + std::to_string(serial++)) : id;
        rq.EncryptedKey = key.empty() ? ClaimKey(p.gid, rq.UniqueID) : key;
        return p.Call<Operation::RequestGetRewardFromWatchAd>(rq);
    };
    const int gems = p.gamer().Gem;
    auto first = claim(RewardType::GEM, platform::Md5Hex("first"));
    ASSERT_EQ(first.Status, Status::OK) << first.ErrorMsg;
    EXPECT_EQ(first.Type, RewardType::GEM);
    EXPECT_EQ(first.Reward, other().WatchVideoGem);
    EXPECT_EQ(p.gamer().Gem, gems + other().WatchVideoGem);

    EXPECT_EQ(claim(RewardType::GEM, platform::Md5Hex("first")).Status, Status::E_UNKNOWN) << "a reused id";
    EXPECT_EQ(claim(RewardType::GEM, {}, std::string(32, '0')).Status, Status::E_UNKNOWN) << "a wrong digest";
    // The digest matches this id, so the form of the id is what gets the claim refused.
    EXPECT_EQ(claim(RewardType::GEM, "NOT-HEX", ClaimKey(p.gid, "NOT-HEX")).Status, Status::E_UNKNOWN);
    EXPECT_EQ(claim(static_cast<RewardType>(7)).Status, Status::E_UNKNOWN) << "an unknown reward";

    StartStory(p);
    const int energy = p.gamer().TheLuc;
    auto energyClaim = claim(RewardType::THELUC);
    ASSERT_EQ(energyClaim.Status, Status::OK);
    EXPECT_EQ(p.gamer().TheLuc, energy + other().WatchVideoEnergy);
    // Starts at 2 because one gem claim and one energy claim were paid; both kinds share the day's
    // count, and refused claims do not use it up. With a limit of 5 the loop makes three more
    // claims.
    for (int used = 2; used < other().LuotGetGemFromAd; ++used)
        ASSERT_EQ(claim(RewardType::GEM).Status, Status::OK);
    EXPECT_EQ(p.gamer().GetLuotGemFromAds(), other().LuotGetGemFromAd);
    EXPECT_EQ(claim(RewardType::GEM).Status, Status::E_UNKNOWN) << "the day's claims are used";
    Advance(24 * 3600);
    EXPECT_EQ(claim(RewardType::GEM).Status, Status::OK) << "a new server day";
}

TEST_F(EconomyTest, DailyRewardOnceADayByRankTier) {
    Player p = Login("daily");
    for (int index : {0, 4}) {
        game::HTTPGetDailyRewardsRequest bad;
        bad.reward_index = index;
        EXPECT_EQ(p.Call<Operation::RequestGetDailyRewards>(bad).Status, Status::E_UNKNOWN) << index;
    }
    // Counts the thresholds a player with 0 rank points has reached, which is the index into the
    // reward lists: thresholds of 0, 100 and 200 would give tier 1.
    int tier = 0;  // the thresholds at or below the rank points (0)
    for (int t : other().DailyRewardsUpPoint) tier += t <= 0;
    game::HTTPGetDailyRewardsRequest rq;
    rq.reward_index = 1;
    ASSERT_EQ(p.Call<Operation::RequestGetDailyRewards>(rq).Status, Status::OK);
    EXPECT_EQ(p.gamer().BattlePoint, other().DailyRewardsExp[static_cast<std::size_t>(tier)]);
    EXPECT_TRUE(p.gamer().IsGetDailyRewards());
    // Another index on the same day is refused too: the day allows one reward in all, not one of
    // each kind.
    rq.reward_index = 3;
    EXPECT_EQ(p.Call<Operation::RequestGetDailyRewards>(rq).Status, Status::E_UNKNOWN) << "taken today";
    Advance(24 * 3600);
    // Read after the day has changed, so that the gold compared below is what the player holds
    // just before the claim.
    const int gold = p.Call<Operation::UpdateUserInfo>().UpdateUserInfo->Gamer->Gold;
    ASSERT_EQ(p.Call<Operation::RequestGetDailyRewards>(rq).Status, Status::OK);
    EXPECT_EQ(p.gamer().Gold, gold + other().DailyRewardsGold[static_cast<std::size_t>(tier)]);
}

}  // namespace
}  // namespace gstest
