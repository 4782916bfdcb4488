// The treasure chest against the game server, by taps: battle points open chests until the day's
// are gone, and too few battle points or no chest left show their message and send nothing.
#include "basemode/popups/PopupTreasureChest.h"
#include "popups_support.h"
#include "missionapi/MissionRun.h"

namespace game::basemodetest {
namespace {

class ChestTest : public PopupServerTest {
protected:
    PopupTreasureChest* Chest() const { return PopupTreasureChest::instance().get(); }
    // Battle points by the protocol: a won story mission that claims them.
    void EarnBattlePoints(int points) {
        HTTPStartMissionRequest start;
        start.Type = MISSION_TYPE::STORY;
        http->StartMission(start);
        ASSERT_TRUE(PumpReply());
        // The first win of the mission also pays its first clear's battle points.
        const int firstClear = (*ConfigManager::instance().ChapterCfgList())[0].ListMission[0].BP;
        ASSERT_GT(points, firstClear);
        IMissionOperations::Get()->WinMission(points - firstClear, false);
        ASSERT_TRUE(PumpReply());
        ASSERT_EQ(Gamer().BattlePoint, points);
    }
};

TEST_F(ChestTest, BattlePointsOpenChestsUntilTheDaysAreGone) {
    LogIn("chest-device");
    const auto& cfg = *ConfigManager::instance().BsnCfg;
    ASSERT_GE(cfg.MaxChestsPerDay, 1);
    EarnBattlePoints(cfg.BpCostPerChest * cfg.MaxChestsPerDay);
    ASSERT_NE(PopupTreasureChest::Create(), nullptr);
    EXPECT_EQ(Label(Chest(), "Remain"), "Chests left today: " + std::to_string(cfg.MaxChestsPerDay));
    EXPECT_FALSE(Shown(Chest(), "btn_Claim"));
    for (int opened = 1; opened <= cfg.MaxChestsPerDay; ++opened) {
        SCOPED_TRACE(opened);
        const int gold = Gamer().Gold;
        TapAndWait(Chest(), "btn_Open");
        ASSERT_TRUE(Chest()->isShowingReward);
        EXPECT_EQ(Label(Chest(), "OpenEffect/Reward"), std::to_string(Gamer().Gold - gold)) << "the gold won";
        EXPECT_GT(Gamer().Gold, gold);
        EXPECT_EQ(Label(Chest(), "Remain"),
                  "Chests left today: " + std::to_string(cfg.MaxChestsPerDay - opened));
        EXPECT_FALSE(Shown(Chest(), "btn_Open"));
        Tap(Chest(), "btn_Claim");
        EXPECT_FALSE(Chest()->isShowingReward);
        EXPECT_TRUE(Shown(Chest(), "ChestIcon"));
    }
    EXPECT_EQ(Gamer().BattlePoint, 0);
    const int replies = popups->waitCloses;
    Tap(Chest(), "btn_Open");
    EXPECT_EQ(MessageTitle(), "No chests left") << "checked before the battle points";
    Frames(2);
    EXPECT_EQ(popups->waitCloses, replies) << "nothing was sent";
}

TEST_F(ChestTest, TooFewBattlePointsOpenNothing) {
    LogIn("poor-device");
    ASSERT_LT(Gamer().BattlePoint, ConfigManager::instance().BsnCfg->BpCostPerChest);
    ASSERT_NE(PopupTreasureChest::Create(), nullptr);
    const int replies = popups->waitCloses;
    Tap(Chest(), "btn_Open");
    EXPECT_EQ(MessageTitle(), "Not enough battle points");
    Frames(2);
    EXPECT_EQ(popups->waitCloses, replies);
    EXPECT_FALSE(Chest()->isShowingReward);
}

}  // namespace
}  // namespace game::basemodetest
