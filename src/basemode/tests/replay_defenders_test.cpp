// The defenders' replay on a small base of its own: gates with their slot numbers under the replay's
// object, plain unit templates (a health double and a drop double), a clocked mission manager.
#include <gtest/gtest.h>

#include <limits>

#include "basemode/battle/BSNPrefabPicker.h"
#include "basemode/replay/BSNReplayEnemies.h"
#include "basemode/replay/ReplayCharacter.h"
#include "battle_support.h"
#include "engine/Loader.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game::basemodetest {
namespace {

using engine::GameObject;
using engine::Vector3;

// Plays hand-written recordings on a base with two gates and compares the units with the recorded
// times, positions and headings. Unit fills one defender's record, splitting its positions into
// three parallel lists; Play builds the gates, attaches the replay to their parent and hands it
// the records. The tests then step the world by 0.1 s, which moves the mission manager's clocks,
// and follow the replay's coarser ticks through lastUpdate. Ticks decide when a unit appears, gets
// its next target or dies, while the frames between them move it.
BsnEnemyData Unit(int gate, float spawn, float dead, std::vector<Vector3> samples,
                  std::vector<float> headings) {
    BsnEnemyData d;
    d.spawnGate = gate;
    d.type = 1;
    d.level = 1;
    d.spawnTime = spawn;
    d.deadTime = dead;
    for (const Vector3& p : samples) {
        d.positionsX.push_back(p.x);
        d.positionsY.push_back(p.y);
        d.positionsZ.push_back(p.z);
    }
    d.rotationsY = std::move(headings);
    return d;
}

class ReplayDefenders : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
    ClockedGameManager* gm = nullptr;
    BSNReplayEnemies* replay = nullptr;

    void SetUp() override {
        ASSERT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(kBattleTable));
        // The unit is registered from inline JSON, so it needs no asset file. Its health double
        // records hits, and its drop double is there so that a test can see it removed.
        engine::Resources::RegisterTemplate("Prefabs/Enemy/BSN/TestUnit", R"({"prefab": {"name": "TestUnit",
            "components": [{"type": "BsnEnemy"}, {"type": "FakeHealthScript"}, {"type": "FakeAIDrop"}]}})");
        gm = GameObject::Create(names::kGameManager)->AddComponent<ClockedGameManager>();
        gm->isReplaying = true;
        // One frame lets the manager's clocks start before a test reads them.
        world.StepFrames(1, 0.1);
    }
    // The replay of `units` over gates 1 (at x 0) and 2 (at x 10), the run ending at `endTime` real seconds.
    void Play(std::vector<BsnEnemyData> units, float endTime = 1000) {
        // The gates must exist before InitReplayData, which makes the units at once and looks for
        // their gates by spawnPointID.
        engine::BuildObjects(nlohmann::json::parse(R"([{"name": "Spawner", "children": [
            {"name": "Gate1", "position": [0, 0, 10], "components": [{"type": "BSNPrefabPicker", "fields": {"spawnPointID": 1}}]},
            {"name": "Gate2", "position": [10, 0, 10], "components": [{"type": "BSNPrefabPicker", "fields": {"spawnPointID": 2}}]}]}])"),
                             nullptr, nullptr, "replay test");
        replay = engine::GameObject::Find("Spawner")->AddComponent<BSNReplayEnemies>();
        MissionReplayData pack;
        pack.ListEnemies = std::move(units);
        // The default of 1000 s lies far beyond these short runs, so the end time plays no part
        // unless a test passes its own.
        pack.EndTime = endTime;
        replay->InitReplayData(pack);
    }
    // Frames of 0.1 s until the mission manager's scaled clock reads t.
    void RunTo(float t) {
        while (gm->scaledTimeSinceLevelLoad + 1e-4f < t) world.Step(0.1);
    }
    // Frames until the replay's next tick has run.
    void NextTick() {
        // A tick shows as a change of lastUpdate. The limit of 2 s on the scaled clock ends the
        // loop when the replay has stopped ticking.
        const float last = replay->lastUpdate;
        while (replay->lastUpdate == last && gm->scaledTimeSinceLevelLoad < last + 2) world.Step(0.1);
    }
    GameObject* UnitAt(int i) const { return replay->spawnedEnemies[static_cast<std::size_t>(i)].get(); }
    static int Markers() {
        int n = 0;
        // Counts root objects only, by the name an instantiated copy of DieSprite gets.
        for (GameObject* go : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            if (go->name() == "DieSprite(Clone)") ++n;
        return n;
    }
};

