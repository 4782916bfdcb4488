// The economy's popups played by touch against the game server on 127.0.0.1, from the menu of a
// returning player: what each shows, and what the server's store holds afterwards.
#include "modes/tests/economy_support.h"

#include <algorithm>

#include "foundation/PopupNetworkLoading.h"
#include "foundation/PopupYes.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIContainerCampaign.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIEventButton.h"
#include "menu/GUIMissionChapterItem.h"
#include "menu/GUIMissionIcon.h"
#include "menu/PopupStartCampaign.h"
#include "missionapi/IModes.h"
#include "modes/EconomyOperations.h"
#include "modes/GoldPurchaseItem.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "modes/PopupDailyReward.h"
#include "modes/PopupEnergy.h"
#include "modes/PopupGoldPurchase.h"
#include "modes/PopupGoldPurchaseSuccess.h"
#include "modes/PopupPurchase.h"
#include "modes/PopupUpLevel.h"
#include "modes/PopupVideoReward.h"
#include "modes/PopupX5Bounus.h"
#include "platform/Services.h"
#include "ui/UIButton.h"
#include "ui/UIGrid.h"

namespace game::economytest {
namespace {

using engine::GameObject;

// The table is looked up again on each call, so the expected amounts follow the loaded
// configuration instead of being written into the tests. The pointer is dereferenced unchecked, so
// the configs must be loaded before this is called.
const OtherConfig& Table() {
    return *ConfigManager::instance().OtherCfg();
}

class EconomyPlay : public EconomyRoad {
protected:
    // A fatal assertion inside TapIn returns from TapIn alone, so after a failed tap the test
    // itself goes on and fails at its next check.
    void TapGo() { TapIn(PopupStartCampaign::instance().get(), "BtnGo"); }
};

// EditStored writes the note to the server's store and has the client fetch its profile again, so
// both sides agree on four used videos before the shop opens. The fifth video must then pay and
// also take the button away.
TEST_F(EconomyPlay, GemShopVideoPaysGemsUntilTheDaysLastVideo) {
    if (!Open()) return;
    // The daily reward opens by itself on this player's menu. It is waited for and closed first,
    // so that it can't come up in the middle of the popups under test.
    DismissDailyReward();
    // Four of the day's five gem videos are used.
    EditStored([](gameserver::ServerProfile& p) { p.Gamer.GhiChuTrongNgay += "GemAds_04;"; });
    const Wallet before = StoredWallet();

    TapTopBar("BtnBuyGem");
    PopupPurchase* shop = PopupPurchase::instance().get();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->btnWatchVideo->activeSelf()) << "one video is left today";
    TapIn(shop, "BtnWatchVideo");
    // The reward popup needs the video to end and the server to answer, so frames are pumped until
    // it exists instead of being checked straight after the tap.
    ASSERT_TRUE(Pump([] { return PopupVideoReward::Instance().get() != nullptr; })) << "no reward came";
    PopupVideoReward* reward = PopupVideoReward::Instance().get();
    EXPECT_TRUE(reward->gemGrp->activeSelf());
    EXPECT_FALSE(reward->theLucGrp->activeSelf());
    EXPECT_EQ(Text(reward->lbGem), "+" + std::to_string(Table().WatchVideoGem));
    EXPECT_FALSE(shop->gameObject()->activeSelf()) << "the shop hides behind the reward";

    TapIn(reward, "BtnOK");
    EXPECT_FALSE(PopupVideoReward::Instance());
    ASSERT_TRUE(PopupPurchase::instance());
    // The pointer taken before the video is used again here: the shop was only deactivated behind
    // the reward, not destroyed and made anew.
    EXPECT_TRUE(shop->gameObject()->activeSelf()) << "the shop comes back";
    EXPECT_FALSE(shop->btnWatchVideo->activeSelf()) << "the day's last video was watched";

    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Gamer.Gem, before.gem + Table().WatchVideoGem);
    // The count goes from the four set up above to 5, which shows that the server wrote the
    // watched video into the day's note along with the gems.
    EXPECT_EQ(stored->Gamer.GetLuotGemFromAds(), 5);
    EXPECT_EQ(Gamer().Gem, stored->Gamer.Gem) << "the top bar's profile has the reply";
}

