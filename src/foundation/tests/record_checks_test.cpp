// The bounds of another player's records against the shipped base-attack table: runs as the game
// records them pass; each crafted record is refused, before reading where its size already tells;
// a battle never plans more waves than the table allows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/RecordChecks.h"
#include "platform/JsonRecord.h"

namespace game {
namespace {

// Comparisons with NaN are false, so a check written as "refuse if above the limit" would let it
// through. The crafted records below use it to catch bounds written that way.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class RecordChecks : public ::testing::Test {
protected:
    // This member is built before SetUp runs, and ReadBuiltInConfigs needs it for the test assets.
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};

    void SetUp() override {
        ASSERT_TRUE(ConfigManager::ReadBuiltInConfigs());
        // bsn() dereferences this pointer. A fatal failure in SetUp keeps the test body from
        // running, so the pointer is not touched when the table is missing.
        ASSERT_TRUE(ConfigManager::instance().BsnCfg);
    }
    const BattleSimulationConfig& bsn() const { return *ConfigManager::instance().BsnCfg; }

    // A minute-long attack as the game records it: the attacker's samples, two slow-motion phases,
    // a jump, a weapon change, shots, and two units of wave 1 sampled every half second.
    static MissionReplayData Attack() {
        // Positions come every half second, 120 of them from 0 to 59.5 s, and so end before the
        // EndTime of 60. Rotations come with every fourth position, 30 in total.
        MissionReplayData run;
        for (int i = 0; i < 120; ++i) {
            const float t = 0.5f * static_cast<float>(i);
            run.ListPos.push_back({static_cast<float>(i) * 0.3f, 1, -17 + static_cast<float>(i) * 0.2f, t});
            if (i % 4 == 0) run.ListRot.push_back({static_cast<float>(i % 360), t});
        }
        // The fields are time scale, physics step and moment. Moments must not go back, so new
        // entries belong in time order.
        run.ListTimeScale = {{0.03f, 0.003f, 2}, {0.5f, 0.018f, 2.05f}, {1, 0.033f, 2.1f}, {0.03f, 0.003f, 30}};
        OtherData jump, land, gun;
        jump.SetJumpStart(5);
        land.SetJumpEnd(5.8f);
        gun.SetChangeWeapon(7, static_cast<int>(WeaponMode::ASSAULT_RIFLE), static_cast<int>(WeaponName::AR_AK47));
        run.ListOther = {jump, land, gun};
        run.ListFire = {{8, 0, 1.5f, -10, 0, 90, 0, 35, 60, 1}, {8.1f, 0, 1.5f, -10, 0, 90, 0, 35, 60, 1}};
        for (int gate : {1, 2}) {
            BsnEnemyData u;
            u.spawnGate = gate;
            u.type = gate;
            u.level = 1;
            u.spawnTime = 3;
            u.deadTime = 20;
            // A unit alive from 3 s to 20 s lasts 17 s, which is 34 samples at half-second
            // spacing. The four sample lists are kept at the same length; change this count
            // together with the spawn and death times.
            for (int k = 0; k < 34; ++k) {
                u.positionsX.push_back(-6);
                u.positionsY.push_back(0);
                u.positionsZ.push_back(10 - 0.2f * static_cast<float>(k));
                u.rotationsY.push_back(180);
            }
            run.ListEnemies.push_back(u);
        }
        // It must lie past the last sample at 59.5 s, or the record fails the check for samples
        // outside the run.
        run.EndTime = 60;
        return run;
    }
    // The same run without units, since a match run that carries unit records is refused.
    static MissionReplayData Match() {
        MissionReplayData run = Attack();
        run.ListEnemies.clear();
        return run;
    }

    // Turns the result round for the tests: no value means the run was accepted, a text is the
    // reason for refusal. It also fails the test if a refusal comes without a reason.
    std::optional<std::string> Read(const MissionReplayBinaryString& wire, RunKind kind) {
        std::string why;
        if (ReadCheckedRun(wire, kind, &bsn(), &why)) return std::nullopt;
        EXPECT_FALSE(why.empty());
        return why;
    }
};