TEST_F(ReplayDefenders, EveryUnitIsMadeAtItsGateHiddenAtTheReplayScale) {
    // Gate 2 exists and gate 7 does not. Both spawn times lie well ahead, so the units are seen as
    // they were made, still hidden.
    Play({Unit(2, 5, 0, {}, {}), Unit(7, 5, 0, {}, {})});
    ASSERT_EQ(replay->spawnedEnemies.size(), 2u);
    GameObject* atGate = UnitAt(0);
    ASSERT_NE(atGate, nullptr);
    EXPECT_EQ(atGate->transform()->parent()->gameObject()->name(), "Gate2");
    EXPECT_EQ(atGate->transform()->position(), Vector3(10, 0, 10));
    EXPECT_FALSE(atGate->activeSelf());
    EXPECT_EQ(atGate->transform()->localScale(), Vector3(3.5f, 3.5f, 3.5f));
    // The drop component is looked for after a step, which gives its removal time to take effect.
    world.Step(0.1);
    EXPECT_EQ(atGate->GetComponent<IAIDrop>(), nullptr) << "replayed deaths drop nothing";
    GameObject* lost = UnitAt(1);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->transform()->parent(), nullptr) << "no gate of slot 7: the unit stands at the origin";
    EXPECT_EQ(lost->transform()->position(), Vector3::zero);
    EXPECT_EQ(replay->GetEndGameResult(), 0);
}