TEST_F(EconomyPlay, GoldShopBundleIsBoughtOnceConfirmed) {
    if (!Open()) return;
    DismissDailyReward();
    const Wallet before = StoredWallet();
    // A copy of the second bundle, since indices start at 0. The tile is looked up below by the
    // same Level value, 1.
    const GoldBundle bundle = Table().BundleList.at(1);

    TapTopBar("BtnBuyGold");
    PopupGoldPurchase* shop = PopupGoldPurchase::instance().get();
    ASSERT_NE(shop, nullptr);
    std::vector<GoldPurchaseItem*> tiles;
    for (engine::Transform* t : shop->Grid->GetChildList())
        tiles.push_back(t->gameObject()->GetComponent<GoldPurchaseItem>());
    ASSERT_EQ(tiles.size(), Table().BundleList.size());
    // The tile is found by its Level and not by its place in the grid, so the order of the grid's
    // children does not matter. The null check covers a child without a GoldPurchaseItem, for
    // which the list holds a null pointer.
    auto second =
        std::find_if(tiles.begin(), tiles.end(), [](GoldPurchaseItem* i) { return i && i->Level == 1; });
    ASSERT_NE(second, tiles.end());
    EXPECT_EQ(Text((*second)->lbGold), std::to_string(bundle.Gold));
    Tap((*second)->gameObject());

    EXPECT_FALSE(PopupGoldPurchase::instance()) << "the shop closes as a tile is chosen";
    PopupBuyGoldToUnlock* exchange = PopupBuyGoldToUnlock::instance().get();
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(Text(exchange->Title), "ARE YOU SURE?");
    EXPECT_EQ(Text(exchange->Lb_GoldNeed), std::to_string(bundle.Gold));
    EXPECT_EQ(Text(exchange->Lb_GemNeed), std::to_string(bundle.Gem));
    TapIn(exchange, "BtnYes");

    ASSERT_TRUE(Pump([] { return PopupGoldPurchaseSuccess::instance().get() != nullptr; }));
    EXPECT_FALSE(PopupBuyGoldToUnlock::instance());
    EXPECT_EQ(Text(PopupGoldPurchaseSuccess::instance()->AddGold), "+" + std::to_string(bundle.Gold));
    TapIn(PopupGoldPurchaseSuccess::instance().get(), "BtnOK");
    EXPECT_FALSE(PopupGoldPurchaseSuccess::instance());
    // The whole wallet is compared, so the check also fails if energy or battle points moved, or
    // if the bundle was charged twice.
    EXPECT_EQ(StoredWallet(),
              (Wallet{before.gem - bundle.Gem, before.gold + bundle.Gold, before.theLuc, before.bp}));
}

// A base-mode action short of gold: the exchange sells what is missing to the price, then the
// action runs, once.
TEST_F(EconomyPlay, MissingGoldIsSoldToThePriceAndTheActionRunsOnce) {
    if (!Open()) return;
    DismissDailyReward();
    const Wallet before = StoredWallet();
    int ran = 0;
    bool waitOpenWhenRan = false;
    // A price equal to the gold held is already covered, so no popup is made. Both callbacks add
    // to the same counter, so the total of 1 checked at the end leaves no room for this one
    // running besides the exchange's.
    EXPECT_EQ(PopupBuyGoldToUnlock::Create(before.gold, [&] { ++ran; }), nullptr) << "the gold suffices";
    // The missing gold is five gems' worth plus one, which rounds up to six gems. With a rate of
    // 100 gold per gem, for example, 501 gold is missing: five gems would cover 500, so six are
    // asked.
    const int price = before.gold + 5 * Table().GemToGold + 1;  // six gems
    PopupBuyGoldToUnlock* exchange = PopupBuyGoldToUnlock::Create(price, [&] {
        ++ran;
        // Recorded inside the callback, because by the time the test can look, the network popup
        // may have closed anyway.
        waitOpenWhenRan = PopupNetworkLoading::instance() != nullptr;
    });
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(Text(exchange->Title), "NOT ENOUGH GOLD");
    EXPECT_EQ(Text(exchange->Lb_GoldNeed), std::to_string(price - before.gold));
    EXPECT_EQ(Text(exchange->Lb_GemNeed), "6");
    TapIn(exchange, "BtnYes");
    ASSERT_TRUE(Pump([] { return !PopupBuyGoldToUnlock::instance(); }));
    // Two more frames after the popup has gone give a second run of the action the chance to show
    // up in the counter.
    Settle(2);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(waitOpenWhenRan) << "the held action runs after the network wait closed";
    // The gold ends at exactly the price: only the missing amount is added, not the full worth of
    // six gems. At 100 gold per gem that is 501 and not 600. The callback spends nothing, so the
    // bought gold is still there.
    EXPECT_EQ(StoredWallet(), (Wallet{before.gem - 6, price, before.theLuc, before.bp}));
}

