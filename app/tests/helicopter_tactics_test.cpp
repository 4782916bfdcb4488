// The pilot's play against the helicopter boss on its shipped scene (C2L8), with the real parts of
// every mission library: when the boss is worth a shot, where its missiles come down and when
// that drives the player off, and the pillar whose shadow hides from its gun.
#include "bosstactics/Helicopter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BossTactics.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/ShippedScene.h"

namespace tavik {
namespace {

using engine::GameObject;
using engine::Vector3;
using game::testing::ShippedScene;

const auto kOpen = [](const Vector3&, float) { return true; };
constexpr uint32_t kLevelParts = 1u << 8;

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

class HelicopterFight : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.Load("C2L8"));
        scene.Step(3);
        boss = HelicopterTactics::Boss();
        ASSERT_NE(boss, nullptr);
        game::IGUIManager* gui = game::IGUIManager::Instance();
        bar = gui ? gui->HPBar() : nullptr;
        ASSERT_NE(bar, nullptr);
        player = game::FindMainPlayer();
        ASSERT_NE(player, nullptr);
        feet = game::TransformOf(player)->position();
        ASSERT_FALSE(HelicopterTactics::GroundEnemies()) << "the guards come later";
    }
    GameObject* Place(const char* templ, const Vector3& where, const Vector3& heading) {
        GameObject* go = engine::Instantiate(engine::Resources::Load<GameObject>(templ), where,
                                             engine::Quaternion::LookRotation(heading));
        EXPECT_NE(go, nullptr) << templ;
        return go;
    }
    // The boss's own missiles so far sent off upward, out of the way.
    static void ClearSky() {
        for (game::IHomingMissile* m : engine::FindObjectsOfType<game::IHomingMissile>()) {
            engine::Transform* t = game::TransformOf(m);
            t->SetPosition(Vector3(0, 500, 0));
            t->SetRotation(engine::Quaternion::LookRotation(Vector3::up, Vector3::forward));
        }
    }
    bool BossAmongBodies() const {
        const auto bodies = BossTactics::Bodies();
        return std::any_of(bodies.begin(), bodies.end(), [&](const auto& b) { return b.boss.get() == boss; });
    }
    // Walks the tactics' way in short steps from `from`, as the stick would, the scene held still.
    Vector3 Walk(HelicopterTactics& tactics, Vector3 from, int steps = 200) {
        for (int i = 0; i < steps; ++i)
            if (auto way = tactics.Way(from, true, kOpen)) from += *way * 0.1f;
        return from;
    }

    ShippedScene scene{TAVIK_NET_ASSETS};
    GameObject* boss = nullptr;
    game::IHPBarGUI* bar = nullptr;
    game::ITavikFPSController* player = nullptr;
    Vector3 feet;
};

// Its bar is down in the opening phase too, when it takes hits: only a bar that was up and went
// down (the trooper drop) holds the shots, and so do ground enemies about.
TEST_F(HelicopterFight, TheBossIsShotWhileItTakesHitsAndNoGroundEnemyIsAbout) {
    bar->ShowHPBar(false);
    EXPECT_FALSE(HelicopterTactics::Unhurt(boss)) << "the opening phase";
    EXPECT_TRUE(BossAmongBodies());
    bar->ShowHPBar(true);
    EXPECT_FALSE(HelicopterTactics::Unhurt(boss));
    bar->ShowHPBar(false);
    EXPECT_TRUE(HelicopterTactics::Unhurt(boss)) << "dropping troopers";
    EXPECT_FALSE(BossAmongBodies());
    bar->ShowHPBar(true);
    EXPECT_TRUE(BossAmongBodies());
    Place("Prefabs/Boss/Paratrooper", feet + Vector3(0, 0, 15), Vector3::back);
    scene.Step(1);
    EXPECT_TRUE(HelicopterTactics::GroundEnemies());
    EXPECT_TRUE(HelicopterTactics::Unhurt(boss)) << "a trooper about";
    EXPECT_GT(HelicopterTactics::AimReach(boss), HelicopterTactics::AimReach(nullptr));
}

// A missile flies on nearly straight: it comes down about where it was aimed. Unarmed, the pilot
// goes on for its gun while one is still on its way, and walks off once it is about to come down.
TEST_F(HelicopterFight, AMissileIsOutwaitedForTheGunUntilItIsAboutToComeDown) {
    ClearSky();
    const Vector3 chest = feet + Vector3(0, 1, 0);
    const Vector3 from = chest + Vector3(0, 11, 16);
    GameObject* missile = Place("Prefabs/HomingMissile", from, chest - from);
    auto impacts = HelicopterTactics::Impacts();
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_LT(Vector3::Distance(Flat(impacts[0].at), Flat(feet)), 1.5f);
    EXPECT_NEAR(impacts[0].in, (chest - from).magnitude() / 10, 0.3f);
    HelicopterTactics tactics;
    EXPECT_FALSE(tactics.Way(feet, false, kOpen)) << "still two seconds away";

    missile->transform()->SetPosition(chest + (from - chest).normalized() * 6);
    auto way = tactics.Way(feet, false, kOpen);
    ASSERT_TRUE(way);
    impacts = HelicopterTactics::Impacts();
    ASSERT_EQ(impacts.size(), 1u);
    const Vector3 after = Flat(feet) + *way * (HelicopterTactics::kWalk * impacts[0].in);
    EXPECT_GT(Vector3::Distance(after, Flat(impacts[0].at)), HelicopterTactics::kBlastReach * 0.6f)
        << "out of the blast's reach, or nearly, when it comes down";
    EXPECT_TRUE(tactics.Escaping());
}

// Armed, the pilot stands out beside a pillar of its side, its line onto the boss clear; a burst
// of the boss's coming down at it sends it into the pillar's shadow, where the line is blocked.
TEST_F(HelicopterFight, ThePillarsShadowHidesFromTheBossWhileItsBurstComes) {
    bar->ShowHPBar(true);
    ClearSky();
    const Vector3 hull = boss->transform()->Find("Body")->GetComponent<engine::Collider>()->bounds().center;
    HelicopterTactics tactics;
    const Vector3 start = feet + Vector3(-9, 0, 3);  // near a pillar of the south half
    const Vector3 beside = Walk(tactics, start);
    EXPECT_FALSE(tactics.Hiding());
    EXPECT_GT(Vector3::Distance(Flat(beside), Flat(start)), 1.0f);
    EXPECT_LT(Vector3::Distance(Flat(beside), Flat(start)), 10.0f);
    EXPECT_FALSE(engine::Physics::Linecast(beside + Vector3(0, 1.5f, 0), hull, kLevelParts))
        << "its line is clear";

    const Vector3 gun = hull + Vector3(0, -1.5f, 0);
    Place("Prefabs/AIBullet", gun, feet + Vector3(0, 1, 0) - gun);
    const Vector3 hidden = Walk(tactics, beside);
    EXPECT_TRUE(tactics.Hiding());
    EXPECT_TRUE(engine::Physics::Linecast(hidden + Vector3(0, 1, 0), gun, kLevelParts))
        << "the pillar stands between";
    EXPECT_LT(Vector3::Distance(Flat(hidden), Flat(beside)), 5.0f);
}

}  // namespace
}  // namespace tavik
