// The base mode's operations against the real game server (tools/gameserver, a child process):
// the base shop changes the user data as the reply says, an attack finds another player's stored
// base, and refusals show the server's reason and change nothing.
#include <algorithm>

#include "basemode/BaseAttackOperations.h"
#include "missionapi/BaseModeRun.h"
#include "popups_support.h"

namespace game::basemodetest {
namespace {

// The mission as a base attack's end reaches it: the end request goes out as sent and its reply's
// user data merges (the rest of the mission's reaction is its own tests'), with a short run of the
// attacker.
class ReplayingMissionFlow : public IMissionFlow {
public:
    // The empty overrides leave out the reactions these tests don't look at. Only the end request
    // and the replay do any work.
    void CountLossOnce() override {}
    void ReportEndOnce(bool, std::optional<bool>) override {}
    // Merging the reply's user data is what makes the winner's new gold visible through Gold()
    // once the reply has been pumped.
    void SendEndMission(HTTPEndMissionRequest request) override {
        HTTP::OperationOptions o;
        o.acceptProcessed = true;
        HTTP::Existing()->Send<Operation::EndMission>(
            std::move(request),
            [](HTTPEndMissionResponse& r) { HTTP::Existing()->ApplyUserData(r.UpdateUserInfo); }, std::move(o));
    }
    void TrackEvent(const std::string&, const platform::AnalyticsParams&) override {}
    void MarkTutorialDone() override {}
    void RestartLevelLocally() override {}
    void RevivePlayer() override {}
    // The argument is ignored, so the same short run is handed over whatever it says. It gives the
    // server a replay to store, which the defender asks for later in the revenge test.
    std::optional<MissionReplayBinaryString> ReplayOfRun(bool) override {
        MissionReplayBinaryString r;
        r.PlayerName = "attacker-run";
        r.EndTime = 30;  // a run that lasted: the server stores no run of no length
        return r;
    }
};

// A new account: 2000 gold, gun 1 at level 1 (equipped), unit 1 at level 1, one layout-1 map with
// spawn points 0-2 open and 2 waves (BattleSimulationNetwork.json, server options).
class BaseOperationsTest : public PopupServerTest {
public:
    // Looked up anew on each call and dereferenced unchecked, so a current run must exist.
    static const BaseModeRun& Run() { return *BaseModeRun::Current(); }
    int Gold() const { return http->UserInfo().Gamer->Gold; }
    int BaseMapID() const { return http->UserInfo().Gamer->BaseMapID; }
    // Gives null when there is no map list or no map with this ID. The pointer leads into the
    // client's user data, which a login or a merged reply may replace, so look the map up again
    // after each one instead of keeping the pointer.
    const BSNMapInfo* Map(int id) const {
        const auto& maps = http->UserInfo().BSNMapInfoList;
        if (!maps) return nullptr;
        auto it = std::find_if(maps->begin(), maps->end(), [&](const BSNMapInfo& m) { return m.ID == id; });
        return it == maps->end() ? nullptr : &*it;
    }
    // A gun that is not in the list, or a list that is absent, counts as level 0, so "not owned"
    // needs no separate check.
    int Level(const std::optional<std::vector<BSNGunInfo>>& list, int type) const {
        if (list)
            for (const auto& g : *list)
                if (g.Type == type) return g.Level;
        return 0;
    }
    // Same rule as for guns: 0 means the unit is not owned.
    int UnitLevel(int type) const {
        const auto& list = http->UserInfo().BSNSoldierInfoList;
        if (list)
            for (const auto& u : *list)
                if (u.Type == type) return u.Level;
        return 0;
    }
    // Extra text for failed expectations, as "title: message". It is empty when no popup was
    // shown, so it can be streamed without a check.
    std::string FirstPopup() const {
        return popups->messages.empty() ? "" : popups->messages[0].title + ": " + popups->messages[0].message;
    }
    // Fetches the user data from the server again, so that checks made afterwards see what the
    // server stored and not only what the client merged from an operation's reply. The assertion
    // ends this helper, not the test that called it.
    void Refresh() {
        http->RequestUpdateUserInfo();
        ASSERT_TRUE(PumpReply());
    }
    // Saves the base map with a level-1 unit 1 on spawn slot 1 of wave 1.
    void SaveMapWithAUnit() {
        const auto* map = Map(BaseMapID());
        ASSERT_NE(map, nullptr);
        HTTPBSNSaveMapRequest rq;
        // A copy, so the edits below leave the client's own map alone until the server's reply
        // arrives.
        rq.Map = *map;
        // Cuts the map to its first wave, so a single unit in the whole base is what gets sent.
        rq.Map->listWaveInfo.resize(1);
        // The inner call builds the slot string from unit type and level, {1, 1} giving "1_1", and
        // the outer one writes it to slot 1, which is read back as Slot1.
        rq.Map->listWaveInfo[0].SetSlotData(1, BSNMapInfo::SetSlotData({1, 1}));
        rq.Type = SaveMapType::SAVE;
        bsn::RequestBSNSaveMap(rq);
        ASSERT_TRUE(PumpReply());
        ASSERT_TRUE(popups->messages.empty()) << FirstPopup();
    }
};

// One purchase: `send` issues the request, `goldSpent` is its exact price, and `changed` tells
// whether the user data shows the result. `changed` runs twice per row, after the reply and after
// a refresh, so it must only read.
struct ShopCase {
    const char* name;
    std::function<void(BaseOperationsTest&, HTTP&)> send;
    int goldSpent;
    std::function<bool(BaseOperationsTest&)> changed;
};

// Every row gets an account of its own and so starts from 2000 gold. On a shared account the two
// guns (500 and 800) would leave 700, too little for the unit's 1000.
TEST_F(BaseOperationsTest, TheBaseShopChangesTheUserData) {
    using T = BaseOperationsTest;
    const std::vector<ShopCase> cases{
        {"gun 1: level 1 to 2", [](T&, HTTP&) { bsn::RequestBSNGunUpgrade(1); }, 500,
         [](T& t) { return t.Level(t.http->UserInfo().BSNGunInfoList, 1) == 2; }},
        {"gun 2: bought at level 1", [](T&, HTTP&) { bsn::RequestBSNGunUpgrade(2); }, 800,
         [](T& t) { return t.Level(t.http->UserInfo().BSNGunInfoList, 2) == 1; }},
        {"unit 1: level 1 to 2",
         [](T&, HTTP&) {
             HTTPBSNUpgradeSoldierRequest rq;
             rq.Type = 1;
             // This is the level held now, not the one wanted. The server compares it with its own
             // record and refuses a mismatch, as the stale level among the refusals shows.
             rq.Level = 1;
             bsn::RequestBSNUpgradeSoldier(rq);
         },
         1000, [](T& t) { return t.UnitLevel(1) == 2; }},
        {"spawn point 3 (the fourth)",
         [](T& t, HTTP&) {
             HTTPBSNUnlockSpawnPointRequest rq;
             rq.MapID = t.BaseMapID();
             // Spawn points count from 0 here. A new account has 0 to 2 open, a mask of 7, and
             // opening number 3 adds the value 8, making 15.
             rq.SlotUnlock = 3;
             bsn::RequestBSNUnlockSpawnPoint(rq);
         },
         1000,
         [](T& t) {
             const auto* m = t.Map(t.BaseMapID());
             return m && BSNMapInfo::IsSlotUnlocked(m->SlotUnlockedStatus, 3);
         }},
        {"wave 3",
         [](T& t, HTTP&) {
             HTTPBSNUnlockWaveRequest rq;
             rq.MapID = t.BaseMapID();
             // Also counted from 0, so 2 asks for the third wave, and WaveNuber, which is a count,
             // then reads 3. The price takes the account's entire 2000 gold.
             rq.WaveNumber = 2;
             bsn::RequestBSNUnlockWave(rq);
         },
         2000,
         [](T& t) {
             const auto* m = t.Map(t.BaseMapID());
             return m && m->WaveNuber == 3;
         }},
        {"save map with a unit", [](T& t, HTTP&) { t.SaveMapWithAUnit(); }, 0,
         [](T& t) {
             const auto* m = t.Map(t.BaseMapID());
             return m && !m->listWaveInfo.empty() && m->listWaveInfo[0].Slot1 == "1_1";
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups->messages.clear();
        // The running number makes each device name different, which is what gives every row a new
        // account.
        LogIn("device-base-shop-" + std::to_string(n++));
        // Must be read after the login, since the login brings in the new account's gold.
        const int before = Gold();
        c.send(*this, *http);
        // The map row has already pumped its reply inside SaveMapWithAUnit, so nothing is pending
        // by now. Waiting for another reply would fail there.
        if (popups->waitOpen) {
            ASSERT_TRUE(PumpReply());
        }
        EXPECT_TRUE(popups->messages.empty()) << FirstPopup();
        EXPECT_EQ(Gold(), before - c.goldSpent);
        EXPECT_TRUE(c.changed(*this));
        // What the reply said is what the server kept.
        Refresh();
        EXPECT_EQ(Gold(), before - c.goldSpent);
        EXPECT_TRUE(c.changed(*this));
    }
}

// A new account owns only gun 1. Equipping gun 2 is refused and leaves gun 1 equipped; the same
// request passes once the gun has been bought.
TEST_F(BaseOperationsTest, EquippingAGunNeedsItOwned) {
    LogIn("device-base-equip");
    bsn::RequestBSNEquippingGun(2);
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].message, "That gun is not yours");
    EXPECT_EQ(http->UserInfo().Gamer->BsnEquippedGun, 1);

    // Drops the expected refusal, so that the check for no messages below covers just the purchase
    // and the second equip.
    popups->messages.clear();
    bsn::RequestBSNGunUpgrade(2);
    ASSERT_TRUE(PumpReply());
    bsn::RequestBSNEquippingGun(2);
    ASSERT_TRUE(PumpReply());
    EXPECT_TRUE(popups->messages.empty()) << FirstPopup();
    EXPECT_EQ(http->UserInfo().Gamer->BsnEquippedGun, 2);
}

// One request that must fail. There is no field for an expected change, because the loop holds
// every row to the same rule: the server's reason is shown and the account stays as it was.
struct RefusedCase {
    const char* name;
    std::function<void(BaseOperationsTest&, HTTP&)> send;
    const char* reason;
};

// All rows share one login. That works only while each refusal changes nothing, so a row that did
// go through would also disturb the rows after it.
TEST_F(BaseOperationsTest, RefusalsShowTheServersReasonAndChangeNothing) {
    using T = BaseOperationsTest;
    LogIn("device-base-refused");
    // An ID other than the player's own, used by the three revenge rows. The new account's revenge
    // list is empty, so no ID could be on it.
    const int otherGid = http->UserInfo().GID + 1000;
    const std::vector<RefusedCase> cases{
        {"attack: nobody has a base with units", [](T&, HTTP&) { bsn::RequestBSNAttack(); },
         "No base to attack"},
        {"chest: 5000 battle points needed", [](T&, HTTP&) { bsn::RequestBSNOpenChest({}); },
         "Not enough battle points"},
        {"gun: no such kind", [](T&, HTTP&) { bsn::RequestBSNGunUpgrade(999); }, "No such gun"},
        {"unit: stale level",
         [](T&, HTTP&) {
             HTTPBSNUpgradeSoldierRequest rq;
             rq.Type = 1;
             // The unit is at level 1, so claiming 3 disagrees with the server's record.
             rq.Level = 3;
             bsn::RequestBSNUpgradeSoldier(rq);
         },
         "The unit's level has changed; refresh and try again"},
        {"spawn point: open already",
         [](T& t, HTTP&) {
             HTTPBSNUnlockSpawnPointRequest rq;
             rq.MapID = t.BaseMapID();
             // Spawn point 0 is one of the three that are open from the start.
             rq.SlotUnlock = 0;
             bsn::RequestBSNUnlockSpawnPoint(rq);
         },
         "The spawn point is open already"},
        {"spawn point: not my map",
         [](T& t, HTTP&) {
             HTTPBSNUnlockSpawnPointRequest rq;
             rq.MapID = t.BaseMapID() + 1000;
             rq.SlotUnlock = 3;
             bsn::RequestBSNUnlockSpawnPoint(rq);
         },
         "That map is not yours"},
        {"wave: out of order",
         [](T& t, HTTP&) {
             HTTPBSNUnlockWaveRequest rq;
             rq.MapID = t.BaseMapID();
             // This asks for the fourth wave while the third, number 2, is still closed.
             rq.WaveNumber = 3;
             bsn::RequestBSNUnlockWave(rq);
         },
         "Open the waves in order"},
        {"map: layout 2 costs 20000",
         [](T&, HTTP&) {
             HTTPBSNUnlockMapRequest rq;
             // The price is ten times the 2000 gold of a new account.
             rq.Layout = 2;
             bsn::RequestBSNUnlockMap(rq);
         },
         "Not enough gold"},
        {"map: layout 1 is owned",
         [](T&, HTTP&) {
             HTTPBSNUnlockMapRequest rq;
             rq.Layout = 1;
             bsn::RequestBSNUnlockMap(rq);
         },
         "The layout is yours already"},
        {"save: no map", [](T&, HTTP&) { bsn::RequestBSNSaveMap({}); }, "No map to save"},
        {"save: a unit not owned",
         [](T& t, HTTP&) {
             HTTPBSNSaveMapRequest rq;
             rq.Map = *t.Map(t.BaseMapID());
             rq.Map->listWaveInfo.resize(1);
             // {2, 1} is unit 2 at level 1, and the account holds only unit 1. The slot itself is
             // open, so the unit is the reason for the refusal.
             rq.Map->listWaveInfo[0].SetSlotData(1, BSNMapInfo::SetSlotData({2, 1}));
             bsn::RequestBSNSaveMap(rq);
         },
         "A unit is not yours at that level"},
        {"revenge base: not on the list",
         [otherGid](T&, HTTP&) {
             HTTPGetCuuThuBaseRequest rq;
             rq.TargetGID = otherGid;
             bsn::RequestGetCuuThuBase(rq);
         },
         "That player is not on your revenge list"},
        {"revenge replay: not on the list",
         [otherGid](T&, HTTP&) {
             HTTPGetCuuThuReplayRequest rq;
             rq.TargetGID = otherGid;
             bsn::RequestGetCuuThuReplay(rq);
         },
         "That player is not on your revenge list"},
        {"revenge remove: not on the list",
         [otherGid](T&, HTTP&) {
             HTTPRemoveCuuThuRequest rq;
             rq.TargetID = otherGid;
             bsn::RequestRemoveCuuThu(rq);
         },
         "That player is not on your revenge list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups->messages.clear();
        // A full copy and not a reference: the replies below change the client's user data, and
        // the old values have to outlive that.
        const auto before = http->UserInfo();
        // The mask is copied out as a number because the map pointer may not survive the next
        // reply. The -1 for a missing map can't match by accident, since the map is asserted to
        // exist before the comparison.
        const int slots = Map(BaseMapID()) ? Map(BaseMapID())->SlotUnlockedStatus : -1;
        c.send(*this, *http);
        ASSERT_TRUE(PumpReply());
        ASSERT_EQ(popups->messages.size(), 1u);
        EXPECT_EQ(popups->messages[0].title, "Request By Server Result");
        EXPECT_EQ(popups->messages[0].message, c.reason);
        // A refusal must also release the interface: the waiting popup is closed and no scene
        // change has begun.
        EXPECT_FALSE(popups->waitOpen);
        EXPECT_TRUE(scenes->loaded.empty());
        // Without this the comparisons would only show that the client kept its old figures, not
        // that the server did.
        Refresh();
        EXPECT_EQ(Gold(), before.Gamer->Gold);
        EXPECT_EQ(http->UserInfo().Gamer->BattlePoint, before.Gamer->BattlePoint);
        const auto* map = Map(BaseMapID());
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->SlotUnlockedStatus, slots);
    }
}

// The base has to be saved with a unit before the attacker searches, because a search that finds
// no base with units is refused.
TEST_F(BaseOperationsTest, AnAttackFindsTheOtherPlayersStoredBase) {
    LogIn("device-base-defender");
    SaveMapWithAUnit();
    // The defender's figures are put into locals here, since the next login replaces the user data
    // they come from.
    const int defenderGid = http->UserInfo().GID;
    const int defenderMap = BaseMapID();
    const int defenderGold = Gold();

    LogIn("device-base-attacker");
    const int before = Gold();
    bsn::RequestBSNAttack();
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(popups->messages.empty()) << FirstPopup();
    ASSERT_TRUE(Run().MapDefData().has_value());
    EXPECT_EQ(Run().MapDefData()->ID, defenderMap);
    EXPECT_EQ(Run().MapDefData()->GID, defenderGid);
    // Stops the test before the first wave is read from an empty list.
    ASSERT_FALSE(Run().MapDefData()->listWaveInfo.empty());
    EXPECT_EQ(Run().MapDefData()->listWaveInfo[0].Slot1, "1_1");
    // The gold at stake: the defender's above "DefenderMinimumGoldRemaining".
    EXPECT_EQ(Run().DefUserGold(), defenderGold - 1000);
    EXPECT_EQ(Gold(), before - 50);  // "GoldPerRematch"

    // The revenge list of the attacker is empty, so the defender's base is not served to it.
    bsn::RequestGetCuuThuList({});
    ASSERT_TRUE(PumpReply());
    // An absent list would mean that no answer was stored. An empty one is the server's answer
    // that there is nobody to take revenge on.
    ASSERT_TRUE(Run().BSNCuuThuList().has_value());
    EXPECT_TRUE(Run().BSNCuuThuList()->empty());
    HTTPGetCuuThuBaseRequest rq;
    rq.TargetGID = defenderGid;
    bsn::RequestGetCuuThuBase(rq);
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].message, "That player is not on your revenge list");
}