TEST_F(EconomyPlay, EnergyIsRefilledWithGems) {
    if (!Open()) return;
    DismissDailyReward();
    EditStored([](gameserver::ServerProfile& p) { p.Gamer.TheLuc -= 8; });
    const Wallet before = StoredWallet();
    // The refill is priced per missing point. Eight points were taken off in the store, so the
    // figure holds only if the player's energy was at MaxTheLuc before the edit.
    const int price = 8 * Table().MotTheLucGem;

    TapTopBar("BtnBuyTheLuc");
    PopupEnergy* energy = PopupEnergy::instance().get();
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(Text(energy->lblFill1), std::to_string(price));
    TapIn(energy, "BtnFill");
    EXPECT_FALSE(PopupEnergy::instance()) << "closed at once, before the reply";
    // The popup has gone before the answer, so its closing can't serve as the sign that the refill
    // is done. Settle waits for the requests in flight before the store is read.
    Settle(2);
    EXPECT_EQ(StoredWallet(), (Wallet{before.gem - price, before.gold, Table().MaxTheLuc, before.bp}));
    EXPECT_EQ(Gamer().TheLuc, Table().MaxTheLuc);
}

TEST_F(EconomyPlay, EnergyVideoThatBecomesReadyDuringTheWaitIsShownAndPaid) {
    if (!Open()) return;
    DismissDailyReward();
    // A fixed starting amount lets the last check name the sum directly: 30 plus the video's
    // energy.
    EditStored([](gameserver::ServerProfile& p) { p.Gamer.TheLuc = 30; });
    ASSERT_TRUE(platform::Services::Current().Script("videoAds.readyAfter=5"));

    TapTopBar("BtnBuyTheLuc");
    PopupEnergy* energy = PopupEnergy::instance().get();
    ASSERT_NE(energy, nullptr);
    TapIn(energy, "BtnWatchVideo");
    EXPECT_TRUE(energy->IsNeedShowVideo);
    ASSERT_TRUE(PopupNetworkLoading::instance()) << "the wait popup while no video is ready";
    // Two seconds are 60 frames of 1/30 s, short of the scripted delay of 5, so no video may have
    // been shown yet.
    Seconds(2);
    EXPECT_TRUE(platform::Services::Current().standInVideoAds()->shown().empty());
    ASSERT_TRUE(Pump([] { return PopupVideoReward::Instance().get() != nullptr; })) << "no reward came";
    // The flag marks a video still owed to the player. It must be cleared once the video is shown,
    // and the count of one below confirms that the wait did not start a second.
    EXPECT_FALSE(energy->IsNeedShowVideo);
    EXPECT_EQ(platform::Services::Current().standInVideoAds()->shown().size(), 1u);
    PopupVideoReward* reward = PopupVideoReward::Instance().get();
    EXPECT_TRUE(reward->theLucGrp->activeSelf());
    EXPECT_FALSE(reward->gemGrp->activeSelf());
    EXPECT_EQ(Text(reward->lbTheLuc), "+" + std::to_string(Table().WatchVideoEnergy));
    EXPECT_EQ(StoredWallet().theLuc, 30 + Table().WatchVideoEnergy);
}

