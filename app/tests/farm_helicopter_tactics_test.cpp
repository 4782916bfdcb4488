// The pilot's play against a farm yard's two helicopters on the shipped yard (Farm4), with the
// real parts of every mission library: which helicopters the plan fights, the rifle it takes
// first, how their shots fly (as the plan foresees them), and the plan's ways through both
// helicopters' volleys from the open ground it fights from.
#include "bosstactics/FarmHelicopters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "BossTactics.h"
#include "ShippedBoss.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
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

constexpr uint32_t kLevelParts = 1u << 8;
constexpr Vector3 kEye(0, 0.7f, 0);

// The pilot's own sphere cast for a clear walk.
const ClearWay kClear = [](const Vector3& dir, float metres) {
    game::ITavikFPSController* player = game::FindMainPlayer();
    engine::RaycastHit hit;
    return !engine::Physics::SphereCast(game::TransformOf(player)->position(), 0.35f, Level(dir).normalized(), hit,
                                        metres, kLevelParts, engine::QueryTriggerInteraction::Ignore);
};

class FarmHelicopters : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Farm4"));
        scene.Step(2);
        for (const BossTactics::Body& b : BossTactics::Bodies()) helicopters.push_back(b);
        player = game::FindMainPlayer();
        ASSERT_NE(player, nullptr);
    }
    Vector3 Position() const { return game::TransformOf(player)->position(); }
    BossPlan Step(FarmHelicopterTactics& tactics) {
        return tactics.Step(player, Position() + kEye, helicopters[0].boss.get(), helicopters[0].aim, kClear);
    }
    // The move stick toward a world direction (the player walks relative to its heading); none
    // lets go (and the game's time all but stops).
    void Walk(std::optional<Vector3> way) {
        engine::Transform* me = game::TransformOf(player);
        const Vector3 d = way ? Level(*way).normalized() : Vector3::zero;
        engine::Input::SetAxis("Horizontal", Vector3::Dot(d, Level(me->right()).normalized()));
        engine::Input::SetAxis("Vertical", Vector3::Dot(d, Level(me->forward()).normalized()));
    }

    ShippedScene scene{TAVIK_NET_ASSETS};
    std::vector<BossTactics::Body> helicopters;
    game::ITavikFPSController* player = nullptr;
};

// Both of the yard's helicopters are fought by their plan (and not the chapter's helicopter boss),
// aimed at by their hull's breadth, and the rifle is the gun the plan takes first: its magazine
// holds what two hulls take, the launcher's rockets do not. No touch goes out while a gun flies.
TEST_F(FarmHelicopters, BothAreFoughtByThePlanWithTheRifleFirst) {
    ASSERT_EQ(helicopters.size(), 2u);
    for (const BossTactics::Body& h : helicopters) {
        EXPECT_TRUE(FarmHelicopterTactics::IsHelicopter(h.boss.get())) << h.boss->name();
        EXPECT_GT(BossTactics::HalfBreadth(h.boss.get()).value_or(0), 0.5f);
    }
    std::optional<Vector3> rifle;
    GameObject* launcher = nullptr;
    for (game::IPickableItem* item : scene.All<game::IPickableItem>()) {
        if (item->WeaponMode() == game::WeaponMode::ASSAULT_RIFLE)
            rifle = game::GameObjectOf(item)->transform()->position();
        if (item->WeaponMode() == game::WeaponMode::RPG7) launcher = game::GameObjectOf(item);
    }
    ASSERT_TRUE(rifle);
    ASSERT_NE(launcher, nullptr) << "the yard lays a launcher by the start too";

    FarmHelicopterTactics tactics;
    BossPlan plan = Step(tactics);
    EXPECT_TRUE(plan.picksGuns);
    ASSERT_TRUE(plan.pick);
    EXPECT_LT(Vector3::Distance(*plan.pick, *rifle), 0.01f);
    launcher->transform()->SetPosition(launcher->transform()->position() + Vector3(0, 0.2f, 0.2f));
    EXPECT_FALSE(Step(tactics).pick) << "a gun on its way";
    EXPECT_TRUE(Step(tactics).pick);

    ShippedScene chapter{TAVIK_NET_ASSETS};
    GameObject* boss = BossOf("C2L8", chapter);
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(FarmHelicopterTactics::IsHelicopter(boss));
}

