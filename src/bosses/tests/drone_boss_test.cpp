// The drone boss: energy spent by shots and shield hits, the overheat and the return, the patrol
// flight, the aim of both weapons, damage and death.
#include <gtest/gtest.h>

#include <cmath>

#include "boss_support.h"
#include "bosses/AIDroneBoss.h"

namespace game::bosstest {
namespace {

using State = AIDroneBoss::AIDroneBossState;

class DroneArena : public BossArena {
protected:
    engine::Ref<AIDroneBoss> drone;
    TestHPBar* bar = nullptr;
    GameObject* shield = nullptr;

    DroneArena() {
        Template("Test/Bullet", OneComponentTemplate("Bullet", "BossTestBullet"));
        Template("Test/Grenade", OneComponentTemplate("Grenade", "BossTestGrenade"));
        bar = GameObject::Create("BossBar")->AddComponent<TestHPBar>();
    }

    // A drone 30 m ahead of the player, 10 m up, with a gun and no launcher unless asked.
    AIDroneBoss* MakeDrone(Vector3 at = {0, 10, 30}, bool launcher = false) {
        GameObject* go = GameObject::Create("Drone");
        go->transform()->SetPosition(at);
        drone = go->AddComponent<AIDroneBoss>();
        drone->HPBar = bar;
        shield = Child(go, "Shield")->gameObject();
        drone->Shield = shield;
        drone->BulletSpawner = Child(go, "Gun", {0, -1, 0});
        drone->muzzleFlashSpawn = drone->BulletSpawner;
        drone->BulletPrefab = Load("Test/Bullet");
        if (launcher) {
            drone->GreBulletSpawner = Child(go, "Launcher", {1, -1, 0});
            drone->GrePrefab = Load("Test/Grenade");
        }
        drone->layerMask = LevelMask();
        drone->MoveSpeed = 0;  // hovers unless a test flies it
        drone->PatrolPos = {Point("PointA", at), Point("PointB", at + Vector3(0, 0, 10))};
        return drone;
    }

    static Transform* Point(const std::string& name, Vector3 at) {
        GameObject* p = GameObject::Create(name);
        p->transform()->SetPosition(at);
        return p->transform();
    }

    size_t BulletCount() const { return world.FindObjectsOfType<TestBullet>().size(); }

