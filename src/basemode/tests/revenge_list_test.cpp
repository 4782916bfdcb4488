// The revenge list: its rows from an entry (badge, result, time of the attack by the table's
// revenge days), and against the game server by taps, after a real attack on the player's base:
// the rows, the replay, attacking back through the match popup's revenge form, and the removal
// after its question.
#include "basemode/BaseAttackOperations.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "basemode/popups/PopupBSNModeSelection.h"
#include "basemode/replay/BSNRevengeRow.h"
#include "basemode/replay/PopupBSNCuuThu.h"
#include "basemode/replay/PopupBSNReplay.h"
#include "engine/Scene.h"
#include "mission/MissionOperations.h"
#include "foundation/PopupYesNo.h"
#include "missionapi/BaseModeRun.h"
#include "popups_support.h"
#include "ui/UIGrid.h"
#include "ui/UISprite.h"

namespace game::basemodetest {
namespace {

// A base attack's end as the mission would report it: a short run of the attacker.
class AttackFlow : public IMissionFlow {
public:
    // This call and the next two pass straight on to missionops, so a win in the test ends through
    // the same functions as the game code. The other notifications are empty, as the test has no
    // level to restart and no player to revive.
    void CountLossOnce() override { missionops::CountLossOnce(); }
    void ReportEndOnce(bool win, std::optional<bool> x5) override { missionops::ReportEndOnce(win, x5); }
    void SendEndMission(HTTPEndMissionRequest request) override { missionops::SendEndMission(std::move(request)); }
    void TrackEvent(const std::string&, const platform::AnalyticsParams&) override {}
    void MarkTutorialDone() override {}
    void RestartLevelLocally() override {}
    void RevivePlayer() override {}
    // The flag is ignored: whatever is asked for, the same 1.5 s run with two position keys and
    // one rotation key is returned. It is never nullopt, so there is always a recording to hand
    // over.
    std::optional<MissionReplayBinaryString> ReplayOfRun(bool) override {
        MissionReplayData run;
        run.ListPos = {{0, 1, -17, 0.5f}, {0, 1, -15, 1}};
        run.ListRot = {{0, 0.5f}};
        run.EndTime = 1.5f;
        run.PlayerName = "Raider";
        return run.GenerateBinaryString();
    }
};

class RevengeListTest : public PopupServerTest {
protected:
    PopupBSNCuuThu* List() const { return PopupBSNCuuThu::instance().get(); }
    // Rows come from the live grid each time and are empty without an open list. Objects already
    // marked for destruction still hang under the grid until the engine removes them, so they are
    // skipped; counting them would make a removed row look present. The pointers are borrowed and
    // hold only while the list keeps those rows.
    std::vector<BSNRevengeRow*> Rows() const {
        std::vector<BSNRevengeRow*> out;
        if (List())
            for (engine::Transform* t : List()->_Grid->transform()->children())
                if (!t->gameObject()->destroyPending())
                    if (auto* row = t->gameObject()->GetComponent<BSNRevengeRow>()) out.push_back(row);
        return out;
    }
    // `attacker` attacks and wins against the base of `defender` (both new accounts).
    int AttackedBy(const std::string& defender, const std::string& attacker) {
        // The order of logins matters: the defender first saves a base, then the attacker plays,
        // and the defender is logged in again at the end, so the caller goes on as the attacked
        // player.
        LogIn(defender);
        HTTPBSNSaveMapRequest save;
        save.Type = SaveMapType::SAVE;
        for (const BSNMapInfo& map : *http->UserInfo().BSNMapInfoList)
            if (map.ID == Gamer().BaseMapID) save.Map = map;
        // The map was copied from the account's own list by its BaseMapID, and the account must
        // have that map, since it is dereferenced here. The base is cut or grown to exactly one
        // wave with one filled slot.
        save.Map->listWaveInfo.resize(1);
        save.Map->listWaveInfo[0].SetSlotData(1, "1_1");
        bsn::RequestBSNSaveMap(save);
        EXPECT_TRUE(PumpReply());
        LogIn(attacker);
        // Read while the attacker is still logged in; after the last login UserInfo describes the
        // defender.
        const int attackerGid = http->UserInfo().GID;
        http->SetMissionFlow(std::make_shared<AttackFlow>());
        bsn::RequestBSNAttack();
        EXPECT_TRUE(PumpReply());
        HTTPStartMissionRequest start;
        start.Type = MISSION_TYPE::BSN;
        // The map comes from the current run, so the attack's reply must have been pumped before
        // the mission starts.
        start.MapDef = BaseModeRun::Current()->MapDefData();
        http->StartMission(start);
        EXPECT_TRUE(PumpReply());
        http->WinBsnMission(1000, 10, &*BaseModeRun::Current()->MapDefData(), BaseModeRun::Current()->DefUserGold());
        EXPECT_TRUE(PumpReply());
        // The message is read only when the check fails, that is when there is at least one.
        EXPECT_TRUE(popups->messages.empty()) << popups->messages[0].message;
        LogIn(defender);
        return attackerGid;
    }
};

TEST_F(RevengeListTest, ARowShowsTheAttackerTheResultAndWhenItWas) {
    // The table keeps entries 3 days here: the attack was 3 days before the entry leaves.
    auto table = ConfigManager::instance().BsnCfg;
    BattleSimulationConfig changed = *table;
    changed.DaysToRemoveRevenge = 3;
    // The changed copy goes back in as JSON text, through the config's own reader, before any row
    // works out its time.
    ASSERT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(platform::ToJsonText(changed)));
    PopupBSNCuuThu* list = PopupBase::InstantiateTemplate<PopupBSNCuuThu>("PopupBSNCuuThu");
    ASSERT_NE(list, nullptr);
    const auto leaves = *platform::DateTime::FromParts(2019, 4, 13, 9, 5);
    // The three entries differ in result: 1 is a win for the attacker with 340 gold, 0 a defended
    // attack, 2 a value with no text of its own.
    BaseModeRun::Current()->SetBSNCuuThuList(std::vector<CuuThuInfo>{
        {9, 41, leaves, 1, "Raider", 25, 340},
        {9, 42, leaves, 0, "Scout", 19, 0},
        {9, 43, leaves, 2, "Ghost", 3, 0},
    });
    // Init builds the rows from the run's list, which therefore has to be set first.
    list->Init();
    Frames(1);
    std::vector<BSNRevengeRow*> rows;
    for (engine::Transform* t : list->_Grid->transform()->children())
        if (!t->gameObject()->destroyPending())
            rows.push_back(t->gameObject()->GetComponent<BSNRevengeRow>());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(list->_Person->activeSelf()) << "the template stays hidden";
    EXPECT_EQ(Label(rows[0], "Name"), "Raider");
    EXPECT_EQ(Label(rows[0], "Level"), "25");
    // Level 25 takes the icon of level 20, while level 19 has its own.
    EXPECT_EQ(rows[0]->_LevelIcon->spriteName(), "level 20");
    EXPECT_EQ(rows[1]->_LevelIcon->spriteName(), "level 19");
    EXPECT_EQ(Label(rows[0], "Status"), "340");
    EXPECT_TRUE(Shown(rows[0], "GoldSpr"));
    EXPECT_EQ(Label(rows[1], "Status"), "[ff0000]Defended");
    EXPECT_FALSE(Shown(rows[1], "GoldSpr"));
    EXPECT_EQ(Label(rows[2], "Status"), "") << "another result keeps the template's";
    EXPECT_TRUE(Shown(rows[2], "GoldSpr"));
    // 13 April 9:05 less 3 days is 10 April 9:05, written day first and without leading zeros.
    EXPECT_EQ(Label(rows[0], "Time"), "9:5 10/4/2019");
}

TEST_F(RevengeListTest, TheListsActionsAgainstTheServer) {
    const int attacker = AttackedBy("revenge-defender", "revenge-attacker");
    ASSERT_NE(PopupBSNModeSelection::Create(), nullptr);
    TapAndWait(PopupBSNModeSelection::instance().get(), "BtnRevenge");
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(Label(List(), "Title"), "Revenge");
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->_Person.TargetID, attacker);
    EXPECT_EQ(Label(rows[0], "Name"), rows[0]->_Person.CuuThuName);
    // The entry holds only when it leaves, so the attack time is that moment less the table's
    // days. A different number of days on the server would put it off by whole days, far beyond
    // the 120 s allowed.
    const auto attackTime = BSNRevengeRow::AttackTime(rows[0]->_Person);
    EXPECT_LT(std::abs((platform::DateTime::Now() - attackTime).TotalSeconds()), 120)
        << "the attack was just now";

