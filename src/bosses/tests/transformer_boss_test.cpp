// The transformer boss's brain: weighted and repeating combos, phases that end by time and by
// damage, and the total damage handed to the HUD and the server client.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "boss_support.h"
#include "bosses/AITransformerBoss.h"
#include "bosses/TransformerBossAnimation.h"
#include "bosses/TransformerSkillBase.h"
#include "net/HTTP.h"

namespace game::bosstest {
namespace {

using Combo = AITransformerBoss::TransformerBossComboSkill;
using Phase = AITransformerBoss::TransformerBossPhase;

// A skill that counts its actions; it ends at once unless told to keep running.
class CountingSkill : public TransformerSkillBase {
public:
    int actions = 0;
    bool keepRunning = false;
    void DoAction() override {
        // The base marks the start of the action, so DeActive() must come after it. A skill left
        // running would not be started by the next pick, and the counts in the tests would stop at
        // 1.
        TransformerSkillBase::DoAction();
        ++actions;
        if (!keepRunning) DeActive();
    }
};

// Builds skills and combos without a boss, so picking by weight can be tested on a bare phase.
class TransformerArena : public BossArena {
protected:
    CountingSkill* Skill(const std::string& name) {
        return GameObject::Create(name)->AddComponent<CountingSkill>();
    }
    // The weight matters for combos picked by chance and the cooldown for those that repeat;
    // `always` decides which kind a combo is.
    static Combo MakeCombo(std::string name, CountingSkill* skill, int weight, bool always = false, float cooldown = 10) {
        Combo c;
        c.Name = std::move(name);
        c.SkillBases = {engine::Ref<TransformerSkillBase>(skill)};
        c.PercentExcute = weight;
        c.ShouldAlwaysExcute = always;
        c.Cooldown = cooldown;
        return c;
    }
};

// The shares fit a draw r from 0 to the total less 1, won by the first combo whose cumulative
// weight is at least r. For 30, 30, 40 the limits are 30, 60 and 100: r = 0 to 30 gives 31 of 100,
// 31 to 60 gives 30, and 61 to 99 gives 39. In the last row the limits are 10, 10 and 100, so the
// middle combo never comes first.
TEST_F(TransformerArena, WeightedPicksFollowTheCumulativeWeights) {
    struct Case {
        std::vector<int> weights;
        std::vector<double> shares;  // expected share of the picks per combo
    } cases[] = {
        {{30, 30, 40}, {0.31, 0.30, 0.39}},  // "at least r": the first wins r = 0 ... 30
        {{0, 0, 0}, {1, 0, 0}},             // r is always 0: the first of the sorted list
        {{10, 0, 90}, {0.11, 0, 0.89}},
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        Phase phase;
        std::vector<CountingSkill*> skills;
        for (size_t i = 0; i < c.weights.size(); ++i) {
            skills.push_back(Skill("Skill" + std::to_string(i)));
            phase.ComboSkillList.push_back(MakeCombo("C" + std::to_string(i), skills.back(), c.weights[i]));
        }
        CountingSkill* always = Skill("Always");
        // Placed in the middle and given a huge weight, so that counting it by mistake would upset
        // both the total and the shares.
        phase.ComboSkillList.insert(phase.ComboSkillList.begin() + 1, MakeCombo("Always", always, 1000, true));
        // Must follow the last change to the list, since it derives the total weight and the
        // sorted list from it.
        phase.InitPhase();
        EXPECT_EQ(phase._P, c.weights[0] + c.weights[1] + c.weights[2]);
        EXPECT_EQ(phase.SortedComboList.size(), 3u) << "the always combo is never picked by weight";
        // For a share near 0.3 the random error over 20000 picks is about 0.003, so the tolerance
        // of 0.012 leaves room for chance yet would show a limit moved by a few points.
        constexpr int kPicks = 20000;
        for (int i = 0; i < kPicks; ++i) phase.DoAction();
        EXPECT_EQ(always->actions, 0);
        for (size_t i = 0; i < skills.size(); ++i)
            EXPECT_NEAR(skills[i]->actions / double(kPicks), c.shares[i], 0.012) << "combo " << i;
    }
}

TEST_F(TransformerArena, AComboStartsOnlyItsIdleSkills) {
    Frames(1);
    CountingSkill* busy = Skill("Busy");
    busy->keepRunning = true;
    CountingSkill* idle = Skill("Idle");
    Combo combo = MakeCombo("Both", busy, 1);
    combo.SkillBases.emplace_back(idle);
    combo.SkillBases.emplace_back(nullptr);  // a gone skill is skipped
    combo.DoAction();
    combo.DoAction();
    EXPECT_EQ(busy->actions, 1) << "still running: not restarted";
    EXPECT_EQ(idle->actions, 2);
}

// Adds the boss. All phases share the same two skills, so their counters run on across a phase
// change.
class TransformerBossArena : public TransformerArena {
protected:
    AITransformerBoss* boss = nullptr;
    TransformerBossAnimation* body = nullptr;
    CountingSkill* picked = nullptr;
    CountingSkill* repeating = nullptr;
    std::vector<int> phaseStarts;

