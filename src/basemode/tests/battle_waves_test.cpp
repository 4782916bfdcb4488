// The base battle: the defender's waves through the gates in game time, the replay record of every
// unit, the win after the last wave, the gold weight of the kills, and the maps that hold less
// than they claim.
#include <cmath>
#include <limits>

#include "engine/Log.h"

#include "battle_support.h"
#include "engine/Time.h"

namespace game::basemodetest {
namespace {

using engine::GameObject;

TEST_F(BattleTest, WavesFollowOneAnotherThroughTheGatesAndEachUnitIsRecorded) {
    // Gate 1 fights in waves 1 and 2, gate 4 in waves 1 and 3 (empty in wave 2).
    Fight(MapOf(3, {{{1, "1_1"}, {4, "2_1"}}, {{1, "1_2"}}, {{4, "2_3"}}}), {1, 4});
    // The default start delay of Fight is 1 s. 0.9 s is 27 frames and the next 0.2 s is 6 more, so
    // the two checks stand at 0.9 s and 1.1 s, on either side of it.
    RunFor(0.9f);
    EXPECT_TRUE(Alive().empty()) << "nothing before the start delay";
    RunFor(0.2f);
    ASSERT_EQ(Alive().size(), 2u);
    EXPECT_EQ(battle->currentWave(), 1);
    EXPECT_EQ(Alive()[1]->GetComponent<BsnEnemy>()->enemyType, 2) << "the gate tags what it made";

    struct Step {
        int wave;
        std::size_t units;
        int gate, type, level;  // of the last unit of the wave
    } const steps[] = {{2, 1, 1, 1, 2}, {3, 1, 4, 2, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.wave);
        // The time is taken before the kill, as the next wave is due 2 s after it. The checks fall
        // at 1.5 s, still empty, and at 2.2 s, spawned; the 0.1 s of tolerance is three frames.
        const float killedAt = gm->scaledTimeSinceLevelLoad;
        KillAll();
        RunFor(1.5f);
        EXPECT_TRUE(Alive().empty()) << "the next wave waits delayBetweenWaves";
        RunFor(0.7f);
        ASSERT_EQ(Alive().size(), s.units);
        EXPECT_EQ(battle->currentWave(), s.wave);
        EXPECT_NEAR(battle->trackingEnemies.back().spawnTime, killedAt + 2.0f, 0.1f);
        EXPECT_EQ(battle->trackingEnemies.back().spawnGate, s.gate);
        EXPECT_EQ(battle->trackingEnemies.back().type, s.type);
        EXPECT_EQ(battle->trackingEnemies.back().level, s.level);
    }
    EXPECT_EQ(Wins(), 0);
    KillAll();
    // Two frames are enough because delayBetweenWaves does not hold back the win after the last
    // wave. The 5 s that follow would show a second win or a wave 5.
    Frames(2);
    EXPECT_EQ(Wins(), 1) << "won once the last wave has gone";
    EXPECT_EQ(battle->currentWave(), 4) << "the wave stops one past the last";
    RunFor(5);
    EXPECT_EQ(Wins(), 1);

    // Two units in wave 1 and one in each of waves 2 and 3 make four. Records are added as units
    // go, and KillAll takes them in spawn order, so gate 1 comes before gate 4.
    ASSERT_EQ(Records().size(), 4u) << "one closed record per unit spawned";
    for (const auto& r : Records()) EXPECT_GT(r.deadTime, r.spawnTime);
    EXPECT_EQ(Records()[0].spawnGate, 1);
    EXPECT_EQ(Records()[1].spawnGate, 4);
}

TEST_F(BattleTest, PositionsAreSampledEveryHalfSecondOfGameTimeWhichTheFreezeStretches) {
    Fight(MapOf(1, {{{1, "1_1"}}}), {1}, 0.1f);
    RunFor(0.2f);
    ASSERT_EQ(Alive().size(), 1u);
    GameObject* unit = Alive()[0];
    // The first sample may already have been taken at the gate, so only the last sample is
    // compared with this place.
    unit->transform()->SetPosition(engine::Vector3(2, 0, 7));
    unit->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    RunFor(2.0f);
    const auto& record = battle->trackingEnemies.at(0);
    // The unit is a little over 2 s old here, which gives samples at 0, 0.5, 1, 1.5 and 2 s of its
    // life. The slowed stretch below adds only 0.2 s, so the sixth, due at 2.5 s, must not appear.
    EXPECT_EQ(record.positionsX.size(), 5u) << "first in the first frame, then every 0.5 s";
    EXPECT_FLOAT_EQ(record.positionsX.back(), 2);
    EXPECT_FLOAT_EQ(record.positionsZ.back(), 7);
    EXPECT_NEAR(record.rotationsY.back(), 90, 0.01);

    engine::Time::SetTimeScale(0.1f);  // the player stands still
    RunFor(2.0f);
    EXPECT_EQ(record.positionsX.size(), 5u) << "2 real seconds are 0.2 s of game time";
    engine::Time::SetTimeScale(1);
    KillAll();
    Frames(2);
    // From here the closed record in the replay is read; the reference into trackingEnemies is not
    // used once the unit has gone.
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].positionsX.size(), Records()[0].rotationsY.size());
}

struct EdgeMap {
    const char* name;
    BSNMapInfo map;
    int unitsInWave1;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of EdgeMap.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const EdgeMap& e, std::ostream* os) {
    *os << e.name;
}

class BattleEdges : public BattleTest, public ::testing::WithParamInterface<EdgeMap> {};

