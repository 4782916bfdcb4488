// The end of a mission without the server: the rewards of each mode (the endless table, a story
// mission cleared or not, a chapter without a record), the death popup of each mode with its
// buttons, one win only, and the revive at a reborn point, a checkpoint, in place or across a
// reload (whose carrier acts in the reloaded scene only).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "foundation/ConfigManager.h"
#include "mission/ReloadRebornObject.h"
#include "mission/TavikCheckPoint.h"
#include "mission/tests/core_support.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/MissionRun.h"

namespace game::testing {
namespace {

using engine::Time;

// The "Other" table with some members replaced (read after the built-in tables).
void ReadOtherWith(const json& changes) {
    // The built-in tables are read first because the last step reads the Other table over them.
    // The reverse order would put the shipped values back and lose the changes.
    ASSERT_TRUE(ConfigManager::ReadBuiltInConfigs().ok);
    std::ifstream in(std::string(TAVIK_NET_ASSETS) + "/Resources/Config/Other.json");
    std::stringstream text;
    text << in.rdbuf();
    json other = json::parse(text.str());
    // This replaces whole top-level members: a list given in the changes takes the place of the
    // shipped list instead of being merged with it, and members not named keep their shipped
    // values.
    other.update(changes);
    ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(other.dump()).ok);
}

// Fixture for the single-scenario tests below. The parameterised suites repeat the two steps of
// Die() themselves, because they build on MissionFixture instead.
class MissionEnd : public MissionTest {
protected:
    // The player dies as the real one does (its death routine on itself), and the wait passes.
    void Die() {
        // The amount is zero because the call itself starts the death here. The popup opens only
        // after the wait, so checks on it must follow RunReal.
        player()->Damage(0.f);
        RunReal(0.3);
    }
};

// One endless run. The three lists replace the kill levels, the battle point rates and the gems of
// the Other table, matched by index. The last three numbers are the expected payout, where bonus
// is kills times rate: 25 kills are past level 20, so the rate is 6, the bonus 25 * 6 = 150 and
// the gems 2.
struct EndlessCase {
    const char* name;
    std::vector<int> levels, rates, gems;
    int kills;
    int bonus, rate, gem;
};
// GoogleTest finds this overload through the type's namespace and prints the case's name in a
// failure message instead of its raw bytes.
void PrintTo(const EndlessCase& c, std::ostream* os) {
    *os << c.name;
}

// TestWithParam already brings GoogleTest's own base class, so the mission set-up is added as a
// second base.
class EndlessReward : public ::testing::TestWithParam<EndlessCase>, public MissionFixture {};

// The player's death in an endless run takes the win path and pays the step reached.
TEST_P(EndlessReward, PaysTheStepJustReachedAndNothingBelowTheFirstLevel) {
    const EndlessCase& c = GetParam();
    ReadOtherWith(
        {{"EndlessKillLevel", c.levels}, {"EndlessRewardBP", c.rates}, {"EndlessRewardKC", c.gems}});
    Reply(MISSION_TYPE::ENDLESS);
    Load("Mission", MissionScene());
    // Kills choose the step and the bonus, while the 40 battle points are paid in any case, so a
    // run below the first step still ends with a total of 40.
    gm()->SetEnemyCount(c.kills);
    gm()->SetBattlePoint(40);
    player()->Damage(0.f);
    RunReal(0.3);
    ASSERT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1) << "no defeat popup in an endless run";
    EXPECT_EQ(popups->log.Count("PopupMissionLose_Create"), 0);
    // The reward popup is created only when the victory popup is confirmed, so its record can't be
    // read before this press.
    ASSERT_TRUE(popups->PressVictoryOk());
    // The total appears twice in the record, hence the repeated {1}. For 25 kills the text ends in
    // 40, 150, 190, 190, 25, 6, 2.
    EXPECT_EQ(popups->log.Last("PopupHoanThanh_Create"),
              fmt::format("PopupHoanThanh_Create(ENDLESS, 40, {0}, {1}, {1}, {2}, {3}, {4})", c.bonus,
                          40 + c.bonus, c.kills, c.rate, c.gem));
}