    TransformerBossArena() {
        Template(AITransformerBoss::kPhaseChangeEffect, R"({"prefab": {"name": "PhaseChangeGroup"}})");
        picked = Skill("Picked");
        repeating = Skill("Repeating");
    }

    void MakeBoss(std::vector<Phase> phases, bool withBody = true) {
        GameObject* go = GameObject::Create("Transformer");
        if (withBody) {
            body = go->AddComponent<TransformerBossAnimation>();
            body->MainBody = Child(go, "MainBody");
        }
        boss = go->AddComponent<AITransformerBoss>();
        // The boss looks at its phase only at these steps, so a phase can end at multiples of
        // 0.125 s and not in between.
        boss->BossCycleThink = 0.125f;  // four frames
        // The listeners are added before the list is moved into the boss, and each captures its
        // own copy of the index.
        for (size_t i = 0; i < phases.size(); ++i)
            phases[i].StartPhaseEventDelegates.Add([this, i] { phaseStarts.push_back(static_cast<int>(i)); });
        boss->PhaseList = std::move(phases);
    }

    Phase MakePhase(std::string name, float time, float damage, float spawnSkillTime) {
        Phase p;
        p.Name = std::move(name);
        p.TongTime = time;
        p.TongDamage = damage;
        p.SpawnSkillTime = spawnSkillTime;
        // One combo picked by weight and one that repeats every second. The weight of 0 plays no
        // part for the second.
        p.ComboSkillList = {MakeCombo("Picked", picked, 1), MakeCombo("Repeating", repeating, 0, true, 1)};
        return p;
    }
};

TEST_F(TransformerBossArena, PhasesEndByTimeOrByTheTotalDamage) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, float>> hits;  // (game time, damage)
        // Damage at 0.3 s takes effect at the next think step, 3 x 0.125 = 0.375. A total of 999
        // falls one short of the threshold, so that phase lasts its full second.
        double secondPhaseFrom;                      // when phase 1 is in force
    } cases[] = {
        {"by time", {}, 1.0},
        {"by damage", {{0.3, 1000}}, 0.375},
        {"the first phase's damage counts toward the second's threshold", {{0.3, 999}}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phaseStarts.clear();
        MakeBoss({MakePhase("Opening", 1, 1000, 100), MakePhase("Second", 100, 3000, 100)});
        size_t nextHit = 0;
        double switched = -1;
        // The clock runs on from case to case, so times are counted from here.
        const double start = engine::Time::timeAsDouble();
        while (engine::Time::timeAsDouble() - start < 2) {
            Frames(1);
            const double t = engine::Time::timeAsDouble() - start;
            if (nextHit < c.hits.size() && t >= c.hits[nextHit].first) boss->Damage(c.hits[nextHit++].second);
            if (switched < 0 && boss->_currentPhaseIndex == 1) switched = t;
        }
        EXPECT_NEAR(switched, c.secondPhaseFrom, kFrame + 1e-6);
        // The second phase lasts 100 s and the loop 2 s, so no third start can occur.
        EXPECT_EQ(phaseStarts, (std::vector<int>{0, 1}));
        EXPECT_EQ(Named("PhaseChangeGroup(Clone)").size(), 1u) << "no effect for the first phase";
        engine::Destroy(boss->gameObject());
        // The boss is destroyed first, which shows that the effect's removal does not depend on
        // it.
        Seconds(5);
        EXPECT_TRUE(Named("PhaseChangeGroup(Clone)").empty()) << "the effect goes after 5 s";
    }
}

TEST_F(TransformerBossArena, PicksAtItsIntervalRepeatsOnCooldownAndStopsAfterTheLastThreshold) {
    MakeBoss({MakePhase("Only", 100, 3000, 1)});
    // One frame to start and four to reach the first think step.
    Frames(1 + 4);  // the first think step: the first pick and the first run of the repeating combo
    EXPECT_EQ(picked->actions, 1);
    EXPECT_EQ(repeating->actions, 1);
    Seconds(3);
    EXPECT_EQ(picked->actions, 4) << "one pick per SpawnSkillTime";
    EXPECT_EQ(repeating->actions, 4) << "about every Cooldown seconds";
    EXPECT_EQ(gui->log.Count("ShowTongDameHUD"), 1);

    boss->Damage(3000);
    // Noted straight after the hit, with no frame between, so an attack made at the next think
    // step would be noticed.
    const int picks = picked->actions, repeats = repeating->actions;
    Seconds(5);
    EXPECT_EQ(picked->actions, picks) << "the last threshold reached: no more attacks";
    EXPECT_EQ(repeating->actions, repeats);
    // 5 s / 0.125 s = 40 steps. The index goes on rising past the single entry of the list, so it
    // is not a valid position in it.
    EXPECT_EQ(boss->_currentPhaseIndex, 40) << "each of the 40 think steps ends the phase again";
    EXPECT_FLOAT_EQ(boss->_timePhaseRemain, 100) << "the last phase only reloads its counters";
}

TEST_F(TransformerBossArena, AnEmptyPhaseListNeitherReloadsNorAttacks) {
    MakeBoss({});
    Seconds(1);
    EXPECT_EQ(boss->_currentPhase, nullptr);
    EXPECT_EQ(boss->_currentPhaseIndex, 0);
    boss->Damage(10);
    EXPECT_FLOAT_EQ(boss->_tongDame, 10) << "it still counts the damage";
}

TEST_F(TransformerBossArena, ReportsTheTotalDamageToTheHudAndTheServerClient) {
    // Built without the body component, so counting and reporting damage must work without it.
    MakeBoss({MakePhase("Only", 100, 1e9f, 100)}, false);
    Frames(1);
    HTTP* http = HTTP::Instance();
    ASSERT_NE(http, nullptr);
    struct Case {
        float hit;
        float total;   // what the HUD shows
        int written;   // what the server client is handed
        int hudCalls;  // HUD updates so far
    } cases[] = {
        {1000, 1000, 1000, 1},
        {234.7f, 1234.7f, 1234, 2},
        {0, 1234.7f, 1234, 2},   // ignored
        {-500, 1234.7f, 1234, 2},  // ignored: no healing
        {std::numeric_limits<float>::quiet_NaN(), 1234.7f, 1234, 2},
        {3e9f, 3e9f + 1234.7f, std::numeric_limits<int32_t>::max(), 3},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
         std::numeric_limits<int32_t>::max(), 4},
    };
    // No frame runs between the rows, so totals and call counts build up from one row to the next.
    // 1234.7 is cut to 1234, not rounded, and a total beyond 2147483647, the largest 32-bit
    // integer, is held at that value. Zero, negative and NaN hits leave the total alone and do not
    // reach the HUD.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        boss->Damage(c.hit);
        EXPECT_FLOAT_EQ(boss->_tongDame, c.total);
        EXPECT_EQ(http->TongDameDanhBoss, c.written);
        EXPECT_EQ(gui->log.Count("UpdateTongDameBoss"), c.hudCalls);
    }
}

}  // namespace
}  // namespace game::bosstest
