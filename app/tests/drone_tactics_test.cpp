// The pilot's fight against the drone boss on its shipped scene, with the real parts of every
// mission library: which boss is the drone and when its shield is up, the cover a pillar gives
// from where it hangs, a lobbed grenade's landing, and the plan's ways (into cover, out of a
// blast, into its sight while the shield is down).
#include "bosstactics/Drone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "BossTactics.h"
#include "ShippedBoss.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/ShippedScene.h"

namespace tavik::bosstactics {
namespace {

using engine::GameObject;
using engine::Vector3;
using game::testing::ShippedScene;

const ClearWay kOpen = [](const Vector3&, float) { return true; };
constexpr Vector3 kEye(0, 0.7f, 0);

TEST(DroneTactics, OnlyTheDroneIsFoughtByItsPlanAndItsShieldIsSeenToDrop) {
    for (const char* scene : {"C2L8", "C3L8"}) {
        ShippedScene shipped{TAVIK_NET_ASSETS};
        GameObject* boss = BossOf(scene, shipped);
        ASSERT_NE(boss, nullptr) << scene;
        EXPECT_FALSE(DroneTactics::IsDrone(boss)) << scene;
    }
    ShippedScene shipped{TAVIK_NET_ASSETS};
    GameObject* drone = BossOf("C4L8", shipped);
    ASSERT_NE(drone, nullptr);
    ASSERT_TRUE(DroneTactics::IsDrone(drone));
    EXPECT_TRUE(DroneTactics::ShieldUp(drone));
    drone->transform()->Find("Shield")->gameObject()->SetActive(false);
    EXPECT_FALSE(DroneTactics::ShieldUp(drone));
}

// The mission's rifle lies just ahead of the player, and the gun bought for the base attack is laid
// out between the two: seen from where the pilot stops to pick, both lie within a few degrees of
// each other, so the touch that takes the rifle must come with the view right on it (else it takes
// the pistol, which holds a few dozen rounds and leaves the player bare-handed before the drone's
// first overheat).
TEST(DroneTactics, TheMissionsRifleIsTakenWithTheViewRightOnIt) {
    ShippedScene shipped{TAVIK_NET_ASSETS};
    GameObject* drone = BossOf("C4L8", shipped);
    ASSERT_NE(drone, nullptr);
    game::ITavikFPSController* player = game::FindMainPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->CurrentWeaponMode(), game::WeaponMode::HAND);
    // The base attack's gun, laid out two metres ahead as the start of a mission lays it.
    engine::Transform* me = game::TransformOf(player);
    ASSERT_NE(engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/Pickable/DropPISTOL_GLOCK17"),
                                  me->position() + me->forward() * 2.0f, engine::Quaternion::identity),
              nullptr);
    std::optional<Vector3> rifle;
    std::vector<Vector3> others;
    for (game::IPickableItem* item : shipped.All<game::IPickableItem>()) {
        const Vector3 at = game::GameObjectOf(item)->transform()->position();
        if (item->WeaponMode() == game::WeaponMode::ASSAULT_RIFLE)
            rifle = at;
        else
            others.push_back(at);
    }
    ASSERT_TRUE(rifle);
    const Vector3 eye = game::TransformOf(player)->position() + kEye;
    const Vector3 body = drone->transform()->Find("Body")->position();
    const std::optional<BossPlan> plan = DroneTactics().Step(player, eye, drone, body, kOpen);
    ASSERT_TRUE(plan && plan->pick);
    EXPECT_LT(Vector3::Distance(*plan->pick, *rifle), 0.1f);
    // Half the least angle between the rifle and another gun, seen from where it picks.
    Vector3 from = game::TransformOf(player)->position();
    const Vector3 to = *rifle - from;
    from += Vector3(to.x, 0, to.z).normalized() * (Vector3(to.x, 0, to.z).magnitude() - 1.8f) + kEye;
    float least = 180;
    for (const Vector3& other : others)
        if (Vector3::Distance(other, *rifle) < 3)
            least = std::min(least, Vector3::Angle(*rifle - from, other - from));
    EXPECT_LT(least, 20.0f);  // the pilot's usual slack would take either
    EXPECT_LT(plan->pickTolerance, least / 2);
}

