// The hub against the game server, driven by touches: container switches and the back key, the
// globe's turn to the current chapter, a returning player's chapter page, the start of a mission
// and its energy check.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "foundation/PopupYes.h"
#include "foundation/PopupYesNo.h"
#include "menu/GUIChapterItem.h"
#include "menu/GUIWorldMapManager.h"
#include "menu/PopupStartCampaign.h"
#include "menu/TopGadgetPanel.h"
#include "menu/tests/menu_support.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UITouchCollider.h"
#include "missionapi/MissionRun.h"

using namespace engine;

namespace game::testing {
namespace {

class MenuHub : public MenuRoad {
protected:
    static GameObject* BackButton() { return Hub()->topGadgetPanel()->btn_top_back.get(); }
    static GUIWorldMapManager* Globe() { return Hub()->WorldMapManager(); }
    void OpenCampaign() {
        TapMode(MainContainer()->btn_campaign.get());
        ASSERT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::CAMPAIGN));
    }
    // The start popup of a mission, opened by a tap on its icon.
    PopupStartCampaign* OpenMission(int chapter, int m) {
        GUIMissionIcon* icon = Icon(chapter, m);
        EXPECT_NE(icon, nullptr);
        if (!icon) return nullptr;
        Tap(icon->gameObject());
        return PopupStartCampaign::instance().get();
    }
    int StartRequests(const LogCapture& log) const {
        int n = 0;
        for (const auto& line : log.Lines())
            if (line.text.find("net: POST") != std::string::npos &&
                line.text.find("/StartMission") != std::string::npos)
                ++n;
        return n;
    }
    void TapGo() {
        ASSERT_TRUE(PopupStartCampaign::instance());
        Tap(PopupStartCampaign::instance()->transform()->Find("BtnGo")->gameObject());
    }
};

TEST_F(MenuHub, ContainersSwitchAndTheBackKeyLeadsHome) {
    if (!Open({"--start-cleared", "2"})) return;
    EXPECT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN));
    EXPECT_FALSE(BackButton()->activeSelf());

    OpenCampaign();
    EXPECT_TRUE(BackButton()->activeSelf());
    EXPECT_FALSE(MainContainer()->gameObject()->activeSelf());
    PressBack();  // the campaign's back: the hub's back action
    EXPECT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN));
    EXPECT_EQ(Center()->PreviousContainer(), Campaign()->gameObject());
    EXPECT_FALSE(BackButton()->activeSelf());
    ASSERT_NE(Globe()->currentPlace(), nullptr);
    EXPECT_EQ(Globe()->currentPlace()->Type, GUIButtonType::CAMPAGIN)
        << "the globe turns back to the campaign";

    TapMode(MainContainer()->btn_unlock_system.get());
    ASSERT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::UNLOCK_SYSTEM));
    PressBack();  // the skill trees' back: the main container alone
    EXPECT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN));
    EXPECT_TRUE(BackButton()->activeSelf()) << "the back key does not touch the back button";
    Tap(BackButton());
    EXPECT_FALSE(BackButton()->activeSelf());
    EXPECT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN));

    PressBack();  // on the main container: the quit question
    ASSERT_TRUE(PopupYesNo::instance());
    PressBack();
    EXPECT_FALSE(PopupYesNo::instance());
}

TEST_F(MenuHub, LockedModesAnswerWithTheirMessage) {
    if (!Open({"--start-cleared", "2"})) return;
    struct Case {
        GUIEventButton* button;
        const char* titleKey;
    };
    const Case cases[] = {{MainContainer()->btn_farm.get(), "FarmLockTitle"},
                          {MainContainer()->btn_endless.get(), "EndlessLockTitle"},
                          {MainContainer()->btn_bsn.get(), "BSNLockTitle"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.button->m_isLock) << c.titleKey;
        TapMode(c.button);
        ASSERT_TRUE(PopupYes::instance()) << c.titleKey;
        EXPECT_EQ(PopupYes::instance()->titleLabel->text(), ui::Localization::Get(c.titleKey));
        PopupYes::instance()->OnYesClick();
        Frames(2);
    }
    EXPECT_EQ(modes->Count("CycleInfo"), 0);
    EXPECT_EQ(modes->Count("EndlessInfo"), 0);
}

