// The helicopter boss's phases, pools, missiles and paratroopers.
#include <gtest/gtest.h>

#include <tuple>

#include "boss_support.h"
#include "bosses/AINhayDu.h"
#include "bosses/AIHelicopterPathManager.h"
#include "bosses/AiHelicopterBoss.h"
#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Rigidbody.h"

namespace game::bosstest {
namespace {

using Phase = AiHelicopterBoss::HelicopterBossPhase;

// Holds what a boss needs around it: path lists, a registry of ground enemies, a bar and two
// missile templates. These outlive each boss, so a test that makes several in turn has to reset
// what the last one changed.
class HelicopterBossArena : public BossArena {
protected:
    AIHelicopterPathManager* paths = nullptr;
    engine::Ref<AiHelicopterBoss> boss;
    TestHPBar* bar = nullptr;
    testing::FakeControllerScript* registry = nullptr;

    HelicopterBossArena() {
        gm->realDeltaTime = static_cast<float>(kFrame);
        registry = GameObject::Create("AIController")->AddComponent<testing::FakeControllerScript>();
        paths = GameObject::Create("Paths")->AddComponent<AIHelicopterPathManager>();
        // One name per list, so the first name of the current list tells which list is in use.
        paths->PathList1 = {"P1"};
        paths->PathList2 = {"P2"};
        paths->PathList3 = {"P3"};
        bar = GameObject::Create("BossBar")->AddComponent<TestHPBar>();
        // Both templates carry the same component and differ only by name, which is how a test
        // tells a homing missile from a fire missile.
        Template("Test/Missile", OneComponentTemplate("Missile", "BossTestMissile"));
        Template("Test/FireMissile", OneComponentTemplate("FireMissile", "BossTestMissile"));
    }