// The helicopters' shots as the plan foresees them: watched for a frame or two, a shot's place a
// quarter of a second later is where it really flies (it speeds up from its gun to its full pace,
// then flies straight on), whether it was just fired or at its full pace already.
TEST_F(FarmHelicopters, TheirShotsFlyWhereThePlanForeseesThem) {
    FarmHelicopterTactics tactics;
    struct Forecast {
        GameObject* shot;
        Vector3 at;
        Vector3 heading;
        float speed;
    };
    // Time runs while the player walks to and fro (the scene's own swing); the volleys begin. The
    // forecasts are taken once shots just fired and shots at their full pace fly together.
    std::vector<Forecast> forecasts;
    const auto both = [&] {
        forecasts.clear();
        for (const auto& s : tactics.Shots())
            for (GameObject* b : GameObject::FindGameObjectsWithTag(game::names::kTagBullet))
                if (b->activeInHierarchy() && b->transform()->position() == s.at)
                    forecasts.push_back({b, s.at, s.heading, s.speed});
        const auto fresh = [](const Forecast& f) { return f.speed < 30; };
        const auto full = [](const Forecast& f) { return f.speed >= FarmHelicopterTactics::kShotPace - 1; };
        return forecasts.size() >= 6 && std::any_of(forecasts.begin(), forecasts.end(), fresh) &&
               std::any_of(forecasts.begin(), forecasts.end(), full);
    };
    ASSERT_TRUE(scene.StepUntil(both, 400)) << "shots just fired and shots at their full pace";
    const double from = engine::Time::timeAsDouble();
    ASSERT_TRUE(scene.StepUntil([&] { return engine::Time::timeAsDouble() - from >= 0.25; }, 200));
    const float t = static_cast<float>(engine::Time::timeAsDouble() - from);
    int checked = 0;
    for (const Forecast& f : forecasts) {
        const Vector3 now = f.shot->transform()->position();
        // Gone meanwhile (into the ground, a wall, or fired anew from the pool).
        if (!f.shot->activeInHierarchy() || Vector3::Dot(f.shot->transform()->forward(), f.heading) < 0.999f)
            continue;
        const float flown = Vector3::Dot(now - f.at, f.heading);
        if (flown <= 0 || Vector3::Distance(now, f.at + f.heading * flown) > 0.05f) continue;
        ++checked;
        EXPECT_NEAR(flown, FarmHelicopterTactics::Flown(f.speed, t), 0.8f) << "pace " << f.speed;
    }
    EXPECT_GE(checked, 4);
}

// From the start the pilot's plan takes it to open ground away from where they fly (room all
// about, so that a volley leaves ways out) and through both helicopters' volleys unhurt, walking
// where the plan's way leads.
TEST_F(FarmHelicopters, ThePlansWaysLeadThroughBothVolleysUnhurt) {
    scene.keepTimeRunning = false;
    FarmHelicopterTactics tactics;
    // The plan's own walks and ways out; while it would stand (the pilot shoots meanwhile, and
    // time runs with each shot) it steps about where it is, so that time runs here too.
    const double from = engine::Time::timeAsDouble();
    int frames = 0;
    while (engine::Time::timeAsDouble() - from < 8 && frames++ < 2000 && !player->DeadAlready()) {
        BossPlan plan = Step(tactics);
        Walk(plan.walk ? plan.walk : Vector3(frames / 10 % 2 ? 1.0f : -1.0f, 0, 0));
        scene.Step(1);
    }
    EXPECT_FALSE(player->DeadAlready()) << "after " << engine::Time::timeAsDouble() - from << " s";
    EXPECT_GT(engine::Time::timeAsDouble() - from, 7.9);
    EXPECT_GT(tactics.Evasions(), 2) << "the volleys came";
    ASSERT_TRUE(tactics.Home());
    for (int i = 0; i < 8; ++i) {
        const Vector3 dir = engine::Quaternion::Euler(0, 45.0f * static_cast<float>(i), 0) * Vector3::forward;
        EXPECT_FALSE(engine::Physics::Raycast(*tactics.Home(), dir, 4.9f, kLevelParts)) << "open ground about it";
    }
    for (const BossTactics::Body& h : helicopters)
        EXPECT_GT(Vector3::Distance(Level(*tactics.Home()), Level(h.boss->transform()->position())), 15);
}

// Against it, a player who only walks on (time runs while it walks) is hit by the first volleys.
TEST(FarmHelicoptersContrast, WalkingOnTheFirstVolleysHit) {
    ShippedScene scene{TAVIK_NET_ASSETS};
    ASSERT_TRUE(scene.Load("Farm4"));
    game::ITavikFPSController* player = game::FindMainPlayer();
    ASSERT_NE(player, nullptr);
    const double from = engine::Time::timeAsDouble();
    scene.keepTimeRunning = false;
    engine::Input::SetAxis("Horizontal", 1);
    engine::Input::SetAxis("Vertical", 0);
    scene.StepUntil([&] { return player->DeadAlready() || engine::Time::timeAsDouble() - from > 8; }, 2000);
    EXPECT_TRUE(player->DeadAlready());
}

}  // namespace
}  // namespace tavik::bosstactics