// Status 4 (a token the server does not know) on the base operations: its popup, then the login
// scene, and the user data untouched.
TEST_F(BaseOperationsTest, ABadTokenRoutesEveryBaseOperationToTheLoginScene) {
    using T = BaseOperationsTest;
    LogIn("device-base-bad-token");
    const int gold = Gold();
    // Only the client's token is replaced, and only after a valid login, so the account and its
    // maps are still at hand for building the requests below.
    http->UserInfo().AccessToken = "not-the-token";
    // No expected values per row, as the outcome is the same for all. Several requests are sent
    // with default fields and still end in the token popup, not in a complaint about their
    // contents.
    const std::vector<std::pair<const char*, std::function<void(T&, HTTP&)>>> cases{
        {"attack", [](T&, HTTP&) { bsn::RequestBSNAttack(); }},
        {"gun upgrade", [](T&, HTTP&) { bsn::RequestBSNGunUpgrade(1); }},
        {"gun equip", [](T&, HTTP&) { bsn::RequestBSNEquippingGun(1); }},
        {"chest", [](T&, HTTP&) { bsn::RequestBSNOpenChest({}); }},
        {"unit",
         [](T&, HTTP&) {
             HTTPBSNUpgradeSoldierRequest rq;
             rq.Type = 1;
             rq.Level = 1;
             bsn::RequestBSNUpgradeSoldier(rq);
         }},
        {"spawn point",
         [](T& t, HTTP&) {
             HTTPBSNUnlockSpawnPointRequest rq;
             rq.MapID = t.BaseMapID();
             rq.SlotUnlock = 3;
             bsn::RequestBSNUnlockSpawnPoint(rq);
         }},
        {"wave",
         [](T& t, HTTP&) {
             HTTPBSNUnlockWaveRequest rq;
             rq.MapID = t.BaseMapID();
             rq.WaveNumber = 2;
             bsn::RequestBSNUnlockWave(rq);
         }},
        {"map",
         [](T&, HTTP&) {
             HTTPBSNUnlockMapRequest rq;
             rq.Layout = 2;
             bsn::RequestBSNUnlockMap(rq);
         }},
        {"save",
         [](T& t, HTTP&) {
             HTTPBSNSaveMapRequest rq;
             rq.Map = *t.Map(t.BaseMapID());
             bsn::RequestBSNSaveMap(rq);
         }},
        {"revenge list", [](T&, HTTP&) { bsn::RequestGetCuuThuList({}); }},
        {"revenge base", [](T&, HTTP&) { bsn::RequestGetCuuThuBase({}); }},
        {"revenge replay", [](T&, HTTP&) { bsn::RequestGetCuuThuReplay({}); }},
        {"revenge remove", [](T&, HTTP&) { bsn::RequestRemoveCuuThu({}); }},
    };
    for (const auto& [name, send] : cases) {
        SCOPED_TRACE(name);
        popups->messages.clear();
        // The previous row's follow-up loaded the login scene, and the comparison below expects
        // exactly one entry.
        scenes->loaded.clear();
        send(*this, *http);
        ASSERT_TRUE(PumpReply());
        ASSERT_EQ(popups->messages.size(), 1u);
        EXPECT_EQ(popups->messages[0].title, "INVALID_ACCESS_TOKEN_Title");
        // Calling an empty std::function throws, so its presence is asserted before it is run by
        // hand on the next line.
        ASSERT_TRUE(popups->messages[0].followUp);
        popups->messages[0].followUp();
        EXPECT_EQ(scenes->loaded, std::vector<std::string>{"LoginScene"});
        // Read from the client's data without a refresh, since the server would refuse that
        // request with this token too.
        EXPECT_EQ(Gold(), gold);
        EXPECT_FALSE(popups->waitOpen);
    }
}

