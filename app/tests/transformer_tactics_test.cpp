// The pilot's play against the boss mode's transformer on its shipped scene (Boss1), with the real
// parts of every mission library: what counts as a shot or a beam on its way, and the pillar whose
// shadow the fight is played from.
#include "bosstactics/Transformer.h"

#include <gtest/gtest.h>

#include "bosses/AITransformerBoss.h"
#include "bosses/TransformerSkillFire.h"
#include "bosses/TransformerSkillLazer.h"
#include "bosstactics/Cover.h"
#include "bosstactics/RocketBlasts.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/ShippedScene.h"
#include "weapons/RPG7Bullet.h"

namespace tavik::bosstactics {
namespace {

using engine::GameObject;
using engine::Vector3;
using game::testing::ShippedScene;

const auto kOpen = [](const Vector3&, float) { return true; };

class TransformerFight : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Boss1"));
        scene.keepTimeRunning = false;  // the boss all but stands: nothing of its own flies yet
        scene.Step(3);
        auto bosses = scene.All<game::AITransformerBoss>();
        ASSERT_EQ(bosses.size(), 1u);
        boss = bosses[0]->gameObject();
        player = game::FindMainPlayer();
        ASSERT_NE(player, nullptr);
        feet = game::TransformOf(player)->position();
        engine::Transform* main = boss->transform()->Find("MainBody");
        ASSERT_NE(main, nullptr);
        body = main->gameObject()->GetComponent<engine::Collider>()->bounds().center;
        for (const char* gun : {"MainBody/UpperBody/RightHand/Gun/BulletSpawn",
                                "MainBody/UpperBody/LeftHand/Launcher/BulletSpawn"}) {
            engine::Transform* at = boss->transform()->Find(gun);
            ASSERT_NE(at, nullptr) << gun;
            guns.push_back(at->position());
        }
        ASSERT_FALSE(TransformerTactics::Threat(boss, feet + Vector3(0, 1, 0))) << "nothing on its way yet";
        for (auto* gun : boss->GetComponentsInChildren<game::TransformerSkillFire>())
            if (gun->BulletPrefab && gun->BulletPrefab->GetComponent<game::IRPG7Bullet>()) launcher = gun;
        ASSERT_NE(launcher, nullptr);
        // The rifle by the start in hand, as the pilot's own walk to it leaves the player, and the
        // boss's first pick made (none of its launcher's): its next is a while off.
        player->SetCurrentWeaponMode(game::WeaponMode::ASSAULT_RIFLE);
        boss->GetComponent<game::AITransformerBoss>()->_timeActionRemain = 4;
    }
    // A rocket of the boss's leaving its launcher toward `target`, as the launcher fires it.
    game::RPG7Bullet* Launch(const Vector3& target) {
        GameObject* go = Place("Prefabs/PRG7Bullet", guns[1], target - guns[1]);
        auto* rocket = go ? go->GetComponent<game::RPG7Bullet>() : nullptr;
        if (rocket) rocket->UpdateTeamID(1);
        return rocket;
    }
    GameObject* Place(const char* templ, const Vector3& where, const Vector3& heading) {
        GameObject* go = engine::Instantiate(engine::Resources::Load<GameObject>(templ), where,
                                             engine::Quaternion::LookRotation(heading));
        EXPECT_NE(go, nullptr) << templ;
        return go;
    }
    // Walks the plan's way in short steps from `from`, as the stick would, the scene held still;
    // stops where the plan stands.
    Vector3 Walk(TransformerTactics& tactics, Vector3 from, int steps) {
        for (int i = 0; i < steps; ++i) {
            auto plan = tactics.Step(from, boss, body, std::nullopt, kOpen);
            if (!plan) break;
            if (!plan->walk) break;
            from += *plan->walk * 0.1f;
        }
        return from;
    }
    bool SeesBody(const Vector3& at) const {
        return !engine::Physics::Linecast(at + Vector3(0, 1.6f, 0), body, 1u << 8);
    }

    ShippedScene scene{TAVIK_NET_ASSETS};
    GameObject* boss = nullptr;
    game::TransformerSkillFire* launcher = nullptr;
    game::ITavikFPSController* player = nullptr;
    Vector3 feet, body;
    std::vector<Vector3> guns;
};

