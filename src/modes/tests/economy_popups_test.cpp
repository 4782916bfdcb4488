// What the economy's popups show and decide on their own, with the shipped templates and tables
// and a player of the test's making (no request leaves these tests).
#include "modes/tests/economy_support.h"

#include "foundation/PopupYesNo.h"
#include "modes/GoldPurchaseItem.h"
#include "modes/EconomyOperations.h"
#include "modes/ModesAdapter.h"
#include "modes/ModesServices.h"
#include "modes/PopupBuyBPToUnlock.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "modes/PopupDailyReward.h"
#include "modes/PopupEnergy.h"
#include "modes/PopupGoldPurchase.h"
#include "modes/PopupPurchase.h"
#include "modes/PopupUpLevel.h"
#include "modes/PopupVideoReward.h"
#include "modes/PopupX5Bounus.h"
#include "ui/UIButton.h"
#include "ui/UIGrid.h"
#include "ui/UISprite.h"

namespace game::economytest {
namespace {

using engine::GameObject;
using platform::TimeSpan;

// ---- the daily reward's tiers

struct TierCase {
    // Becomes the last part of the generated test's name, so it must be unique in the suite and
    // hold only letters, digits and underscores.
    const char* name;
    // Decides the tier by comparison with DailyRewardsUpPoint; reaching a threshold exactly
    // already counts as the higher tier.
    int rankPoints;
    // Set beside the points because the medal follows the rank, not the tier: MASTER expects
    // medal_lv6 while its tier is only 2.
    PVPRankEnum rank;
    // Counts from 0 and is the position in the reward lists.
    int tier;       // whose amounts show on the left
    int nextPoint;  // -1: the next-tier panel is hidden
    const char* medal;
};

// Joins the popup fixture with a case parameter. The fixture's constructor reads the built-in
// configs for each case, before the test makes its own edits to the table.
class DailyRewardTiers : public EconomyPopups, public ::testing::WithParamInterface<TierCase> {};

TEST_P(DailyRewardTiers, CurrentAndNextTierFromTheRankPoints) {
    const TierCase& c = GetParam();
    // The amounts rise evenly so that a label tells which list position it was read from. The
    // table and the player must both be in place before Create, since the labels are read right
    // after it.
    EditOther([](nlohmann::json& o) {
        o["DailyRewardsUpPoint"] = {100, 300};
        o["DailyRewardsExp"] = {10, 20, 30};
        o["DailyRewardsEnergy"] = {1, 2, 3};
        o["DailyRewardsGold"] = {100, 200, 300};
    });
    SetPlayer([&](GamerInfo& g) {
        g.PVPRankPoint = c.rankPoints;
        g.PVPRank = c.rank;
    });
    PopupDailyReward* p = PopupDailyReward::Create();
    ASSERT_NE(p, nullptr);
    // Position t of the lists holds 10 * (t + 1) experience and 100 * (t + 1) gold. With 100
    // points the tier is 1, so the labels must read 20 and 200.
    EXPECT_EQ(Text(p->lb_current_bp), std::to_string(10 * (c.tier + 1)));
    EXPECT_EQ(Text(p->lb_current_gold), std::to_string(100 * (c.tier + 1)));
    EXPECT_EQ(p->SprMedal->spriteName(), c.medal);
    // With no higher tier to show, the left panel also has to move to its place for standing
    // alone.
    if (c.nextPoint < 0) {
        EXPECT_FALSE(p->RightPanel->activeSelf());
        EXPECT_EQ(p->LeftPanel->transform()->localPosition(), PopupDailyReward::kLeftPanelAlone);
    } else {
        EXPECT_TRUE(p->RightPanel->activeSelf());
        EXPECT_EQ(Text(p->lb_next_point), ui::Localization::Format("Daily_NextRankPoint", c.nextPoint));
        // The next tier sits at position tier + 1 of {1, 2, 3}, whose value is tier + 2: a player
        // in tier 0 sees 2.
        EXPECT_EQ(Text(p->lb_higher_energy), std::to_string(c.tier + 2));
    }
}

// The cases sit on the edges of the thresholds {100, 300}: 99 is one short of the first, 100 meets
// it exactly and looks on to 300, and 300 meets the last, after which no next point exists.
INSTANTIATE_TEST_SUITE_P(
    Points, DailyRewardTiers,
    ::testing::Values(TierCase{"BelowTheFirstThreshold", 99, PVPRankEnum::DONG, 0, 100, "medal_lv1"},
                      TierCase{"EqualToAThreshold", 100, PVPRankEnum::BAC, 1, 300, "medal_lv2"},
                      TierCase{"AtTheTop", 300, PVPRankEnum::MASTER, 2, -1, "medal_lv6"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reward lists shorter than the thresholds ask for: the next panel hides, nothing reads past them.
TEST_F(EconomyPopups, DailyRewardListsThatRunShortHideTheNextTier) {
    // Two thresholds call for three amounts in each list, but experience has two and energy one.
    // At 100 points the position is 1: experience is still found there (20), energy falls back to
    // its last entry (1), and the third tier lacks both, so its panel hides.
    EditOther([](nlohmann::json& o) {
        o["DailyRewardsUpPoint"] = {100, 300};
        o["DailyRewardsExp"] = {10, 20};
        o["DailyRewardsEnergy"] = {1};
        o["DailyRewardsGold"] = {100, 200, 300};
    });
    SetPlayer([](GamerInfo& g) { g.PVPRankPoint = 100; });
    PopupDailyReward* p = PopupDailyReward::Create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p->lb_current_bp), "20");
    EXPECT_EQ(Text(p->lb_current_energy), "1") << "the list's last amount, as the server pays";
    EXPECT_FALSE(p->RightPanel->activeSelf());
}

// ---- the energy popup

TEST_F(EconomyPopups, EnergyCountdownsAndRefillPrice) {
    // Minutes and seconds are written without leading zeros.
    EXPECT_EQ(PopupEnergy::NextPointText(TimeSpan::FromSeconds(4 * 60 + 7)), "4'7''");
    const TimeSpan t1 = TimeSpan::FromSeconds(100);
    EXPECT_EQ(PopupEnergy::FullEnergyTime(t1, 1, 5), t1) << "one point missing";
    // The next point comes after 100 s and the other 12 of the 13 missing take 5 minutes each: 100
    // + 12 * 300 = 3700 s, which is 1 h 1 min 40 s.
    EXPECT_EQ(PopupEnergy::FullEnergyText(PopupEnergy::FullEnergyTime(t1, 13, 5)), "1h:1'40''");
    // With nothing missing the result is zero even though a time to the next point was passed in.
    EXPECT_EQ(PopupEnergy::FullEnergyTime(t1, 0, 5), TimeSpan{}) << "at the cap";

    // SetPlayer builds a new profile on every call, so fields not set here have GamerInfo's
    // defaults and carry nothing over from an earlier call.
    SetPlayer([&](GamerInfo& g) {
        g.TheLuc = Other().MaxTheLuc - 3;
        g.Gem = 3 * Other().MotTheLucGem;  // exactly the price
    });
    PopupEnergy* p = PopupEnergy::Create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p->lblFill1), std::to_string(3 * Other().MotTheLucGem));
    EXPECT_TRUE(p->btnFill->isEnabled());
    // The argument is the number of points to buy. The gems cover exactly three, which is enough,
    // while a fourth point is beyond them.
    EXPECT_TRUE(p->CheckMuaTheLuc(3));
    EXPECT_FALSE(p->CheckMuaTheLuc(4));
}

TEST_F(EconomyPopups, EnergyAtTheCapOffersNoRefill) {
    SetPlayer([&](GamerInfo& g) {
        g.TheLuc = Other().MaxTheLuc;
        // Plenty of gems, so that the disabled button is down to the full energy and not to the
        // price.
        g.Gem = 1000;
    });
    PopupEnergy* p = PopupEnergy::Create();
    ASSERT_NE(p, nullptr);
    Frames(2);
    EXPECT_FALSE(p->btnFill->isEnabled());
    EXPECT_EQ(Text(p->lblWait0), ui::Localization::Format("EnergyWait1", "0'0''"));
    EXPECT_EQ(Text(p->lblWait1), ui::Localization::Format("EnergyWait2", "0h:0'0''"));
    // Calls the handler directly, past the disabled button, to check that the handler too does
    // nothing at the cap.
    p->OnFillClick();
    EXPECT_TRUE(PopupEnergy::instance()) << "nothing was bought";
}

TEST_F(EconomyPopups, RefillShortOfGemsSuggestsTheGemShop) {
    SetPlayer([&](GamerInfo& g) {
        g.TheLuc = 0;
        // One gem less than a refill from empty to the cap costs, the closest amount that must
        // still be turned down.
        g.Gem = Other().MaxTheLuc * Other().MotTheLucGem - 1;
    });
    PopupEnergy* p = PopupEnergy::Create();
    ASSERT_NE(p, nullptr);
    p->OnFillClick();
    PopupYesNo* ask = PopupYesNo::instance().get();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(Text(ask->titleLabel), English("Suggest_BuyGemTitle"));
    // The shop opens only through this answer; the click on the refill button leads no further
    // than the question.
    ask->OnYesClick();
    EXPECT_TRUE(PopupPurchase::instance());
    EXPECT_TRUE(PopupEnergy::instance()) << "the energy popup stays beneath";
}

// ---- the gem shop's video button

TEST_F(EconomyPopups, GemShopVideoButtonShowsWhileVideosAreLeftToday) {
    // The note holds entries of a name and a count, each closed by a semicolon. A GemAds count of
    // 04 still leaves a video and 05 does not, entries of other names are passed over, and a count
    // that is no number hides the button.
    const struct {
        const char* note;
        bool shown;
    } cases[] = {
        {"", true}, {"DailyRewards_1;GemAds_04;", true}, {"GemAds_05;", false}, {"GemAds_xx;", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        SetPlayer([&](GamerInfo& g) { g.GhiChuTrongNgay = c.note; });
        PopupPurchase* shop = PopupPurchase::Create();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->btnWatchVideo->activeSelf(), c.shown);
    }
}

// A reward reply's kind and amount decide what shows; the gem shop, hidden by the reply, always
// comes back (for a gem reward when its popup closes).
TEST_F(EconomyPopups, VideoRewardPopupShowsWhatCameAndBringsTheShopBack) {
    SetPlayer();
    const struct {
        const char* name;
        // The kind is a plain number, cast to RewardType below, so that a value outside the two
        // handled kinds (7) can be tried as well.
        int type, amount;
        bool popup, shopBack;
    } cases[] = {{"gems", 1, 5, true, true},
                 {"energy", 0, 10, true, true},
                 {"nothing", 1, 0, false, true},
                 {"negative", 1, -5, false, true},
                 {"unknown kind", 7, 5, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopupPurchase* shop = PopupPurchase::Create();
        ASSERT_NE(shop, nullptr);
        // Puts the shop in the state the reply leaves it in. Without this the checks for its
        // return would pass on a shop that had never gone away.
        PopupPurchase::Hide();
        economy::ShowVideoReward(static_cast<HTTPGetRewardFromWatchAdResponse::RewardType>(c.type), c.amount);
        PopupVideoReward* reward = PopupVideoReward::Instance().get();
        EXPECT_EQ(reward != nullptr, c.popup);
        if (reward) {
            GameObject* group = c.type == 1 ? reward->gemGrp.get() : reward->theLucGrp.get();
            EXPECT_TRUE(group->activeSelf());
            EXPECT_EQ(Text(c.type == 1 ? reward->lbGem : reward->lbTheLuc), "+" + std::to_string(c.amount));
            // An energy reward brings the shop back at once, under the reward popup; a gem reward
            // keeps it hidden until that popup is destroyed.
            EXPECT_EQ(shop->gameObject()->activeSelf(), c.type != 1) << "only a gem reward hides the shop";
            // Has to come before the last check, as closing the popup is what returns the shop
            // after gems. It also keeps this reward from being found by the next case.
            PopupVideoReward::DestroyPopup();
        }
        EXPECT_EQ(shop->gameObject()->activeSelf(), c.shopBack);
    }
}

// ---- the gem exchanges

TEST_F(EconomyPopups, GoldExchangeCostsTheMissingGoldRoundedUp) {
    const int rate = Other().GemToGold;
    // Any started part of a gem's worth costs a whole gem: 3 * rate missing gold takes 3 gems, one
    // coin more takes 4, and a single coin takes 1.
    const struct { int missing, gems; } cases[] = {{3 * rate, 3}, {3 * rate + 1, 4}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        SetPlayer([](GamerInfo& g) { g.Gold = 500; });
        PopupBuyGoldToUnlock* p = PopupBuyGoldToUnlock::Create(500 + c.missing, [] {});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GoldCount, 500 + c.missing) << "the full price is kept for the request";
        EXPECT_EQ(p->GemNeed, c.gems);
        EXPECT_EQ(Text(p->Lb_GemNeed), std::to_string(c.gems));
    }
    EXPECT_EQ(PopupBuyGoldToUnlock::Create(500, [] {}), nullptr) << "equal gold is enough";
    // The popup of the loop's last round must be gone too, not just the refused one.
    EXPECT_FALSE(PopupBuyGoldToUnlock::instance());
    // This overload takes a bundle's position; the list's size is the first position past its end.
    EXPECT_EQ(PopupBuyGoldToUnlock::Create(static_cast<int>(Other().BundleList.size())), nullptr)
        << "no such bundle";
}

TEST_F(EconomyPopups, GoldExchangeShortOfGemsOpensTheGemShopAndStays) {
    SetPlayer([](GamerInfo& g) {
        g.Gold = 0;
        // The price comes to 3 gems, so the player is one short.
        g.Gem = 2;
    });
    PopupBuyGoldToUnlock* p = PopupBuyGoldToUnlock::Create(3 * Other().GemToGold, [] {});
    ASSERT_NE(p, nullptr);
    p->OnClick_BtnYes();
    EXPECT_TRUE(PopupPurchase::instance());
    EXPECT_TRUE(PopupBuyGoldToUnlock::instance());
}

// The base mode's gun picker: its 3D view comes back however the exchange closes.
class GunPicker : public IBaseModeViews {
public:
    // Reports the picker as open, the condition under which a closing exchange has a view to bring
    // back.
    bool GunPickingOpen() const override { return true; }
    void DisplayGunViewGroup(bool on) override { shown.push_back(on); }
    // Every call in order, so a test can check the number of calls as well as their values.
    std::vector<bool> shown;
};

TEST_F(EconomyPopups, ClosingTheGoldExchangeShowsTheGunPickersViewAgain) {
    auto picker = std::make_shared<GunPicker>();
    // The test keeps its own pointer to the picker, so it can read the record after the popup is
    // gone.
    ModesServices::Current().base = picker;
    SetPlayer();
    const std::function<void(PopupBuyGoldToUnlock&)> closes[] = {
        [](PopupBuyGoldToUnlock& p) { p.OnClick_BtnNo(); },
        [](PopupBuyGoldToUnlock& p) { p.OnBackBtnClick(); },
        [](PopupBuyGoldToUnlock& p) { p.UseGoldToUnlock(); },
    };
    for (const auto& close : closes) {
        PopupBuyGoldToUnlock* p = PopupBuyGoldToUnlock::Create(1000, [] {});
        ASSERT_NE(p, nullptr);
        // Drops what opening the popup may have recorded, leaving only the calls made by closing
        // it.
        picker->shown.clear();
        close(*p);
        EXPECT_FALSE(PopupBuyGoldToUnlock::instance());
        // Exactly one call, with true: a missing call, a repeated one or a hide in between would
        // all fail here.
        EXPECT_EQ(picker->shown, std::vector<bool>{true});
    }
}

TEST_F(EconomyPopups, BattlePointExchange) {
    SetPlayer([](GamerInfo& g) { g.Gem = 0; });
    // A negative amount is refused with null and opens nothing.
    EXPECT_EQ(PopupBuyBPToUnlock::Create(-1, UnlockTreeEnum::GUN_BASIC_TREE, 3), nullptr);
    PopupBuyBPToUnlock* p =
        PopupBuyBPToUnlock::Create(2 * Other().GemToExp + 1, UnlockTreeEnum::CHARACTER_TREE, 3);
    ASSERT_NE(p, nullptr);
    // Rounded up like the gold exchange: two gems' worth of points plus one takes a third gem.
    EXPECT_EQ(p->gemNeed, 3);
    EXPECT_EQ(Text(p->BPCount), std::to_string(2 * Other().GemToExp + 1));
    EXPECT_EQ(p->m_TreeEnum, UnlockTreeEnum::CHARACTER_TREE);
    p->OnClick_BtnYes();
    EXPECT_TRUE(PopupPurchase::instance()) << "too few gems";
}

// ---- the gold shop

TEST_F(EconomyPopups, GoldShopBuildsOneTilePerBundle) {
    SetPlayer();
    // The empty list comes second, so a tile left over from the first round would be counted and
    // fail the check.
    for (int bundles : {1, 0}) {
        SCOPED_TRACE(bundles);
        EditOther([&](nlohmann::json& o) {
            o["BundleList"] =
                bundles ? nlohmann::json::array({{{"Gem", 7}, {"Gold", 700}}}) : nlohmann::json::array();
        });
        PopupGoldPurchase* shop = PopupGoldPurchase::Create();
        ASSERT_NE(shop, nullptr);
        const auto tiles = shop->Grid->GetChildList();
        ASSERT_EQ(tiles.size(), static_cast<std::size_t>(bundles));
        // The template that tiles are made from stays inactive and is not among the tiles counted
        // above.
        EXPECT_FALSE(shop->itemTemplate->gameObject()->activeSelf());
        if (bundles) {
            auto* tile = tiles[0]->gameObject()->GetComponent<GoldPurchaseItem>();
            // Sprites and names are numbered from 1, so the bundle at position 0 takes number 1.
            EXPECT_EQ(tile->sprIcon->spriteName(), "pakage_gold_1");
            EXPECT_EQ(Text(tile->lbGem), "7");
            EXPECT_EQ(Text(tile->lbPackName), English("GoldBundle_Name_1"));
        }
    }
}

// ---- the reward multiplier

struct OfferCase {
    const char* name;
    // The mode of the last start reply and the mode handed to the offer. They are separate because
    // the cost depends on the first as well.
    MISSION_TYPE started, mission;
    // Zero means the offer has no bonus row at all, rather than a row showing 0.
    int bonus;
    std::vector<std::string> rows;  // captions' keys
    int cost;                       // -1: the "Other" table's story cost
};

class MultiplierOffer : public EconomyPopups, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(MultiplierOffer, RowsAndCost) {
    const OfferCase& c = GetParam();
    SetPlayer([](GamerInfo& g) { g.Gem = 1000; });
    HTTPStartMissionResponse start;
    start.Type = c.started;
    // The offer takes its cost by the type in this reply, so it must be set before Create.
    HTTP::Instance()->PreviousStartMissionResponse = start;
    PopupX5Bounus* offer = PopupX5Bounus::Create(c.mission, 120, c.bonus, 120 + c.bonus, 120 + c.bonus);
    ASSERT_NE(offer, nullptr);
    const int factor = Other().NhanKetQuaHeso;
    ASSERT_EQ(offer->listItems.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(Text(offer->listItems[i]->mText), English(c.rows[i])) << i;
    EXPECT_EQ(Text(offer->listItems[0]->mNumber), "120 x" + std::to_string(factor));
    if (c.bonus) {
        // When there is a bonus its row is always the second, between the mission's own points and
        // the experience.
        EXPECT_EQ(Text(offer->listItems[1]->mNumber),
                  std::to_string(c.bonus) + " x" + std::to_string(factor));
    }
    EXPECT_EQ(Text(offer->lb_gemNeed),
              std::to_string(c.cost < 0 ? Other().StoryMissionNhanKetQuaGem : c.cost));
    // The rows pop in one after another once the opening ends.
    EXPECT_FALSE(offer->listItems[0]->gameObject()->activeSelf());
    // 60 frames of 1/30 s are two seconds of game time, enough for the opening and for every row
    // to appear.
    Frames(60);
    for (const auto& row : offer->listItems) EXPECT_TRUE(row->gameObject()->activeSelf());
}

// Story and farm bonuses differ in caption, and a PvP offer adds a third row without any bonus.
// The last case hands a story mission to the offer after a boss start: the story cost is not
// applied and the cost stays at 100.
INSTANTIATE_TEST_SUITE_P(
    Missions, MultiplierOffer,
    ::testing::Values(OfferCase{"StoryWithAFirstClearBonus",
                                MISSION_TYPE::STORY,
                                MISSION_TYPE::STORY,
                                50,
                                {"BPTrongTran", "BPThuongLanDau", "PopupX5Bounus_EXPText"},
                                -1},
                      OfferCase{"StoryWithoutBonus",
                                MISSION_TYPE::STORY,
                                MISSION_TYPE::STORY,
                                0,
                                {"BPTrongTran", "PopupX5Bounus_EXPText"},
                                -1},
                      OfferCase{"FarmBonus",
                                MISSION_TYPE::FARM,
                                MISSION_TYPE::FARM,
                                50,
                                {"BPTrongTran", "BPThuong", "PopupX5Bounus_EXPText"},
                                8},
                      OfferCase{"PlayerVersusPlayer",
                                MISSION_TYPE::PVP,
                                MISSION_TYPE::PVP,
                                0,
                                {"BPTrongTran", "PopupX5Bounus_EXPText", "PopupX5Bounus_PVPText"},
                                10},
                      OfferCase{"AnotherModesStartKeepsTheInitialCost",
                                MISSION_TYPE::BOSS,
                                MISSION_TYPE::STORY,
                                0,
                                {"BPTrongTran", "PopupX5Bounus_EXPText"},
                                100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyPopups, MultiplierShortOfGemsOpensTheGemShop) {
    const int cost = Other().StoryMissionNhanKetQuaGem;
    // One gem below the story cost, which applies because the start reply below is of the story
    // type.
    SetPlayer([&](GamerInfo& g) { g.Gem = cost - 1; });
    HTTPStartMissionResponse start;
    start.Type = MISSION_TYPE::STORY;
    HTTP::Instance()->PreviousStartMissionResponse = start;
    PopupX5Bounus* offer = PopupX5Bounus::Create(MISSION_TYPE::STORY, 120, 0, 120, 120);
    ASSERT_NE(offer, nullptr);
    offer->OnOkeBtnClick();
    EXPECT_TRUE(PopupPurchase::instance());
    EXPECT_TRUE(PopupX5Bounus::instance()) << "the offer stays";
}

TEST_F(EconomyPopups, MultiplierExperienceBar) {
    const std::vector<int> bars{800, 900};
    // The pair is the bar's fill before and after the gain: 200 / 800 = 0.25 and (200 + 1000) /
    // 800 = 1.5. The second value is not cut at 1, so passing a level stays visible to the caller.
    EXPECT_EQ(PopupX5Bounus::ExpBar(200, 0, 1000, bars), std::make_pair(0.25f, 1.5f));
    EXPECT_EQ(PopupX5Bounus::ExpBar(200, 2, 1000, bars), std::make_pair(1.0f, 1.0f))
        << "no bar for the level";
    // A bar of length zero gives a full bar instead of a division by zero.
    EXPECT_EQ(PopupX5Bounus::ExpBar(200, 0, 10, {0}), std::make_pair(1.0f, 1.0f));
}

// ---- the reward row's icons

TEST_F(EconomyPopups, RewardRowIconsBySizeAndPlace) {
    // The popup is instantiated straight from its template, not through Create, so the row still
    // has its template size when the test measures it.
    GameObject* proto = engine::Resources::LoadTemplate("GUI/Popup/PopupX5Bounus");
    ASSERT_NE(proto, nullptr);
    GameObject* popup = engine::Instantiate(proto);
    RewardItem* row = Child(popup->GetComponent<PopupX5Bounus>(), "RewardItem")->GetComponent<RewardItem>();
    ASSERT_NE(row, nullptr);
    // Must be read before the first SetInfo, because later calls resize the icon.
    const int w = row->iconReward->width(), h = row->iconReward->height();
    row->SetInfo("anchored", 3, RewardItem::FinishMissionRewardType::BP, true);
    EXPECT_EQ(row->iconReward->spriteName(), "BP_icon");
    EXPECT_EQ(row->iconReward->width(), w) << "an anchored BP icon keeps the template's size";
    EXPECT_EQ(row->iconReward->height(), h);
    // BP comes last on purpose of the check: the gem row before it has left the icon at 83 x 94,
    // so 78 x 75 can only come from its own call.
    const struct {
        RewardItem::FinishMissionRewardType type;
        const char* sprite;
        int w, h;
        float y;
    } cases[] = {{RewardItem::FinishMissionRewardType::EXP, "exp_icon", 108, 55, 19},
                 {RewardItem::FinishMissionRewardType::GEM, "kim_cuong", 83, 94, 35},
                 {RewardItem::FinishMissionRewardType::BP, "BP_icon", 78, 75, 19}};
    for (const auto& c : cases) {
        // Experience is passed as anchored and still gets its fixed size; keeping the template's
        // size is particular to an anchored BP icon.
        row->SetInfo("row", "7 x2", c.type, c.type == RewardItem::FinishMissionRewardType::EXP);
        EXPECT_EQ(row->iconReward->spriteName(), c.sprite);
        EXPECT_EQ(row->iconReward->width(), c.w);
        EXPECT_EQ(row->iconReward->height(), c.h);
        EXPECT_EQ(row->iconReward->transform()->localPosition().y, c.y);
    }
}

// ---- the level-up popup

TEST_F(EconomyPopups, LevelUpBadgeStopsAtTwenty) {
    SetPlayer([](GamerInfo& g) { g.Level = 23; });
    // The argument is the number of levels gained, which multiplies the gem reward. The title
    // shows the player's real level, 23, while the badge stops at 20.
    PopupUpLevel* p = PopupUpLevel::Create(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sp_iconLevel->spriteName(), "level 20");
    EXPECT_EQ(Text(p->lb_title), ui::Localization::Format("PopupUpLevel_Title", 23));
    EXPECT_EQ(Text(p->lb_reward_up_level),
              ui::Localization::Format("PopupUpLevel_Reward", 2 * Other().GemThuongLenLevel));
    Frames(1);
    // The big effect does not start with the popup; it stays inactive until PlayEffectBig is
    // called.
    EXPECT_FALSE(p->m_big->gameObject()->activeSelf());
    p->PlayEffectBig();
    EXPECT_TRUE(p->m_big->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::economytest