// The attacker's claims (defender gold, map weight) are not trusted: the win pays from what the
// server stored when the base was found, the defender loses what the attacker gains, and then the
// defender may revenge: the attacker's base and replay are served and the entry can be removed.
TEST_F(BaseOperationsTest, AWonAttackPaysFromTheServersDataAndOpensRevenge) {
    // Has to be in place before the win is reported, because this flow sends the end request and
    // supplies the replay.
    http->SetMissionFlow(std::make_shared<ReplayingMissionFlow>());
    LogIn("device-revenge-defender");
    SaveMapWithAUnit();
    const int defenderGold = Gold();

    LogIn("device-revenge-attacker");
    // The attacker's IDs are kept for the second half, where the defender is logged in and has to
    // find them in the revenge entry.
    const int attackerGid = http->UserInfo().GID;
    const int attackerMap = BaseMapID();
    bsn::RequestBSNAttack();
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(popups->messages.empty()) << FirstPopup();
    HTTPStartMissionRequest start;
    start.Type = MISSION_TYPE::BSN;
    // The map the search put into the current run is passed on, which ties the start to the base
    // that was found.
    start.MapDef = Run().MapDefData();
    http->StartMission(start);
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(popups->messages.empty()) << FirstPopup();
    // Taken after the search and the start have been paid for, so the difference below is the win
    // alone.
    const int beforeWin = Gold();
    // A forged claim of the defender's gold.
    http->WinBsnMission(1000, 10, &*Run().MapDefData(), 1'000'000);
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(popups->messages.empty()) << FirstPopup();
    const int gained = Gold() - beforeWin;
    EXPECT_GT(gained, 0);
    // For 2000 gold the bound is 2000 * 30 / 100 = 600, times 3 / 2 = 900, while the forged
    // million would allow 450000. It is a loose bound: the stake is 1000 lower than the stored
    // gold, and 30 percent of that with the head-shot rate gives at most 450.
    EXPECT_LE(gained, defenderGold * 30 / 100 * 3 / 2);  // P% of the stored gold, times the head-shot rate

    // The same device name returns to the defender's existing account, now with the loss applied
    // by the server.
    LogIn("device-revenge-defender");
    EXPECT_EQ(Gold(), defenderGold - gained);
    bsn::RequestGetCuuThuList({});
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(Run().BSNCuuThuList().has_value());
    ASSERT_EQ(Run().BSNCuuThuList()->size(), 1u);
    EXPECT_EQ((*Run().BSNCuuThuList())[0].TargetID, attackerGid);
    // The entry must name the same amount that the attacker gained and that is missing from the
    // defender's gold.
    EXPECT_EQ((*Run().BSNCuuThuList())[0].GoldLost, gained);

    HTTPGetCuuThuBaseRequest base;
    base.TargetGID = attackerGid;
    bsn::RequestGetCuuThuBase(base);
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(popups->messages.empty()) << FirstPopup();
    ASSERT_TRUE(Run().MapDefData().has_value());
    EXPECT_EQ(Run().MapDefData()->ID, attackerMap);
    // The roles are now swapped: the attacker's gold after the win, less the 1000 that stays out
    // of reach, is what the defender can take.
    EXPECT_EQ(Run().DefUserGold(), beforeWin + gained - 1000);  // the gold at stake

    HTTPGetCuuThuReplayRequest replay;
    replay.TargetGID = attackerGid;
    bsn::RequestGetCuuThuReplay(replay);
    ASSERT_TRUE(PumpReply());
    // Checks only that the server serves the replay without a refusal; its contents are not
    // compared.
    EXPECT_TRUE(popups->messages.empty()) << FirstPopup();

    HTTPRemoveCuuThuRequest remove;
    remove.TargetID = attackerGid;
    bsn::RequestRemoveCuuThu(remove);
    ASSERT_TRUE(PumpReply());
    EXPECT_TRUE(popups->messages.empty()) << FirstPopup();
    // The list is not requested again, so this shows that the removal's own reply brings the run's
    // list up to date.
    ASSERT_TRUE(Run().BSNCuuThuList().has_value());
    EXPECT_TRUE(Run().BSNCuuThuList()->empty());
    // Off the list: refused again.
    bsn::RequestGetCuuThuBase(base);
    ASSERT_TRUE(PumpReply());
    // No message was open after the removal, so this single one belongs to the repeated base
    // request.
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].message, "That player is not on your revenge list");
}

}  // namespace
}  // namespace game::basemodetest
