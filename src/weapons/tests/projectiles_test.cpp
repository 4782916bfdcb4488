// The projectiles: the rocket homing onto the enemy nearest the camera's axis, the guided missile,
// a thrown item's flight and hits, the boomerang's two legs.
#include <cmath>

#include "engine/Input.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/BulletManager.h"
#include "weapons/FirstBoomerang.h"
#include "weapons/HomingMissile.h"
#include "weapons/MissileFlame.h"
#include "weapons/RPG7Bullet.h"
#include "weapons/ThrowingItem.h"
#include "weapons/tests/WeaponsTestSupport.h"

namespace game::weapons_test {
namespace {

using engine::Quaternion;
using engine::Rigidbody;

// Gives the flights an empty range with short physics steps. The helper below adds enemies by
// their angle from the view, which is what the rocket's choice of target depends on.
class ProjectilesTest : public WeaponsTest {
protected:
    void SetUp() override {
        // The base setup must run first, because the boxes switched off below are its own.
        WeaponsTest::SetUp();
        // A rocket at 30 units per second moves 0.3 units in a step of 0.01 s, less than the depth
        // of the 1-unit enemy boxes it has to meet.
        engine::Time::SetFixedDeltaTime(0.01f);
        // The range's boxes stay out of the way of these flights.
        for (GameObject* go : {target.go, shielded.go, wall, shield}) go->SetActive(false);
    }
    // An object tagged "Enemy" with a box collider, `angle` degrees right of the camera's axis
    // (the camera looks along +z from (0, 1.5, 0)), `distance` away.
    GameObject* EnemyAt(const char* name, float angle, float distance) {
        // Sine gives the sideways part and cosine the forward part: 15 degrees at distance 12
        // lands at about (3.1, 1.5, 11.6). The height equals the camera's, so the angle is purely
        // horizontal.
        const float a = angle * engine::Mathf::Deg2Rad;
        GameObject* go = Box(name, Vector3(std::sin(a) * distance, 1.5f, std::cos(a) * distance),
                             Vector3(1, 2, 1), names::kTagEnemy);
        auto* record = go->AddComponent<FakeTargetScript>();
        record->teamID = names::kEnemyTeam;
        return go;
    }
};

TEST_F(ProjectilesTest, RocketHomesOntoTheEnemyNearestTheCameraAxisAndExplodesOnce) {
    // Both unlocks are set together so that the turn rate below shows which of them takes
    // precedence.
    Unlock(0, Bit(GunAdvanceUnlockEnum::AT_SPECIAL1) | Bit(GunAdvanceUnlockEnum::AT_SPECIAL2));
    player->weaponMode = WeaponMode::RPG7;
    AimAt(Vector3(0, 1.5f, 10));
    EnemyAt("Wide", 60, 12);  // 50 degrees or more: never a candidate
    // All three enemies are 12 units away, so the angle alone can decide between them. Near is
    // created between the other two, so taking simply the first or the last one found would fail.
    GameObject* near = EnemyAt("Near", 15, 12);
    EnemyAt("Far", 35, 12);

    GameObject* rocket =
        BulletManager::Get()->CreateRPGBullet(Vector3(0, 1.5f, 0.5f), Vector3::zero, 500, true);
    ASSERT_NE(rocket, nullptr);
    auto* r = rocket->GetComponent<RPG7Bullet>();
    // Target and turn rate are read after one frame, while the rocket is still far from every
    // enemy.
    world.Step(1.0 / 30);
    EXPECT_FLOAT_EQ(r->m_AngleTurnSpeed, 180) << "AT_SPECIAL2 wins over AT_SPECIAL1";
    EXPECT_FLOAT_EQ(r->StartSpeed, 30);
    EXPECT_EQ(r->mTargetHomming.get(), near->transform());

    // At 30 units per second the 12 units take under half a second; the limit of 60 frames keeps a
    // rocket that misses from hanging the test.
    for (int i = 0; i < 60 && !r->isDestroy; ++i) world.Step(1.0 / 30);
    ASSERT_TRUE(r->isDestroy) << "the rocket reached the enemy";
    EXPECT_LT(Vector3::Distance(rocket->transform()->position(), near->transform()->position()), 1.5f);
    // The extra frames give further contacts a chance to set off a second blast before the count
    // is taken.
    world.StepFrames(20);
    EXPECT_EQ(TestExplosionScript::made, 1);
    auto explosions = engine::FindObjectsOfType<TestExplosionScript>();
    ASSERT_EQ(explosions.size(), 1u);
    ASSERT_EQ(explosions[0]->configs.size(), 1u);
    const auto& c = explosions[0]->configs[0];
    // The 500 is the damage passed to CreateRPGBullet, so this follows the value from launch to
    // explosion.
    EXPECT_FLOAT_EQ(c.damage, 500);
    EXPECT_EQ(c.team, 0);
    EXPECT_FLOAT_EQ(c.radius, 6);
    EXPECT_TRUE(c.direct);
    EXPECT_TRUE(c.ragdoll);
    // The Ref turns false once its object is destroyed, so the rocket's end can be checked without
    // touching a dangling pointer.
    engine::Ref<GameObject> alive(rocket);
    world.Step(4.0);
    world.StepFrames(130);
    EXPECT_FALSE(alive) << "the spent rocket goes 4 s after its blast";
}

TEST_F(ProjectilesTest, RocketsThatDoNotHome) {
    Unlock(0, Bit(GunAdvanceUnlockEnum::AT_SPECIAL1));
    // Nearer the axis than the enemy homed onto in the previous test, so the angle is not what
    // keeps these rockets from homing.
    EnemyAt("Ahead", 5, 30);
    AimAt(Vector3(0, 1.5f, 10));
    // Instantiates the prefab directly so that the held weapon and the team are both set before
    // the rocket's first frame. The 180 degree yaw sends it along -z, away from the enemy.
    auto launch = [&](WeaponMode held, int team) {
        player->weaponMode = held;
        GameObject* go = engine::Instantiate(BulletManager::Get()->rpgBulletPrefab.get(),
                                             Vector3(0, 1.5f, 0.5f), Quaternion::Euler(0, 180, 0));
        go->GetComponent<RPG7Bullet>()->UpdateTeamID(team);
        world.Step(1.0 / 30);
        return go->GetComponent<RPG7Bullet>();
    };
    EXPECT_FALSE(launch(WeaponMode::SMG, 0)->mTargetHomming) << "the grenade launcher's rockets never home";
    // The reverse of the launch above: the right weapon is held, but the rocket belongs to another
    // team. Homing needs both conditions.
    RPG7Bullet* enemyRocket = launch(WeaponMode::RPG7, 1);
    EXPECT_FALSE(enemyRocket->mTargetHomming);
    EXPECT_FLOAT_EQ(enemyRocket->m_AngleTurnSpeed, 0) << "enemy rockets keep their template's turn rate";

    // A player rocket that meets nothing (fired away from everything) goes after 5.5 s, unexploded.
    engine::Ref<GameObject> lost = launch(WeaponMode::RPG7, 0)->gameObject();
    // With the frame inside launch the rocket is about 5.33 s old here and 5.73 s old after the
    // second run, on either side of the 5.5 s limit.
    world.RunFor(5.3);
    EXPECT_TRUE(lost);
    world.RunFor(0.4);
    EXPECT_FALSE(lost);
    // Covers all three rockets launched in this test, not just the last.
    EXPECT_EQ(TestExplosionScript::made, 0);
}

TEST_F(ProjectilesTest, HomingMissilePassesThroughForTwoSecondsThenExplodesOnce) {
    GameObject* targetObj = GameObject::Create("MissileTarget");
    targetObj->transform()->SetPosition(Vector3(0, 1, 15));
    // At 10 degrees off, the missile has drifted about 5.3 units sideways by z = 30. Walls
    // reaching 20 units to each side cannot be missed.
    Box("Near wall", Vector3(0, 1, 5), Vector3(40, 4, 0.2f));
    Box("Far wall", Vector3(0, 1, 30), Vector3(40, 4, 0.2f));
    GameObject* proto = engine::Resources::Load<GameObject>("Prefabs/HomingMissile");
    ASSERT_NE(proto, nullptr);
    // The target lies straight along +z, so the starting yaw of 10 degrees is the whole error that
    // homing could correct.
    GameObject* go = engine::Instantiate(proto, Vector3(0, 1, 0), Quaternion::Euler(0, 10, 0));
    auto* missile = go->GetComponent<HomingMissile>();
    missile->Init(targetObj->transform());
    EXPECT_TRUE(missile->mCollider->isTrigger);
    world.Step(1.0 / 30);
    world.Step(1.0 / 30);
    // 15 units away: the first step turns it, and it flies straight from then on.
    EXPECT_TRUE(missile->_LossTarget);
    // At 10 degrees per second, one frame of 1/30 s turns it by at most a third of a degree, from
    // 10 to about 9.67.
    const float heading = go->transform()->eulerAngles().y;
    EXPECT_LT(heading, 10.0f);
    EXPECT_GT(heading, 9.0f) << "one step of at most 10 degrees per second";
    world.RunFor(1.0);
    // A missile still homing could have turned by up to 10 degrees in this second, so an unchanged
    // heading shows that the lost target stays lost.
    EXPECT_NEAR(go->transform()->eulerAngles().y, heading, 1e-3);
    EXPECT_FALSE(missile->isDestroy) << "through the near wall while still a trigger";

    engine::Ref<GameObject> alive(go);
    world.RunFor(3.0);
    EXPECT_FALSE(alive) << "it exploded at the far wall";
    EXPECT_EQ(TestExplosionScript::made, 1);
    auto explosions = engine::FindObjectsOfType<TestExplosionScript>();
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_FLOAT_EQ(explosions[0]->configs.at(0).damage, 1000);
    EXPECT_EQ(explosions[0]->configs.at(0).team, names::kEnemyTeam);
    EXPECT_FLOAT_EQ(explosions[0]->configs.at(0).radius, 4.5f);
    auto flames = engine::FindObjectsOfType<MissileFlame>();
    ASSERT_EQ(flames.size(), 1u);
    // The far wall is centred at z = 30 and is 0.2 thick, so its near face is at 29.9.
    EXPECT_NEAR(flames[0]->transform()->position().z, 29.9f, 0.5f);
    EXPECT_FLOAT_EQ(flames[0]->_sphereCollider->radius, 2);
}

TEST_F(ProjectilesTest, EnemyThrowFlightAndItsHitOnThePlayer) {
    // The throw's launch: 10 units on level ground under -9.81 gives t = sqrt(10 / 4.905) and a
    // speed change of (10 / t) × 1.8382 along the forward axis pitched up 20 degrees.
    auto* capsule = player->gameObject()->AddComponent<engine::CapsuleCollider>();
    capsule->height = 2;
    capsule->center = Vector3(0, 1, 0);
    player->transform()->SetPosition(Vector3(0, 0, 0));
    GameObject* item = GameObject::Create("Bottle");
    item->transform()->SetPosition(Vector3(0, 1, 10));
    item->transform()->LookAt(Vector3(0, 1, 0));
    auto* body = item->AddComponent<Rigidbody>();
    // The expected speed below has no mass in it, so a mass other than 1 shows that the launch
    // sets a speed change and not a fixed impulse.
    body->mass = 2;
    item->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    auto* throwing = item->AddComponent<ThrowingItem>();
    throwing->SetAIThrow(true);
    throwing->SetTarget(Vector3(0, 1, 0));
    // Read after SetTarget, which has already tilted the item; LookAt alone would have left it
    // level.
    const Vector3 forward = item->transform()->forward();
    EXPECT_NEAR(Vector3::Angle(forward, Vector3(0, 0, -1)), 20, 1e-3) << "pitched up 20 degrees";
    // The angle would be the same for a downward pitch, so the positive height of sin 20, about
    // 0.34, settles the direction.
    EXPECT_NEAR(forward.y, std::sin(20 * engine::Mathf::Deg2Rad), 1e-4);
    world.Step(1.0 / 30);
    const float t = std::sqrt(10.0f / 4.905f);
    // With t about 1.43 s this is roughly 12.9 units per second. Gravity takes about 0.11 off the
    // forward part in one frame, which the tolerance of 0.2 covers.
    EXPECT_NEAR(Vector3::Dot(body->velocity(), forward), 10 / t * 1.8382f, 0.2f);

    // The horizontal part is about 12.1 units per second, so the 10 units are crossed in some 0.8
    // s, well within this run. Later contacts must not add a second hit.
    world.RunFor(1.5);
    EXPECT_EQ(player->log.Count("Damage(BulletInfo)"), 1);
    EXPECT_EQ(player->log.Last("Damage(BulletInfo)"), "Damage(BulletInfo)(0, 10, true)");
    engine::Ref<GameObject> alive(item);
    EXPECT_TRUE(alive) << "a contact within 1.5 s does not remove it";
    world.RunFor(3.0);
    EXPECT_FALSE(alive) << "its 4 s of life are over";
}

TEST_F(ProjectilesTest, ThrowFlightTimeHasAPositiveMinimum) {
    const float g = -9.81f;
    EXPECT_NEAR(ThrowingItem::FlightTime(10, 0, g), std::sqrt(10 / 4.905f), 1e-5);
    // The height difference equal to the distance, and no gravity at all: no zero or infinite time.
    EXPECT_FLOAT_EQ(ThrowingItem::FlightTime(5, 5, g), ThrowingItem::kMinFlightTime);
    // With no gravity the division would be by zero, and the next call adds a zero distance, which
    // makes it 0 / 0. Both must end at the minimum.
    EXPECT_FLOAT_EQ(ThrowingItem::FlightTime(5, 0, 0), ThrowingItem::kMinFlightTime);
    EXPECT_FLOAT_EQ(ThrowingItem::FlightTime(0, 0, 0), ThrowingItem::kMinFlightTime);

    GameObject* item = GameObject::Create("Rock");
    item->transform()->SetPosition(Vector3(0, 0, 0));
    auto* body = item->AddComponent<Rigidbody>();
    body->useGravity = false;
    engine::Physics::SetGravity(Vector3::zero);
    auto* throwing = item->AddComponent<ThrowingItem>();
    throwing->SetAIThrow(true);
    // Height and distance are both 5 and gravity is off, so the throw meets both degenerate cases
    // at once. The body must still get a finite velocity.
    throwing->SetTarget(Vector3(0, 5, 5));
    world.Step(1.0 / 30);
    const Vector3 v = body->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    // Compares the magnitude alone, because the pitch does not change how fast the item leaves.
    EXPECT_NEAR(v.magnitude(), 5 / ThrowingItem::kMinFlightTime * 1.8382f, 0.5f);
}

struct ThrowCase {
    const char* name;
    // 0 is not the same as -1: an item with 0 damage stuns, or deals 40 with THROW1, while a prop
    // without an item deals 1.
    int throwDamage;       // -1: no pickable item on the prop
    bool throwUnlocked;    // THROW1
    bool allied;           // the hit box's owner counts the player's team as an ally
    bool slow;             // the prop rests (below 2 units per second)
    const char* expected;  // the hit box's call, or "" for none
};

TEST_F(ProjectilesTest, PlayerThrowsOnHitBoxes) {
    const ThrowCase cases[] = {
        {"bare prop", -1, false, false, false, "Damage(DamageInfo)(1, 0, THROW)"},
        {"pickable with damage", 7, false, false, false, "Damage(DamageInfo)(7, 0, THROW)"},
        {"stun throw", 0, false, false, false, "StunAI(2.5)"},
        {"stun throw with THROW1", 0, true, false, false, "Damage(DamageInfo)(40, 0, THROW)"},
        {"allied box", -1, false, true, false, ""},
        {"resting prop", -1, false, false, true, ""},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Unlock(0, 0, c.throwUnlocked ? Bit(CharacterUnlockEnum::THROW1) : 0);
        Enemy e = MakeEnemy("ThrowTarget", Vector3(0, 1, 5));
        // The hit box looks the same as in the other rows; this list on its owner is what makes
        // the throw pass without a call.
        if (c.allied) e.record->alliedTeams = {names::kPlayerTeam};
        GameObject* prop = GameObject::Create("Prop");
        prop->transform()->SetPosition(Vector3(0, 1, 3));
        auto* body = prop->AddComponent<Rigidbody>();
        body->useGravity = false;
        prop->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        if (c.throwDamage >= 0) prop->AddComponent<TestPickableItem>()->throwDamage = c.throwDamage;
        auto* breakable = prop->AddComponent<TestBreakable>();
        prop->AddComponent<ThrowingItem>();
        // The gap to the enemy is 2 units. At 10 per second it closes in about 0.2 s of the 0.5 s
        // run. At 1.5 per second the prop covers 2.25 units in 1.5 s, so it does reach the box,
        // and its low speed is what prevents the hit.
        body->SetVelocity(Vector3(0, 0, c.slow ? 1.5f : 10));
        world.RunFor(c.slow ? 1.5 : 0.5);
        const bool hit = c.expected[0] != 0;
        if (hit) {
            // Exactly one call of any kind: a prop that stuns must not also deal damage, and one
            // that stays in contact must not hit again.
            ASSERT_EQ(e.box->log.calls.size(), 1u);
            EXPECT_EQ(e.box->log.calls[0].text, c.expected);
            EXPECT_EQ(breakable->breaks, 1);
            engine::Ref<GameObject> alive(prop);
            world.RunFor(1.1);
            EXPECT_FALSE(alive) << "removed 1 s after it hit";
        } else {
            EXPECT_TRUE(e.box->log.calls.empty());
            EXPECT_EQ(breakable->breaks, 0);
            // A prop that hit nothing is not removed after 1 s, so it is cleared by hand before
            // the next row.
            engine::Destroy(prop);
        }
        engine::Destroy(e.go);
        world.Step(1.0 / 30);
    }
}

// Starts each test with a boomerang beside the player that is ready to launch. Its source is
// already set, because the return leg flies back to it.
class BoomerangTest : public ProjectilesTest {
protected:
    FirstBoomerang* boomerang = nullptr;
    TestPickableItem* pickable = nullptr;
    void SetUp() override {
        ProjectilesTest::SetUp();
        GameObject* go = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/Boomerang"),
                                             Vector3(0.4f, 1, 1), Quaternion::identity);
        boomerang = go->GetComponent<FirstBoomerang>();
        pickable = go->AddComponent<TestPickableItem>();
        // Linked by hand because the pickable is added after the prefab was instantiated.
        boomerang->pickableComp = pickable;
        boomerang->SetSource(player->transform());
        world.Step(1.0 / 30);
    }
};

TEST_F(BoomerangTest, OutToTheEnemyAndBackToThePlayer) {
    // The fixture's setup switched this enemy off, so it must be active again before the aim can
    // find it.
    target.go->SetActive(true);
    AimAt(target.go);
    ASSERT_TRUE(boomerang->Launch());
    EXPECT_TRUE(boomerang->isLaunched);
    EXPECT_FALSE(boomerang->isFlyBack);
    // Launch takes its target from what the player is aiming at, which is why AimAt comes first.
    EXPECT_EQ(boomerang->target.get(), target.go->transform());
    EXPECT_FLOAT_EQ(boomerang->curveDir, 6);
    EXPECT_TRUE(boomerang->rigidbody->isKinematic);
    EXPECT_TRUE(boomerang->rotate->enabled()) << "spinning";

    // Out: at least 1 s, ending on the enemy, hitting it on the way in.
    int frames = 0;
    // A leg of 1 s takes about 30 frames; the cap of 120 ends the loop if the boomerang never
    // turns.
    while (!boomerang->isFlyBack && frames < 120) {
        world.Step(1.0 / 30);
        ++frames;
    }
    ASSERT_TRUE(boomerang->isFlyBack);
    // The minimum leg of 1 s is 30 frames, with one frame allowed for rounding.
    EXPECT_GE(frames, 29);
    EXPECT_EQ(boomerang->target.get(), player->transform()) << "the return follows the player";
    // The two ends swap at the turn: the enemy becomes the source and the player the target. A new
    // throw therefore needs its source set again.
    EXPECT_EQ(boomerang->source(), target.go->transform());
    EXPECT_FLOAT_EQ(boomerang->curveDir, -2);
    EXPECT_GE(target.box->log.Count("Damage(BulletInfo)"), 1);
    EXPECT_EQ(target.box->log.Last("Damage(BulletInfo)"), "Damage(BulletInfo)(100, 0)");

    // Back: it stops within 2 units of the player, without landing on it, and drops as a pickable.
    player->transform()->SetPosition(Vector3(1, 0, 0));
    frames = 0;
    while (boomerang->isLaunched && frames < 120) {
        world.Step(1.0 / 30);
        ++frames;
    }
    ASSERT_FALSE(boomerang->isLaunched);
    const float d = Vector3::Distance(boomerang->transform()->position(), player->transform()->position());
    EXPECT_LT(d, 2.0f);
    EXPECT_GT(d, 0.01f);
    // In flight the body was kinematic and moved along the leg by script; clearing the flag hands
    // it back to physics.
    EXPECT_FALSE(boomerang->rigidbody->isKinematic) << "it falls";
    EXPECT_FALSE(boomerang->rotate->enabled());
    EXPECT_EQ(player->log.Count("AddPickable"), 1);
}

TEST_F(BoomerangTest, LegTimingLongFramesAndALostTarget) {
    // 5 units at 20 per second: the minimum leg of 1 s; the arch peaks gravity × 1² / 8 halfway.
    AimAt(Vector3(0.4f, 1, 6));
    // The post is 0.4 deep around z = 6.2, so its near face is at z = 6, exactly 5 units ahead of
    // the boomerang. At 20 per second that would take 0.25 s, which is raised to 1 s.
    Box("Post", Vector3(0.4f, 1, 6.2f), Vector3(0.4f, 2, 0.4f));
    ASSERT_TRUE(boomerang->Launch());
    EXPECT_FLOAT_EQ(boomerang->duration, 1.0f);
    EXPECT_FALSE(boomerang->target) << "a point, not an object";

    // One long frame past the leg's end lands on the end, not beyond it.
    engine::Time::SetMaximumDeltaTime(5);
    // The raised maximum lets all 2.5 s arrive as one frame. With the limit of 1/3 s put back
    // below, the step would be cut short and never overshoot the 1 s leg.
    world.Step(2.5);
    EXPECT_LT(Vector3::Distance(boomerang->transform()->position(), boomerang->targetPos), 0.5f);
    world.Step(1.0 / 30);
    EXPECT_TRUE(boomerang->isFlyBack);
    engine::Time::SetMaximumDeltaTime(1.0f / 3);
    world.RunFor(3.0);
    EXPECT_FALSE(boomerang->isLaunched);

    // An enemy destroyed in flight: the leg ends at its last position.
    Enemy runner = MakeEnemy("Runner", Vector3(0, 1.5f, 12));
    // The first flight ended near the player, so the boomerang is put back at its starting point
    // for a known leg.
    boomerang->transform()->SetPosition(Vector3(0.4f, 1, 1));
    boomerang->SetSource(player->transform());  // as the player does before every throw
    AimAt(runner.go);
    ASSERT_TRUE(boomerang->Launch());
    // Ten frames are a third of a second into a leg of at least 1 s, so the enemy disappears in
    // mid-flight.
    world.StepFrames(10);
    // Copied before the enemy is destroyed, since its transform cannot be read afterwards.
    const Vector3 last = runner.go->transform()->position();
    engine::Destroy(runner.go);
    int frames = 0;
    while (!boomerang->isFlyBack && frames < 120) {
        world.Step(1.0 / 30);
        ++frames;
    }
    ASSERT_TRUE(boomerang->isFlyBack);
    // Of a leg of about 30 frames, 10 have already passed; staying under 60 shows that the leg
    // kept its timing and did not stall when the target vanished.
    EXPECT_LT(frames, 60);
    EXPECT_LT(Vector3::Distance(boomerang->transform()->position(), last), 0.5f);
}

TEST_F(BoomerangTest, ThrowsThatSetUpNoLeg) {
    AimAt(Vector3(0, 50, 0));  // the sky
    EXPECT_FALSE(boomerang->Launch());
    // This box is solid enough to aim at but carries the tag for things the player's shots ignore,
    // so it is a second way to have no end point, apart from aiming at nothing.
    Box("Glass", Vector3(0, 1.5f, 5), Vector3(2, 2, 0.1f), names::kTagExceptPlayerBullet);
    AimAt(Vector3(0, 1.5f, 5));
    EXPECT_FALSE(boomerang->Launch()) << "the player keeps it";
    // Checked after both refusals: neither may leave the boomerang marked as launched or spinning
    // in the player's hand.
    EXPECT_FALSE(boomerang->isLaunched);
    EXPECT_FALSE(boomerang->rotate->enabled());
}

}  // namespace
}  // namespace game::weapons_test
