// The boss-revival, victory and pause popups, the hit overlay and the boss bar, as the mission
// opens them through the popup factory.
#include "foundation/OtherConfig.h"
#include "foundation/PopupManager.h"
#include "hud/BloodSpatterPopup.h"
#include "hud/HPBarGUI.h"
#include "hud/MissionPopups.h"
#include "hud/PopupBossRevival.h"
#include "hud/PopupMissionLose.h"
#include "hud/PopupMissionVictory.h"
#include "hud/PopupPause.h"
#include "hud_support.h"
#include "ui/TweenAlpha.h"
#include "missionapi/MissionRun.h"

namespace game::hudtest {
namespace {

using namespace engine;

// Runs without a server: each test plants the mission reply in the HTTP singleton and opens popups
// over the scene that MissionFixture has already loaded and stepped once.
class Popups : public MissionFixture {
protected:
    // Replaces the whole stored reply, so nothing set on an earlier one carries over. The returned
    // reference points into HTTP's own copy, so a caller can adjust further fields, but it must
    // not be used after that reply is reset.
    HTTPStartMissionResponse& Reply(MISSION_TYPE type, int chapter = 1, int mission = 2) {
        HTTPStartMissionResponse r;
        r.Type = type;
        r.ChapterIdx = chapter;
        r.MissionIdx = mission;
        HTTP::Instance()->PreviousStartMissionResponse = r;
        return *HTTP::Instance()->PreviousStartMissionResponse;
    }
    // A null component and a path that is not found both give null, which Tap reports as a failed
    // assertion instead of a crash.
    static GameObject* Child(Component* c, const char* path) {
        Transform* t = c ? c->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(Popups, TheFactoryOfTheRunOpensTheHudsPopups) {
    ASSERT_EQ(IMissionPopups::Get(), &MissionPopups::Get()) << "installed when the library loads";
    int ok = 0;
    IMissionPopups::Get()->PopupMissionVictory_Create([&] { ++ok; });
    ASSERT_TRUE(PopupMissionVictory::instance());
    EXPECT_EQ(LabelText(PopupMissionVictory::instance()->lb_victory.get()), "Victory");
    Tap(Child(PopupMissionVictory::instance().get(), "Ok"));
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(PopupMissionVictory::instance()) << "it stays until the mission-complete popup opens";
    // Calls the back handler directly; it runs the same action as the Ok button, so the count goes
    // from 1 to 2.
    PopupMissionVictory::instance()->OnBackBtnClick();
    EXPECT_EQ(ok, 2);
    IMissionPopups::Get()->PopupMissionVictory_DestroyPopup();
    EXPECT_FALSE(PopupMissionVictory::instance());

    IMissionPopups::Get()->BloodSpatterPopup_Create();
    GameObject* overlay = IMissionPopups::Get()->BloodSpatterPopup_Instance();
    ASSERT_NE(overlay, nullptr);
    // Creates a second overlay while the first is still open. The frame that follows lets the
    // replacement settle before the overlays are counted.
    IMissionPopups::Get()->BloodSpatterPopup_Create();
    Frames(1);
    EXPECT_EQ(FindObjectsOfType<BloodSpatterPopup>().size(), 1u) << "a new overlay replaces the old";
    IMissionPopups::Get()->BloodSpatterPopup_DestroyPopup();
    EXPECT_EQ(IMissionPopups::Get()->BloodSpatterPopup_Instance(), nullptr);
}

TEST_F(Popups, TheHitOverlayFadesSlowerInTheFirstStoryChapter) {
    struct Case {
        MISSION_TYPE managerType;
        int chapter;
        bool reply;
        float fade;
    };
    // The 0.15 s fade needs three things together: a STORY mission manager, a stored reply, and
    // chapter index 0. Each later row breaks exactly one of them and expects 0.02 s.
    const Case cases[] = {{MISSION_TYPE::STORY, 0, true, 0.15f},
                          {MISSION_TYPE::STORY, 1, true, 0.02f},
                          {MISSION_TYPE::FARM, 0, true, 0.02f},
                          {MISSION_TYPE::STORY, 0, false, 0.02f}};
    for (const Case& c : cases) {
        // The manager's type is set apart from the reply's, which is STORY whenever there is one.
        // The FARM row therefore shows that the manager's type counts.
        gm->missionType = c.managerType;
        if (c.reply)
            Reply(MISSION_TYPE::STORY, c.chapter);
        else
            HTTP::Instance()->PreviousStartMissionResponse.reset();
        // No overlay is closed between cases, because Create replaces the open one. The last one
        // stays up for the back-key check after the loop.
        BloodSpatterPopup* p = BloodSpatterPopup::Create();
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->GetComponentInChildren<ui::TweenAlpha>(true)->duration, c.fade);
    }
    PopupManager::instance()->CallBackOnBackButtonClick();
    EXPECT_FALSE(BloodSpatterPopup::Instance()) << "the back key closes it";
}

TEST_F(Popups, TheBossRevivalRevivesForFreeWhileTheFightsRevivesLast) {
    Reply(MISSION_TYPE::BOSS);
    HTTP* http = HTTP::Instance();
    // The counter holds the revives left, not those used: it starts at 2, the tap brings it to 1
    // and the back key to 0, where the buttons swap.
    http->SoLanDaHoiSinhDanhBoss = 2;
    http->TongDameDanhBoss = 12345;
    int backs = 0;
    auto open = [&] { return PopupBossRevival::Create([&] { ++backs; }); };
    PopupBossRevival* p = open();
    // The allowance comes from the shipped table's first boss, so the expected label follows the
    // configuration, while the revives left come from the counter above.
    const int allowed = ConfigManager::instance().OtherCfg()->Bosses.at(0).SoLanHoiSinh;
    EXPECT_TRUE(p->RevivalBtn->activeSelf());
    EXPECT_FALSE(p->BackToMenuBtn->activeSelf());
    EXPECT_EQ(LabelText(p->SoLanHoiSinhLb.get()),
              "Revives in this fight: " + std::to_string(allowed) + "\nRevives left: 2");
    EXPECT_EQ(LabelText(p->TongDameLb.get()), "Total damage: 12345");
    Tap(p->RevivalBtn.get());
    EXPECT_EQ(http->SoLanDaHoiSinhDanhBoss, 1);
    EXPECT_EQ(gm->log.Count("HoiSinhMainPlayerInStoryMode"), 1);
    EXPECT_FALSE(PopupBossRevival::instance());

    open()->OnBackBtnClick();  // the back key revives while revives last
    EXPECT_EQ(http->SoLanDaHoiSinhDanhBoss, 0);
    p = open();
    EXPECT_FALSE(p->RevivalBtn->activeSelf());
    EXPECT_TRUE(p->BackToMenuBtn->activeSelf());
    EXPECT_EQ(LabelText(p->SoLanHoiSinhLb.get()), ui::Localization::Get("DanhBossFinishMessage"));
    // Set by hand so that the later check proves the menu button restarts time.
    gm->pause = true;
    Tap(p->BackToMenuBtn.get());
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(gm->pause);
    EXPECT_TRUE(PopupBossRevival::instance()) << "it waits for the end-boss reply";
    p->OnBackBtnClick();
    EXPECT_EQ(backs, 2) << "with no revives left the back key ends the fight";
}

// Walks the mission types with empty callbacks, comparing both prices and the visible parts, then
// taps the buttons to see what the popup does by itself.
TEST_F(Popups, TheDefeatPopupsCostsAndButtonsByMissionType) {
    const OtherConfig& o = *ConfigManager::instance().OtherCfg();
    HTTPUserInfo user;
    user.Gamer = GamerInfo{};
    // Two earlier revives add 25 gems to every type's base price. With one, the surcharge is 10,
    // as in the server test, where the price goes from 10 to 20.
    user.Gamer->SoLanHoiSinhTrongMotMission = 2;
    HTTP::Instance()->SetUserInfo(user);
    struct Case {
        MISSION_TYPE type;
        std::string restart, revive;
        bool restartShown, tipShown;
    };
    // PVP offers no restart, so its price is empty and its button hidden. ENDLESS has no base
    // price for a revive, which leaves the surcharge of 25 alone.
    const Case cases[] = {
        {MISSION_TYPE::STORY, std::to_string(o.RestartStoryMissionTheLuc),
         std::to_string(o.StoryMissionHoiSinhGem + 25), true, true},
        {MISSION_TYPE::FARM, std::to_string(o.RestartFarmMissionTheLuc),
         std::to_string(o.FarmMissionHoiSinhGem + 25), true, false},
        {MISSION_TYPE::PVP, "", std::to_string(o.PVPHoiSinhGem + 25), false, false},
        {MISSION_TYPE::WEEKLY_EVENT, std::to_string(o.RestartWeeklyEventTheLuc),
         std::to_string(o.WeeklyEventHoiSinhGem + 25), true, true},
        {MISSION_TYPE::ENDLESS, "01e", "25", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        Reply(c.type, 0, 0).SceneName = "NoSuchScene";
        PopupMissionLose* p = PopupMissionLose::Create(0, {}, {}, {}, true);
        // 2.5 s is 75 frames at 1/30 s, enough to pass the 2.1 s after which the details appear in
        // the first chapter.
        Seconds(2.5);
        EXPECT_EQ(LabelText(p->lb_TheLucRestart.get()), c.restart);
        EXPECT_EQ(LabelText(p->lb_GemHoiSinh.get()), c.revive) << "two revives used: 10 + 15 more";
        EXPECT_EQ(p->button_restart->activeInHierarchy(), c.restartShown);
        EXPECT_EQ(p->group_Tip->activeInHierarchy(), c.tipShown);
    }
    // Without callbacks: restart closes, back to the menu loads it.
    SceneManager::RegisterScene("MainSceneVersion2", R"({"objects": [{"name": "Menu"}]})");
    Reply(MISSION_TYPE::STORY);
    PopupMissionLose* p = PopupMissionLose::Create(0, {}, {}, {}, false);
    Seconds(2.5);
    EXPECT_FALSE(p->button_hoiSinh->activeInHierarchy());
    Tap(p->button_restart.get());
    EXPECT_FALSE(PopupMissionLose::instance());
    // The restart tap closed the previous popup, so p has to be taken from a new one.
    p = PopupMissionLose::Create(0, {}, {}, {}, false);
    Seconds(2.5);
    Tap(p->button_back.get());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainSceneVersion2");
}

TEST_F(Popups, ThePauseBackKeyResumesAndTheBackToMenuReportsNothing) {
    SceneManager::RegisterScene("MainSceneVersion2", R"({"objects": [{"name": "Menu"}]})");
    hud->ShowMenuIngamePopup();
    ASSERT_TRUE(PopupPause::Instance());
    EXPECT_TRUE(gm->pause);
    // Goes through the popup manager, as the device's back key does, so it also proves that the
    // pause popup is the one receiving the key.
    PopupManager::instance()->CallBackOnBackButtonClick();
    EXPECT_FALSE(PopupPause::Instance());
    EXPECT_FALSE(gm->pause);
    hud->ShowMenuIngamePopup();
    Tap(Child(PopupPause::Instance().get(), "BackToMenu"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainSceneVersion2");
    // Unlike the way back from a defeat, which leaves a lost end here, leaving from the pause
    // popup records no end at all.
    EXPECT_FALSE(MissionRun::Current().lastEnd.has_value());
}

TEST_F(Popups, TheBossBarFollowsItsAgentOrItsOwner) {
    auto* bar = dynamic_cast<HPBarGUI*>(hud->HPBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsHPBarVisible());
    bar->ShowHPBar(true);
    bar->SetName("Gunship");
    bar->UpdateHPValue(0.5f);
    EXPECT_FLOAT_EQ(bar->HPBar->value(), 0.5f);
    EXPECT_EQ(LabelText(bar->NameLb.get()), "Gunship");
    // Zero health hides the bar. Later values still reach the slider, but only ShowHPBar makes it
    // visible again.
    bar->UpdateHPValue(0);
    EXPECT_FALSE(bar->IsHPBarVisible());
    bar->UpdateHPValue(0.5f);
    EXPECT_FALSE(bar->IsHPBarVisible()) << "the owner shows it again, not a value";
    EXPECT_FLOAT_EQ(bar->HPBar->value(), 0.5f);

    // A bar given an agent follows its health and hides once the agent is gone.
    GameObject* boss = GameObject::Create("ZombieBoss");
    auto* brain = boss->AddComponent<FakeBaseScript>();
    // This is a text key, not the shown name: the label is expected to read its English text, "War
    // drone".
    brain->agentName = "DroneBossName";
    brain->hpValue = 0.8f;
    bar->BossBaseScript = brain;
    bar->CheckBaseOnAI = false;
    // Start is called by hand once the agent is assigned, so that the bar takes it up. ShowHPBar
    // must follow, since the zero value above left the bar hidden.
    bar->Start();
    bar->ShowHPBar(true);
    Frames(1);
    EXPECT_EQ(LabelText(bar->NameLb.get()), "War drone");
    EXPECT_FLOAT_EQ(bar->HPBar->value(), 0.8f);
    // Only the agent changes here; the bar reads the new health in its next frame without a call
    // to UpdateHPValue.
    brain->hpValue = 0.3f;
    Frames(1);
    EXPECT_FLOAT_EQ(bar->HPBar->value(), 0.3f);
    // Disabling the agent's component is enough to count as gone; its object still exists.
    brain->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(bar->IsHPBarVisible());
}

}  // namespace
}  // namespace game::hudtest