TEST_P(BattleEdges, TheBattleEndsOnceWithWhatTheMapReallyHolds) {
    Fight(GetParam().map, {1, 2, 3});
    RunFor(1.2f);
    EXPECT_EQ(static_cast<int>(Alive().size()), GetParam().unitsInWave1);
    // Six rounds of a second outlast the longest map here: two waves with a 2 s delay between
    // them. Rounds with no unit alive kill nothing and just let time pass.
    for (int i = 0; i < 6; ++i) {
        KillAll();
        RunFor(1);
    }
    EXPECT_EQ(Wins(), 1) << "once, however long the scene runs after the win";
    EXPECT_LE(battle->currentWave(), battle->maxWaves + 1);
}

// In the second map type 9 is not in the test table, type 1 has two levels and so no level 7, and
// "x" is not of the type_level form. The first map lists a wave but claims none, and the count
// decides.
INSTANTIATE_TEST_SUITE_P(
    Maps, BattleEdges,
    ::testing::Values(EdgeMap{"NoWaves", MapOf(0, {{{1, "1_1"}}}), 0},
                      EdgeMap{"UnknownUnitsAreEmptySlots", MapOf(1, {{{1, "9_1"}, {2, "1_7"}, {3, "x"}}}), 0},
                      EdgeMap{"AMissingWaveRecordIsAnEmptyWave", MapOf(2, {{{1, "1_1"}}}), 1},
                      EdgeMap{"AnEmptyWaveEndsAtOnce", MapOf(2, {{}, {{2, "1_1"}}}), 0}),
    [](const ::testing::TestParamInfo<EdgeMap>& info) { return std::string(info.param.name); });

// A defender's map that claims more waves than a base can have (10^7 would plan ten million waves
// on every gate; 2^31 - 1 would overflow the wave past the last and win at once) is fought for
// the table's MaxWave waves: each of its units is met, and the battle is won after the last.
TEST_F(BattleTest, AMapClaimingEndlessWavesIsFoughtForTheTablesWaves) {
    nlohmann::json table = nlohmann::json::parse(kBattleTable);
    table["MaxWave"] = 3;
    for (int claimed : {10'000'000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(claimed);
        ASSERT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(table.dump()));
        engine::LogCapture log;
        Fight(MapOf(claimed, {{{1, "1_1"}}, {{2, "2_1"}}, {{1, "1_2"}}}), {1, 2});
        Frames(1);
        EXPECT_EQ(battle->maxWaves, 3);
        EXPECT_TRUE(log.Contains("3 are fought", engine::LogLevel::Warn));
        for (int wave = 1; wave <= 3; ++wave) {
            // Wave 1 waits for the 1 s start delay, the later ones for the 2 s between waves; each
            // wait runs 0.2 s over.
            RunFor(wave == 1 ? 1.2f : 2.2f);
            ASSERT_EQ(Alive().size(), 1u) << "wave " << wave;
            EXPECT_EQ(Wins(), 0);
            KillAll();
        }
        Frames(2);
        EXPECT_EQ(Wins(), 1);
        EXPECT_EQ(battle->currentWave(), 4);
        EXPECT_EQ(Records().size(), 3u);
        // The second pass builds its own battle and gates under the same names, so the old ones
        // must be gone, a frame later, before Fight asks for Instance(). The log and the records
        // are emptied too, or the counts of 1 win and 3 records would double.
        engine::Destroy(battle->gameObject());
        engine::Destroy(engine::GameObject::Find("Gates"));
        Frames(1);
        gm->log = {};
        player->replay.ListEnemies.clear();
    }
}

TEST_F(BattleTest, TheDeathOfThePlayerClosesTheOpenRecordsLastFirst) {
    Fight(MapOf(1, {{{1, "1_1"}, {2, "2_2"}, {3, "1_2"}}}), {1, 2, 3});
    RunFor(1.2f);
    ASSERT_EQ(Alive().size(), 3u);
    const float diedAt = gm->scaledTimeSinceLevelLoad;
    // The units are still alive here, so the records are closed by this call and not by their
    // deaths. It works from the last record back: gates 3, 2, 1, all with the same time.
    battle->LogRemainingEnemies();
    ASSERT_EQ(Records().size(), 3u);
    EXPECT_EQ(Records()[0].spawnGate, 3);
    EXPECT_EQ(Records()[2].spawnGate, 1);
    for (const auto& r : Records()) EXPECT_FLOAT_EQ(r.deadTime, diedAt);
    RunFor(1);
    EXPECT_EQ(battle->currentWave(), 1) << "no wave end while the units stand";
    KillAll();
    RunFor(1);
    EXPECT_EQ(Records().size(), 3u) << "gone units close no record twice";
}

TEST_F(BattleTest, KillsAddTheirGoldWeightUnlessAReplayPlays) {
    Fight(MapOf(1, {{{1, "1_1"}, {2, "2_3"}}}), {1, 2});
    RunFor(1.2f);
    ASSERT_EQ(Alive().size(), 2u);
    auto* zombie = Alive()[0]->GetComponent<BsnEnemy>();
    auto* boomer = Alive()[1]->GetComponent<BsnEnemy>();
    zombie->OnKillBsnEnemy();
    EXPECT_FLOAT_EQ(battle->TotalWeight(), 10) << "a body shot: the level's weight";
    // The head shot has to be marked before the kill is reported, since the weight is added at
    // that moment. Level 3 of type 2 weighs 30, so this kill adds 45 to the 10 already there.
    boomer->Headshot();
    boomer->OnKillBsnEnemy();
    EXPECT_FLOAT_EQ(battle->TotalWeight(), 10 + 30 * 1.5f) << "a head shot: times HeadshotGoldBonusRate";
    gm->isReplaying = true;
    zombie->OnKillBsnEnemy();
    EXPECT_FLOAT_EQ(battle->TotalWeight(), 55) << "a replay weighs nothing";
}

}  // namespace
}  // namespace game::basemodetest
