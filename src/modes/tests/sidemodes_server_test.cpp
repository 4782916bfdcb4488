// The side modes played by touch from the menu's hub against the game server: each popup opened by
// its mode button, its buttons tapped as a player taps them, the server's replies followed, and what
// the server then holds read back from its replies. The mission scenes are small stand-ins; where a
// mission would end, the test does what the mission manager does at its end.
#include "foundation/PopupYes.h"
#include "modes/PopupChallengeInfo.h"
#include "modes/PopupCycleInfo.h"
#include "modes/PopupDailyEvent.h"
#include "modes/PopupDanhBoss.h"
#include "modes/PopupEndlessInfo.h"
#include "modes/PopupPVPInfo.h"
#include "modes/PopupPVPMissionResult.h"
#include "modes/PopupPVPPreMatch.h"
#include "modes/PopupPVPShowReward.h"
#include "modes/PopupWeeklyEventInfo.h"
#include "modes/tests/sidemodes_support.h"
#include "missionapi/MissionRun.h"

namespace game::testing {
namespace {

// Every side mode open: three chapters cleared, a level that every farm and challenge row accepts.
const std::vector<std::string> kOpenModes{
    "--start-cleared-chapters", "3", "--start-level", "10", "--seed", "7"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SideModesOnServer : public SideModesRoad {
protected:
    // Waits for a start reply newer than `before` and its scene.
    bool WaitForStart(const std::string& before, MISSION_TYPE type) {
        return Pump([&] {
            const auto& r = Http()->PreviousStartMissionResponse;
            return r && r->GameKey != before && r->Type == type && Active() != "MainSceneVersion2" &&
                   !Loading();
        });
    }
    // A won story run that carries its replay: the opponent the server gives the matches.
    void RecordOpponentRun() {
        const std::string before = LastKey();
        HTTPStartMissionRequest start;
        start.ChapterIdx = 0;
        start.MissionIdx = 2;  // C1L3 is played against in matches
        Http()->StartMission(start);
        ASSERT_TRUE(WaitForStart(before, MISSION_TYPE::STORY));
        HTTPEndMissionRequest end;
        end.GameKey = LastKey();
        end.IsWin = true;
        MissionReplayData run;
        run.PlayerName = "Rival";  // the server stores the run under its recorder's own name
        run.ListPos.push_back({1, 0, 2, 0.5f});
        run.EndTime = 60;
        end.Replay = run.GenerateBinaryString();
        end.Replay->AvatarUrl.clear();  // no picture to fetch: the tests stay on 127.0.0.1
        bool ended = false;
        Http()->Send<Operation::EndMission>(end, [&](HTTPEndMissionResponse&) { ended = true; });
        ASSERT_TRUE(Pump([&] { return ended; }));
        Http()->LoadSceneMain();
        ASSERT_TRUE(WaitForMenu());
    }
    std::string LastKey() {
        const auto& r = Http()->PreviousStartMissionResponse;
        return r ? r->GameKey : std::string();
    }
};

// PvP entry -> pre-match countdown -> the match -> the result popup; four wins raise the rank, and
// the hub then shows the rank-up popup.
TEST_F(SideModesOnServer, PvpFromTheEntryToTheRankUp) {
    ASSERT_TRUE(OpenModes(kOpenModes));
    RecordOpponentRun();
    for (int match = 1; match <= 4; ++match) {
        const std::string before = LastKey();
        TapModeButton(&GUIContainerMain::btn_pvp);
        PopupPVPInfo* entry = PopupPVPInfo::instance().get();
        ASSERT_NE(entry, nullptr) << "match " << match;
        if (match == 1) {
            EXPECT_EQ(LabelText(entry->lb_currentRank), "Bronze");
            EXPECT_EQ(entry->listBox3D.size(), 3u) << "the pistols of the next rank";
        }
        TapIn(entry, "BtnGo");
        ASSERT_TRUE(Pump([] { return PopupPVPPreMatch::instance().get() != nullptr; }));
        EXPECT_EQ(PopupPVPInfo::instance().get(), nullptr) << "the start reply closes the entry";
        EXPECT_EQ(LabelText(PopupPVPPreMatch::instance()->lb_name_2), Http()->UserInfo().Gamer->DisplayName);
        // 5 s of game time, "GO!", and the scene at 6.5 s.
        int frames = 0, go = -1;
        while (PopupPVPPreMatch* p = PopupPVPPreMatch::instance().get()) {
            if (go < 0 && LabelText(p->lb_btnGo_countdown) == "GO!") go = frames;
            Frames(1);
            ++frames;
            ASSERT_LT(frames, 300);
        }
        EXPECT_NEAR(go, 5 * 30, 6);
        EXPECT_NEAR(frames, 6.5 * 30, 8);
        ASSERT_TRUE(WaitForStart(before, MISSION_TYPE::PVP));
        // The match is won (its ghost opponent comes with the replays): the mission manager opens
        // the result with its win processing, which reports the win.
        ISideModePopups::Get()->PopupPVPMissionResult_Create(
            true, "You finished first", [] { IMissionOperations::Get()->WinMission(2000, false); });
        PopupPVPMissionResult* result = PopupPVPMissionResult::instance().get();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(LabelText(result->lb_stt1), "Win");
        TapIn(result, "BtnOk");
        ASSERT_TRUE(WaitForMenu());
        EXPECT_EQ(Gamer().PVPRankPoint, 25 * match);
    }
    EXPECT_EQ(Gamer().PVPRank, PVPRankEnum::BAC);
    ASSERT_TRUE(Pump([] { return PopupPVPShowReward::instance().get() != nullptr; }));
    PopupPVPShowReward* up = PopupPVPShowReward::instance().get();
    EXPECT_EQ(SpriteName(up->sp_currentRankIcon), "medal_lv2");
    EXPECT_EQ(up->listBox3D.size(), 3u);
    EXPECT_FALSE(Http()->isShowPvPReward);
    TapIn(up, "BtnAccept");
    EXPECT_EQ(PopupPVPShowReward::instance().get(), nullptr);
}

// Challenge: go, a win, back to the popup with the streak, stop, and the streak's reward paid.
TEST_F(SideModesOnServer, ChallengeGoWinStopAndTheReward) {
    ASSERT_TRUE(OpenModes(kOpenModes));
    TapModeButton(&GUIContainerMain::btn_winstreak);
    // The first opening asks the server for today's mission.
    ASSERT_TRUE(Pump([] {
        PopupChallengeInfo* p = PopupChallengeInfo::instance().get();
        return p && !p->_missionName.empty();
    }));
    PopupChallengeInfo* p = PopupChallengeInfo::instance().get();
    EXPECT_EQ(p->_streak, 0);
    const std::string scene = p->_missionName;
    const std::string before = LastKey();
    TapIn(p, "BtnGo");
    ASSERT_TRUE(WaitForStart(before, MISSION_TYPE::CHALLENGE));
    EXPECT_EQ(Active(), scene);
    EXPECT_TRUE(Gamer().ChallengeCheated()) << "the server marks the challenge as started";
    IMissionOperations::Get()->WinMission(1500, false);
    ASSERT_TRUE(WaitForMenu());
    // The hub opens the challenge again by itself after a challenge mission.
    ASSERT_TRUE(Pump([] {
        PopupChallengeInfo* c = PopupChallengeInfo::instance().get();
        return c && c->_streak == 1;
    }));
    p = PopupChallengeInfo::instance().get();
    EXPECT_EQ(p->_curBP, 1000);
    const int bp = Gamer().BattlePoint;
    TapIn(p, "BtnStop");
    ASSERT_TRUE(Pump([&] { return Gamer().WinningStreak() == 0 && Gamer().BattlePoint == bp + 1000; }));
    ASSERT_TRUE(Pump([] {
        PopupChallengeInfo* c = PopupChallengeInfo::instance().get();
        return c && c->_streak == 0 && c->_curBP == 0;
    }));
}

// The farm cycle: the first mission not done is selected, Go starts it and the reply closes the popup.
TEST_F(SideModesOnServer, FarmCycleGoStartsTheSelectedMission) {
    ASSERT_TRUE(OpenModes(kOpenModes));
    TapModeButton(&GUIContainerMain::btn_farm);
    PopupCycleInfo* p = PopupCycleInfo::instance().get();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(Pump([] { return PopupCycleInfo::SceneName() == "Farm1"; }));
    // The next one along: a player taps its icon.
    Tap(p->_rootMissions->transform()->GetChild(2)->gameObject());
    EXPECT_EQ(p->_missionIndex, 1);
    const std::string before = LastKey();
    TapIn(p, "BtnGo");
    ASSERT_TRUE(WaitForStart(before, MISSION_TYPE::FARM));
    EXPECT_EQ(Active(), "Farm2");
    EXPECT_EQ(PopupCycleInfo::instance().get(), nullptr);
}

// The weekly event of the week the server runs: Go starts its mission and the popup closes.
TEST_F(SideModesOnServer, WeeklyGoStartsTheWeeksMission) {
    ASSERT_TRUE(OpenModes(With(kOpenModes, {"--start-weekly-event", "2"})));
    TapModeButton(&GUIContainerMain::btn_weekly);
    PopupWeeklyEventInfo* p = PopupWeeklyEventInfo::instance().get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(LabelText(p->lb_Title), "Plastic army");
    const std::string before = LastKey();
    TapIn(p, "BtnGo");
    EXPECT_EQ(PopupWeeklyEventInfo::instance().get(), nullptr);
    ASSERT_TRUE(WaitForStart(before, MISSION_TYPE::WEEKLY_EVENT));
    EXPECT_EQ(Active().rfind("Weekly_PlasticArmy", 0), 0u) << Active();
}

// Endless from the daily event chooser: a run whose death takes the win path with its kills, then
// "made today" on a second try; across the server's midnight the next run goes.
TEST_F(SideModesOnServer, EndlessOncePerServerDay) {
    ASSERT_TRUE(OpenModes(With(kOpenModes, ServerClock("2026-12-27T12:00:00"))));
    // The server is put half a minute before its midnight; the client learns it from the next reply.
    const platform::DateTime server = Http()->UserInfo().CurrentServerTime();
    const double toLateEvening = (server.Date().AddDays(1).AddSeconds(-30) - server).TotalSeconds();
    MoveServerClock(toLateEvening);
    TapModeButton(&GUIContainerMain::btn_daily);
    PopupDailyEvent* chooser = PopupDailyEvent::instance().get();
    ASSERT_NE(chooser, nullptr);
    Frames(2);
    EXPECT_EQ(chooser->lbEndlessCD->alpha(), 0);
    TapIn(chooser, "BtnEndless");
    PopupEndlessInfo* p = PopupEndlessInfo::instance().get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(LabelText(p->lblLastResult), "Not played today");
    std::string before = LastKey();
    TapIn(p, "BtnGo");
    ASSERT_TRUE(WaitForStart(before, MISSION_TYPE::ENDLESS));
    EXPECT_EQ(Active(), "Endless1");
    EXPECT_EQ(Http()->UserInfo().CurrentServerTime().Day(), 27);
    // The player's death ends the run on the win path, with its kills (none here).
    IMissionOperations::Get()->WinMission(0, false);
    ASSERT_TRUE(WaitForMenu());

    TapModeButton(&GUIContainerMain::btn_endless);
    p = PopupEndlessInfo::instance().get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lblNextTimeAvailable->alpha(), 1);
    EXPECT_EQ(LabelText(p->lblLastResult), "0 kills");
    TapIn(p, "BtnGo");
    ASSERT_NE(PopupYes::instance().get(), nullptr) << "made today: come back later";
    EXPECT_EQ(LabelText(PopupYes::instance()->titleLabel), "Not available now");
    PopupYes::DestroyPopup();

    // The server's midnight passes: the server's clock is moved past it, the client's runs there.
    MoveServerClock(toLateEvening + 120);
    ASSERT_TRUE(Pump([&] { return p->lblNextTimeAvailable->alpha() == 0; }, 60));
    before = LastKey();
    TapIn(p, "BtnGo");
    ASSERT_TRUE(WaitForStart(before, MISSION_TYPE::ENDLESS));
    EXPECT_EQ(Http()->UserInfo().CurrentServerTime().Day(), 28);
}

// The daily boss fight: the chooser asks for the boss records, the boss popup opens with them, Go
// starts the boss mode, and the end-boss request of the fight is taken; the boss is then fought today.
TEST_F(SideModesOnServer, DailyEventBossFightToTheEndBossRequest) {
    ASSERT_TRUE(OpenModes(kOpenModes));
    TapModeButton(&GUIContainerMain::btn_daily);
    PopupDailyEvent* chooser = PopupDailyEvent::instance().get();
    ASSERT_NE(chooser, nullptr);
    Frames(2);
    EXPECT_TRUE(chooser->BossEff->activeSelf()) << "no fight yet: available";
    TapIn(chooser, "BtnBoss");
    ASSERT_TRUE(Pump([] { return PopupDanhBoss::instance().get() != nullptr; }));
    EXPECT_EQ(PopupDailyEvent::instance().get(), nullptr);
    PopupDanhBoss* boss = PopupDanhBoss::instance().get();
    EXPECT_EQ(LabelText(boss->lblLastResult), "No fight yet");
    const std::string before = LastKey();
    const int energy = Gamer().TheLuc;
    TapIn(boss, "BtnGo");
    ASSERT_TRUE(WaitForStart(before, MISSION_TYPE::BOSS));
    EXPECT_EQ(Active(), "Boss1");
    EXPECT_EQ(Gamer().TheLuc, energy - 10);
    EXPECT_EQ(Http()->SoLanDaHoiSinhDanhBoss, 2);
    // The fight ends: the end-boss request with its damage, as the boss mode sends it.
    Http()->TongDameDanhBoss = 6000;
    const int bp = Gamer().BattlePoint;
    Http()->FinishBossMission();
    ASSERT_TRUE(Pump([&] { return Gamer().BattlePoint > bp; })) << "the fight's reward is paid";
    Http()->LoadSceneMain();
    ASSERT_TRUE(WaitForMenu());
    TapModeButton(&GUIContainerMain::btn_daily);
    TapIn(PopupDailyEvent::instance().get(), "BtnBoss");
    ASSERT_TRUE(Pump([] { return PopupDanhBoss::instance().get() != nullptr; }));
    boss = PopupDanhBoss::instance().get();
    ASSERT_TRUE(boss->mBossInfo);
    EXPECT_EQ(boss->mBossInfo->SoDamage, 6000);
    EXPECT_EQ(boss->lblNextTimeAvailable->alpha(), 1) << "fought today";
}

}  // namespace
}  // namespace game::testing
