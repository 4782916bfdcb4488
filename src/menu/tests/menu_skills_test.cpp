// The skill trees against the game server: a node unlocked for battle points and all trees reset
// for gems, each through the server, with the screen following the replies.
#include <gtest/gtest.h>

#include "foundation/PopupNetworkLoading.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/GUIUserSkillNode.h"
#include "menu/GUIUserSkillTier.h"
#include "menu/MenuOperations.h"
#include "menu/PopupResetSkill.h"
#include "menu/TopGadgetPanel.h"
#include "menu/tests/menu_support.h"
#include "ui/Localization.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

using namespace engine;

namespace game::testing {
namespace {

class MenuSkills : public MenuRoad {
protected:
    static GUIContainerUnlockSystem* Trees() { return Center()->UnlockSystemContainer.get(); }
    static GUIUserSkillTier* Tier(int t) {
        return Trees()->list_contentTiers[static_cast<std::size_t>(t - 1)].get();
    }
    static GameObject* Tab(int t) { return Trees()->list_btnTiers[static_cast<std::size_t>(t - 1)].get(); }
    static GUIUserSkillNode* NodeNamed(const std::string& key) {
        for (const auto& tier : Trees()->list_contentTiers)
            for (const auto& n : tier->m_listNode)
                if (n->keyNode == key) return n.get();
        return nullptr;
    }
    void OpenTrees() {
        if (!Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) {
            Tap(Hub()->topGadgetPanel()->btn_top_back.get());
            ASSERT_TRUE(WaitForMenu());
        }
        TapMode(MainContainer()->btn_unlock_system.get());
        ASSERT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::UNLOCK_SYSTEM));
    }
    // Selects a node and presses Unlock; waits until the node shows as owned.
    void Unlock(const std::string& key) {
        GUIUserSkillNode* node = NodeNamed(key);
        ASSERT_NE(node, nullptr) << key;
        Tap(node->gameObject());
        Tap(Trees()->btn_Unlock.get());
        ASSERT_TRUE(Pump([node] { return node->isOpen; })) << key << " was not unlocked";
    }
};

TEST_F(MenuSkills, ANodeIsUnlockedAndAllTreesResetThroughTheServer) {
    if (!Open({"--start-cleared", "2"})) return;
    OpenTrees();
    GUIUserSkillNode* zoom = NodeNamed("ZOOM1");
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->isOpen);
    EXPECT_TRUE(Tab(2)->activeSelf());
    EXPECT_FALSE(Tab(3)->activeSelf());
    EXPECT_TRUE(Tier(2)->group_lock->activeSelf()) << "tier 2 waits for tier 1";

    // A new player has no battle points: the unlock offers to buy them and sends nothing.
    Tap(zoom->gameObject());
    EXPECT_EQ(Trees()->skillNode_Name->text(), ui::Localization::Get("ZOOM1"));
    EXPECT_EQ(Trees()->skillNode_btnUnlock_battlePoint->text(), "2000");
    ASSERT_TRUE(Trees()->btn_Unlock->activeSelf());
    Tap(Trees()->btn_Unlock.get());
    EXPECT_EQ(modes->opened.back(), "BuyBPToUnlock 2000");
    EXPECT_FALSE(zoom->isOpen);

    // Wins bring battle points, and through the levels the gems of a reset.
    for (int i = 0; i < 4; ++i) PlayAndWin(0, 2, 50000);
    ASSERT_GE(Gamer().Gem, 200);
    OpenTrees();  // a new menu scene: new views
    zoom = NodeNamed("ZOOM1");
    const int points = Gamer().BattlePoint;
    Unlock("ZOOM1");
    EXPECT_TRUE(Gamer().CheckGunBasicUnlock(GunBasicUnlockEnum::ZOOM1));
    EXPECT_EQ(Gamer().BattlePoint, points - 2000);
    EXPECT_FALSE(Trees()->btn_Unlock->activeSelf()) << "the detail shows the node owned";
    Unlock("MELEE_RANGE1");
    EXPECT_FALSE(Tier(2)->group_lock->activeSelf()) << "tier 1 is full: tier 2 opens";
    EXPECT_TRUE(Tab(3)->activeSelf());

    const int gems = Gamer().Gem;
    Tap(Trees()->transform()->Find("Right/BtnReset")->gameObject());
    ASSERT_TRUE(PopupResetSkill::instance());
    EXPECT_EQ(PopupResetSkill::instance()->lb_requite->text(),
              ui::Localization::Format("ResetSkillRequite", 200));
    Tap(PopupResetSkill::instance()->transform()->Find("BtnYes")->gameObject());
    ASSERT_TRUE(Pump([&] { return Gamer().Gem == gems - 200; })) << "the reset was not applied";
    Frames(2);
    EXPECT_FALSE(PopupResetSkill::instance());
    EXPECT_EQ(Gamer().BattlePoint, points) << "the battle points come back";
    EXPECT_FALSE(zoom->isOpen) << "a reset node shows as locked again";
    EXPECT_FALSE(NodeNamed("MELEE_RANGE1")->isOpen);
    EXPECT_TRUE(Tier(2)->group_lock->activeSelf());
    EXPECT_FALSE(Tab(3)->activeSelf());
    EXPECT_TRUE(Trees()->btn_Unlock->activeSelf()) << "the selected node can be bought again";
}

// The skill trees' requests carry the user's id and token; one of another player (or none) is
// dropped before anything is sent.
TEST_F(MenuSkills, UnlockRequestsOfAnotherPlayerAreNotSent) {
    if (!Open({"--start-cleared", "2"})) return;
    HTTP* http = HTTP::Existing();
    ASSERT_NE(http, nullptr);
    HTTPUnlockUpdateRequest update;
    update.GID = http->UserInfo().GID + 1;
    update.AccessToken = http->UserInfo().AccessToken;
    HTTPResetAllUnlockTreeRequest reset;
    reset.GID = http->UserInfo().GID + 1;
    reset.AccessToken = http->UserInfo().AccessToken;
    EXPECT_FALSE(menu::RequestUpdateSkill(update));
    EXPECT_FALSE(menu::RequestUpdateSkill(std::nullopt));
    EXPECT_FALSE(menu::RequestResetSkill(reset));
    reset.GID = 0;
    EXPECT_FALSE(menu::RequestResetSkill(reset));
    EXPECT_FALSE(PopupNetworkLoading::instance()) << "nothing was sent";
    update.GID = http->UserInfo().GID;
    EXPECT_TRUE(menu::RequestUpdateSkill(update));
    EXPECT_TRUE(PopupNetworkLoading::instance()) << "the user's own request goes out";
    EXPECT_TRUE(Pump([] { return !PopupNetworkLoading::instance(); }));
}

}  // namespace
}  // namespace game::testing
