// The defeat popup against the game server: its three buttons, each tapped, send their requests
// (revive, restart, back to the menu) through the server client; challenge and base-attack
// missions offer the way back alone; the first-revive tutorial revives once for free.
#include "engine/PlayerPrefs.h"
#include "foundation/RewardItem.h"
#include "hud/PopupMissionLose.h"
#include "hud/TutorialPopup.h"
#include "server_support.h"
#include "missionapi/MissionRun.h"

namespace game::hudtest {
namespace {

using namespace engine;

class DefeatPopup : public ServerMission {
protected:
    // Opens the defeat popup as the mission manager does at the player's death: time stopped, the
    // server client's three operations as the buttons' actions.
    PopupMissionLose* Die(bool canRevive = true) {
        gm->SetPause(true);
        gm->battlePoint = 340;
        HTTP* client = http;
        auto* p = PopupMissionLose::Create(
            gm->battlePoint, [] { IMissionOperations::Get()->LoseMissionBackToMenu(); },
            [client] { client->LoseMissionRestart(); }, [client] { client->LoseMissionRevival(); },
            canRevive);
        Seconds(2.5);  // in the first chapter the details appear after 2.1 s of real time
        return p;
    }
    static GameObject* Button(PopupMissionLose* p, const char* which) {
        Transform* t = p->transform()->Find(std::string("All/Buttons/") + which);
        return t ? t->gameObject() : nullptr;
    }
    static bool Shown(PopupMissionLose* p, const char* which) {
        GameObject* b = Button(p, which);
        return b && b->activeInHierarchy();
    }
    void NoRevialTutorial() {
        PlayerPrefs::SetInt(std::to_string(http->UserInfo().GID) + "_ShowRevialTut", 1);
    }
};

TEST_F(DefeatPopup, ReviveRestartAndBackEachSendTheirRequest) {
    NoRevialTutorial();
    PopupMissionLose* popup = Die();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup, "Restart"));
    EXPECT_TRUE(Shown(popup, "Revive"));
    EXPECT_TRUE(Shown(popup, "Back"));
    EXPECT_EQ(LabelText(popup->lb_TheLucRestart.get()), "3") << "RestartStoryMissionTheLuc";
    EXPECT_EQ(LabelText(popup->lb_GemHoiSinh.get()), "10") << "StoryMissionHoiSinhGem, no revive used yet";
    ASSERT_EQ(popup->listItems.size(), 1u);
    EXPECT_EQ(popup->listItems[0]->mNumber->text(), "340");

    // Revive: the server takes the gems and counts the revive; the popup closes on the reply.
    const int gems = Gamer().Gem;
    int replies = Replies();
    Tap(Button(popup, "Revive"));
    EXPECT_FALSE(gm->pause) << "every button restarts time first";
    ASSERT_TRUE(PumpReply(replies));
    EXPECT_TRUE(netPopups->messages.empty()) << Messages();
    EXPECT_EQ(Gamer().Gem, gems - 10);
    EXPECT_EQ(Gamer().SoLanHoiSinhTrongMotMission, 1);
    EXPECT_EQ(flow->revives, 1);
    Frames(1);
    EXPECT_FALSE(PopupMissionLose::instance()) << "closed by the revive reply";

    // Restart: the server opens the mission again under a new game key, and its scene loads.
    popup = Die();
    EXPECT_EQ(LabelText(popup->lb_GemHoiSinh.get()), "20") << "a second revive costs 10 more";
    const std::string key = http->PreviousStartMissionResponse->GameKey;
    const size_t loads = scenes->loaded.size();
    replies = Replies();
    Tap(Button(popup, "Restart"));
    ASSERT_TRUE(PumpReply(replies));
    EXPECT_TRUE(netPopups->messages.empty()) << Messages();
    EXPECT_NE(http->PreviousStartMissionResponse->GameKey, key);
    ASSERT_EQ(scenes->loaded.size(), loads + 1);
    EXPECT_EQ(scenes->loaded.back(), http->PreviousStartMissionResponse->SceneName);

    // Back to the menu: the lost mission ends on the server, then the menu scene loads.
    popup = Die();
    replies = Replies();
    Tap(Button(popup, "Back"));
    ASSERT_TRUE(PumpReply(replies));
    EXPECT_TRUE(netPopups->messages.empty()) << Messages();
    ASSERT_TRUE(MissionRun::Current().lastEnd.has_value());
    EXPECT_FALSE(MissionRun::Current().lastEnd->IsWin);
    EXPECT_EQ(MissionRun::Current().lastEnd->GameKey, http->PreviousStartMissionResponse->GameKey);
    EXPECT_EQ(scenes->loaded.back(), "MainSceneVersion2");
}