// Bullets and rockets flying at the player, or by within a rocket's blast, are on their way; those
// flying off or well wide are not, and neither is a missile coming straight down (its blast is
// walked out of, the shadow would not hold it).
TEST_F(TransformerFight, ShotsFlyingAtThePlayerAreThreats) {
    const Vector3 chest = feet + Vector3(0, 1, 0);
    struct Case {
        const char* what;
        const char* templ;
        Vector3 from;     // from the chest
        Vector3 heading;  // none: at the chest
        bool threat;
    } cases[] = {
        {"a bullet coming", "Prefabs/AIBullet", {0, 2, 20}, {}, true},
        {"a bullet flying off", "Prefabs/AIBullet", {0, 2, 20}, {0, 0, 1}, false},
        {"a bullet passing wide", "Prefabs/AIBullet", {6, 0, 20}, {0, 0, -1}, false},
        {"a rocket coming", "Prefabs/PRG7Bullet", {0, 4, 25}, {}, true},
        {"a rocket passing within its blast", "Prefabs/PRG7Bullet", {4, 0, 25}, {0, 0, -1}, true},
        {"a missile coming down", "Prefabs/Boss/TransformerMissile", {1, 20, 0}, {0, -1, 0}, false},
    };
    for (const Case& c : cases) {
        const Vector3 from = chest + c.from;
        const Vector3 heading = c.heading.sqrMagnitude() > 0 ? c.heading : chest - from;
        GameObject* shot = Place(c.templ, from, heading);
        // A rocket's flight begins at its first physics step.
        if (auto* body = shot->GetComponent<engine::Rigidbody>())
            body->SetVelocity(heading.normalized() * 30.0f);
        EXPECT_EQ(TransformerTactics::Threat(boss, chest), c.threat) << c.what;
        engine::DestroyImmediate(shot);
    }
    // The sweep kills from its first frame: a threat as soon as it turns.
    auto sweeps = boss->GetComponentsInChildren<game::TransformerSkillLazer>();
    ASSERT_EQ(sweeps.size(), 1u);
    sweeps[0]->DoAction();
    EXPECT_TRUE(TransformerTactics::Threat(boss, chest)) << "the sweep lit";
}

// From its start the player walks to a pillar on its side and stands beside it, the boss's body in
// view; a volley on its way takes it back into the pillar's shadow, where neither gun sees it.
TEST_F(TransformerFight, TheFightIsPlayedBesideAPillarAndItsShadowIsKeptWhileShotsCome) {
    TransformerTactics tactics;
    const Vector3 beside = Walk(tactics, feet, 600);
    ASSERT_TRUE(tactics.Step(beside, boss, body, std::nullopt, kOpen));
    EXPECT_FALSE(tactics.Step(beside, boss, body, std::nullopt, kOpen)->walk) << "it stands and shoots";
    EXPECT_GT(Vector3::Distance(beside, feet), 5.0f) << "it left where it began";
    EXPECT_TRUE(SeesBody(beside));
    EXPECT_TRUE(Seen(guns, beside));

    const Vector3 chest = beside + Vector3(0, 1, 0);
    Place("Prefabs/AIBullet", guns[0], chest - guns[0]);
    const Vector3 hidden = Walk(tactics, beside, 40);
    EXPECT_EQ(tactics.Ducks(), 1);
    EXPECT_FALSE(Seen(guns, hidden)) << "in the shadow";
    EXPECT_LT(Vector3::Distance(hidden, beside), 5.0f) << "the pillar it shot from";
}