TEST_F(EconomyPlay, StartWithTooLittleEnergyOpensTheEnergyPopup) {
    if (!Open()) return;
    DismissDailyReward();
    // One point short is the nearest amount that must still be refused.
    EditStored([](gameserver::ServerProfile& p) { p.Gamer.TheLuc = Table().StoryMissionTheLuc - 1; });
    // Indices start at 0, so this is the third mission, the first one not cleared by a player who
    // starts with two cleared.
    OpenStartPopup(0, 2);
    TapGo();
    // Ten frames, each waiting for the requests in flight, would let a start sent by mistake get
    // its reply and leave the menu. Without them the two negative checks below would prove little.
    Settle(10);
    EXPECT_TRUE(PopupEnergy::instance()) << "the energy popup, not a start";
    EXPECT_FALSE(Http()->PreviousStartMissionResponse);
    EXPECT_EQ(Active(), "MainSceneVersion2");
}

// ---- the daily reward, each of its three kinds

struct DailyCase {
    const char* name;
    // A path below the popup's own transform, as TapIn looks it up.
    const char* button;
    int index;  // reward_index
};

class DailyRewardPlay : public EconomyPlay, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(DailyRewardPlay, TheChosenKindIsPaidOnce) {
    if (!Open()) return;
    PopupDailyReward* daily = WaitForDailyReward();
    ASSERT_NE(daily, nullptr);
    const OtherConfig& o = Table();
    // The tier is an index into the three reward lists. They are read with at(), so a list too
    // short for the tier throws and fails the test instead of reading past its end.
    const int tier = PopupDailyReward::Tier(o.DailyRewardsUpPoint, 0);
    const auto at = [tier](const std::vector<int>& v) { return v.at(static_cast<std::size_t>(tier)); };
    EXPECT_EQ(Text(daily->lb_current_gold), std::to_string(at(o.DailyRewardsGold)));
    const Wallet before = StoredWallet();
    // Kept apart because Wallet has no level, and the level is needed to work out the gems that
    // battle points can bring.
    const int levelBefore = Stored()->Gamer.Level;
    TapIn(daily, GetParam().button);
    ASSERT_TRUE(Pump([] { return !PopupDailyReward::instance(); }));
    Settle(2);
    Wallet expected = before;
    // One of these three lines applies to each case. The other currencies stay as they were in
    // `expected`, so paying the wrong kind fails the comparison.
    if (GetParam().index == 1) expected.bp += at(o.DailyRewardsExp);
    if (GetParam().index == 2) expected.theLuc += at(o.DailyRewardsEnergy);
    if (GetParam().index == 3) expected.gold += at(o.DailyRewardsGold);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    // Battle points are experience too: each level they complete pays its gems.
    expected.gem += (stored->Gamer.Level - levelBefore) * o.GemThuongLenLevel;
    EXPECT_EQ(WalletOf(stored->Gamer), expected);
    EXPECT_TRUE(stored->Gamer.IsGetDailyRewards());
}

