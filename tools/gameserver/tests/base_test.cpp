// The base-attack mode: units, spawn points, waves, layouts, saved maps, guns, chests, and the
// attack road with its gold and the revenge list.
#include "TestSupport.h"

#include <cmath>

namespace gstest {
namespace {

using game::BSNMapInfo;

// Plays the base-attack mode through real requests to a server in process and checks the replies,
// the players' gold and the refusals. Tests usually log players in, save a garrisoned map where a
// base with units is needed, and then compare costs and rewards with the server's own tables. A
// Player holds the user data of its own last reply that carried some, so a change caused by
// another player shows only after it makes a call itself. Garrisoned gives a valid map to start
// from, and Save sends it.
class BaseTest : public ServerTest {
protected:
    // Replaces the base fixture's SetUp, so the server is started once, with enough gold that
    // purchases are not refused for lack of it.
    void SetUp() override {
        gameserver::ServerOptions options;
        options.startGold = 100'000;
        StartServer(options);
    }

    // Reads the player's first map from the cached user data, not from the server. The reference
    // points into p.info, which a later reply may overwrite, so take a copy when the old values
    // are needed after another call.
    const BSNMapInfo& Base(const Player& p) const { return p.info.BSNMapInfoList->front(); }

    // Sends the map exactly as given, its ID included, which lets a test name a map the player
    // does not own.
    game::HTTPBSNSaveMapResponse Save(Player& p, const BSNMapInfo& map,
                                      game::SaveMapType type = game::SaveMapType::SAVE) {
        game::HTTPBSNSaveMapRequest rq;
        rq.Map = map;
        rq.Type = type;
        return p.Call<Operation::BSNSaveMap>(rq);
    }

