// The pilot's knowledge of the bosses on the shipped boss scenes, with the real parts of every
// mission library: where each chapter's boss shows a body that takes hits, and the ways out of the
// blasts of what they fire and off a melee boss's dash.
#include "BossTactics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/ShippedScene.h"

namespace tavik {
namespace {

using engine::GameObject;
using engine::Vector3;
using game::testing::ShippedScene;

const auto kOpen = [](const Vector3&, float) { return true; };

// The boss of each chapter's boss mission: the one that feeds no agent's health shows its body,
// the largest part that takes hits (not the drone's shield, which takes none); the zombie boss is
// an agent, seen by its health like any other.
TEST(BossTactics, EachChaptersBossShowsTheBodyThatTakesItsHits) {
    struct Case {
        const char* scene;
        const char* component;  // the boss's own class, on the object found
        const char* body;       // its body part, below that object
    };
    for (const Case& c : std::vector<Case>{{"C2L8", "AiHelicopterBoss", "Body"},
                                           {"C3L8", "AISpiderBoss", "Body"},
                                           {"C4L8", "AIDroneBoss", "Body"},
                                           {"C1L8", nullptr, nullptr}}) {
        SCOPED_TRACE(c.scene);
        ShippedScene scene{TAVIK_NET_ASSETS};
        ASSERT_TRUE(scene.Load(c.scene));
        scene.Step(3);
        const std::vector<BossTactics::Body> bodies = BossTactics::Bodies();
        if (!c.component) {
            EXPECT_TRUE(bodies.empty());
            continue;
        }
        ASSERT_EQ(bodies.size(), 1u);
        GameObject* boss = bodies[0].boss.get();
        ASSERT_NE(boss, nullptr);
        EXPECT_NE(boss->GetComponent(c.component), nullptr) << boss->name();
        engine::Transform* part = boss->transform()->Find(c.body);
        ASSERT_NE(part, nullptr);
        EXPECT_LT(Vector3::Distance(bodies[0].aim, part->GetComponent<engine::Collider>()->bounds().center),
                  0.01f);
    }
}

class Blasts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.Load("C4L8"));
        player = game::FindMainPlayer();
        ASSERT_NE(player, nullptr);
        at = game::TransformOf(player)->position();
    }
    GameObject* Place(const char* templ, const Vector3& where, const Vector3& heading) {
        GameObject* go = engine::Instantiate(engine::Resources::Load<GameObject>(templ), where,
                                             engine::Quaternion::LookRotation(heading));
        EXPECT_NE(go, nullptr) << templ;
        return go;
    }
    ShippedScene scene{TAVIK_NET_ASSETS};
    game::ITavikFPSController* player = nullptr;
    Vector3 at;
    BossTactics tactics;
};

TEST_F(Blasts, AnEnemyGrenadeIsWalkedAwayFromAndTheWalkKeepsToFreeWays) {
    EXPECT_FALSE(tactics.Evade(at, kOpen));  // nothing on its way
    GameObject* own = Place("Prefabs/AIGrenade", at + Vector3(2, 0, 0), Vector3::forward);
    own->GetComponent<game::IGrenadeScript>()->SetSourceTeamID(game::names::kPlayerTeam);
    EXPECT_FALSE(tactics.Evade(at, kOpen));  // its own does not drive it off
    own->GetComponent<game::IGrenadeScript>()->SetSourceTeamID(1);
    auto way = tactics.Evade(at, kOpen);
    ASSERT_TRUE(way);
    EXPECT_LT(way->x, -0.9f);  // straight away from it
    EXPECT_EQ(tactics.Evasions(), 1);
    // With that way walled off it takes the best of the free ones, still leaving the grenade.
    BossTactics walled;
    way = walled.Evade(at, [](const Vector3& d, float) { return d.x > -0.2f; });
    ASSERT_TRUE(way);
    EXPECT_GT(way->x, -0.2f);
    EXPECT_GT(std::fabs(way->z), 0.9f);
}

TEST_F(Blasts, AMissileOnItsWayInIsSteppedAsideFromOnlyOnceItIsNear) {
    // Twenty metres off it still steers: left until it comes.
    GameObject* far = Place("Prefabs/HomingMissile", at + Vector3(0, 1, 20), Vector3::back);
    EXPECT_FALSE(tactics.Evade(at, kOpen));
    far->transform()->SetPosition(at + Vector3(0, 1, 7));
    auto way = tactics.Evade(at, kOpen);
    ASSERT_TRUE(way);
    EXPECT_LT(std::fabs(way->z), 0.75f) << "across its line, not along it";
}