// A level must be exceeded, not just reached: 10 kills pay nothing, while 11 pay 11 * 5 = 55. With
// lists of unequal length, one step is held within the shortest for both values: 35 kills are past
// the third level, but the single gem entry brings the step back to the first, giving rate 5 and
// 175 points rather than rate 6. Empty lists pay zero.
INSTANTIATE_TEST_SUITE_P(
    Steps, EndlessReward,
    ::testing::Values(EndlessCase{"NoKills", {10, 20, 30}, {5, 6, 7}, {1, 2, 3}, 0, 0, 0, 0},
                      EndlessCase{"AtTheFirstLevel", {10, 20, 30}, {5, 6, 7}, {1, 2, 3}, 10, 0, 0, 0},
                      EndlessCase{"JustPastTheFirstLevel", {10, 20, 30}, {5, 6, 7}, {1, 2, 3}, 11, 55, 5, 1},
                      EndlessCase{"SecondStep", {10, 20, 30}, {5, 6, 7}, {1, 2, 3}, 25, 150, 6, 2},
                      EndlessCase{"PastTheLast", {10, 20, 30}, {5, 6, 7}, {1, 2, 3}, 100, 700, 7, 3},
                      EndlessCase{"ShortListsClamp", {10, 20, 30}, {5, 6}, {1}, 35, 175, 5, 1},
                      EndlessCase{"EmptyLists", {}, {}, {}, 35, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One story win on mission 1 of chapter 0. Without hasRecord the user info gets no chapter list
// from the test, and cleared then has no effect.
struct StoryCase {
    const char* name;
    bool hasRecord;
    bool cleared;
    int bonus;
};
void PrintTo(const StoryCase& c, std::ostream* os) {
    *os << c.name;
}

class StoryReward : public ::testing::TestWithParam<StoryCase>, public MissionFixture {};

TEST_P(StoryReward, PaysTheMissionsBonusOnTheFirstClearOnly) {
    const StoryCase& c = GetParam();
    if (c.hasRecord) {
        ChapterInfo chapter;
        chapter.ChapterIdx = 0;
        // MissionStatus holds one bit per mission, with mission 0 in the lowest. 0b11 has the bit
        // of mission 1 set, and 0b01 has only that of mission 0.
        chapter.MissionStatus = c.cleared ? 0b11 : 0b01;  // mission 1 cleared or not
        ChapterInfo other;
        other.ChapterIdx = 1;
        // Chapter 1 is put first on purpose: the record must be found by its ChapterIdx, as taking
        // the list's entry at position 0 would read the wrong chapter.
        http->UserInfo().ChapterInfoList = std::vector<ChapterInfo>{other, chapter};
    }
    Reply(MISSION_TYPE::STORY, 0, 1);
    Load("Mission", MissionScene());
    gm()->SetBattlePoint(500);
    gm()->OnWin();
    ASSERT_TRUE(popups->PressVictoryOk());
    EXPECT_EQ(popups->log.Last("PopupHoanThanh_Create"),
              fmt::format("PopupHoanThanh_Create(STORY, 500, {0}, {1}, {1})", c.bonus, 500 + c.bonus));
}

// A missing chapter record counts as not cleared, so it pays the same 3250 as a first clear, for a
// total of 500 + 3250 = 3750.
INSTANTIATE_TEST_SUITE_P(Progress, StoryReward,
                         ::testing::Values(StoryCase{"FirstClear", true, false, 3250},
                                           StoryCase{"AlreadyCleared", true, true, 0},
                                           StoryCase{"NoRecordOfTheChapter", false, false, 3250}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RewardCase {
    const char* name;
    MISSION_TYPE type;
    int chapter, mission;
    const char* popup;  // the reward popup's record; empty: none
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class ModeReward : public ::testing::TestWithParam<RewardCase>, public MissionFixture {};

TEST_P(ModeReward, PaysEachModesBonus) {
    const RewardCase& c = GetParam();
    Reply(c.type, c.chapter, c.mission);
    // The defender's 777 is set for each mode, yet only the base attack's record may show it, as
    // its first value.
    BaseModeRun::Current()->SetDefender(std::nullopt, 777);
    Load("Mission", MissionScene());
    gm()->SetBattlePoint(100);
    gm()->OnWin();
    // A PVP win skips the victory popup. Its result popup belongs to sidePopups, and confirming
    // that one leads to the same reward popup as in the other modes.
    if (c.type == MISSION_TYPE::PVP) {
        EXPECT_EQ(popups->log.Count("PopupMissionVictory_Create"), 0);
        EXPECT_EQ(sidePopups->log.Last("PopupPVPMissionResult_Create"),
                  "PopupPVPMissionResult_Create(true, PVPNormalWin)");
        ASSERT_TRUE(sidePopups->PressPvpResult());
    } else {
        ASSERT_TRUE(popups->PressVictoryOk());
    }
    // For the boss the expected record is empty: its victory popup is confirmed like the others,
    // but no reward popup may follow from the local win.
    EXPECT_EQ(popups->log.Last("PopupHoanThanh_Create"), c.popup);
}

// Each record reads battle points, bonus, then the total twice, as in Farm's 100 + 2400 = 2500.
// Challenge and base attack add no bonus, so their total stays at 100.
INSTANTIATE_TEST_SUITE_P(Modes, ModeReward,
                         ::testing::Values(RewardCase{"Farm", MISSION_TYPE::FARM, 0, 3,
                                                      "PopupHoanThanh_Create(FARM, 100, 2400, 2500, 2500)"},
                                           RewardCase{
                                               "Weekly", MISSION_TYPE::WEEKLY_EVENT, 5, 0,
                                               "PopupHoanThanh_Create(WEEKLY_EVENT, 100, 2750, 2850, 2850)"},
                                           RewardCase{"Pvp", MISSION_TYPE::PVP, 0, 0,
                                                      "PopupHoanThanh_Create(PVP, 100, 2000, 2100, 2100)"},
                                           RewardCase{"Challenge", MISSION_TYPE::CHALLENGE, 0, 0,
                                                      "PopupHoanThanh_Create(CHALLENGE, 100, 0, 100, 100)"},
                                           RewardCase{"BaseAttack", MISSION_TYPE::BSN, 0, 0,
                                                      "PopupHoanThanh_Create(777, BSN, 100, 0, 100, 100)"},
                                           RewardCase{"Boss", MISSION_TYPE::BOSS, 0, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionEnd, AWinStopsTimeStampsTheReplayAndComesOnce) {
    Reply(MISSION_TYPE::STORY, 0, 1);
    Load("Mission", MissionScene());
    // Time has to pass before the win, otherwise an end time of zero would also satisfy the replay
    // check below.
    RunReal(2);
    gm()->OnWin();
    EXPECT_TRUE(gm()->WinAlready());
    EXPECT_TRUE(gm()->IsPause());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_NEAR(player()->replay.EndTime, gm()->RealTimeSinceLevelLoad(), 1e-6);
    gm()->OnWin();
    EXPECT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1);

    // The player dies afterwards: nothing.
    gm()->OnMainPlayDie(nullptr, false);
    EXPECT_EQ(popups->log.Count("PopupMissionLose_Create"), 0);
}

TEST_F(MissionEnd, APvpWinByTheOpponentsDeathSaysSo) {
    Reply(MISSION_TYPE::PVP);
    Load("Mission", MissionScene());
    gm()->SetIsPVPWinByDoiThuDie(true);
    // OnWin must still open its popup although the win is already marked. The rule of one win
    // only, checked in the test above, therefore can't rest on WinAlready alone.
    gm()->SetWinAlready(true);  // as the dying ghost marks it, seconds before it asks for the win
    gm()->OnWin();
    EXPECT_EQ(sidePopups->log.Count("PopupPVPMissionResult_Create"), 1);
    EXPECT_EQ(sidePopups->log.Last("PopupPVPMissionResult_Create"),
              "PopupPVPMissionResult_Create(true, PVPIllusionDead)");
    EXPECT_EQ(gm()->PVPWinLoseMessage(), "PVPIllusionDead");
}

// The before hook, when given, runs on the loaded scene's manager just before the death, since
// each scene has its own manager.
struct DeathCase {
    const char* name;
    MISSION_TYPE type;
    int chapter;
    const char* popup;  // the popup's record
    std::function<void(GameManager&)> before;
};
void PrintTo(const DeathCase& c, std::ostream* os) {
    *os << c.name;
}

class DeathPopup : public ::testing::TestWithParam<DeathCase>, public MissionFixture {};

TEST_P(DeathPopup, OpensTheModesPopup) {
    const DeathCase& c = GetParam();
    Reply(c.type, c.chapter, 0);
    // The mode is given twice, in the start reply and in the scene's own MissionType field, and
    // the two must agree.
    Load("Mission", MissionScene({{"MissionType", static_cast<int>(c.type)}}));
    gm()->SetBattlePoint(250);
    if (c.before) c.before(*gm());
    player()->Damage(0.f);
    RunReal(0.3);
    EXPECT_TRUE(player()->deadAlready);
    EXPECT_TRUE(gm()->IsPause());
    EXPECT_EQ(Time::timeScale(), 0);
    const std::string record = c.popup;
    const std::string name = record.substr(0, record.find('('));
    // The name before the parenthesis selects the recorder, because the PVP result is logged by
    // sidePopups and the other popups by popups.
    const CallRecorder& log = name == "PopupPVPMissionResult_Create" ? sidePopups->log : popups->log;
    EXPECT_EQ(log.Last(name), record);
    // Comparing the expected record alone would miss a second popup opened beside it, so all four
    // kinds are counted together.
    EXPECT_EQ(popups->log.Count("PopupMissionLose_Create") + popups->log.Count("PopupBossRevival_Create") +
                  popups->log.Count("PopupMissionVictory_Create") +
                  sidePopups->log.Count("PopupPVPMissionResult_Create"),
              1)
        << "one popup";
}

// The second value of PopupMissionLose_Create tells whether a revive is offered: DisableRevival
// turns it to false for the story. A PVP death takes the result popup only when the manager holds
// a message, and otherwise falls back to the defeat popup.
INSTANTIATE_TEST_SUITE_P(
    Modes, DeathPopup,
    ::testing::Values(
        DeathCase{"Story", MISSION_TYPE::STORY, 1, "PopupMissionLose_Create(250, true)", nullptr},
        DeathCase{"StoryWithoutRevival", MISSION_TYPE::STORY, 1, "PopupMissionLose_Create(250, false)",
                  [](GameManager& gm) { gm.DisableRevival(); }},
        DeathCase{"Farm", MISSION_TYPE::FARM, 0, "PopupMissionLose_Create(250, true)", nullptr},
        DeathCase{"Challenge", MISSION_TYPE::CHALLENGE, 0, "PopupMissionLose_Create(250, false)", nullptr},
        DeathCase{"BaseAttack", MISSION_TYPE::BSN, 0, "PopupMissionLose_Create(250, false)", nullptr},
        DeathCase{"Boss", MISSION_TYPE::BOSS, 0, "PopupBossRevival_Create()", nullptr},
        DeathCase{"Endless", MISSION_TYPE::ENDLESS, 0, "PopupMissionVictory_Create()", nullptr},
        DeathCase{"PvpLost", MISSION_TYPE::PVP, 0, "PopupPVPMissionResult_Create(false, Opponent won)",
                  [](GameManager& gm) { gm.SetPVPWinLoseMessage("Opponent won"); }},
        DeathCase{"PvpWithoutMessage", MISSION_TYPE::PVP, 0, "PopupMissionLose_Create(250, true)", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionEnd, TheTestMapsDeathEndsItsTestWithAPlainDefeatPopup) {
    BaseModeRun::Current()->StartTestBattle(std::nullopt);
    Load("Mission", MissionScene({{"MissionType", static_cast<int>(MISSION_TYPE::STORY)}}));
    gm()->SetBattlePoint(90);
    Die();
    EXPECT_EQ(BaseModeRun::Current()->TestMapStatus(), BaseModeRun::TestMapType::DONE);
    // The 90 battle points set above must not show: a test battle reports 0, offers no revive and
    // leaves both button actions unset.
    EXPECT_EQ(popups->log.Last("PopupMissionLose_Create"), "PopupMissionLose_Create(0, false)");
    EXPECT_FALSE(popups->loseBackToMenu);
    EXPECT_FALSE(popups->loseRestart);
}

TEST_F(MissionEnd, ADeathWithoutTheHudsPopupsGoesBackToTheMenu) {
    engine::LogCapture log;
    // This has to be set before the load, which builds the scene with or without the popups.
    withPopups = false;
    Load("Mission", MissionScene());
    Die();
    EXPECT_TRUE(log.Contains("no mission popups: a defeat goes back to the menu", engine::LogLevel::Warn));
    ASSERT_TRUE(MissionRun::Current().lastEnd.has_value()) << "the back button's operation ran";
    EXPECT_FALSE(MissionRun::Current().lastEnd->IsWin);
}

TEST_F(MissionEnd, ARevivePlacesThePlayerAtTheDeathPointElseTheCheckpointElseInPlace) {
    Reply(MISSION_TYPE::STORY, 1, 0);
    Load("Mission", MissionScene({}, json::array({{{"name", "RebornHere"}, {"position", {5, 0, 5}}},
                                                  {{"name", "Check"},
                                                   {"position", {0, 0, 0}},
                                                   {"components", {{{"type", "TavikCheckPoint"}}}}}})));
    // In place.
    Die();
    gm()->HoiSinhMainPlayerInStoryMode();
    EXPECT_EQ(player()->log.Last("HoiSinh"), "HoiSinh(null)");
    EXPECT_FALSE(gm()->IsPause());
    EXPECT_EQ(Time::timeScale(), 1);

    // At the death volume's point.
    engine::Transform* point = engine::GameObject::Find("RebornHere")->transform();
    // The death routine is started directly with a point, as a death volume would do. The first
    // flag is false here, and the reload test below passes true to have the scene loaded again.
    player()->StartCoroutine(player()->MainPlayerDieByDeathBox("DeathKey", point, false, false));
    RunReal(0.3);
    ASSERT_TRUE(popups->loseOpen);
    gm()->HoiSinhMainPlayerInStoryMode();
    // The count proves that a second revive ran, since the recorder writes a transform only as ptr
    // or null.
    ASSERT_EQ(player()->log.Count("HoiSinh"), 2);
    EXPECT_EQ(player()->log.calls.back().text, "HoiSinh(ptr)");

    // At the checkpoint passed (its own pose), after a death without a point.
    player()->transform()->SetPosition({0, 0, 0});
    // The player stands on Check's position long enough for the checkpoint to register. The first
    // revive, recorded with null, shows that it had not been passed before.
    RunReal(0.2);
    Die();
    gm()->HoiSinhMainPlayerInStoryMode();
    EXPECT_EQ(player()->log.Last("HoiSinh"), "HoiSinh(ptr)");
    ASSERT_TRUE(gm()->mTavikCheckPoint);
    // As ptr doesn't tell which transform was used, the checkpoint held by the manager is checked
    // too: its reborn point is its own object.
    EXPECT_EQ(gm()->mTavikCheckPoint->RebornPostion.get(), engine::GameObject::Find("Check")->transform());
}

TEST_F(MissionEnd, AReloadingReviveCarriesTheBattlePointsAndPoseIntoTheReloadedScene) {
    Reply(MISSION_TYPE::STORY, 1, 0);
    const std::string scene = MissionScene(
        {}, json::array({{{"name", "RebornHere"}, {"position", {5, 1, 5}}, {"rotation", {0, 90, 0}}}}));
    Load("Mission", scene);
    // This is the baseline for the last intro check: a first start does show the intro, so a count
    // of 0 after the reload means that it was held back.
    ASSERT_EQ(popups->log.Count("IntroPopup_Create"), 1);
    gm()->SetBattlePoint(640);
    gm()->SetEnemyCount(4);
    engine::Transform* point = engine::GameObject::Find("RebornHere")->transform();
    player()->StartCoroutine(player()->MainPlayerDieByDeathBox("DeathKey", point, true, false));
    RunReal(0.3);
    gm()->HoiSinhMainPlayerInStoryMode();
    // The reload and the carrier's work are spread over frames, so several must pass before the
    // new scene is checked.
    Frame();
    Frame();
    Frame();

    EXPECT_EQ(engine::GameObject::Find(GameManager::kReloadRebornObjectName), nullptr)
        << "the carrier is gone";
    ASSERT_NE(player(), nullptr);
    // player() and popups now belong to the reloaded scene, so these counts start from its fresh
    // logs.
    EXPECT_EQ(player()->log.Count("RebornWithPosition"), 1);
    const std::string reborn = player()->log.Last("RebornWithPosition");
    EXPECT_TRUE(reborn.starts_with("RebornWithPosition((5.0, 1.0, 5.0), ")) << reborn;
    EXPECT_TRUE(reborn.ends_with(", 640)")) << reborn;
    EXPECT_EQ(gm()->EnemyCount(), 0) << "the counters start afresh";
    EXPECT_EQ(popups->log.Count("IntroPopup_Create"), 0) << "a restarted mission shows no intro";
    // The restart mark must be down again by now, or a later start would still look like a
    // restart.
    EXPECT_FALSE(http->IsRestartLevel);
}

TEST_F(MissionEnd, ACarrierNeverReachesALaterMission) {
    Load("Mission", MissionScene());
    // The carrier is made by hand under the name the manager uses, which stands for a revive whose
    // reload never reached its own scene.
    auto* carrier =
        engine::GameObject::Create(GameManager::kReloadRebornObjectName)->AddComponent<ReloadRebornObject>();
    carrier->SetBPoint(300);
    // The reload lands in a scene without a player (the player left for the menu meanwhile).
    Load("Menu", json{{"objects", json::array({{{"name", "MenuRoot"}}})}}.dump());
    Frame();
    ASSERT_NE(engine::GameObject::Find(GameManager::kReloadRebornObjectName), nullptr)
        << "it waits for a player";
    // This scene does have a player, but it is not the mission the carrier was made in. The
    // carrier must remove itself without handing over its 300 points.
    Load("Mission2", MissionScene());
    Frame();
    Frame();
    EXPECT_EQ(engine::GameObject::Find(GameManager::kReloadRebornObjectName), nullptr);
    EXPECT_EQ(player()->log.Count("RebornWithPosition"), 0);
}

}  // namespace
}  // namespace game::testing