    // Between the cases of a table: the drone goes first, as it still fires in its last frame.
    void ClearArena() {
        if (drone) engine::Destroy(drone->gameObject());
        Frames(1);
        for (TestBullet* b : world.FindObjectsOfType<TestBullet>()) engine::Destroy(b->gameObject());
        for (TestGrenade* g : world.FindObjectsOfType<TestGrenade>()) engine::Destroy(g->gameObject());
        Frames(1);
    }
};

TEST_F(DroneArena, OverheatsWhenItsEnergyIsSpentAndComesBackWithFullEnergy) {
    struct Case {
        int shieldHits;  // before the first frame, 2 energy each
        size_t bullets;  // 0.5 energy each; the frame that finds no energy left still fires
    } cases[] = {{0, 200}, {10, 160}, {50, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shieldHits << " shield hits");
        MakeDrone();
        int overheats = 0;
        drone->OnOverheatEvent.Add([&] { ++overheats; });
        for (int i = 0; i < c.shieldHits; ++i) drone->OnShieldGetHit();
        for (int i = 0; i < 3000 && drone->CurrentState != State::OVERHEAT; ++i) Frames(1);
        ASSERT_EQ(drone->CurrentState, State::OVERHEAT);
        EXPECT_EQ(BulletCount(), c.bullets) << "the overheat starts in the frame the energy runs out";
        EXPECT_LE(drone->CurrentEnergy, 0);
        EXPECT_EQ(overheats, 1);

        Seconds(0.6);  // the flicker takes four steps of 0.1 s, each a whole number of frames
        EXPECT_FALSE(shield->activeSelf()) << "the shield flickers off";
        const Vector3 rotation = drone->transform()->eulerAngles();
        const size_t fired = BulletCount();
        Seconds(6.3);  // 6.9 s into the overheat
        EXPECT_EQ(drone->CurrentState, State::OVERHEAT);
        EXPECT_EQ(BulletCount(), fired) << "no shot while overheated";
        EXPECT_EQ(drone->transform()->eulerAngles(), rotation) << "nor any turn";
        EXPECT_FALSE(shield->activeSelf());

        Seconds(0.7);  // the timer has run out: full energy, the shield back on
        EXPECT_FLOAT_EQ(drone->CurrentEnergy, 100);
        EXPECT_TRUE(shield->activeSelf());
        EXPECT_EQ(drone->CurrentState, State::OVERHEAT) << "the flight resumes a second later";
        EXPECT_EQ(BulletCount(), fired);
        Seconds(0.6);
        EXPECT_NE(drone->CurrentState, State::OVERHEAT);
        Seconds(1.7);  // past a volley's pause
        EXPECT_GT(BulletCount(), fired) << "and so does the fire";
        EXPECT_EQ(overheats, 1);

        ClearArena();
    }
}

TEST_F(DroneArena, HoldsFireWithoutSightAndGoesOnWithTheSameVolley) {
    MakeDrone();
    drone->MinBulletPerVolley = drone->MaxBulletPerVolley = 10;
    Frames(3);
    ASSERT_EQ(BulletCount(), 1u);
    GameObject* wall = Wall("Wall", {0, 5, 15}, {20, 20, 1});
    Seconds(2);
    EXPECT_EQ(BulletCount(), 1u);
    EXPECT_FLOAT_EQ(drone->CurrentEnergy, 99.5f) << "seeing nothing costs nothing";
    wall->SetActive(false);
    Frames(1);
    EXPECT_EQ(BulletCount(), 2u) << "no new pause: the volley goes on at once";
    EXPECT_EQ(drone->CurrentBulletPerVolley, 8);
}

TEST_F(DroneArena, FliesItsPatrolStopsAndPicksAnotherPoint) {
    // With fewer than two points there is nothing else to pick: the drone keeps the one it has
    // (or hovers where it is without any) and never draws endlessly.
    struct Case {
        int points;
        int keptIndex;  // for fewer than two points
    } cases[] = {{0, -1}, {1, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " points");
        MakeDrone({0, 10, 30});
        drone->MoveSpeed = 8;
        drone->StopMinTime = drone->StopMaxTime = 0.5f;
        drone->PatrolPos.clear();
        for (int i = 0; i < c.points; ++i)
            drone->PatrolPos.push_back(Point("P" + std::to_string(i), Vector3(8.f * static_cast<float>(i), 10, 40)));
        Frames(1);
        std::vector<int> visits = {drone->CurrentPatrolPosIdx};
        int stops = 0;
        State last = drone->CurrentState;
        for (int i = 0; i < 320; ++i) {  // 10 s
            const Vector3 before = drone->transform()->position();
            Frames(1);
            const float step = Vector3::Distance(before, drone->transform()->position());
            if (step > 0) {
                EXPECT_NEAR(step, 8 * kFrame, 1e-3) << "a straight flight at its speed";
            }
            if (drone->CurrentState == State::STOP && last == State::MOVING && c.points > 0) {
                ++stops;
                const Transform* point = drone->PatrolPos[static_cast<size_t>(drone->CurrentPatrolPosIdx)];
                EXPECT_LT(Vector3::Distance(drone->transform()->position(), point->position()), 1);
            }
            if (drone->CurrentState == State::MOVING && last == State::STOP) visits.push_back(drone->CurrentPatrolPosIdx);
            last = drone->CurrentState;
        }
        if (c.points >= 2) {
            EXPECT_GE(stops, 3);
            for (size_t v = 1; v < visits.size(); ++v) EXPECT_NE(visits[v], visits[v - 1]) << "never the point it is at";
        } else {
            EXPECT_GE(visits.size(), 3u);
            for (int v : visits) EXPECT_EQ(v, c.keptIndex);
            if (c.points == 0) {
                EXPECT_EQ(drone->transform()->position(), Vector3(0, 10, 30));
            }
        }
        ClearArena();
    }
}

TEST_F(DroneArena, AimsItsGunAheadOfThePlayerAndLobsGrenadesAtHim) {
    // The player runs along +x at 10 m/s; the gun is about 80 m from his aim point. Each bullet
    // aims at his aim point, moved by his run over the bullet's flight time, within 3 m.
    player->moveDir = {10, 0, 0};
    const Vector3 aim(0, 1.5f, 0);
    struct Case {
        float bulletSpeed;  // 0: no lead
    } cases[] = {{40}, {0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bullet speed " << c.bulletSpeed);
        SetBulletSpeed(c.bulletSpeed);
        MakeDrone({0, 12.5f, 80}, true);
        Seconds(3);
        const auto bullets = world.FindObjectsOfType<TestBullet>();
        ASSERT_GE(bullets.size(), 10u);
        for (TestBullet* b : bullets) {
            const Vector3 s = b->transform()->position();
            const Vector3 d = b->transform()->forward();
            ASSERT_LT(d.y, -0.05f);
            const Vector3 hit = s + d * ((aim.y - s.y) / d.y);  // where it crosses the aim point's height
            const float lead = c.bulletSpeed > 0 ? 10 * Vector3::Distance(s, aim) / c.bulletSpeed : 0;
            EXPECT_NEAR(hit.x, lead, 3.01f);
            EXPECT_NEAR(hit.z, 0, 3.01f);
            EXPECT_EQ(b->team, 1);
            EXPECT_FLOAT_EQ(b->damage, 100);
            EXPECT_EQ(b->owner.get(), drone->transform());
        }
        const auto grenades = world.FindObjectsOfType<TestGrenade>();
        ASSERT_GE(grenades.size(), 2u);
        for (TestGrenade* g : grenades) {
            EXPECT_TRUE(g->thrown);
            EXPECT_EQ(g->team, 1);
            EXPECT_LE(std::abs(g->target.x), 1.f) << "no lead for the launcher";
            EXPECT_LE(std::abs(g->target.z), 1.f);
        }
        ClearArena();
    }
}

TEST_F(DroneArena, DiesOnceBelowZeroHealth) {
    Template("Test/Wreck", R"({"prefab": {"name": "Wreck"}})");
    MakeDrone();
    drone->Health = 100;
    drone->DiePrefabs = Load("Test/Wreck");
    int deaths = 0;
    drone->OnHellicopterDieTrigger.Add([&] { ++deaths; });
    Frames(1);
    EXPECT_TRUE(bar->visible);
    EXPECT_FLOAT_EQ(bar->value, 1);

    BulletInfo bullet(40.f, names::kPlayerTeam);
    SendDamage(drone->gameObject(), bullet);
    ExplosionInfo blast(40, names::kPlayerTeam, nullptr, 0, true);
    SendDamage(drone->gameObject(), blast);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->value, 0.2f);
    SendDamage(drone->gameObject(), 20.f);
    EXPECT_FLOAT_EQ(drone->Health, 0);
    EXPECT_FALSE(drone->IsDestroyed) << "exactly 0 keeps it flying";
    drone->Damage(1);
    drone->Damage(1);  // a second hit in the frame of death
    EXPECT_TRUE(drone->IsDestroyed);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(bar->visible);
    Frames(1);
    EXPECT_FALSE(drone);
    EXPECT_EQ(Named("Wreck(Clone)").size(), 1u);
    Seconds(5.1);
    EXPECT_TRUE(Named("Wreck(Clone)").empty());
}

}  // namespace
}  // namespace game::bosstest