// Beside the pillar the player is back in the shadow before the boss's launcher may fire: by its
// volley's own timers while it is up, and, while it is idle, by the boss's next pick, since a new
// action goes on with the volley where the last one left it (a half-fired volley fires at once).
// An idle launcher that the phase in force never picks keeps nobody in.
TEST_F(TransformerFight, ThePlayerIsInTheShadowBeforeTheLauncherMayFire) {
    auto* brain = boss->GetComponent<game::AITransformerBoss>();
    ASSERT_EQ(brain->PhaseList.size(), 3u);
    struct Case {
        const char* what;
        bool active;
        int left;     // rockets left of its volley
        float pause;  // of the volley's pause still to run
        int phase;
        float pickIn;  // the boss's next pick
        bool hides;
    } cases[] = {
        {"up, a volley's pause begun", true, 2, 3.0f, 0, 4, false},
        {"up, its pause all but run", true, 2, 0.4f, 0, 4, true},
        {"up, half through a volley", true, 1, -0.2f, 0, 4, true},
        {"idle half through a volley, the next pick near", false, 1, -0.2f, 0, 0.3f, true},
        {"idle half through a volley, the next pick far", false, 1, -0.2f, 0, 3.0f, false},
        {"idle half through a volley, its phase never picking it", false, 1, -0.2f, 1, 0.3f, false},
    };
    for (const Case& c : cases) {
        // Out beside the pillar while the launcher is idle with no volley begun and the next pick
        // far off.
        brain->SetUpNewPhase(0);
        brain->_timeActionRemain = 4;
        launcher->DeActive();
        launcher->CurrentBulletPerVolley = 0;
        TransformerTactics tactics;
        const Vector3 beside = Walk(tactics, feet, 600);
        ASSERT_TRUE(Seen(guns, beside)) << c.what;

        brain->SetUpNewPhase(c.phase);
        brain->_timeActionRemain = c.pickIn;
        if (c.active) launcher->DoAction();
        launcher->CurrentBulletPerVolley = c.left;
        launcher->VolleyTimer = c.pause;
        launcher->FireCd = 0;
        EXPECT_EQ(!Seen(guns, Walk(tactics, beside, 40)), c.hides) << c.what;
    }
}

// A rocket of the boss's leaves slowly, dropping more and more, then bursts into its full speed:
// it comes down at the feet of the player it was aimed at, well short of where the straight line
// of its start meets the ground, and goes off once it has slid on a little. Where and how soon is
// foreseen from its flight, and so is whether its blast reaches the player it was aimed at: on
// open ground it does, deep in a pillar's shadow the pillar takes it.
TEST_F(TransformerFight, ARocketGoesOffWhereItsFlightForetells) {
    scene.keepTimeRunning = true;
    struct Case {
        const char* what;
        Vector3 player;  // where it was aimed at the chest
        bool reaches;
    } cases[] = {
        {"on open ground", {-11, 0.9f, -10}, true},
        {"deep in a pillar's shadow", {-13.3f, 0.9f, -8.1f}, false},
    };
    for (const Case& c : cases) {
        game::RPG7Bullet* rocket = Launch(c.player + Vector3(0, 0.6f, 0));
        ASSERT_NE(rocket, nullptr) << c.what;
        scene.Step(1);  // its first physics step
        const auto foreseen = RocketBlasts::Predict(*rocket);
        ASSERT_TRUE(foreseen) << c.what;
        EXPECT_EQ(RocketBlasts::Reaches(*foreseen, c.player), c.reaches) << c.what;
        const double start = engine::Time::timeAsDouble();
        ASSERT_TRUE(scene.StepUntil([&] { return rocket->isDestroy; }, 200)) << c.what;
        const Vector3 burst = rocket->transform()->position();
        EXPECT_LT(Vector3::Distance(burst, foreseen->at), 0.8f) << c.what;
        EXPECT_NEAR(engine::Time::timeAsDouble() - start, foreseen->in, 0.1) << c.what;
        if (c.reaches) {
            EXPECT_LT(Vector3::Distance(Level(burst), Level(c.player)), 2.0f) << c.what << ": at the feet";
        }
        engine::DestroyImmediate(rocket->gameObject());
    }
}

// A rocket on its way to come down a few steps from the player (where it stood at the launch):
// standing, or walking on toward where it comes down, leaves it inside the blast; the way out
// leaves it out of reach when the rocket goes off. (One that comes down at its feet is not
// walked out of in the open: the shadow must hold before it leaves.)
TEST_F(TransformerFight, TheWayOutOfARocketsBlastLeavesThePlayerOutOfReach) {
    const Vector3 at(-8, 0.9f, -16);
    game::RPG7Bullet* rocket = Launch(at + Vector3(0, 0.6f, 4));
    ASSERT_NE(rocket, nullptr);
    scene.Step(1);
    const auto bursts = RocketBlasts::Incoming();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_LT(RocketBlasts::Room(bursts, at, Vector3::zero, kOpen), 0.0f) << "standing";
    EXPECT_LT(RocketBlasts::Room(bursts, at, Vector3::forward, kOpen), 0.0f) << "walking on toward it";
    RocketBlasts blasts;
    const auto out = blasts.WayOut(bursts, at, std::nullopt, kOpen);
    ASSERT_TRUE(out);
    EXPECT_GT(RocketBlasts::Room(bursts, at, *out, kOpen), 0.0f);
    // Already out of reach: no way out is asked for.
    EXPECT_FALSE(blasts.WayOut(bursts, at + Vector3(0, 0, -12), Vector3::forward, kOpen));
}