TEST_F(MenuHub, TheGlobeTurnsToTheCurrentChapter) {
    if (!Open({"--start-cleared", "2"})) return;
    GUIWorldMapManager* globe = Globe();
    auto offCentre = [globe] {
        const Vector3 p =
            globe->m3DCamera->WorldToScreenPoint(globe->StoryChapter[0].Object3D->transform()->position());
        return Vector2::Distance(
            {p.x, p.y}, {globe->m3DCamera->pixelWidth() / 2.0f, globe->m3DCamera->pixelHeight() / 2.0f});
    };
    const float before = offCentre();
    OpenCampaign();
    GUIContainerCampaign* campaign = Campaign();
    Frames(8);
    EXPECT_FALSE(campaign->groupLocation->activeSelf());
    EXPECT_EQ(campaign->group_mission->transform()->localScale().x, 0) << "hidden while the globe turns";
    ASSERT_TRUE(Pump([&] { return campaign->groupLocation->activeSelf(); }, 5)) << "the turn never ended";
    ASSERT_NE(globe->currentPlace(), nullptr);
    EXPECT_EQ(globe->currentPlace(), &globe->StoryChapter[0]);
    for (std::size_t c = 0; c < globe->StoryChapter.size(); ++c)
        EXPECT_EQ(globe->StoryChapter[c].effect->activeSelf(), c == 0) << c;
    // The two-step orbit brings the place under the screen centre (within the drift of keeping the
    // camera upright).
    EXPECT_GT(before, 200);
    EXPECT_LT(offCentre(), 20);
    EXPECT_EQ(campaign->textLocaltion->text(), ui::Localization::Get("Location_Name_0"));
    ASSERT_TRUE(Pump([&] { return campaign->group_mission->transform()->localScale().x >= 1; }, 3))
        << "the mission group comes half a second after the turn";
}

TEST_F(MenuHub, AReturningPlayersPageShowsClearedCurrentAndLockedMissions) {
    if (!Open({"--start-cleared", "2"})) return;
    OpenCampaign();
    ASSERT_NE(Icon(0, 7), nullptr);
    GUIMissionChapterItem* page = Campaign()->PageAt(0);
    ASSERT_EQ(page->list_mission_icons.size(), 8u);
    for (int m = 0; m < 8; ++m) {
        GUIMissionIcon* icon = page->list_mission_icons[static_cast<std::size_t>(m)].get();
        EXPECT_EQ(icon->iconDone->gameObject()->activeSelf(), m < 2) << m;
        EXPECT_EQ(icon->isLock, m > 2) << m;
        EXPECT_EQ(icon->GetComponent<ui::UITouchCollider>()->enabled(), m <= 2) << m;
    }
    EXPECT_EQ(Campaign()->eff_mission_icon->transform()->parent(), page->list_mission_icons[2]->transform())
        << "the marker on the next mission";
    // The next chapter is reachable: its page shows the lock face, the one after has none.
    ASSERT_NE(Campaign()->PageAt(1), nullptr);
    EXPECT_TRUE(Campaign()->PageAt(1)->group_lock->activeSelf());
    EXPECT_EQ(Campaign()->PageAt(2), nullptr);
    EXPECT_TRUE(Campaign()->TabAt(1)->sp_lock->gameObject()->activeSelf());
    EXPECT_FALSE(Campaign()->TabAt(2)->group_bottom->activeSelf());

    GameObject* locked = page->list_mission_icons[3]->gameObject();
    EXPECT_NE(ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(locked)), locked)
        << "a locked icon takes no tap";
    PopupStartCampaign* popup = OpenMission(0, 2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->lb_mission_name->text(), ui::Localization::Get("Chapter_0_Mission_2"));
    EXPECT_EQ(popup->lb_mission_the_luc_need->text(), "5");
    EXPECT_EQ(popup->texture_avatar->mainTexture, "GUI/Texture/MissionIcon/C1L3");
}