    // The replay of the attack opens the viewer over the player's own base.
    TapAndWait(rows[0], "BtnReplay");
    ASSERT_TRUE(PopupBSNReplay::instance());
    Pump([] { return engine::SceneManager::GetSceneByName("BSN_map1") != nullptr; }, 10);
    PopupBSNReplay::instance()->OnBackBtnClick();
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("BSN_map1"), nullptr);

    // Attacking back: the match popup in its revenge form over the list.
    TapAndWait(rows[0], "BtnAttack");
    ASSERT_TRUE(PopupBSNMatchInfo::instance());
    EXPECT_TRUE(PopupBSNMatchInfo::Revenge());
    EXPECT_TRUE(Shown(PopupBSNMatchInfo::instance().get(), "RevengeBtn"));
    // The roles are now swapped: the run's map belongs to the player who attacked before.
    EXPECT_EQ(BaseModeRun::Current()->MapDefData()->GID, attacker);
    ASSERT_TRUE(List()) << "the list stays open underneath";
    PopupBSNMatchInfo::DestroyPopup();

    // Removal asks first; no keeps the row.
    Tap(rows[0], "BtnRemove");
    ASSERT_TRUE(PopupYesNo::instance());
    PopupYesNo::instance()->OnNoClick();
    Frames(2);
    EXPECT_EQ(Rows().size(), 1u);
    Tap(rows[0], "BtnRemove");
    ASSERT_TRUE(PopupYesNo::instance());
    // Counted before the yes, so that the wait below ends on this request's reply and not on an
    // earlier one.
    const int before = popups->waitCloses;
    PopupYesNo::instance()->OnYesClick();
    ASSERT_TRUE(Pump([&] { return popups->waitCloses > before; }));
    Frames(1);
    EXPECT_TRUE(Rows().empty()) << "the server's new list has no rows";
    // A present but empty list is expected, not a missing one.
    ASSERT_TRUE(BaseModeRun::Current()->BSNCuuThuList());
    EXPECT_TRUE(BaseModeRun::Current()->BSNCuuThuList()->empty());
}

}  // namespace
}  // namespace game::basemodetest
