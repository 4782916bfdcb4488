// The bosses' templates played with the real hit boxes, bullets, missiles and mission manager of the
// other libraries (linked, never included): the player's bullets reach each boss through its hit
// boxes, the helicopter boss's missiles fly and blow up, and a boss's death wins the mission.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boss_support.h"
#include "bosses/AIDroneBoss.h"
#include "bosses/AIHelicopter.h"
#include "bosses/AINhayDu.h"
#include "bosses/AISpiderBoss.h"
#include "bosses/AITransformerBoss.h"
#include "bosses/AIVehicle.h"
#include "bosses/AiHelicopterBoss.h"
#include "bosses/TransformerSkillMissile.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "missionapi/Directory.h"

namespace game::bosstest {
namespace {

using engine::Quaternion;

// Needs TAVIK_NET_ASSETS defined by the build as a path literal. The engine resolves the templates
// that the tests load against this root.
engine::WorldOptions GameAssets() {
    engine::WorldOptions o;
    o.assetRoot = TAVIK_NET_ASSETS;
    return o;
}

// BossArena is told not to put up its fake manager, so a test that needs a mission manager makes
// the real one with Manager(). The ground slab is 1 high and centred at y = -0.5, so its top lies
// at y = 0, the height the landing and blast checks below count from.
class Wiring : public BossArena {
protected:
    Wiring() : BossArena(GameAssets(), /*fakeManager=*/false) {
        SetBulletSpeed(120);
        Wall("Ground", {0, -0.5f, 0}, {400, 1, 400});
    }

    // The real mission manager, with designer fields.
    IGameManager* Manager(const std::string& fields = "{}") {
        // `fields` is spliced into the JSON as it stands, so it must be a complete object; "{}"
        // leaves the component's own defaults. The same path is registered again on each call,
        // which is how the death test gives every round its own fields.
        Template("Test/GameManager",
                 R"({"prefab": {"name": "GameManager", "components": [{"type": "GameManager", "fields": )" + fields +
                     "}]}}");
        GameObject* go = engine::Instantiate(Load("Test/GameManager"), Vector3::zero, Quaternion::identity);
        if (!go) return nullptr;
        // A copy starts out with "(Clone)" in its name, as the Named() lookups below show. The
        // manager gets its scene name back so that a lookup by that name finds it.
        go->SetName(names::kGameManager);
        managerObject = go;
        return go->GetComponent<IGameManager>();
    }

    GameObject* Spawn(const std::string& path, Vector3 at) {
        return engine::Instantiate(Load(path), at, Quaternion::identity);
    }

    // A player's pistol bullet from the weapons' template, fired at `target` from 12 m to its left
    // (farther than the step a bullet takes when it is made, before it knows its shooter).
    void Shoot(Vector3 target, float damage, int team = names::kPlayerTeam) {
        // For a target at (0, 10, 30) the bullet starts at (-12, 10, 30) and looks along +x. At
        // speed 120 it covers the 12 m in 0.1 s, which the callers' waits after a shot must allow
        // for.
        const Vector3 from = target + Vector3(-12, 0, 0);
        GameObject* bullet = engine::Instantiate(Load("Prefabs/PistolBullet"), from,
                                                 Quaternion::LookRotation(target - from));
        // A failed ASSERT leaves only this helper, not the test that called it. The test then runs
        // on without a hit and fails at its own checks.
        ASSERT_NE(bullet, nullptr);
        auto* script = bullet->GetComponent<IBulletScript>();
        ASSERT_NE(script, nullptr) << "the weapons' bullet is the damage model's BulletScript";
        // Team and damage reach the bullet only here, after it was made. The shooter is the
        // player's transform for an enemy bullet too, so the team is what differs between the two
        // kinds of shot.
        script->InitBulletInfo(team, damage, 120, 0, 0, player->transform());
    }

