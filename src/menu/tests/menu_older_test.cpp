// The older main screen against the game server: the pager and its panels on a returning player's
// records, the mini icons, the start of a mission from the right panel, the skill trees with a
// node unlocked through the server, and the reset confirmation.
#include <gtest/gtest.h>

#include "foundation/PopupYes.h"
#include "menu/BottomGadgetPanel.h"
#include "menu/ChapterItem.h"
#include "menu/LeftGadgetPanel.h"
#include "menu/PopupResetSkill.h"
#include "menu/RightGadgetPanel.h"
#include "menu/TopGadgetPanel.h"
#include "menu/UserSkillProcress.h"
#include "menu/UserSkillTree.h"
#include "menu/tests/menu_support.h"
#include "ui/Localization.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"
#include "ui/UITweener.h"

using namespace engine;

namespace game::testing {
namespace {

// Fixture for the older main screen. The accessors look the screen up again on each call, so they
// hold no pointer across a scene change; they need an open screen, as none of them checks for
// null.
class MenuOlder : public MenuRoad {
protected:
    // Set in the constructor so that it is in place before a test calls Open.
    MenuOlder() { olderScreen = true; }
    static ScreenMain* Screen() { return ScreenMain::Instance(); }
    static ChapterScrollView* Pager() { return Screen()->m_ChapterScrollView.get(); }
    static RightGadgetPanel* Right() { return Screen()->m_RightGadgetPanel.get(); }
    static BottomGadgetPanel* Bottom() { return Screen()->m_BottomGadgetPanel.get(); }
    static LeftGadgetPanel* Left() { return Screen()->m_LeftGadgetPanel.get(); }
};

// Follows one selection through the pager, the right and bottom panels and the mini icons, and
// ends by starting that mission.
TEST_F(MenuOlder, PagerPanelsAndTheStartButton) {
    if (!Open({"--start-cleared", "2"})) return;
    EXPECT_EQ(Pager()->currentChapterIndex, 0);
    // Missions count from 0: with two cleared, 0 and 1 are done and 2 is next, which is the third
    // mission and so scene C1L3.
    EXPECT_EQ(Pager()->currentMissionIndex, 2) << "the next mission of the latest chapter";
    EXPECT_TRUE(Right()->groupInfo->activeSelf());
    EXPECT_EQ(Right()->missionName->text(), ui::Localization::Get("Chapter_0_Mission_2"));
    // The label and the energy price are joined by three spaces, and the comparison is exact.
    EXPECT_EQ(Right()->startBtnLabel->text(), ui::Localization::Get("StartBtnLabel") + "   5");
    EXPECT_EQ(Right()->chapterAvatar->mainTexture, "GUI/Texture/MissionIcon/C1L3");
    // The chapter index is 0, but the panel counts from 1.
    EXPECT_EQ(Bottom()->ChapterNumber->text(), ui::Localization::Get("ChapterLb") + "1");
    ASSERT_EQ(Bottom()->_listOfMiniIcon.size(), 4u);
    EXPECT_TRUE(Bottom()->_listOfMiniIcon[0]->isCurrentChapter);

    // The left column: farm, weekly, versus, one template apart.
    ASSERT_EQ(Left()->list_SpecialEventButton.size(), 3u);
    // The buttons are 192 apart: 88, 88 + 192 = 280, 280 + 192 = 472.
    const float xs[] = {88, 280, 472};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            Left()->list_SpecialEventButton[static_cast<std::size_t>(i)]->transform()->localPosition().x,
            xs[i]);
    EXPECT_TRUE(Left()->list_SpecialEventButton[0]->IsLook()) << "the farm waits for chapter 1";
    Tap(Left()->list_SpecialEventButton[0]->gameObject());
    ASSERT_TRUE(PopupYes::instance());
    EXPECT_EQ(PopupYes::instance()->titleLabel->text(), ui::Localization::Get("FarmLockTitle"));
    // The popup has to be closed before the taps on the mini icons below.
    PopupYes::instance()->OnYesClick();
    Frames(2);

    // The selected mission pulses; its chapter's mini icon moves the pager.
    ChapterItem* page = Pager()->ListChapter[0].get();
    ASSERT_EQ(MissionIcon::currentIcon().get(), page->m_ListMissionIcon[2]->GetComponent<MissionIcon>());
    Tap(Bottom()->_listOfMiniIcon[1]->gameObject());
    EXPECT_EQ(Pager()->currentChapterIndex, 1);
    EXPECT_FALSE(Right()->groupInfo->activeSelf()) << "a locked chapter shows no mission";
    EXPECT_TRUE(Bottom()->_listOfMiniIcon[1]->isCurrentChapter);
    // Going back to chapter 0 brings the mission info back, which holds the start button tapped
    // next.
    Tap(Bottom()->_listOfMiniIcon[0]->gameObject());
    ASSERT_EQ(Pager()->currentChapterIndex, 0);
    ASSERT_TRUE(Right()->groupInfo->activeSelf());