// The drone hangs north of the pillar at (11, -2) (two metres wide, six high), between it and the
// next one north; the player stands south of it, with no gun lying about to fetch first.
class DroneCover : public ::testing::Test {
protected:
    void SetUp() override {
        drone = BossOf("C4L8", scene);
        ASSERT_NE(drone, nullptr);
        player = game::FindMainPlayer();
        ASSERT_NE(player, nullptr);
        drone->transform()->SetPosition(kDrone);
        for (game::IPickableItem* item : scene.All<game::IPickableItem>())
            game::GameObjectOf(item)->SetActive(false);
    }
    Vector3 Body() const { return drone->transform()->Find("Body")->position(); }
    void Stand(const Vector3& at) { game::TransformOf(player)->SetPosition(at); }
    Vector3 At() const { return game::TransformOf(player)->position(); }
    std::vector<Vector3> Guns() const { return {Body(), Body() - Vector3(0, 1.2f, 0)}; }
    // The pilot's own test of a free way: its body swept along it.
    ClearWay Walls() const {
        return [this](const Vector3& way, float metres) {
            engine::RaycastHit hit;
            return !engine::Physics::SphereCast(At(), 0.35f, Vector3(way.x, 0, way.z).normalized(), hit,
                                                metres, 1u << 8, engine::QueryTriggerInteraction::Ignore);
        };
    }
    // Follows the plan's ways a step at a time (the game's time standing) until it stands.
    std::optional<BossPlan> Follow(DroneTactics& tactics) {
        std::optional<BossPlan> plan;
        for (int i = 0; i < 80; ++i) {
            plan = tactics.Step(player, At() + kEye, drone, Body(), Walls());
            if (!plan || !plan->walk) break;
            Stand(At() + *plan->walk * 0.3f);
        }
        return plan;
    }

    static constexpr Vector3 kDrone{11, 7, 5};
    ShippedScene scene{TAVIK_NET_ASSETS};
    GameObject* drone = nullptr;
    game::ITavikFPSController* player = nullptr;
};

TEST_F(DroneCover, OnlyThePillarsShadowIsOutOfItsSight) {
    EXPECT_TRUE(Seen(Guns(), {6, 0.9f, -4.5f}));
    EXPECT_FALSE(Seen(Guns(), {11, 0.9f, -4.5f}));
    // Half a body past the pillar's edge the shoulder shows.
    EXPECT_TRUE(Seen(Guns(), {12.6f, 0.9f, -4.5f}));
    // The nearest place out of its sight is in that shadow.
    const std::vector<Spot> spots = SpotsAbout({8, 0.9f, -5}, kEye, Body(), Guns(), {}, kOpen);
    const Spot* nearest = nullptr;
    for (const Spot& s : spots)
        if (!s.seen && (!nearest || s.metres < nearest->metres)) nearest = &s;
    ASSERT_NE(nearest, nullptr);
    EXPECT_LT(nearest->at.z, -3.0f);
    EXPECT_NEAR(nearest->at.x, 11.0f, 1.6f);
    // A place of its choice is weighed again from wherever the walk has come: in the open a few
    // steps off it is straight ahead; from the pillar's far side the way leads round it.
    const std::optional<Spot> ahead = SpotAt({8, 0.9f, -5}, kEye, Body(), Guns(), {}, {11, 0.9f, -4.5f});
    ASSERT_TRUE(ahead);
    EXPECT_FALSE(ahead->seen);
    EXPECT_NEAR(ahead->metres, 3.04f, 0.3f);
    EXPECT_GT(ahead->way.x, 0.9f);
    const std::optional<Spot> round = SpotAt({11, 0.9f, 0.5f}, kEye, Body(), Guns(), {}, {11, 0.9f, -4.5f});
    ASSERT_TRUE(round);
    EXPECT_GT(round->metres, 6.0f);
    EXPECT_GT(std::fabs(round->way.x), 0.3f);
}