    // Kept as a Ref so that the death test can wire a boss to the manager and destroy it at the
    // end of each round.
    engine::Ref<GameObject> managerObject;
};

// ---- bullets through the hit boxes

std::function<Transform*(GameObject*)> At(const char* path) {
    // Looks the child up when it is called, not when the table is built, since no boss exists yet
    // at that time. The captured pointer must outlive the function; the callers pass literals.
    return [path](GameObject* b) { return b->transform()->Find(path); };
}

// Each row spawns one boss, reads its values, fires an enemy bullet that must change nothing, then
// a player bullet that must change each value by the row's drop. A drop is before minus after, so
// a total that grows from 0 to 40 counts as -40.
TEST_F(Wiring, PlayerBulletsHurtEachBossThroughItsHitBoxesAndEnemyBulletsDoNot) {
    using Values = std::function<std::vector<float>(GameObject*)>;
    // `values` and `drops` must return lists of the same length and order, for they are compared
    // index by index. `prepare` may be null; `drops` receives the boss because the drone's
    // expected loss is read from the boss itself.
    struct Case {
        const char* name;
        const char* path;
        std::function<Transform*(GameObject*)> aimAt;  // what the bullet is fired at
        std::function<void(GameObject*)> prepare;
        Values values;
        std::function<std::vector<float>(GameObject*, float)> drops;  // by a hit of the given damage
    } cases[] = {
        {"helicopter", "Prefabs/Boss/Helicopter", At("Body"), nullptr,
         [](GameObject* b) { return std::vector<float>{b->GetComponent<AIHelicopter>()->Health}; },
         [](GameObject*, float d) { return std::vector<float>{d}; }},
        {"helicopter boss: its first phase's pool", "Prefabs/Boss/HelicopterBoss", At("Body"), nullptr,
         [](GameObject* b) {
             // All three pools are read so that the test also notices damage that lands in the
             // wrong phase: a hit of 40 must give drops of 40, 0 and 0.
             auto* h = b->GetComponent<AiHelicopterBoss>();
             return std::vector<float>{h->m_RemainGetDamagePhaseMissileTime, h->m_RemainGetDamagePhaseBanDan,
                                       h->m_RemainGetDamagePhaseMissileFlame};
         },
         [](GameObject*, float d) { return std::vector<float>{d, 0, 0}; }},
        {"spider boss", "Prefabs/Boss/SpiderBoss", At("Body"), nullptr,
         [](GameObject* b) { return std::vector<float>{b->GetComponent<AISpiderBoss>()->health}; },
         [](GameObject*, float d) { return std::vector<float>{d}; }},
        {"drone boss, shield up: the shield takes the hit and drains the energy", "Prefabs/Boss/DroneBoss", At("Body"),
         [](GameObject* b) {
             // Without this the boss's own shots would lower CurrentEnergy between the two
             // readings, and the difference would no longer be that of the one hit.
             auto* d = b->GetComponent<AIDroneBoss>();
             d->EnergyPerShot = d->EnergyPerGreShot = 0;  // only the hit drains it
         },
         [](GameObject* b) {
             // Health is read along with the energy to show that the shield stops the bullet:
             // health must drop by 0 while the energy falls.
             auto* d = b->GetComponent<AIDroneBoss>();
             return std::vector<float>{d->Health, d->CurrentEnergy};
         },
         [](GameObject* b, float) {
             // The loss is the boss's own amount per hit and does not depend on the bullet's 40,
             // hence the unnamed damage parameter.
             return std::vector<float>{0, b->GetComponent<AIDroneBoss>()->EnergyPerBulletHit};
         }},
        {"transformer boss: its total grows", "Prefabs/Boss/TransformerBoss", At("MainBody"), nullptr,
         [](GameObject* b) { return std::vector<float>{b->GetComponent<AITransformerBoss>()->_tongDame}; },
         [](GameObject*, float d) { return std::vector<float>{-d}; }},
        {"paratrooper: the chest's box feeds its agent's health", "Prefabs/Boss/Paratrooper",
         [](GameObject* b) {
             // The agent's body leaves the agent at its start and follows it on its own.
             return b->GetComponent<IHealthScript>()->animator()->transform()->Find("Spine/Chest");
         },
         nullptr, [](GameObject* b) { return std::vector<float>{b->GetComponent<IHealthScript>()->health()}; },
         [](GameObject*, float d) { return std::vector<float>{d}; }},
        {"drone boss, shield down", "Prefabs/Boss/DroneBoss", At("Body"),
         [](GameObject* b) { b->transform()->Find("Shield")->gameObject()->SetActive(false); },
         [](GameObject* b) { return std::vector<float>{b->GetComponent<AIDroneBoss>()->Health}; },
         [](GameObject*, float d) { return std::vector<float>{d}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Ref<GameObject> boss = Spawn(c.path, {0, 10, 30});
        ASSERT_TRUE(boss);
        // Lets the boss start up before it is changed or measured. The paratrooper's body, for
        // one, leaves its agent at the start, and its chest is then found through the animator.
        Frames(2);
        if (c.prepare) c.prepare(boss.get());
        const float damage = 40;

        // Read after `prepare`, so its changes are not counted as damage. The reading also serves
        // the second shot, as the enemy's bullet is shown to leave it unchanged.
        const std::vector<float> before = c.values(boss.get());
        // The aim point is worked out anew for each shot because the boss may have moved. The
        // bullet flies straight from there, so the boss must not drift out of its path within the
        // few frames of flight.
        Shoot(c.aimAt(boss.get())->position(), damage, names::kEnemyTeam);
        Frames(4);
        EXPECT_EQ(c.values(boss.get()), before) << "an enemy's bullet does not count";

        Shoot(c.aimAt(boss.get())->position(), damage);
        Frames(4);
        const std::vector<float> after = c.values(boss.get());
        const std::vector<float> drops = c.drops(boss.get(), damage);
        // Guards the indexing below. It is an ASSERT because reading past the shorter list would
        // be undefined.
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) EXPECT_FLOAT_EQ(before[i] - after[i], drops[i]) << "value " << i;
        // The extra frame lets the destruction take effect before the next row spawns its boss at
        // the same place, where the old one could catch the bullet.
        engine::Destroy(boss.get());
        Frames(1);
    }
}

// ---- the spider boss's fire wall

TEST_F(Wiring, TheSpiderBossFireWallKillsThePlayerItReaches) {
    GameObject* go = Spawn("Prefabs/Boss/SpiderBoss", Vector3::zero);
    ASSERT_NE(go, nullptr);
    GameObject* wall = go->transform()->Find("FireWall")->gameObject();
    // Out of reach at first: with a radius of 0.5 the player's sphere comes no nearer than 3.5 m
    // to the wall's centre.
    player->transform()->SetPosition(wall->transform()->position() + Vector3(0, 0, 4));
    // The player needs a body and a collider for the physics to report a contact. Kinematic and
    // without gravity, it stays exactly where the test puts it.
    auto* body = player->gameObject()->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    player->gameObject()->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    Frames(2);
    // Switched on only once the player stands clear, so the first count covers a burning wall that
    // touches nobody.
    wall->SetActive(true);
    Frames(4);
    EXPECT_EQ(player->log.Count("MainPlayerDieByDeathBox"), 0) << "not while it stands away";
    // Nothing but the player's position changes here, so a death logged after this comes from the
    // contact. The check is "at least 1" because the contact may be reported in more than one
    // frame.
    player->transform()->SetPosition(wall->transform()->position());
    Frames(4);
    EXPECT_GE(player->log.Count("MainPlayerDieByDeathBox"), 1);
}

// ---- the helicopter boss's missiles

TEST_F(Wiring, TheHelicopterBossLaunchesRealMissilesThatFlyAtThePlayerAndBlowUp) {
    GameObject* go = Spawn("Prefabs/Boss/HelicopterBoss", {0, 20, 40});
    ASSERT_NE(go, nullptr);
    // The boss gets a test health bar, already visible, before any frame runs, so the bar is in
    // place when the boss starts.
    auto* bar = GameObject::Create("BossBar")->AddComponent<TestHPBar>();
    bar->visible = true;
    go->GetComponent<AiHelicopterBoss>()->HPBar = bar;

    engine::Ref<GameObject> missile;
    // Steps one frame at a time to catch the missile close to its launch, before it has used up
    // its flight. With several in the air, the last one listed is taken.
    for (int frame = 0; frame < 32 * 20 && !missile; ++frame) {
        Frames(1);
        for (GameObject* m : Named("HomingMissile(Clone)")) missile = m;
    }
    ASSERT_TRUE(missile) << "its first phase launches the weapons' homing missile";
    auto* body = missile->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    auto* homing = missile->GetComponent<IHomingMissile>();
    ASSERT_NE(homing, nullptr);

    const Vector3 start = missile->transform()->position();
    // The player is not moved in this test, so one reading of its position serves both distances
    // below.
    const Vector3 aim = player->transform()->position();
    Frames(8);
    ASSERT_TRUE(missile) << "it flies a while";
    const Vector3 now = missile->transform()->position();
    EXPECT_GT((now - start).magnitude(), 2.f) << "it moves";
    EXPECT_LT((now - aim).magnitude(), (start - aim).magnitude()) << "toward the player";

    // The Ref turns false once the missile is destroyed, which ends the wait early. The limit only
    // keeps a missile that never ends from hanging the test.
    for (int frame = 0; frame < 32 * 12 && missile; ++frame) Frames(1);
    EXPECT_FALSE(missile) << "it ends within its life";
    EXPECT_FALSE(Named("RocketExplosion(Clone)").empty()) << "one of them blew up on what it hit";
}

// ---- the transformer's missile rain

TEST_F(Wiring, TheMissileRainsMissilesFallOnTheirMarkedPointsAndBlowUp) {
    player->transform()->SetPosition({0, 0, 15});
    GameObject* go = Spawn("Prefabs/Boss/TransformerBoss", Vector3::zero);
    ASSERT_NE(go, nullptr);
    // Done before the first frame, so the boss never gets a phase to run and cannot launch
    // missiles of its own among the counted ones.
    go->GetComponent<AITransformerBoss>()->PhaseList.clear();  // only the rain, started by hand
    auto* rain = go->transform()->Find("Skills/MissileRain")->GetComponent<TransformerSkillMissile>();
    ASSERT_NE(rain, nullptr);
    Frames(1);
    rain->DoAction();
    // A single frame, so that only the first missile of the rain and its marker exist when they
    // are counted.
    Frames(1);
    const auto missiles = Named("TransformerMissile(Clone)");
    const auto markers = Named("TransformerMissileMarker(Clone)");
    ASSERT_EQ(missiles.size(), 1u);
    ASSERT_EQ(markers.size(), 1u);
    engine::Ref<GameObject> missile = missiles[0];
    // Copied now for the comparison at the end, by which time the marker itself may be gone.
    const Vector3 marked = markers[0]->transform()->position();
    const Vector3 start = missile->transform()->position();
    // Measures the offset from the point 20 m above the player at z = 15. A start at (3, 20, 19)
    // leaves (3, 0, 4), whose length of 5 is within the limit.
    EXPECT_LE((start - Vector3(0, 20, 0) - Vector3(0, 0, 15)).magnitude(), 5.2f) << "20 m above a point near the player";

    Frames(8);
    ASSERT_TRUE(missile);
    const Vector3 now = missile->transform()->position();
    EXPECT_LT(now.y, start.y - 2) << "it falls";
    EXPECT_NEAR(now.x, start.x, 0.05f) << "straight down";
    EXPECT_NEAR(now.z, start.z, 0.05f);

    // Stops at the first blast. Running on could let later missiles of the rain add theirs, and
    // the check for exactly one would fail.
    for (int frame = 0; frame < 32 * 3 && Named("RocketExplosion(Clone)").empty(); ++frame) Frames(1);
    const auto blasts = Named("RocketExplosion(Clone)");
    ASSERT_EQ(blasts.size(), 1u) << "it blows up on the ground";
    EXPECT_LT((blasts[0]->transform()->position() - Vector3(start.x, 0, start.z)).magnitude(), 1.f);
    EXPECT_NEAR(marked.x, start.x, 0.01f) << "its marker stands under it (no navigation mesh here)";
    EXPECT_NEAR(marked.z, start.z, 0.01f);
}

// ---- an enemy vehicle

TEST_F(Wiring, AnEnemyVehicleFromItsTemplateRamsThePlayerAndBlowsUpWhenStuck) {
    // All stands along z: the car at 0, the player at 25, the wall's near face at 39.5 and the
    // target at 60. The wall lies before the target, so the car gets stuck instead of arriving.
    GameObject* target = GameObject::Create("VehicleTarget");
    target->transform()->SetPosition({0, 0, 60});
    player->transform()->SetPosition({0, 0.5f, 25});
    auto* body = player->gameObject()->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    player->gameObject()->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    // A wall past the player stops the car.
    Wall("Wall", {0, 1, 40}, {20, 3, 1});

    GameObject* go = Spawn("Prefabs/Boss/EnemyVehicle", {0, 1.2f, 0});
    ASSERT_NE(go, nullptr);
    engine::Ref<AIVehicle> car = go->GetComponent<AIVehicle>();
    ASSERT_TRUE(car);
    // Set before the first frame, because the car turns the name into MoveTarget during the frames
    // below.
    car->MoveTargetName = "VehicleTarget";  // the scene names its target
    car->Mode = AIVehicleMode::Move2Straight;  // no sideways steps: the player stands in its way
    // Empty before the start and holding one entry after it: this shows that the car collects the
    // ram itself and does not get it from the template's fields.
    ASSERT_EQ(car->ListDeathBox.size(), 0u);
    Frames(2);
    ASSERT_EQ(car->ListDeathBox.size(), 1u) << "its ram, found among its children";
    EXPECT_FALSE(car->isTurnOnDeathBox) << "off while it stands";
    EXPECT_EQ(car->MoveTarget.get(), target->transform());

    bool rammedAtSpeed = false;
    // The flag is overwritten each frame, so after the loop it tells whether the ram was on in the
    // frame of the death, not just at some time before. The test of `car` covers a car that is
    // already gone.
    for (int frame = 0; frame < 32 * 12 && player->log.Count("MainPlayerDieByDeathBox") == 0; ++frame) {
        Frames(1);
        rammedAtSpeed = car && car->isTurnOnDeathBox;
    }
    EXPECT_GE(player->log.Count("MainPlayerDieByDeathBox"), 1) << "it drives at the player and its ram kills";
    EXPECT_TRUE(rammedAtSpeed);
    // Takes the player out of the way so that the car can drive on to the wall.
    player->gameObject()->SetActive(false);

    int stuck = 0;
    ASSERT_TRUE(car);
    // Added only after the ramming, so the count covers the stop at the wall. Exactly 1 is
    // expected even though the car may stand there for some frames before it blows up.
    car->OnStuckEvent.Add([&] { ++stuck; });
    for (int frame = 0; frame < 32 * 20 && car; ++frame) Frames(1);
    EXPECT_EQ(stuck, 1) << "stopped by the wall";
    EXPECT_FALSE(car) << "and blown up";
    EXPECT_FALSE(Named("RocketExplosion(Clone)").empty());
}

// ---- a boss's death wins the mission

TEST_F(Wiring, ABossDeathReachesTheMissionManagersWin) {
    // Two routes to a win: the helicopter is counted by the manager against its
    // HelicopterCountToWin, the others call "OnWin" through their death lists. `killingHit` must
    // exceed the boss's health, since one bullet has to do it.
    struct Case {
        const char* name;
        const char* path;
        std::string managerFields;
        bool wireDeathToWin;  // the scene wires the boss's death list to the manager's "OnWin"
        float killingHit;
    } cases[] = {
        {"helicopter counted toward the helicopter goal", "Prefabs/Boss/Helicopter", R"({"HelicopterCountToWin": 1})",
         false, 2000},
        {"spider boss's death list", "Prefabs/Boss/SpiderBoss", "{}", true, 9000},
        {"drone boss's death list", "Prefabs/Boss/DroneBoss", "{}", true, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the boss, so that it is there when the boss starts. The check after it makes
        // sure that the current instance is this round's manager and not the last one's.
        IGameManager* manager = Manager(c.managerFields);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(IGameManager::Instance(), manager);
        engine::Ref<GameObject> boss = Spawn(c.path, {0, 10, 30});
        ASSERT_TRUE(boss);
        if (c.wireDeathToWin) {
            if (auto* spider = boss->GetComponent<AISpiderBoss>()) spider->onSpiderBossDie.Add(managerObject.get(), "OnWin");
            if (auto* drone = boss->GetComponent<AIDroneBoss>()) {
                // With the shield up the bullet would only drain energy, as the hit box test
                // shows, and the drone would not die.
                drone->transform()->Find("Shield")->gameObject()->SetActive(false);
                drone->OnHellicopterDieTrigger.Add(managerObject.get(), "OnWin");
            }
        }
        Frames(2);
        Shoot(boss->transform()->Find("Body")->position(), c.killingHit);
        Seconds(1.5);
        EXPECT_TRUE(manager->WinAlready());
        // The count tells the routes apart: 0 means that the win came through the death list, 1
        // that the manager counted the helicopter.
        if (c.wireDeathToWin) EXPECT_EQ(manager->HelicpoterDiedCount(), 0);
        else EXPECT_EQ(manager->HelicpoterDiedCount(), 1);
        // The boss may already have removed itself after its death, hence the check.
        if (boss) engine::Destroy(boss.get());
        engine::Destroy(managerObject.get());
        // The time scale belongs to the engine, not to the manager, so it does not go away with
        // it. Set back to 1, it cannot change the length of the next round.
        engine::Time::SetTimeScale(1);
        Frames(1);
    }
}

TEST_F(Wiring, AParatrooperFromItsTemplateFallsWithItsAgentOffAndTakesTheMeshOnceLanded) {
    // Its brain steers its agent each frame; while it falls under its parachute, high above the
    // mesh, no agent of its own may take those orders (the agent wakes on the landing).
    Wall("Floor", {0, -0.5f, 20}, {30, 1, 30})->AddComponent<engine::NavMeshSource>();
    Template("Test/AIController", R"({"prefab": {"name": "AIController", "components": [
        {"type": "ControllerScript", "fields": {"layerMask": 256}}]}})");
    ASSERT_TRUE(Spawn("Test/AIController", Vector3::zero));
    // Starts before the trooper is spawned, so warnings from its very first frames are caught as
    // well.
    engine::LogCapture log;
    engine::Ref<GameObject> trooper = Spawn("Prefabs/Boss/Paratrooper", {0, 12, 20});
    ASSERT_TRUE(trooper);
    auto* chute = trooper->GetComponent<AINhayDu>();
    auto* agent = trooper->GetComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(chute && agent);
    // One second in, it must still hang above y = 8, so it has come down less than 4 of its 12 m.
    // The 6 seconds after that must suffice for the rest.
    Seconds(1);
    EXPECT_TRUE(chute->IsOnAir());
    EXPECT_GT(trooper->transform()->position().y, 8);
    EXPECT_FALSE(agent->isActiveAndEnabled()) << "no agent while it falls";
    Seconds(6);
    ASSERT_FALSE(chute->IsOnAir());
    EXPECT_NEAR(trooper->transform()->position().y, 0, 0.35f) << "landed on the ground";
    EXPECT_TRUE(agent->isActiveAndEnabled());
    EXPECT_TRUE(agent->isOnNavMesh());
    // These cover the whole fall and not just its end: an order given to the agent in mid-air, or
    // an agent woken too far from the mesh, would have left one of these warnings.
    EXPECT_FALSE(log.Contains("SetDestination needs", engine::LogLevel::Warn));
    EXPECT_FALSE(log.Contains("not close enough to the navigation mesh", engine::LogLevel::Warn));
}

}  // namespace
}  // namespace game::bosstest