    // A startPhase of 0 is the normal start, in the homing missile phase at index -1, before the
    // list. From 1 up it counts positions in the list, so 2 starts at index 1. The fields are set
    // before the first frame, in which the boss has not yet read them.
    AiHelicopterBoss* MakeBoss(std::vector<Phase> phases, int startPhase, Vector3 at = {0, 20, 30}) {
        GameObject* go = GameObject::Create("HelicopterBoss");
        go->transform()->SetPosition(at);
        auto* clips = go->AddComponent<engine::Animation>();
        // The clips bear the names used in the path lists, so each path the manager hands out can
        // be played.
        for (const char* n : {"P1", "P2", "P3"}) clips->AddClip(Clip(n, 0.5f));
        boss = go->AddComponent<AiHelicopterBoss>();
        boss->ListPhase = std::move(phases);
        boss->TestingStartPhase = startPhase;
        boss->HPBar = bar;
        boss->TimeBetweenHomingMissile = 0.1f;
        boss->TimeBetweenBanDan = 0.1f;
        boss->HomingMissile_Prefab = Load("Test/Missile");
        boss->HomingMissile_Flame_Prefab = Load("Test/FireMissile");
        // A single launch point also limits a volley to one missile; a test that wants more adds
        // another.
        boss->ListHomingMissileSpawn = {Child(go, "Launcher", {0, -1, 0})};
        return boss;
    }
};

// One stage of the fight as seen from outside. Index and phase are both kept because a kind can
// come twice, as index -1 and index 1 do in the last case below.
struct Step {
    int index;
    Phase phase;
    std::string pathList;  // the first name of the path manager's current list
    bool operator==(const Step&) const = default;
};
// Lets a failed comparison print readable steps. The phase is cast because a scoped enum has no
// stream output of its own.
std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << "(" << s.index << ", " << static_cast<int>(s.phase) << ", " << s.pathList << ")";
}

TEST_F(HelicopterBossArena, FightsItsPhasesInOrderAndIsDestroyedAfterTheLast) {
    const Phase T = Phase::THA_LINH_DU, L = Phase::BAN_HOMING_MISSILE_LUA, M = Phase::BAN_HOMING_MISSLE,
                B = Phase::BAN_DAN_THUONG;
    struct Case {
        const char* name;
        std::vector<Phase> list;
        int start;
        // The path list moves on with the index: P1 up to index 0, P2 at 1 and P3 at 2. The two
        // event counts follow it, so the last case, which reaches P3, is the only one to expect
        // the phase 3 event.
        std::vector<Step> expected;
        int phase2Events, phase3Events;
    } cases[] = {
        {"normal start", {T, L}, 0, {{-1, M, "P1"}, {0, T, "P1"}, {1, L, "P2"}}, 1, 0},
        {"start at position 2", {T, L}, 2, {{1, L, "P2"}}, 1, 0},
        {"start at position 1", {T, L}, 1, {{0, T, "P1"}, {1, L, "P2"}}, 1, 0},
        {"no phase", {}, 0, {{-1, M, "P1"}}, 0, 0},
        {"a kind twice: its pool is spent", {B, M, L}, 0, {{-1, M, "P1"}, {0, B, "P1"}, {1, M, "P2"}, {2, L, "P3"}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path manager is shared by the cases, and the one before may have left it on its
        // second or third list.
        paths->UsePathList1();
        bar->visible = true;  // as the scene shows it
        MakeBoss(c.list, c.start);
        int phase2 = 0, phase3 = 0;
        // Attached before the first frame, so that a start at position 2, which begins on P2,
        // still has its event counted.
        boss->EventSwitchToPhase2.Add([&] { ++phase2; });
        boss->EventSwitchToPhase3.Add([&] { ++phase3; });
        std::vector<Step> seen;
        int hits = 0;
        for (int frame = 0; frame < 2000 && boss && !boss->IsDestroyed; ++frame) {
            Frames(1);
            if (!boss || !boss->_initSuccessed) continue;
            const Step now{boss->CurrentPhaseIndex, boss->CurrentPhase, paths->CurrentPathList.empty() ? "" : paths->CurrentPathList[0]};
            // A step is stored only when something in it changes, and the bar is checked at those
            // moments.
            if (seen.empty() || !(seen.back() == now)) {
                seen.push_back(now);
                EXPECT_EQ(bar->visible, now.phase != T) << "the bar is hidden only while dropping";
            }
            // Hits during a switch would be counted without belonging to a step and would break
            // the hit count below.
            if (boss->m_SwitchingPhase) continue;
            if (boss->CurrentPhase == T) {
                // This phase ends by using up its drops, not by damage. The drop is called
                // directly here, where the template's boss gets it from its path's clip events.
                if (boss->m_RemainSpawnTime > 0) boss->SpawnLinhNhayDu();
            } else {
                boss->Damage(10);  // one hit ends any pool; nothing of it reaches the next phase
                ++hits;
            }
        }
        Frames(1);
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(boss) << "destroyed when its last phase ended";
        EXPECT_EQ(phase2, c.phase2Events);
        EXPECT_EQ(phase3, c.phase3Events);
        // One hit for each step outside the dropping phase: the normal start expects two, the last
        // case four, its repeated missile phase included.
        EXPECT_EQ(hits, static_cast<int>(std::count_if(c.expected.begin(), c.expected.end(),
                                                       [&](const Step& s) { return s.phase != T; })));
        EXPECT_EQ(gm->log.Count("OnHellicopterDestroy"), 1);
        // The log is shared too; without this the next case would count two destructions.
        gm->log.Clear();
    }
}

TEST_F(HelicopterBossArena, HitsCountOnlyAgainstTheCurrentPool) {
    MakeBoss({Phase::THA_LINH_DU, Phase::BAN_DAN_THUONG}, 0);
    registry->AddTarget(1, registry->transform(), nullptr);  // one enemy alive holds the switch
    Frames(3);
    ASSERT_TRUE(boss->_initSuccessed);
    boss->Damage(1);
    EXPECT_FLOAT_EQ(boss->m_RemainGetDamagePhaseMissileTime, 2);
    // The pool starts at 3, so one damage leaves 2. The bar adds the other missile pool, also 3,
    // which gives 5 of 6.
    Frames(1);
    EXPECT_FLOAT_EQ(bar->value, 5.f / 6);
    // 2 - 2.5 = -0.5 ends the pool and begins the switch; the 4 that follow bring it to -4.5. On
    // the bar a spent pool counts as nothing and not as a debt, which leaves 3 of 6.
    boss->Damage(2.5f);
    EXPECT_TRUE(boss->m_SwitchingPhase);
    boss->Damage(4);  // while the switch is under way: the spent pool goes on falling
    EXPECT_FLOAT_EQ(boss->m_RemainGetDamagePhaseMissileTime, -4.5f);
    Seconds(2);
    EXPECT_EQ(boss->CurrentPhaseIndex, -1) << "the switch waits for the ground enemies";
    EXPECT_FLOAT_EQ(bar->value, 0.5f) << "the bar shows the missile pools, never below 0.001";
    // With no enemy left the waiting switch can go through.
    registry->targets.clear();
    Frames(2);
    ASSERT_EQ(boss->CurrentPhase, Phase::THA_LINH_DU);
    EXPECT_FALSE(bar->visible);
    // The hit must not reach the pool of the phase to come, which still holds its full 4.
    boss->Damage(100);
    EXPECT_FLOAT_EQ(boss->m_RemainGetDamagePhaseBanDan, 4) << "it cannot be hurt while dropping";
    EXPECT_FALSE(boss->m_SwitchingPhase);
}

TEST_F(HelicopterBossArena, LaunchesHomingMissileVolleysAtThePlayer) {
    // With an empty list and no damage the boss stays in its opening homing missile phase for the
    // whole test.
    MakeBoss({}, 0);
    boss->MinMisslePerVolley = 1;
    boss->MaxMissilePerVolley = 3;  // capped by the launch points
    boss->ListHomingMissileSpawn.push_back(Child(boss->gameObject(), "Launcher2", {1, -1, 0}));
    // Three volleys fit in: at least 3 missiles of one each, and at most 6 with two launch points,
    // where an uncapped volley of 3 could give 9.
    Seconds(3.05);
    const auto missiles = world.FindObjectsOfType<TestMissile>();
    // One volley a second of one or two missiles, 0.25 s apart.
    EXPECT_GE(missiles.size(), 3u);
    EXPECT_LE(missiles.size(), 6u);
    for (TestMissile* m : missiles) {
        EXPECT_TRUE(m->initialised);
        EXPECT_EQ(m->target.get(), playerRecord->targetObjectTransform());
        EXPECT_EQ(m->gameObject()->name(), "Missile(Clone)") << "the homing kind in the homing phase";
    }
}

TEST_F(HelicopterBossArena, ParatroopersFallUnderTheirParachuteAndLandOnTheMesh) {
    // The top of the slab lies at y = 0, the height at which the troopers are expected to land.
    GameObject* ground = Wall("Ground", {0, -0.5f, 0}, {80, 1, 80});
    ground->AddComponent<engine::NavMeshSource>();
    // The agent starts disabled, so finding it enabled later shows that the landing did it. The
    // gun values 4 and 3 are likewise looked for in the gun's log after landing.
    Template("Test/LinhDu", R"({"prefab": {"name": "LinhDu", "components": [
        {"type": "NavMeshAgent", "enabled": false},
        {"type": "BossTestBrain"}, {"type": "BossTestGun"}, {"type": "BossTestHealth"},
        {"type": "BossTestAnimation"}, {"type": "BossTestBehaviour"},
        {"type": "AINhayDu", "fields": {"ParachuteObj": {"ref": "LinhDu/Parachute"},
            "ParachuteFollowTarget": {"ref": "LinhDu/Back"}, "DropSpeed": 10,
            "LandingGun_MinRoundPerVolley": 4, "LandingGun_RateOfFire": 3}}],
      "children": [
        {"name": "Back", "position": [0, 1.2, -0.3]},
        {"name": "Parachute", "position": [0, 3, 0], "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "Animation", "fields": {"clip": "Open", "playAutomatically": false,
                                             "clips": [{"name": "Open", "length": 1}]}}]}]}})");
    struct Case {
        float bossHeight;
        bool falls;  // no mesh within 5 m of the drop point: made in the air
    } cases[] = {{20, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bossHeight);
        // Start position 1 goes straight to the dropping phase, with no missile pool to end first.
        MakeBoss({Phase::THA_LINH_DU}, 1, {0, c.bossHeight, 0});
        boss->LinhDu_Prefab = Load("Test/LinhDu");
        boss->SpawnLinhRange = 10;
        // Lets the boss finish its setup before the drop is called by hand.
        Frames(3);
        boss->SpawnLinhNhayDu();
        const auto troopers = world.FindObjectsOfType<AINhayDu>();
        ASSERT_GE(troopers.size(), 3u);
        ASSERT_LE(troopers.size(), 4u);
        Frames(1);
        for (AINhayDu* t : troopers) {
            EXPECT_EQ(t->isOnAir, c.falls);
            if (c.falls) {
                // One frame at a drop speed of 10 is about 0.3 m, so a trooper made near 20 m is
                // still far above 15.
                EXPECT_GT(t->transform()->position().y, 15);
                EXPECT_TRUE(t->GetComponent<TestAnimationScript>()->parachute);
                EXPECT_TRUE(t->GetComponent<TestHealth>()->ragdollMode) << "dies as a ragdoll while falling";
                EXPECT_TRUE(t->IsOnAir());
            }
        }
        // A fall of 20 m at 10 m/s takes 2 s, which leaves half a second for landing. Those made
        // on the mesh have to pass the same checks, though they never fell.
        Seconds(2.5);
        for (AINhayDu* t : troopers) {
            EXPECT_FALSE(t->IsOnAir());
            EXPECT_NEAR(t->transform()->position().y, 0, 0.35f) << "on the ground";
            EXPECT_FALSE(t->GetComponent<TestAnimationScript>()->parachute);
            EXPECT_FALSE(t->GetComponent<TestHealth>()->ragdollMode);
            EXPECT_TRUE(t->GetComponent<engine::NavMeshAgent>()->enabled());
            EXPECT_EQ(t->GetComponent<TestBrain>()->log.Count("InitNavMeshAgent"), 1);
            EXPECT_TRUE(t->GetComponent<TestCustomBehaviour>()->agentSet);
            auto* gun = t->GetComponent<TestGun>();
            EXPECT_EQ(gun->log.Last("SetMinRoundsPerVolley"), "SetMinRoundsPerVolley(4)");
            EXPECT_EQ(gun->log.Last("SetRateOfFire"), "SetRateOfFire(3)");
            EXPECT_EQ(gun->log.Count("InitThongso"), 1);
            EXPECT_EQ(t->ParachuteObj.get(), nullptr) << "the parachute is let go";
        }
        const auto chutes = Named("Parachute");
        EXPECT_EQ(chutes.size(), troopers.size());
        // A parachute let go has no parent and is no longer kinematic, so physics moves it instead
        // of its trooper.
        for (GameObject* chute : chutes) {
            EXPECT_EQ(chute->transform()->parent(), nullptr);
            EXPECT_FALSE(chute->GetComponent<engine::Rigidbody>()->isKinematic);
        }
        Seconds(7);
        EXPECT_TRUE(Named("Parachute").empty()) << "removed 7 s after landing";
        // The next case counts troopers and parachutes over the whole world, so none may remain
        // from this one.
        for (AINhayDu* t : troopers) engine::Destroy(t->gameObject());
        engine::Destroy(boss->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace game::bosstest