    Tap(Right()->transform()->Find("Info/BtnStart")->gameObject());
    ASSERT_TRUE(Pump([] { return Active() == "C1L3" && !Loading(); })) << "scene " << Active();
    EXPECT_EQ(Http()->PreviousStartMissionResponse->MissionIdx, 2);
}

// Goes from opening the trees through a paid unlock to a declined reset, then closes the screen
// with the button that opened it.
TEST_F(MenuOlder, SkillTreesUnlockThroughTheServerAndTheResetAsksFirst) {
    if (!Open({"--start-cleared", "2"})) return;
    PlayAndWin(0, 2, 5000);
    TopGadgetPanel* bar = Screen()->m_TopGadgetPanel.get();
    Tap(bar->transform()->Find("BtnSkills")->gameObject());
    UserSkillProcress* trees = bar->m_UserSkillProcess.get();
    ASSERT_TRUE(trees->gameObject()->activeSelf());
    EXPECT_FALSE(Left()->transform()->Find("Events")->gameObject()->activeSelf());
    EXPECT_TRUE(Right()->groupSkillNode->activeSelf());
    // No node is chosen yet, so the panel shows the tree's own title and no unlock button.
    EXPECT_EQ(Right()->skillNode_Name->text(), ui::Localization::Get("Tree_BASIC_name"));
    EXPECT_FALSE(Right()->btn_Unlock->gameObject()->activeSelf());

    UserSkillTree* basic = trees->CurrentTree();
    // The basic tree is current from the start because InitTree selects it.
    ASSERT_EQ(basic->TreeType, UnlockTreeEnum::GUN_BASIC_TREE);
    ASSERT_TRUE(basic->treeSkill.has_value());
    UserSkillNode* zoom = basic->ViewOf(static_cast<int>(GunBasicUnlockEnum::ZOOM1));
    ASSERT_NE(zoom, nullptr);
    // The tree and the list that ViewOf searches refer to the same view objects, so the pointers
    // can be compared.
    EXPECT_EQ(basic->treeSkill->Root()->Value().get(), zoom);
    EXPECT_EQ(basic->treeSkill->Root()->ChildrenCount(), 4) << "ZOOM1 leads to four nodes";
    UserSkillNode* zoom2 = basic->ViewOf(static_cast<int>(GunBasicUnlockEnum::ZOOM2));
    // DrawLine relies on this nesting: it reads a child's local position as the offset from the
    // parent node.
    EXPECT_EQ(zoom2->transform()->parent(), zoom->transform()) << "each view sits under its parent's";
    // The lines are cloned as children of connectionRoot, so a child count above 0 shows that
    // drawing took place.
    EXPECT_GT(zoom->connectionRoot->transform()->childCount(), 0) << "connectors drawn";

    Tap(zoom->gameObject());
    // The tap runs ProcessNodeClicked, which formats the node's config price, here 2000, into the
    // button's text.
    EXPECT_EQ(Right()->skillNode_BtnUnlockText->text(), ui::Localization::Format("UnlockBtn", 2000));
    ASSERT_TRUE(Right()->btn_Unlock->gameObject()->activeSelf());
    Tap(Right()->btn_Unlock->gameObject());
    // The unlock goes through the server, so the test pumps frames until the player's record shows
    // the node as owned.
    ASSERT_TRUE(Pump([] { return Gamer().CheckGunBasicUnlock(GunBasicUnlockEnum::ZOOM1); }));

    Tap(trees->transform()->Find("Header/BtnReset")->gameObject());
    ASSERT_TRUE(PopupResetSkill::instance());
    // Read while the question is still open, so that a charge made by closing it would show as a
    // difference.
    const int gems = Gamer().Gem;
    PressBack();  // the back key is No
    EXPECT_FALSE(PopupResetSkill::instance());
    // Gives a reset sent by mistake time to be answered; checked at once, the gems and the node
    // would look unchanged either way.
    Frames(30);
    EXPECT_EQ(Gamer().Gem, gems);
    EXPECT_TRUE(Gamer().CheckGunBasicUnlock(GunBasicUnlockEnum::ZOOM1)) << "nothing was sent";

    // The same button closes the trees again, and the mission info and the event column must both
    // come back.
    Tap(bar->transform()->Find("BtnSkills")->gameObject());
    EXPECT_FALSE(trees->gameObject()->activeSelf());
    EXPECT_TRUE(Right()->groupInfo->activeSelf());
    EXPECT_TRUE(Left()->transform()->Find("Events")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::testing