TEST_F(MenuHub, StartSendsTheRequestAndTheRepliesSceneLoadsOnlyWithEnoughEnergy) {
    if (!Open({"--start-cleared", "2"})) return;
    // Spend energy on starts until exactly one story start is left (60 energy, 5 a start).
    while (Gamer().TheLuc > 5) {
        const int before = Gamer().TheLuc;
        HTTPStartMissionRequest start;
        start.Type = MISSION_TYPE::STORY;
        Http()->StartMission(start);
        ASSERT_TRUE(Pump([&] { return Gamer().TheLuc < before && !Loading(); }));
    }
    IMissionOperations::Get()->LoseMissionBackToMenu();
    ASSERT_TRUE(WaitForMenu());
    ASSERT_EQ(Gamer().TheLuc, 5);
    // Back from a story mission while the player is past the first one: straight to the campaign.
    ASSERT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::CAMPAIGN));
    ASSERT_NE(OpenMission(0, 2), nullptr);
    {
        LogCapture log;
        TapGo();  // equal energy is enough
        ASSERT_TRUE(Pump([] { return Active() == "C1L3" && !Loading(); })) << "scene " << Active();
        EXPECT_EQ(StartRequests(log), 1);
    }
    const HTTPStartMissionResponse& reply = *Http()->PreviousStartMissionResponse;
    EXPECT_EQ(reply.SceneName, "C1L3");
    EXPECT_EQ(reply.Type, MISSION_TYPE::STORY);
    EXPECT_EQ(reply.ChapterIdx, 0);
    EXPECT_EQ(reply.MissionIdx, 2);
    EXPECT_EQ(Gamer().TheLuc, 0);

    IMissionOperations::Get()->LoseMissionBackToMenu();
    ASSERT_TRUE(WaitForMenu());
    ASSERT_TRUE(Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::CAMPAIGN)) << "back from a story mission";
    ASSERT_NE(OpenMission(0, 2), nullptr);
    const std::string key = Http()->PreviousStartMissionResponse->GameKey;
    LogCapture log;
    TapGo();
    Frames(30);
    EXPECT_EQ(StartRequests(log), 0) << "nothing is sent without the energy";
    EXPECT_EQ(modes->Count("Energy"), 1);
    EXPECT_TRUE(PopupStartCampaign::instance()) << "the popup stays for another try";
    EXPECT_EQ(Http()->PreviousStartMissionResponse->GameKey, key);
    EXPECT_EQ(Active(), "MainSceneVersion2");
}

// The chapter page's tutorial (after the third mission: the skill tree) leads through the hub:
// selected while a popup is over the hub (as the level-up of that win is on arrival), the page
// starts it only once that popup is closed, since its overlay would cover the popup's button.
TEST_F(MenuHub, TheChapterPagesTutorialWaitsForThePopupOverTheHub) {
    if (!Open({"--start-cleared", "3"})) return;
    OpenCampaign();  // no overlay yet: the tutorial is not started, nor recorded as seen
    MenuServices::Current().tutorial = tutorial;
    ASSERT_NE(PopupYes::Create("Level up"), nullptr);
    Frames(2);
    Campaign()->PageAt(0)->OnSelect();
    Frames(30);
    EXPECT_TRUE(tutorial->calls.empty()) << "no tutorial over an open popup";
    Tap(PopupYes::instance()->transform()->Find("ButtonYes")->gameObject());
    Frames(2);
    EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"Create C1L4", "At 0"}));
    Campaign()->PageAt(0)->OnSelect();
    Frames(2);
    EXPECT_EQ(tutorial->calls.size(), 2u) << "a tutorial seen is not started again";
}

}  // namespace
}  // namespace game::testing