TEST_F(ReplayDefenders, AUnitAppearsWalksAndDiesAtItsRecordedTimes) {
    // Recorded times are absolute readings of the scaled clock, so every time in this test is an
    // offset from its present value.
    const float s0 = gm->scaledTimeSinceLevelLoad;
    // Appears after 1 s, walks to two samples from its gate, turning from 350 to 10 degrees, dies
    // after 2.8 s; its samples run out before it dies.
    Play({Unit(1, s0 + 1, s0 + 2.8f, {Vector3(0, 0, 8), Vector3(2, 0, 8)}, {350, 10})});
    GameObject* unit = UnitAt(0);
    const Vector3 gate(0, 0, 10), first(0, 0, 8), second(2, 0, 8);
    while (!unit->activeSelf() && gm->scaledTimeSinceLevelLoad < s0 + 3) world.Step(0.1);
    ASSERT_TRUE(unit->activeSelf());
    EXPECT_GT(replay->lastUpdate, s0 + 1) << "shown at the first tick after its spawn time";
    // A tick comes about every 0.5 s and a frame lasts 0.1 s, so the first tick after 1 s falls no
    // later than 1.6 s.
    EXPECT_LE(replay->lastUpdate, s0 + 1.6f);
    EXPECT_EQ(unit->transform()->position(), gate) << "no unit moves in a tick";
    world.Step(0.1);
    // One frame is 0.1 of the 0.5 s between ticks, a fifth of the way: from z 10 toward z 8 the
    // unit stands at z 9.6.
    EXPECT_LT(Vector3::Distance(unit->transform()->position(), Vector3::Lerp(gate, first, 0.2f)), 1e-3f)
        << "from its gate toward its first sample, taken in the tick it appeared";
    NextTick();
    world.Step(0.1);
    world.Step(0.1);
    world.Step(0.1);
    // Three frames after the tick make 0.3 / 0.5 = 0.6 of the second leg, so x has gone from 0 to
    // 1.2 while z stays at 8.
    EXPECT_LT(Vector3::Distance(unit->transform()->position(), Vector3::Lerp(first, second, 0.6f)), 1e-3f);
    // 60 % of the way from 350 to 10 degrees by plain numbers: 146, back through 180, not across 0.
    EXPECT_NEAR(unit->transform()->eulerAngles().y, 146, 0.05f);
    NextTick();
    world.Step(0.1);
    EXPECT_LT(Vector3::Distance(unit->transform()->position(), second), 1e-3f)
        << "its samples ran out: it keeps its last target";
    auto* health = unit->GetComponent<FakeHealthScript>();
    EXPECT_TRUE(health->hits.empty());

    while (health->hits.empty() && gm->scaledTimeSinceLevelLoad < s0 + 5) world.Step(0.1);
    ASSERT_EQ(health->hits.size(), 1u);
    EXPECT_GT(replay->lastUpdate, s0 + 2.8f) << "killed at the first tick after its dead time";
    // The same allowance as for the appearance: 2.8 s plus one tick and one frame.
    EXPECT_LE(replay->lastUpdate, s0 + 3.4f);
    // Infinite damage exceeds any finite health, so the kill does not depend on the unit's level
    // or remaining health.
    EXPECT_EQ(health->hits[0].Damage, std::numeric_limits<float>::infinity());
    EXPECT_EQ(health->hits[0].SourceDamageTeamID, 0);
    EXPECT_EQ(Markers(), 1);
    NextTick();
    // The health double only records the hit and leaves the unit standing, which is why a later
    // tick still finds it and marks it again.
    EXPECT_EQ(Markers(), 2) << "a unit still there gets another marker at each tick";
    EXPECT_TRUE(replay->enabled());

    // Done by hand because the health double never removes the unit; the replay ends only when the
    // object is really gone.
    engine::Destroy(unit);  // its ordinary death removes it
    world.Step(0.1);
    world.Step(0.1);
    EXPECT_TRUE(replay->KilledAllEnemies());
    EXPECT_FALSE(replay->enabled()) << "every unit gone: the replay is over";
}

TEST_F(ReplayDefenders, TheReplayEndsOnTheRunsRealEndTimeWithTheAttackersDeath) {
    // Placed in the scene before the replay starts, so that there is an attacker whose death can
    // be shown at the end.
    GameObject* tmpl = engine::Resources::Load<GameObject>(ReplayCharacter::kTemplate);
    auto* attacker = engine::Instantiate(tmpl)->GetComponent<ReplayCharacter>();
    // At this scale a 0.1 s step adds 0.1 s to the real clock but only 0.003 s to the scaled one.
    // An end time 1 s ahead is therefore reached in real time after about ten steps, when the
    // scaled clock has moved by only 0.03 s.
    engine::Time::SetTimeScale(0.03f);
    Play({Unit(1, 0, 0, {}, {})}, gm->realTimeSinceLevelLoad + 1);
    while (replay->enabled() && gm->realTimeSinceLevelLoad < 3) world.Step(0.1);
    EXPECT_FALSE(replay->enabled());
    EXPECT_GT(gm->realTimeSinceLevelLoad, 1);
    EXPECT_FALSE(attacker->enabled()) << "the attacker's death is shown";
    EXPECT_EQ(Markers(), 1);
    // The replay has to put the time scale back to normal when it ends, whatever slow motion was
    // running.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The result differs from the 0 that a replay still under way returns in the first test.
    EXPECT_EQ(replay->GetEndGameResult(), 2);
}

TEST_F(ReplayDefenders, ARecordingWithoutDefendersEndsOnTheFirstFrame) {
    Play({});
    // With no units the condition holds as soon as Play returns, but the component switches itself
    // off only in the next frame. The end time is still far away, so it cannot be the cause.
    EXPECT_TRUE(replay->KilledAllEnemies());
    world.Step(0.1);
    EXPECT_FALSE(replay->enabled());
}

}  // namespace
}  // namespace game::basemodetest