TEST_F(DefeatPopup, ChallengeAndBaseAttackMissionsOfferTheWayBackAlone) {
    NoRevialTutorial();
    for (MISSION_TYPE type : {MISSION_TYPE::BSN, MISSION_TYPE::CHALLENGE}) {
        SCOPED_TRACE(EnumName(type));
        http->PreviousStartMissionResponse->Type = type;
        PopupMissionLose* popup = Die(false);  // the mission manager offers no revive here
        EXPECT_FALSE(Shown(popup, "Restart"));
        EXPECT_FALSE(Shown(popup, "Revive"));
        EXPECT_TRUE(Shown(popup, "Back"));
        EXPECT_FALSE(popup->isBtnRestartOn);
        EXPECT_EQ(LabelText(popup->lb_TheLucRestart.get()), "01e");
    }
    // The challenge's way back ends the mission on the server.
    const int replies = Replies();
    Tap(Button(PopupMissionLose::instance().get(), "Back"));
    ASSERT_TRUE(PumpReply(replies));
    EXPECT_TRUE(netPopups->messages.empty()) << Messages();
    ASSERT_TRUE(MissionRun::Current().lastEnd.has_value());
    EXPECT_FALSE(MissionRun::Current().lastEnd->IsWin);
    EXPECT_EQ(scenes->loaded.back(), "MainSceneVersion2");
}

TEST_F(DefeatPopup, TheHintsCycleThroughTheMissionsTexts) {
    NoRevialTutorial();
    const char* expected[] = {"C1L1_Tip_1", "C1L1_Tip_2", "C1L1_Tip_3", "C1L1_Tip_1"};
    for (const char* key : expected) {
        PopupMissionLose* popup = Die();
        EXPECT_TRUE(popup->group_Tip->activeInHierarchy());
        EXPECT_EQ(LabelText(popup->TipLb.get()), ui::Localization::Get(key));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("TipLoseIndex", 0), 4);
    // A mission without hints hides the group and leaves the counter.
    http->PreviousStartMissionResponse->MissionIdx = 30;
    PopupMissionLose* popup = Die();
    EXPECT_FALSE(popup->group_Tip->activeInHierarchy());
    EXPECT_EQ(PlayerPrefs::GetInt("TipLoseIndex", 0), 4);
}

// A player past the first mission: the first defeat that offers a revive shows its tutorial.
class FirstRevive : public DefeatPopup {
protected:
    std::vector<std::string> ServerOptions() const override { return {"--start-cleared", "2"}; }
    int StartMissionIndex() const override { return 2; }
};

TEST_F(FirstRevive, TheReviveTutorialRevivesOnceForFree) {
    const std::string flag = std::to_string(http->UserInfo().GID) + "_ShowRevialTut";
    PopupMissionLose* popup = Die();
    TutorialPopup* tut = TutorialPopup::instance();
    ASSERT_NE(tut, nullptr) << "the details' animation ended with the revive button shown";
    EXPECT_EQ(tut->CurrentTut(), "Tut_Revial");
    EXPECT_EQ(PlayerPrefs::GetInt(flag, 0), 1);
    Frames(2);
    EXPECT_EQ(tut->targetTransform.get(), Button(popup, "Revive")->transform());
    // Outside the hole the boxes take the touch.
    EXPECT_NE(ui::UICamera::Raycast(ui::UICamera::ScreenPointOf(Button(popup, "Back"))),
              Button(popup, "Back"));

    const int gems = Gamer().Gem;
    Tap(Button(popup, "Revive"));
    Frames(2);
    EXPECT_EQ(gm->log.Count("HoiSinhMainPlayerInStoryMode"), 1) << "revived at once";
    EXPECT_FALSE(PopupMissionLose::instance());
    EXPECT_FALSE(TutorialPopup::instance()) << "advanced past its only step";
    EXPECT_EQ(Gamer().Gem, gems) << "no request, no cost";

    // Never again.
    Die();
    EXPECT_FALSE(TutorialPopup::instance());
}

}  // namespace
}  // namespace game::hudtest