    // The player's base with units of type 1, level 1 on the first two spawn points of wave 1.
    BSNMapInfo Garrisoned(const Player& p) const {
        // Works on a copy, so the cached map stays as the server sent it. A slot's text is the
        // unit type, then the level: "1_2" means type 1 at level 2.
        BSNMapInfo map = Base(p);
        map.listWaveInfo[0].Slot1 = "1_1";
        map.listWaveInfo[0].Slot2 = "1_1";
        return map;
    }
};

// The second player is there so that one refusal can name a map that exists but belongs to someone
// else.
TEST_F(BaseTest, SavedMapsHoldOnlyOwnedUnitsOnOpenSpawnPoints) {
    Player p = Login("builder");
    Player q = Login("neighbour");
    // The TEST kind of save must store the map just as SAVE does: the user data read through
    // Base(p) below shows the new units too.
    auto saved = Save(p, Garrisoned(p), game::SaveMapType::TEST);
    ASSERT_EQ(saved.Status, Status::OK) << saved.ErrorMsg;
    ASSERT_TRUE(saved.Map);
    EXPECT_EQ(saved.Type, game::SaveMapType::TEST);
    EXPECT_EQ(saved.Map->listWaveInfo[0].Slot1, "1_1");
    EXPECT_EQ(Base(p).listWaveInfo[0].Slot2, "1_1");
    EXPECT_EQ(p.gamer().BaseMapID, saved.Map->ID);

    // Each change starts from a fresh valid map, so the one altered detail is the sole reason for
    // the refusal.
    auto edit = [&](auto change) {
        BSNMapInfo map = Garrisoned(p);
        change(map);
        return Save(p, map).Status;
    };
    // The changes are std::function values because one of the lambdas captures the players, which
    // a plain function pointer could not hold.
    struct Case {
        const char* name;
        std::function<void(BSNMapInfo&)> change;
    } refused[] = {
        {"a closed spawn point", [](BSNMapInfo& m) { m.listWaveInfo[0].Slot4 = "1_1"; }},
        {"a unit kind not owned", [](BSNMapInfo& m) { m.listWaveInfo[1].Slot1 = "2_1"; }},
        {"above the owned level", [](BSNMapInfo& m) { m.listWaveInfo[0].Slot3 = "1_2"; }},
        {"an unreadable slot", [](BSNMapInfo& m) { m.listWaveInfo[0].Slot3 = "zombie"; }},
        {"another layout", [](BSNMapInfo& m) { m.Layout += 1; }},
        {"more waves than open", [](BSNMapInfo& m) { m.listWaveInfo.resize(m.listWaveInfo.size() + 1); }},
        {"another player's map", [&](BSNMapInfo& m) { m.ID = Base(q).ID; }},
        {"no such map", [](BSNMapInfo& m) { m.ID = 9999; }},
    };
    for (const auto& c : refused) EXPECT_EQ(edit(c.change), Status::E_UNKNOWN) << c.name;
    // The request record is sent as constructed, without a map put into it.
    game::HTTPBSNSaveMapRequest none;
    EXPECT_EQ(p.Call<Operation::BSNSaveMap>(none).Status, Status::E_UNKNOWN);
    // q's cached data dates from its login. Without this call the check below would look at the
    // old copy and pass even if the stored map had been changed.
    q.Call<Operation::UpdateUserInfo>();
    EXPECT_TRUE(Base(q).listWaveInfo[0].Slot1.empty()) << "the neighbour's map is untouched";
}

TEST_F(BaseTest, UnitsSpawnPointsWavesAndLayoutsCostTheirGold) {
    Player p = Login("upgrader");
    const auto& cfg = bsn();
    // A running total: the cost of each accepted request is taken off, and the sum is compared
    // with the server's figure near the end. A refused request that charged gold anyway would show
    // up there.
    int gold = p.gamer().Gold;

    game::HTTPBSNUpgradeSoldierRequest unlock;
    unlock.Type = 2;
    auto unlocked = p.Call<Operation::BSNUpgradeSoldier>(unlock);
    ASSERT_EQ(unlocked.Status, Status::OK) << unlocked.ErrorMsg;
    EXPECT_TRUE(unlocked.isUnlock);
    EXPECT_EQ(unlocked.Level, 1);
    // Price entries are indexed by the level reached, less one: unlocking reaches level 1 and
    // costs entry 0, and the upgrade from level 1 to 2 below costs entry 1.
    EXPECT_EQ(unlocked.UsedGold, cfg.GetEnemyConfig(2)->LevelBasedCfgList[0].UpgradeCost);
    gold -= unlocked.UsedGold;

    game::HTTPBSNUpgradeSoldierRequest upgrade;
    upgrade.Type = 1;
    // The request states the level the unit has now, not the one wanted.
    upgrade.Level = 1;
    upgrade.ID = p.info.BSNSoldierInfoList->front().ID;
    auto upgraded = p.Call<Operation::BSNUpgradeSoldier>(upgrade);
    ASSERT_EQ(upgraded.Status, Status::OK) << upgraded.ErrorMsg;
    EXPECT_FALSE(upgraded.isUnlock);
    EXPECT_EQ(upgraded.Level, 2);
    EXPECT_EQ(upgraded.UsedGold, cfg.GetEnemyConfig(1)->LevelBasedCfgList[1].UpgradeCost);
    gold -= upgraded.UsedGold;
    // The same request again still says level 1 while the unit is at level 2, so a request sent
    // twice is not charged twice.
    EXPECT_EQ(p.Call<Operation::BSNUpgradeSoldier>(upgrade).Status, Status::E_UNKNOWN) << "a stale level";
    unlock.Type = 99;
    EXPECT_EQ(p.Call<Operation::BSNUpgradeSoldier>(unlock).Status, Status::E_UNKNOWN) << "no such unit";

    // A copy, because the replies below replace the cached map while the checks still need the
    // wave count from before.
    const BSNMapInfo base = Base(p);
    const auto* layout = cfg.GetLayoutConfig(base.Layout);
    game::HTTPBSNUnlockSpawnPointRequest slot;
    slot.MapID = base.ID;
    // Spawn points are numbered from 0 here. With 3 open at the start these are 0 to 2, so number
    // 3 is the first closed one, and its price has the same index.
    slot.SlotUnlock = layout->StartSpawnPoint;  // the first closed one
    auto opened = p.Call<Operation::BSNUnlockSpawnPoint>(slot);
    ASSERT_EQ(opened.Status, Status::OK) << opened.ErrorMsg;
    EXPECT_EQ(opened.UsedGold,
              layout->SpawnPointsUnlockPrice[static_cast<std::size_t>(layout->StartSpawnPoint)]);
    EXPECT_TRUE(BSNMapInfo::IsSlotUnlocked(opened.UnlockStatus, slot.SlotUnlock));
    EXPECT_EQ(Base(p).SlotUnlockedStatus, opened.UnlockStatus);
    gold -= opened.UsedGold;
    EXPECT_EQ(p.Call<Operation::BSNUnlockSpawnPoint>(slot).Status, Status::E_UNKNOWN) << "open already";
    // The numbering ends at MaxSpawnPoint - 1, so this value is the first one outside the layout.
    slot.SlotUnlock = layout->MaxSpawnPoint;
    EXPECT_EQ(p.Call<Operation::BSNUnlockSpawnPoint>(slot).Status, Status::E_UNKNOWN) << "beyond the layout";

    game::HTTPBSNUnlockWaveRequest wave;
    wave.MapID = base.ID;
    // The next wave is named by its index from 0, which equals the number of waves open. With 1
    // wave open, asking for 1 opens the second wave and the reply says 2, while asking for 2 would
    // skip one and is refused.
    wave.WaveNumber = base.WaveNuber + 1;
    EXPECT_EQ(p.Call<Operation::BSNUnlockWave>(wave).Status, Status::E_UNKNOWN) << "out of order";
    wave.WaveNumber = base.WaveNuber;
    auto waved = p.Call<Operation::BSNUnlockWave>(wave);
    ASSERT_EQ(waved.Status, Status::OK) << waved.ErrorMsg;
    EXPECT_EQ(waved.WaveUnlock, base.WaveNuber + 1);
    EXPECT_EQ(waved.UsedGold, layout->WaveUnlockPrice[static_cast<std::size_t>(base.WaveNuber)]);
    // Opening a wave also has to add its entry to the map's wave list, or there would be no slots
    // to fill.
    EXPECT_EQ(Base(p).listWaveInfo.size(), static_cast<std::size_t>(base.WaveNuber + 1));
    gold -= waved.UsedGold;

    const auto& second = cfg.LayoutCfgList[1];
    game::HTTPBSNUnlockMapRequest layoutRq;
    layoutRq.Layout = second.ID;
    auto mapped = p.Call<Operation::BSNUnlockMap>(layoutRq);
    ASSERT_EQ(mapped.Status, Status::OK) << mapped.ErrorMsg;
    EXPECT_EQ(mapped.UsedGold, second.UnlockPrice);
    gold -= mapped.UsedGold;
    // The new layout comes as a second map beside the first one, added at the end of the list.
    ASSERT_EQ(p.info.BSNMapInfoList->size(), 2u);
    EXPECT_EQ(p.info.BSNMapInfoList->back().Layout, second.ID);
    EXPECT_EQ(p.Call<Operation::BSNUnlockMap>(layoutRq).Status, Status::E_UNKNOWN) << "owned already";
    layoutRq.Layout = 999;
    EXPECT_EQ(p.Call<Operation::BSNUnlockMap>(layoutRq).Status, Status::E_UNKNOWN);
    EXPECT_EQ(p.gamer().Gold, gold);

    // Another player's map.
    Player q = Login("upgrader-2");
    slot.MapID = base.ID;
    // The point after the one opened above is still closed on that map, so the refusal cannot come
    // from its being open already.
    slot.SlotUnlock = layout->StartSpawnPoint + 1;
    EXPECT_EQ(q.Call<Operation::BSNUnlockSpawnPoint>(slot).Status, Status::E_UNKNOWN);
}

TEST_F(BaseTest, GunsAreBoughtUpgradedAndEquipped) {
    Player p = Login("gunner");
    const auto& cfg = bsn();
    // The table holds the gun type as an enum while the requests and the user data carry plain
    // integers, hence the casts in this test.
    const int own = static_cast<int>(cfg.DefaultWeaponType);
    const auto* gunCfg = cfg.GetGunConfig(cfg.DefaultWeaponType);
    ASSERT_TRUE(gunCfg);
    game::HTTP_BSNGunUpgradeRequest up;
    up.RequestedGunType = own;
    const int gold = p.gamer().Gold;
    auto first = p.Call<Operation::RequestBSNGunUpgrade>(up);
    ASSERT_EQ(first.Status, Status::OK) << first.ErrorMsg;
    EXPECT_TRUE(first.Success);
    EXPECT_EQ(p.info.BSNGunInfoList->front().Level, 2);
    // As with units, the price index is the level reached less one: going from level 1 to 2 costs
    // entry 1.
    EXPECT_EQ(p.gamer().Gold, gold - gunCfg->UpgradeInformation[1].GoldRequired);
    // The loop buys until an upgrade fails, counting the successes. The starting gold has to cover
    // the whole ladder; if it ran out early, the level check below would fail.
    int level = 2;
    while (p.Call<Operation::RequestBSNGunUpgrade>(up).Success) ++level;
    const int steps = static_cast<int>(gunCfg->UpgradeInformation.size());
    // Normal levels end at the number of table entries, and a special upgrade adds one more. Five
    // entries give level 5, or 6 with a special.
    EXPECT_EQ(level, gunCfg->GetSpecialUpgrade() ? steps + 1 : steps) << "normal steps, then the special";

    // A gun not owned yet: bought at level 1, then equipped.
    const game::BattleSimulationGunConfig* other = nullptr;
    // Without a break this settles on the last gun in the table that differs from the default one.
    for (const auto& g : cfg.GunCfgList)
        if (static_cast<int>(g.Type) != own) other = &g;
    ASSERT_TRUE(other);
    game::HTTP_BSNGunEquipRequest equip;
    equip.RequestedGunType = static_cast<int>(other->Type);
    EXPECT_EQ(p.Call<Operation::RequestBSNEquippingGun>(equip).Status, Status::E_UNKNOWN) << "not owned";
    up.RequestedGunType = static_cast<int>(other->Type);
    // Buying goes through the same operation as upgrading: for a gun the player does not hold, a
    // success means it is now owned and can be equipped.
    ASSERT_TRUE(p.Call<Operation::RequestBSNGunUpgrade>(up).Success);
    ASSERT_EQ(p.Call<Operation::RequestBSNEquippingGun>(equip).Status, Status::OK);
    EXPECT_EQ(p.gamer().BsnEquippedGun, equip.RequestedGunType);
    up.RequestedGunType = 0;
    EXPECT_EQ(p.Call<Operation::RequestBSNGunUpgrade>(up).Status, Status::E_UNKNOWN) << "no such gun";
}

TEST_F(BaseTest, ChestsCostBattlePointsAndAreCountedPerDay) {
    Player p = Login("chests");
    const auto& cfg = bsn();
    EXPECT_EQ(p.Call<Operation::BSNOpenChest>().Status, Status::E_UNKNOWN) << "no battle points";
    // One win more than the daily limit, with each win claiming the price of one chest. With a
    // limit of 3 and a price of 100 that is 400 points, so 100 remain after the third chest. The
    // refusal after the loop is then due to the limit, and the next day's chest can still be paid.
    ClearStory(p, cfg.MaxChestsPerDay + 1, cfg.BpCostPerChest);
    for (int i = 0; i < cfg.MaxChestsPerDay; ++i) {
        // Both values are taken before the call, because its reply overwrites the cached user
        // data.
        const int gold = p.gamer().Gold, bp = p.gamer().BattlePoint;
        auto rp = p.Call<Operation::BSNOpenChest>();
        ASSERT_EQ(rp.Status, Status::OK) << rp.ErrorMsg;
        // The reward is a random draw, so the test checks that it is one of the table's entries
        // and not which one.
        EXPECT_NE(
            std::find(cfg.RandomBonusGoldReward.begin(), cfg.RandomBonusGoldReward.end(), rp.RewardGold),
            cfg.RandomBonusGoldReward.end());
        EXPECT_EQ(p.gamer().Gold, gold + rp.RewardGold);
        EXPECT_EQ(p.gamer().BattlePoint, bp - cfg.BpCostPerChest);
    }
    EXPECT_EQ(p.gamer().DailyOpenedChest, cfg.MaxChestsPerDay);
    EXPECT_EQ(p.Call<Operation::BSNOpenChest>().Status, Status::E_UNKNOWN) << "the day's chests are open";
    // Moves the fixture's manual clock one day on, after which the count of opened chests has to
    // start again.
    Advance(24 * 3600);
    EXPECT_EQ(p.Call<Operation::BSNOpenChest>().Status, Status::OK);
}

// Gold of a won attack as the server reckons it from its own records: the gold at stake and the
// weight of the map found, the defender's gold now above its minimum.
int AttackGold(const game::BattleSimulationConfig& cfg, float mapWeight, int stake, float claimed,
               int defenderGoldNow) {
    // A rate below 1 is treated as 1, so head shots cannot lower the limits below those of
    // ordinary kills.
    const float rate = std::max(1.0f, cfg.HeadshotGoldBonusRate);
    // The claim is trusted only up to the map's weight times the rate. A claim of 1e9 on a map of
    // weight 2 at rate 1.5 counts as 3.
    const float w = std::min(claimed, mapWeight * rate);
    // Gold per unit of weight, cut to a whole number before it is multiplied. At 30 percent, a
    // stake of 1000 and weight 7, 300 / 7 becomes 42, and a full win pays 294 rather than 300. The
    // map weight must not be zero.
    const float per = std::trunc(static_cast<float>(cfg.MaxAchievedGoldPercentage) / 100.0f *
                                 static_cast<float>(stake) / mapWeight);
    const int gold = static_cast<int>(std::trunc(w * per));
    const int cap = static_cast<int>(stake * cfg.MaxAchievedGoldPercentage / 100.0 * rate);
    // The smallest limit wins. A defender already below the minimum makes the last term negative,
    // and the outer max turns that into 0.
    return std::max(0, std::min({gold, cap, defenderGoldNow - cfg.DefenderMinimumGoldRemaining}));
}

TEST_F(BaseTest, AttackPaysFromTheServersRecordsAndFillsTheRevengeList) {
    const auto& cfg = bsn();
    Player defender = Login("defender");
    Player attacker = Login("attacker");
    Player bystander = Login("bystander");
    // The three bases exist but hold no units, so the search has nothing to offer. Once the
    // defender saves a garrison, its base is the one that can be found.
    EXPECT_EQ(attacker.Call<Operation::RequestBSNAttack>().Status, Status::E_UNKNOWN)
        << "no base has units yet";
    ASSERT_EQ(Save(defender, Garrisoned(defender)).Status, Status::OK);

    game::HTTPStartMissionRequest start;
    start.Type = game::MISSION_TYPE::BSN;
    EXPECT_EQ(attacker.Call<Operation::StartMission>(start).Status, Status::E_UNKNOWN) << "no base found yet";

    const int gold0 = attacker.gamer().Gold;
    auto found = attacker.Call<Operation::RequestBSNAttack>();
    ASSERT_EQ(found.Status, Status::OK) << found.ErrorMsg;
    ASSERT_TRUE(found.mapDef);
    EXPECT_EQ(found.mapDef->GID, defender.gid);
    // The defender's cached gold is still right here, since no attack has touched it since its
    // login.
    EXPECT_EQ(found.potentialGold, defender.gamer().Gold - cfg.DefenderMinimumGoldRemaining)
        << "the gold at stake";
    EXPECT_EQ(found.defenderDisplayName, defender.gamer().DisplayName);
    EXPECT_EQ(attacker.gamer().Gold, gold0 - cfg.GoldPerRematch);

    start.MapDef = *found.mapDef;
    // Only the ID differs from the base found, which shows that the start is tied to that search
    // result.
    start.MapDef->ID = Base(bystander).ID;
    EXPECT_EQ(attacker.Call<Operation::StartMission>(start).Status, Status::E_UNKNOWN)
        << "not the base found";
    start.MapDef = *found.mapDef;
    const int energy = attacker.gamer().TheLuc;
    auto battle = attacker.Call<Operation::StartMission>(start);
    ASSERT_EQ(battle.Status, Status::OK) << battle.ErrorMsg;
    EXPECT_EQ(battle.SceneName, cfg.GetLayoutConfig(found.mapDef->Layout)->UnitySceneName);
    ASSERT_TRUE(battle.MapDef);
    EXPECT_EQ(battle.MapDef->ID, found.mapDef->ID);
    // An attack is charged in two parts: the search took GoldPerRematch, and the start takes
    // GoldPerAttack together with the energy.
    EXPECT_EQ(attacker.gamer().Gold, gold0 - cfg.GoldPerRematch - cfg.GoldPerAttack);
    EXPECT_EQ(attacker.gamer().TheLuc, energy - other().BSNTheLuc);

    // The client claims far more than the map holds; the server pays from its own numbers.
    game::MissionReplayBinaryString replay;
    replay.PlayerName = "attacker";
    replay.EndTime = 42;
    game::HTTPEndMissionRequest end;
    end.GameKey = battle.GameKey;
    end.IsWin = true;
    end.heSoGold = 1e9f;
    end.DefenderGold = 100'000'000;
    // A tiny weight would make the gold per unit enormous if the server divided by it, so this
    // claim, like the other two, must have no effect on the pay.
    end.Weight = 0.001f;
    end.DefenderID = defender.gid;
    end.Replay = replay;
    // Read after the start, whose charge is already included, so the difference below is the
    // reward alone.
    const int before = attacker.gamer().Gold;
    ASSERT_EQ(attacker.Call<Operation::EndMission>(end).Status, Status::OK);
    const int defenderGold = defender.gamer().Gold;
    const int expected =
        AttackGold(cfg, found.mapDef->GetTotalEnemyWeights(cfg), found.potentialGold, 1e9f, defenderGold);
    // With an expected reward of 0 the gold checks that follow would pass without showing that
    // anything was paid.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(attacker.gamer().Gold, before + expected);
    // A finished game key is refused with its own status, and the gold check after it shows that
    // the reward is not paid a second time.
    EXPECT_EQ(attacker.Call<Operation::EndMission>(end).Status, Status::E_PROCESSED_GAME_TOKEN);
    EXPECT_EQ(attacker.gamer().Gold, before + expected);

    // The defender lost that gold and has the attacker on the revenge list.
    defender.Call<Operation::UpdateUserInfo>();
    EXPECT_EQ(defender.gamer().Gold, defenderGold - expected);
    // The notice is set by the attack and cleared by fetching the list, so it has to be checked
    // before that request and again after it.
    EXPECT_TRUE(defender.gamer().IsHaveNotiRevenge());
    auto list = defender.Call<Operation::RequestGetCuuThuList>();
    ASSERT_EQ(list.Status, Status::OK);
    ASSERT_EQ(list.CuuThuList.size(), 1u);
    const auto& entry = list.CuuThuList[0];
    // GID is the owner of the list and TargetID the player to take revenge on. Type is 1 for an
    // attack that was won and 0, further below, for one that failed.
    EXPECT_EQ(entry.GID, defender.gid);
    EXPECT_EQ(entry.TargetID, attacker.gid);
    EXPECT_EQ(entry.Type, 1);
    EXPECT_EQ(entry.GoldLost, expected);
    EXPECT_EQ(entry.CuuThuName, attacker.gamer().DisplayName);
    EXPECT_FALSE(defender.gamer().IsHaveNotiRevenge()) << "seen";

    // Only the target is filled in here; Player::Call stamps the requester's GID and token before
    // sending.
    auto watched =
        defender.Call<Operation::RequestGetCuuThuReplay>(game::HTTPGetCuuThuReplayRequest{{}, attacker.gid});
    ASSERT_EQ(watched.Status, Status::OK) << watched.ErrorMsg;
    ASSERT_TRUE(watched.Replay);
    replay.PlayerName = attacker.gamer().DisplayName;  // whatever name the client put in it
    EXPECT_EQ(*watched.Replay, replay);

    // Only targets on the requester's own list.
    const game::HTTPGetCuuThuBaseRequest attackerBase{{}, attacker.gid};
    EXPECT_EQ(bystander.Call<Operation::RequestGetCuuThuBase>(attackerBase).Status, Status::E_UNKNOWN);
    EXPECT_EQ(
        bystander.Call<Operation::RequestGetCuuThuReplay>(game::HTTPGetCuuThuReplayRequest{{}, attacker.gid})
            .Status,
        Status::E_UNKNOWN);
    // The attacker has no entry for the defender at this point, because an attack is recorded on
    // the list of the player attacked.
    EXPECT_EQ(attacker.Call<Operation::RequestGetCuuThuBase>(game::HTTPGetCuuThuBaseRequest{{}, defender.gid})
                  .Status,
              Status::E_UNKNOWN);
    EXPECT_EQ(bystander.Call<Operation::RequestRemoveCuuThu>(game::HTTPRemoveCuuThuRequest{{}, attacker.gid})
                  .Status,
              Status::E_UNKNOWN);

    // The revenge attack: the target's base, then a started battle on it.
    auto target = defender.Call<Operation::RequestGetCuuThuBase>(attackerBase);
    ASSERT_EQ(target.Status, Status::OK) << target.ErrorMsg;
    ASSERT_TRUE(target.TargetBase);
    EXPECT_EQ(target.TargetBase->GID, attacker.gid);
    EXPECT_EQ(target.TargetUserGold, attacker.gamer().Gold - cfg.DefenderMinimumGoldRemaining);
    EXPECT_EQ(target.TargetName, attacker.gamer().DisplayName);
    // No search precedes this start: the base handed out by RequestGetCuuThuBase is accepted in
    // place of a found one. The mission type is still the one set earlier.
    start.MapDef = *target.TargetBase;
    auto revenge = defender.Call<Operation::StartMission>(start);
    ASSERT_EQ(revenge.Status, Status::OK) << revenge.ErrorMsg;
    // IsWin is left as the record sets it, so the battle counts as lost. The former attacker now
    // gets a list entry of its own, with no gold lost.
    game::HTTPEndMissionRequest lost;
    lost.GameKey = revenge.GameKey;
    ASSERT_EQ(defender.Call<Operation::EndMission>(lost).Status, Status::OK);
    auto attackerList = attacker.Call<Operation::RequestGetCuuThuList>();
    ASSERT_EQ(attackerList.CuuThuList.size(), 1u);
    EXPECT_EQ(attackerList.CuuThuList[0].Type, 0) << "a failed attack";
    EXPECT_EQ(attackerList.CuuThuList[0].GoldLost, 0);

    // The reply carries the list that remains. A second removal is refused because the entry is
    // already gone.
    auto removed =
        defender.Call<Operation::RequestRemoveCuuThu>(game::HTTPRemoveCuuThuRequest{{}, attacker.gid});
    ASSERT_EQ(removed.Status, Status::OK);
    EXPECT_TRUE(removed.CuuThuList.empty());
    EXPECT_EQ(
        defender.Call<Operation::RequestRemoveCuuThu>(game::HTTPRemoveCuuThuRequest{{}, attacker.gid}).Status,
        Status::E_UNKNOWN);

    // Entries leave the list after the table's days.
    Advance(cfg.DaysToRemoveRevenge * 24 * 3600 + 60);
    EXPECT_TRUE(attacker.Call<Operation::RequestGetCuuThuList>().CuuThuList.empty());
}

// A found base announces the gold a win can take from it (what the match popup shows the range of),
// and the battle is weighed on the map found, whatever the defender saves before the attack starts.
TEST_F(BaseTest, AFoundBaseAnnouncesTheGoldAtStakeAndIsWeighedAsFound) {
    const auto& cfg = bsn();
    const int minimum = cfg.DefenderMinimumGoldRemaining;
    const float rate = cfg.HeadshotGoldBonusRate;
    // With a minimum of 0 the first case would not show that gold below the floor is left alone.
    ASSERT_GT(minimum, 0);
    Player defender = Login("defender");
    Player attacker = Login("attacker");
    const BSNMapInfo two = Garrisoned(defender);  // two units of weight 1
    BSNMapInfo three = two;
    three.listWaveInfo[0].Slot3 = "1_1";
    // The paid figures are written out instead of taken from AttackGold, and they fit 30 percent
    // and a rate of 1.5. A stake of 1000 on weight 2 gives 150 per unit, so 300 for a full win;
    // head shots raise the weight to 3 and the pay to 450.
    const struct {
        const char* what;
        int defenderGold;
        bool savesThree;  // the defender saves a third unit between the search and the start
        bool headShots;   // every unit killed by a head shot
        int stake, paid;
    } cases[] = {
        {"a defender at its minimum", minimum, false, false, 0, 0},
        {"a defender above its minimum", minimum + 1000, false, false, 1000, 300},
        {"every kill a head shot", minimum + 1000, false, true, 1000, 450},
        {"a defender who saves a third unit meanwhile", minimum + 1000, true, false, 1000, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved again in each round, so a case does not inherit the three units of another one.
        ASSERT_EQ(Save(defender, two).Status, Status::OK);
        // Set in the store before the search, because the stake is fixed when the base is found.
        // It also undoes the loss from the round before.
        EditProfile(defender.gid, [&](gameserver::ServerProfile& p) { p.Gamer.Gold = c.defenderGold; });
        auto found = attacker.Call<Operation::RequestBSNAttack>();
        ASSERT_EQ(found.Status, Status::OK) << found.ErrorMsg;
        ASSERT_TRUE(found.mapDef);
        EXPECT_EQ(found.potentialGold, c.stake);
        // The match popup's range: the ceiling of the percent of the stake, then the head-shot rate.
        const int low =
            static_cast<int>(std::ceil(static_cast<float>(c.stake * cfg.MaxAchievedGoldPercentage) / 100.0f));
        const int high = static_cast<int>(std::trunc(static_cast<float>(low) * rate));
        // From here the stored base has three units and the one found has two. Weighed on three
        // units of weight 1, the gold per unit would be 100 and the claim of 2 would pay 200
        // instead of 300.
        if (c.savesThree) {
            ASSERT_EQ(Save(defender, three).Status, Status::OK);
        }

        game::HTTPStartMissionRequest start;
        start.Type = game::MISSION_TYPE::BSN;
        start.MapDef = *found.mapDef;
        auto battle = attacker.Call<Operation::StartMission>(start);
        ASSERT_EQ(battle.Status, Status::OK) << battle.ErrorMsg;
        game::HTTPEndMissionRequest end;
        end.GameKey = battle.GameKey;
        end.IsWin = true;
        const float weight = found.mapDef->GetTotalEnemyWeights(cfg);
        // The largest claim the map allows: 2 for plain kills on two units of weight 1, or 3 with
        // head shots at a rate of 1.5.
        end.heSoGold = c.headShots ? weight * rate : weight;  // every unit of the map fought
        end.Weight = weight;
        end.DefenderID = defender.gid;
        end.DefenderGold = found.potentialGold;
        const int before = attacker.gamer().Gold;
        ASSERT_EQ(attacker.Call<Operation::EndMission>(end).Status, Status::OK);
        EXPECT_EQ(attacker.gamer().Gold - before, c.paid);
        // The popup rounds its lower figure up while the pay is cut down to whole gold, so the two
        // may differ, but the pay must not exceed what was shown.
        EXPECT_LE(c.paid, c.headShots ? high : low) << "within what the match popup showed";
        // The defender's cached gold predates both the direct edit and the attack, so it has to be
        // fetched again before the comparison.
        defender.Call<Operation::UpdateUserInfo>();
        EXPECT_EQ(defender.gamer().Gold, c.defenderGold - c.paid);
        EXPECT_GE(defender.gamer().Gold, minimum);
    }
}

}  // namespace
}  // namespace gstest