// Empty-handed at the start, the pilot's own walk to the gun beside it comes first.
TEST_F(TransformerFight, EmptyHandedThePilotFetchesTheGunFirst) {
    player->SetCurrentWeaponMode(game::WeaponMode::HAND);
    TransformerTactics tactics;
    EXPECT_FALSE(tactics.Step(feet, boss, body, std::nullopt, kOpen));
}

// Its sweeping beam comes down to the ground a few steps behind where the player stood when it was
// lit: met in the open on the way to the pillar, it is walked straight away from; beside the
// pillar the shadow answers it.
TEST_F(TransformerFight, TheSweepMetInTheOpenIsWalkedAwayFromAndBesideThePillarHiddenFrom) {
    auto sweeps = boss->GetComponentsInChildren<game::TransformerSkillLazer>();
    ASSERT_EQ(sweeps.size(), 1u);
    const Vector3 origin = sweeps[0]->transform()->position();
    TransformerTactics tactics;
    const Vector3 beside = Walk(tactics, feet, 600);
    ASSERT_TRUE(SeesBody(beside));

    sweeps[0]->DoAction();
    ASSERT_TRUE(sweeps[0]->isRoating);
    TransformerTactics opening;
    auto plan = opening.Step(feet, boss, body, std::nullopt, kOpen);
    ASSERT_TRUE(plan && plan->walk);
    Vector3 away = feet - origin;
    away.y = 0;
    EXPECT_GT(Vector3::Dot(*plan->walk, away.normalized()), 0.95f) << "straight away from the beam";

    const Vector3 hidden = Walk(tactics, beside, 40);
    EXPECT_FALSE(Seen(guns, hidden)) << "into the shadow";
    EXPECT_LT(Vector3::Distance(hidden, beside), 5.0f) << "the pillar it shot from";
}

// The troops it drops: one with a clear line to the player is left to the pilot's own fight (its
// shots stepped out of, time standing while it aims), unless the boss's rockets are due: then it
// is fought from the shadow; one the pillar hides keeps the player in the shadow, where the boss's
// fire does not reach it.
TEST_F(TransformerFight, ATroopInSightIsFoughtAndOneBehindThePillarWaitedFor) {
    TransformerTactics tactics;
    const Vector3 beside = Walk(tactics, feet, 600);
    Place("Prefabs/AIBullet", guns[0], beside + Vector3(0, 1, 0) - guns[0]);
    const Vector3 hidden = Walk(tactics, beside, 40);
    ASSERT_FALSE(Seen(guns, hidden));
    const Vector3 pillar(hidden.x < 0 ? -12.0f : 12.0f, hidden.y, -6.0f);  // the shipped scene's
    Vector3 across = pillar - hidden;
    across.y = 0;
    struct Case {
        const char* what;
        Vector3 at;
        bool rocketsDue;  // the launcher's next volley a second off
        bool ownFight;
    } cases[] = {
        {"in the open behind the player", hidden + Vector3(0, 0, -6), false, true},
        {"beyond the pillar", pillar + across.normalized() * 2.5f, false, false},
        {"in the open, the boss's rockets due: fought from the shadow", hidden + Vector3(0, 0, -6), true,
         false},
    };
    for (const Case& c : cases) {
        if (c.rocketsDue) {
            launcher->DoAction();
            launcher->CurrentBulletPerVolley = 2;
            launcher->VolleyTimer = 1;
        }
        GameObject* soldier = Place("Prefabs/AI/Soldier", c.at, hidden - c.at);
        scene.Step(2);
        const auto plan = tactics.Step(hidden, boss, body, std::nullopt, kOpen);
        EXPECT_EQ(!plan, c.ownFight) << c.what;
        if (plan && c.rocketsDue) {
            EXPECT_FALSE(Seen(guns, Walk(tactics, hidden, 10))) << c.what;
        }
        engine::DestroyImmediate(soldier);
        scene.Step(1);
    }
}

}  // namespace
}  // namespace tavik::bosstactics