// A refused claim (a kind the server does not know) shows the server's reason, and the daily reward
// popup closes all the same; nothing is paid.
TEST_F(EconomyPlay, ARefusedDailyRewardStillClosesItsPopup) {
    if (!Open()) return;
    ASSERT_NE(WaitForDailyReward(), nullptr);
    const Wallet before = StoredWallet();
    // The request is sent directly because the three buttons tested above stand for indices 1 to 3
    // and none gives 0. The popup is left open meanwhile, so its closing has to come from the
    // reply.
    HTTPGetDailyRewardsRequest unknown;
    unknown.reward_index = 0;
    ASSERT_TRUE(economy::RequestGetDailyReward(unknown));
    ASSERT_TRUE(Pump([] { return !PopupDailyReward::instance(); }));
    ASSERT_TRUE(PopupYes::instance());
    EXPECT_EQ(PopupYes::instance()->messageLabel->text(), "Unknown daily reward");
    EXPECT_EQ(StoredWallet(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DailyRewardPlay,
                         ::testing::Values(DailyCase{"BattlePoints", "Panels/LeftPanel/BtnBP", 1},
                                           DailyCase{"Energy", "Panels/LeftPanel/BtnEnergy", 2},
                                           DailyCase{"Gold", "Panels/LeftPanel/BtnGold", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the after-win multiplier, paid or declined, and the level-up it can bring

struct MultiplierCase {
    const char* name;
    const char* button;
    // What the battle is said to have won, before any multiplier.
    int battlePoints;
    bool pay;
    bool levelsUp;  // the battle points won take the player past a level
};

class MultiplierPlay : public EconomyPlay, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(MultiplierPlay, TheWinIsReportedOnceWithTheChosenMultiplier) {
    const MultiplierCase& c = GetParam();
    if (!Open()) return;
    DismissDailyReward();
    // A mission cleared before: its win pays no first-clear bonus, the multiplier's rows are the run's.
    OpenStartPopup(0, 1);
    TapGo();
    ASSERT_TRUE(Pump([] { return Active() == "C1L2" && !Loading(); })) << "scene " << Active();
    // Read once the mission is running, so whatever the start itself took is already out of the
    // figures compared later.
    const Wallet before = StoredWallet();
    const auto levelBefore = Stored()->Gamer.Level;

    // The mission-complete popup's OK after a story win.
    ISideModePopups* modes = ISideModePopups::Get();
    ASSERT_NE(modes, nullptr);
    // No battle is fought: the points are handed straight to the offer, through the interface that
    // the mission side uses.
    modes->PopupX5Bounus_Create(MISSION_TYPE::STORY, c.battlePoints, 0, c.battlePoints, c.battlePoints);
    PopupX5Bounus* offer = PopupX5Bounus::instance().get();
    ASSERT_NE(offer, nullptr);
    const int factor = Table().NhanKetQuaHeso;
    EXPECT_EQ(Text(offer->lb_gemNeed), std::to_string(Table().StoryMissionNhanKetQuaGem));
    ASSERT_EQ(offer->listItems.size(), 2u);
    // The offer shows the points and the factor unmultiplied, in both cases, since nothing has
    // been chosen yet. With 120 points and a factor of 2 it would read "120 x2".
    EXPECT_EQ(Text(offer->listItems[0]->mNumber),
              std::to_string(c.battlePoints) + " x" + std::to_string(factor));
    TapIn(offer, c.button);
    ASSERT_TRUE(WaitForMenu());

    // Paying gives 120 times the factor; declining gives the plain 900.
    const int gained = c.battlePoints * (c.pay ? factor : 1);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Gamer.BattlePoint, before.bp + gained) << "the win counted once";
    const int levels = stored->Gamer.Level - levelBefore;
    EXPECT_EQ(levels > 0, c.levelsUp) << "levels gained: " << levels;
    // The offer's price and the level-up gems meet in one balance. Declining with one level gained
    // leaves the old gems plus one level's reward, while paying without a level only takes the
    // price off.
    EXPECT_EQ(stored->Gamer.Gem, before.gem - (c.pay ? Table().StoryMissionNhanKetQuaGem : 0) +
                                     levels * Table().GemThuongLenLevel);
    if (levels > 0) {
        ASSERT_TRUE(Pump([] { return PopupUpLevel::instance().get() != nullptr; })) << "no level-up popup";
        EXPECT_EQ(Text(PopupUpLevel::instance()->lb_reward_up_level),
                  ui::Localization::Format("PopupUpLevel_Reward", levels * Table().GemThuongLenLevel));
        // level_up holds the levels waiting to be announced. It must be back at 0 while the popup
        // is open, or a later pass could announce them again.
        EXPECT_EQ(LoadingGUIManager::Instance()->level_up, 0) << "shown once";
        TapIn(PopupUpLevel::instance().get(), "BtnOk");
        EXPECT_FALSE(PopupUpLevel::instance());
    }
}

// The points are chosen so that 120 stays below a level even when multiplied, while 900 passes one
// without the multiplier.
INSTANTIATE_TEST_SUITE_P(Choices, MultiplierPlay,
                         ::testing::Values(MultiplierCase{"Paid", "BtnOk", 120, true, false},
                                           MultiplierCase{"DeclinedWithALevelUp", "BtnNo", 900, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::economytest