// The boss mode's transformer fires rockets that fall as they fly: each bursts where its way meets
// the level (the ground short of the player, a pillar between), not where its line passes nearest,
// and one that has burst lies there stopped a while. On the shipped arena, with its pillars.
TEST(RocketBlasts, ARocketIsWalkedOutOfWhereItWillBurstAndNotThroughAPillar) {
    ShippedScene scene{TAVIK_NET_ASSETS};
    ASSERT_TRUE(scene.Load("Boss1"));
    struct Case {
        const char* what;
        Vector3 player;   // where the player stands
        Vector3 rocket;   // where the rocket is
        Vector3 heading;  // its way (at the pace of the boss's rockets; none: it has burst)
        bool evades;
    };
    const Vector3 open(0, 1, -22);
    for (const Case& c : std::vector<Case>{
             {"falling short, within its blast's reach",
              open,
              open + Vector3(0, 1.5f, 10),
              {0, -0.3f, -1},
              true},
             {"falling far short", open, open + Vector3(0, 1.0f, 24), {0, -0.3f, -1}, false},
             {"burst, lying where it went off", open, open + Vector3(0, -0.9f, 4), {}, false},
             {"bursting on the pillar before it", {12, 1, -9}, {12, 2, 0}, {0, -0.05f, -1}, false},
             {"the same, with no pillar between", {6, 1, -9}, {6, 2, 0}, {0, -0.05f, -1}, true},
             // The missiles of its rain fall straight down beside the player.
             {"falling beside it", {12, 1, -9}, {14, 15, -9}, {0, -1, 0}, true},
             {"falling beyond the pillar", {12, 1, -8.3f}, {12, 15, -3.8f}, {0, -1, 0}, false}}) {
        SCOPED_TRACE(c.what);
        GameObject* go = engine::Instantiate(
            engine::Resources::Load<GameObject>("Prefabs/PRG7Bullet"), c.rocket,
            engine::Quaternion::LookRotation(c.heading == Vector3::zero ? Vector3::back : c.heading));
        ASSERT_NE(go, nullptr);
        go->GetComponent<engine::Rigidbody>()->SetVelocity(c.heading.normalized() * 57.0f);
        BossTactics tactics;
        EXPECT_EQ(tactics.Evade(c.player, kOpen).has_value(), c.evades);
        engine::DestroyImmediate(go);
    }
}

// The zombie boss (an agent) and the spider, each on its shipped scene, placed about the player.
TEST(BossDashes, ABossIsCrossedWhileItWindsUpAndLeftSidewaysWhenItDashes) {
    for (const char* name : {"C1L8", "C3L8"}) {
        SCOPED_TRACE(name);
        ShippedScene scene{TAVIK_NET_ASSETS};
        ASSERT_TRUE(scene.Load(name));
        const Vector3 at = game::TransformOf(game::FindMainPlayer())->position();
        GameObject* boss = nullptr;
        for (game::IBaseScript* brain : scene.All<game::IBaseScript>())
            if (BossTactics::Dashes(game::GameObjectOf(brain))) boss = game::GameObjectOf(brain);
        for (game::IAISpiderBoss* spider : scene.All<game::IAISpiderBoss>())
            boss = game::GameObjectOf(spider);
        ASSERT_NE(boss, nullptr);
        ASSERT_TRUE(BossTactics::Dashes(boss));
        auto place = [&](const Vector3& where) { boss->transform()->SetPosition(where); };
        BossTactics tactics;
        // Walking about far off it stands for nothing; standing still far off it winds up.
        place(at + Vector3(0, 0, 15));
        EXPECT_FALSE(tactics.OffDashLine(at, boss, false, kOpen));
        auto way = tactics.OffDashLine(at, boss, true, kOpen);
        ASSERT_TRUE(way);
        EXPECT_GT(std::fabs(way->x), 0.99f);
        // A few steps off, the agent is kited by the fight; the spider is backed away from here.
        place(at + Vector3(0, 0, 5));
        way = BossTactics().OffDashLine(at, boss, true, kOpen);
        if (boss->GetComponent<game::IBaseScript>()) {
            EXPECT_FALSE(way);
        } else {
            ASSERT_TRUE(way);
            EXPECT_LT(way->z, -0.8f);
        }
        // A dash: many metres in a moment of the game's time, at it, along a line a metre to its
        // left. It leaves the line to its own side.
        BossTactics dashing;
        place(at + Vector3(-1, 0, 12));
        dashing.OffDashLine(at, boss, false, kOpen);
        scene.Step(3);
        place(at + Vector3(-1, 0, 9));
        way = dashing.OffDashLine(at, boss, false, kOpen);
        ASSERT_TRUE(way);
        EXPECT_GT(way->x, 0.9f);
    }
}

}  // namespace
}  // namespace tavik