// These runs go through the wire text, so the limits on text size and on decoded values must both
// leave room for ordinary records.
TEST_F(RecordChecks, RunsAsTheGameRecordsThemPass) {
    EXPECT_EQ(Read(Attack().GenerateBinaryString(), RunKind::BaseAttack), std::nullopt);
    EXPECT_EQ(Read(Match().GenerateBinaryString(), RunKind::Match), std::nullopt);
    MissionReplayData emptyRun;  // a run without samples is no run to play, but none out of bounds
    emptyRun.EndTime = 5;
    EXPECT_EQ(Read(emptyRun.GenerateBinaryString(), RunKind::Match), std::nullopt);
}

// One defect applied to a run that otherwise passes. The reason is matched by a fragment, so the
// full wording can change while the test still tells one refusal from another.
struct RunCase {
    const char* name;
    RunKind kind;
    std::function<void(MissionReplayData&)> craft;
    const char* why;  // a part of the refusal's reason
};

TEST_F(RecordChecks, EachCraftedRunIsRefusedAndSaysWhy) {
    // The defects stay small enough to reach their own check. An EndTime of 20, for example,
    // leaves positions up to 59.5 s outside the run, and 7 << 24 puts a kind that does not exist
    // in the event's top byte. Where the reason names a value, such as type 99 or gate 40, the
    // fragment includes it. A thousand rotations at half-second spacing would be 500 s in a run of
    // 60.
    const RunCase cases[] = {
        {"a physics step of 1e-30 s", RunKind::BaseAttack,
         [](MissionReplayData& r) { r.ListTimeScale[1].fixedDeltaTime = 1e-30f; }, "physics step"},
        {"a physics step of 1e-6 s", RunKind::BaseAttack,
         [](MissionReplayData& r) { r.ListTimeScale[1].fixedDeltaTime = 1e-6f; }, "physics step"},
        {"a time scale that is no number", RunKind::BaseAttack,
         [](MissionReplayData& r) { r.ListTimeScale[0].timeScale = kNaN; }, "time scale"},
        {"a time scale of 5", RunKind::BaseAttack, [](MissionReplayData& r) { r.ListTimeScale[2].timeScale = 5; },
         "time scale"},
        {"an EndTime of 0", RunKind::Match, [](MissionReplayData& r) { r.EndTime = 0; }, "EndTime"},
        {"an EndTime that is no number", RunKind::Match, [](MissionReplayData& r) { r.EndTime = kNaN; }, "EndTime"},
        {"an EndTime of a day", RunKind::Match, [](MissionReplayData& r) { r.EndTime = 86400; }, "EndTime"},
        {"samples past the run's end", RunKind::Match, [](MissionReplayData& r) { r.EndTime = 20; }, "outside"},
        {"a position going back in time", RunKind::Match,
         [](MissionReplayData& r) { r.ListPos[10].time = 1; }, "goes back"},
        {"a position that is no number", RunKind::Match, [](MissionReplayData& r) { r.ListPos[3].x = kNaN; },
         "out of bounds"},
        {"an event of no kind", RunKind::Match, [](MissionReplayData& r) { r.ListOther[0].other = 7 << 24; },
         "unknown kind"},
        {"a change to no weapon", RunKind::Match,
         [](MissionReplayData& r) { r.ListOther[2].SetChangeWeapon(7, 40, 900); }, "unknown weapon"},
        {"a unit in a match run", RunKind::Match,
         [](MissionReplayData& r) { r.ListEnemies.push_back(Attack().ListEnemies[0]); }, "unit records"},
        {"a unit of no type", RunKind::BaseAttack, [](MissionReplayData& r) { r.ListEnemies[0].type = 99; },
         "type 99"},
        {"a unit from no gate", RunKind::BaseAttack, [](MissionReplayData& r) { r.ListEnemies[1].spawnGate = 40; },
         "gate 40"},
        {"a unit that died before it came", RunKind::BaseAttack,
         [](MissionReplayData& r) { r.ListEnemies[1].deadTime = 2; }, "died"},
        {"a unit with more samples than its run", RunKind::BaseAttack,
         [](MissionReplayData& r) { r.ListEnemies[0].rotationsY.resize(1000, 0); }, "samples"},
        {"more time-scale changes than frames", RunKind::BaseAttack,
         [](MissionReplayData& r) {
             // The run is cut to 10 s and everything later than that goes: ten positions end at
             // 4.5 s, two rotations at 2 s, and the units, alive until 20 s, are cleared. The
             // remaining events and shots end at 8.1 s. Only the 2000 changes, 200 per second of
             // the run, are then left to refuse.
             r.EndTime = 10;
             r.ListPos.resize(10);
             r.ListRot.resize(2);
             r.ListEnemies.clear();
             r.ListTimeScale.assign(2000, {1, 0.033f, 5});
         },
         "ListTimeScale holds"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting run must fit the kind. An attack checked as a match would be refused for
        // its units, which would hide the defect under test.
        MissionReplayData run = c.kind == RunKind::Match ? Match() : Attack();
        c.craft(run);
        // The record is checked directly and not through its text. An EndTime that is NaN is
        // written to the wire as 0, so only this path shows the check the NaN itself.
        const auto why = CheckRun(run, c.kind, &bsn());
        ASSERT_TRUE(why);
        EXPECT_NE(why->find(c.why), std::string::npos) << *why;
    }
}

// Records whose size alone gives them away are refused before a byte of them is read.
TEST_F(RecordChecks, OversizedTextsAreRefusedBeforeReading) {
    // The unit is kept plausible, so that only the number of records can be the reason for
    // refusal.
    const std::string unit = R"({"spawnGate":1,"type":1,"level":1,"spawnTime":3,"deadTime":9})";
    std::string units20000 = "[";
    for (int i = 0; i < 20000; ++i) units20000 += (i ? "," : "") + unit;
    units20000 += "]";
    // The empty objects carry many records in little text: 300,000 of them take 900,001
    // characters, against 1,240,001 for the 20,000 units above. A limit on characters sized for
    // full units would not be enough to catch them.
    std::string empty300000 = "[";
    for (int i = 0; i < 300000; ++i) empty300000 += i ? ",{}" : "{}";
    empty300000 += "]";

    // The position text stands for 60 * 600 = 36,000 samples of 16 bytes, 576,000 bytes or 768,000
    // Base64 characters. That is sixty per second for ten minutes, while the run's EndTime is
    // still 60 s. The letter A is valid Base64, so these texts are refused for their length and
    // not for being unreadable.
    struct Case {
        const char* name;
        std::function<void(MissionReplayBinaryString&)> craft;
        const char* why;
    } cases[] = {
        {"20,000 unit records", [&](MissionReplayBinaryString& w) { w.ListEnemiesString = units20000; }, "unit list"},
        {"300,000 empty unit records", [&](MissionReplayBinaryString& w) { w.ListEnemiesString = empty300000; },
         "unit list"},
        {"a 10 MB run", [](MissionReplayBinaryString& w) { w.ListFireString.assign(10 << 20, 'A'); }, "bytes"},
        {"positions for ten minutes in a minute's run",
         [](MissionReplayBinaryString& w) { w.ListPosString.assign(60 * 600 * 16 / 3 * 4, 'A'); }, "ListPos holds"},
        {"an EndTime of 0", [](MissionReplayBinaryString& w) { w.EndTime = 0; }, "EndTime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionReplayBinaryString wire = Attack().GenerateBinaryString();
        c.craft(wire);
        // CheckRunText sees only the text form, so a refusal here comes before any list is
        // decoded.
        const auto why = CheckRunText(wire, RunKind::BaseAttack, &bsn());
        ASSERT_TRUE(why);
        EXPECT_NE(why->find(c.why), std::string::npos) << *why;
    }
    // Small enough to pass the size limits, this text fails only when it is decoded. Read goes
    // through both stages and must report that as a refusal too.
    MissionReplayBinaryString unreadable = Attack().GenerateBinaryString();
    unreadable.ListPosString = "not Base64!";
    EXPECT_EQ(Read(unreadable, RunKind::BaseAttack), "its lists do not read");
}

TEST_F(RecordChecks, MapsOutsideTheTableAreRefusedAndBattlesNeverPlanMoreWaves) {
    // A slot text is the unit and its level joined by an underscore, so "2_3" is unit 2 at level
    // 3. The cases below alter one thing in this accepted map.
    const auto base = platform::FromJsonText<BSNMapInfo>(R"({"ID": 4, "GID": 9, "Layout": 1,
        "SlotUnlockedStatus": 7, "WaveNuber": 2, "listWaveInfo": [
        {"ID": 1, "MID": 4, "Slot1": "1_1", "Slot2": "2_3"}, {"ID": 2, "MID": 4, "Slot3": "3_2"}]})");
    ASSERT_TRUE(base);
    EXPECT_EQ(CheckBaseMap(*base, bsn()), std::nullopt);
    // The expected wave counts below rest on this limit. If the shipped table changes, the test
    // stops here and not with misleading failures in the cases.
    ASSERT_EQ(bsn().MaxWave, 5);

    struct Case {
        const char* name;
        std::function<void(BSNMapInfo&)> craft;
        const char* why;
        int battleWaves;
    } cases[] = {
        {"10^7 waves", [](BSNMapInfo& m) { m.WaveNuber = 10'000'000; }, "waves", 5},
        {"2^31 - 1 waves", [](BSNMapInfo& m) { m.WaveNuber = std::numeric_limits<int>::max(); }, "waves", 5},
        {"-1 waves", [](BSNMapInfo& m) { m.WaveNuber = -1; }, "waves", 0},
        {"more wave records than waves", [](BSNMapInfo& m) { m.listWaveInfo.resize(6); }, "wave records", 2},
        {"a unit on a slot the layout lacks", [](BSNMapInfo& m) { m.listWaveInfo[0].Slot9 = "1_1"; }, "slot 9", 2},
        {"an unknown unit", [](BSNMapInfo& m) { m.listWaveInfo[1].Slot1 = "77_1"; }, "unknown unit", 2},
        {"a level the unit lacks", [](BSNMapInfo& m) { m.listWaveInfo[1].Slot1 = "1_9"; }, "unknown unit", 2},
        {"no such layout", [](BSNMapInfo& m) { m.Layout = 12; }, "layout 12", 2},
        {"a slot text of a megabyte", [](BSNMapInfo& m) { m.listWaveInfo[0].Slot4.assign(1 << 20, '1'); }, "bytes",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BSNMapInfo map = *base;
        c.craft(map);
        const auto why = CheckBaseMap(map, bsn());
        ASSERT_TRUE(why);
        EXPECT_NE(why->find(c.why), std::string::npos) << *why;
        EXPECT_EQ(BattleWaves(map, &bsn()), c.battleWaves);
    }
    BSNMapInfo crowded = *base;
    // Layout 1 has no slot 9, so filling nine slots there would be refused for the slot. The unit
    // "1_1" is already used in the accepted map.
    crowded.Layout = 3;
    for (int s = 1; s <= 9; ++s) crowded.listWaveInfo[0].SetSlotData(s, "1_1");
    EXPECT_NE(CheckBaseMap(crowded, bsn()), std::nullopt) << "nine units in a wave of at most eight";
}

}  // namespace
}  // namespace game