TEST_F(DroneCover, ThePlanLeadsFromTheOpenIntoThePillarsShadow) {
    Stand({7, 0.9f, -5.5f});
    DroneTactics tactics;
    const std::optional<BossPlan> plan = Follow(tactics);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->activity, "waiting in cover from the drone");
    EXPECT_FALSE(Seen(Guns(), At()));
    EXPECT_LT(At().z, -3.0f);
}

TEST_F(DroneCover, WithItsShieldDownThePlanStandsInItsSight) {
    // (A pilot that never saw the shield up takes it for down at once.)
    drone->transform()->Find("Shield")->gameObject()->SetActive(false);
    Stand({6, 0.9f, -4.5f});
    auto plan = DroneTactics().Step(player, At() + kEye, drone, Body(), Walls());
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->walk);
    // From behind the pillar it walks out to where the body shows, round the pillar.
    Stand({11, 0.9f, -4.5f});
    ASSERT_TRUE(engine::Physics::Linecast(At() + kEye, Body(), 1u << 8));
    DroneTactics tactics;
    plan = Follow(tactics);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->activity, "shooting the drone's body");
    EXPECT_FALSE(engine::Physics::Linecast(At() + kEye, Body(), 1u << 8));
}

// The shield flickers off and on for a few tenths of a second as it drops and as it comes back;
// only once it stays off is the drone drained (coming back, it fires again a second later).
TEST_F(DroneCover, AFlickerOfTheShieldIsNoOverheat) {
    GameObject* shield = drone->transform()->Find("Shield")->gameObject();
    const Vector3 hidden{11, 0.9f, -4.5f};
    Stand(hidden);
    DroneTactics tactics;
    auto plan = tactics.Step(player, At() + kEye, drone, Body(), Walls());
    ASSERT_TRUE(plan);
    const std::string inCover = plan->activity;
    shield->SetActive(false);
    plan = tactics.Step(player, At() + kEye, drone, Body(), Walls());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->activity, inCover);
    const double off = engine::Time::timeAsDouble();
    ASSERT_TRUE(scene.StepUntil([&] { return engine::Time::timeAsDouble() > off + 0.5; }, 90));
    Stand(hidden);
    plan = tactics.Step(player, At() + kEye, drone, Body(), Walls());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->activity, "walking out to the drone's body");
}

TEST_F(DroneCover, ALobbedGrenadesLandingIsForeseenAndLeft) {
    const Vector3 feet{11, 0.9f, -4.5f};  // in cover, but not from a blast at its feet
    Stand(feet);
    GameObject* grenade = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/AIGrenade"),
                                              Body() + Vector3(0, 0, -2), engine::Quaternion::identity);
    ASSERT_NE(grenade, nullptr);
    auto* script = grenade->GetComponent<game::IGrenadeScript>();
    script->SetSourceTeamID(1);
    grenade->transform()->LookAt(feet);
    script->SetTarget(feet - Vector3(0, 0.9f, 0));
    scene.Step(2);  // the throw's push is taken
    const std::vector<Landing> landings = EnemyGrenadeLandings(0);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_TRUE(BlastReaches(landings[0], feet));
    // Where it comes down, a few frames later.
    ASSERT_TRUE(scene.StepUntil([&] { return grenade->transform()->position().y < 0.4f; }, 90));
    const Vector3 down = grenade->transform()->position();
    EXPECT_LT(Vector3::Distance(landings[0].at, {down.x, 0, down.z}), 1.5f);
    // The way out leaves the landing behind.
    DroneTactics tactics;
    auto plan = tactics.Step(player, At() + kEye, drone, Body(), Walls());
    ASSERT_TRUE(plan && plan->walk);
    plan = Follow(tactics);
    EXPECT_FALSE(BlastReaches(landings[0], At()));
}

}  // namespace
}  // namespace tavik::bosstactics
