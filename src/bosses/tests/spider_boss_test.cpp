// The spider boss: its state stack and transitions, aiming, volleys, the dash against the arena's
// walls, patrol points, damage and death.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "boss_support.h"
#include "bosses/AISpiderBoss.h"
#include "bosses/InformSpiderBossCollision.h"
#include "bosses/SpiderBossStates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace game::bosstest {
namespace {

using engine::Quaternion;

// A fixture whose constructor builds the scene around the boss but not the boss itself. Each test
// calls MakeSpider once its settings are known, and several tests do so once per table row,
// destroying the spider before the next row reuses `boss`.
class SpiderArena : public BossArena {
protected:
    // A Ref rather than a plain pointer because tests outlive the boss: once its object is
    // destroyed the Ref reads false, which Top() and the death test rely on.
    engine::Ref<AISpiderBoss> boss;
    TestHPBar* bar = nullptr;
    GameObject* borders = nullptr;
    GameObject* fireWall = nullptr;

    SpiderArena() {
        // Both templates must be registered before MakeSpider runs, since it loads them by these
        // paths for the bullet and rocket volleys.
        Template("Test/Bullet", OneComponentTemplate("Bullet", "BossTestBullet"));
        Template("Test/Rocket", OneComponentTemplate("Rocket", "BossTestRocket"));
        bar = GameObject::Create("BossBar")->AddComponent<TestHPBar>();
        borders = GameObject::Create("Borders");
        fireWall = GameObject::Create("FireWall");
        fireWall->SetActive(false);
        // The player stands 20 units along +z, the way the guns point, so a fresh spider is
        // already aimed at him and a dash starts in his direction.
        player->transform()->SetPosition({0, 0, 20});
    }

    // A spider at the origin facing +z whose upper body and guns aim along +z (their -x axis).
    AISpiderBoss* MakeSpider(const std::function<void(AISpiderBoss&)>& setup = {}) {
        GameObject* go = GameObject::Create("Spider");
        boss = go->AddComponent<AISpiderBoss>();
        Transform* upper = Child(go, "Upper", {0, 2, 0});
        // A yaw of 90 degrees carries local -x onto world +z. A muzzle at local (-1, 0, 0)
        // therefore ends up at (0, 2, 1) in the world, one unit ahead of its gun.
        upper->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        boss->upperBody = upper;
        boss->rightGun = Child(upper->gameObject(), "RightGun");
        boss->leftGun = Child(upper->gameObject(), "LeftGun");
        boss->centerGun = Child(upper->gameObject(), "CenterGun");
        boss->rightGunBulletSpawn = Child(boss->rightGun->gameObject(), "Muzzle", {-1, 0, 0});
        boss->leftGunBulletSpawn = Child(boss->leftGun->gameObject(), "Muzzle", {-1, 0, 0});
        boss->centerGunBulletSpawn = Child(boss->centerGun->gameObject(), "Muzzle", {-1, 0, 0});
        boss->hpBar = bar;
        boss->health = 100;
        boss->borders = borders->transform();
        boss->layerMask = LevelMask();
        // PointA lies where the spider stands and PointB six units behind it, so a walk between
        // them needs a half turn first.
        boss->patrolPos = {Child(GameObject::Create("PointA"), "P", {0, 0, 0}), Child(GameObject::Create("PointB"), "P", {0, 0, -6})};
        boss->fireWallSkillParams.fireWallTransform = fireWall;
        boss->machineFireParams.bulletPrefab = Load("Test/Bullet");
        // Equal bounds take the chance out of the volley length: it is 3 shots each time.
        boss->machineFireParams.minBullets = boss->machineFireParams.maxBullets = 3;
        // Two shots a second, hence the gap of 0.5 s that the volley test measures.
        boss->machineFireParams.fireRate = 2;
        boss->machineFireParams.bulletDamage = 5;
        // Copied after the gun's values are set, so rockets share count, rate and damage. The
        // prefab has to be replaced after this copy, which would otherwise overwrite it with the
        // bullet.
        boss->rpgFireParams = boss->machineFireParams;
        boss->rpgFireParams.bulletPrefab = Load("Test/Rocket");
        // Nothing is due unless a test says so.
        boss->timeBetweenShots = boss->timeBetweenSkillsCasts = 1000;
        boss->stopMinTime = boss->stopMaxTime = 1000;
        // Runs last so that a test can override the defaults above, and before a frame has passed,
        // so the boss starts with the final values. The check matters because calling an empty
        // std::function throws.
        if (setup) setup(*boss);
        return boss;
    }

    // Gives "none" for a destroyed boss or an empty stack, so wait loops can compare names without
    // checking for null.
    std::string Top() const { return boss && boss->currentState() ? boss->currentState()->TypeName() : "none"; }

    // The states made top over `seconds` (several may follow one another within a frame).
    std::vector<std::string> Tops(double seconds) {
        // Transitions are read from the log because sampling Top() after each frame would miss a
        // state that came and went inside it. The capture has to exist before the frames run, and
        // the parsing depends on the exact wording of the two markers.
        engine::LogCapture logs;
        // The state already on top was entered before the capture began, so it is put in by hand
        // as the first entry.
        std::vector<std::string> out = {Top()};
        // The cast drops a part frame: with frames of 1/32 s, 0.7 s gives 22.4 and so 22 frames.
        Frames(static_cast<int>(seconds / kFrame));
        for (const auto& line : logs.Lines()) {
            for (const char* marker : {"State change to: ", "State revert back to: "}) {
                const auto at = line.text.find(marker);
                if (at == std::string::npos) continue;
                const auto from = at + std::string(marker).size();
                // The name runs from the end of the marker to the next '<', so "State change to:
                // FireState<" yields "FireState". If there is no '<', the count is huge and substr
                // stops at the end of the line.
                out.push_back(line.text.substr(from, line.text.find('<', from) - from));
            }
        }
        return out;
    }
};

// Each row sets up a fresh spider and compares the beginning of its state history with the
// expected one. Later transitions are allowed, so a row does not depend on the exact frame at
// which its time runs out.
TEST_F(SpiderArena, StatesFollowTheTransitionTable) {
    struct Case {
        const char* name;
        std::function<void(AISpiderBoss&)> setup;
        double seconds;
        std::vector<std::string> tops;
    } cases[] = {
        {"skills first, every skill a fire wall",
         [](AISpiderBoss& b) {
             // With both intervals at 0 a volley and a skill are due together. The expected list
             // holds no FireState, which pins down that skills are considered first.
             b.timeBetweenShots = b.timeBetweenSkillsCasts = 0;
             b.fireWallSkillParams.skillActiveTime = 0.1f;
         },
         0.7,
         {"IdleState", "FireWallSkillState", "IdleState", "FireWallSkillState", "IdleState", "FireWallSkillState",
          "IdleState", "FireWallSkillState", "IdleState"}},
        {"a volley pushed above the idle state",
         [](AISpiderBoss& b) { b.timeBetweenShots = 0.5f; },
         2.1,
         {"IdleState", "FireState", "IdleState", "FireState"}},
        {"a walk to the next patrol point",
         [](AISpiderBoss& b) {
             b.stopMinTime = b.stopMaxTime = 0.25f;
             // At 720 degrees a second a half turn takes 0.25 s, short enough for two whole idle,
             // turn and walk rounds to begin within the row's 3.2 s.
             b.bodyAngularSpeed = 720;
         },
         3.2,
         {"IdleState", "RotateBeforeMovingState", "MoveState", "IdleState", "RotateBeforeMovingState", "MoveState"}},
        {"a dash replaces the idle state",
         [](AISpiderBoss& b) {
             b.timeBetweenSkillsCasts = 0;
             // A share of 1 makes each skill a dash. The long idle time after dashing keeps a
             // patrol walk from slipping in between two dashes.
             b.useDashSkillPercentage = 1;
             b.dashSkillParams.dashSpeed = 40;
             b.dashSkillParams.minIdleTimeAfterDashing = b.dashSkillParams.maxIdleTimeAfterDashing = 1000;
         },
         1,
         {"IdleState", "DashSkillState", "IdleState", "DashSkillState", "IdleState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSpider(c.setup);
        // One frame lets the spider enter its first state; the histories below begin with
        // IdleState, which Tops() takes from the current top.
        Frames(1);
        const auto tops = Tops(c.seconds);
        // Has to stop the test when the history is too short, because the range built on the next
        // line would otherwise run past its end.
        ASSERT_GE(tops.size(), c.tops.size());
        EXPECT_EQ(std::vector<std::string>(tops.begin(), tops.begin() + static_cast<long>(c.tops.size())), c.tops);
        // The spider and its leftover bullets go before the next row, and the frame that follows
        // lets the destruction take effect.
        engine::Destroy(boss->gameObject());
        for (TestBullet* b : world.FindObjectsOfType<TestBullet>()) engine::Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(SpiderArena, AVolleyLeavesItsShotsAtItsRateAndTheIdleStateResumesWhereItWas) {
    MakeSpider([](AISpiderBoss& b) {
        b.timeBetweenShots = 0.5f;
        b.stopMinTime = b.stopMaxTime = 5;
    });
    Frames(1);
    // The pointer itself is kept because the test later asks for the same object, not merely
    // another IdleState: a volley is pushed above the idle state and must uncover it again.
    auto* idle = dynamic_cast<SpiderBossStates::IdleState*>(boss->currentState());
    ASSERT_NE(idle, nullptr);
    std::vector<double> shots;
    float timerAtPush = 0;
    // The limit of 64 frames, 2 s, ends the loop if shots fail to come. The third is expected
    // about 1.5 s in: 0.5 s of waiting and two gaps of 0.5 s.
    for (int i = 0; i < 64 && shots.size() < 3; ++i) {
        const size_t before = world.FindObjectsOfType<TestBullet>().size();
        // Read before the frame, so that the value kept is the one the idle state had on entering
        // the frame in which the volley was pushed.
        const float timer = idle->StopTimer();
        Frames(1);
        // Two states on the stack mean the volley lies above the idle state. The test for 0 keeps
        // the first such reading; the idle timer starts at 5 and is far from 0 here.
        if (boss->StateCount() == 2 && timerAtPush == 0) timerAtPush = timer;
        if (world.FindObjectsOfType<TestBullet>().size() > before) shots.push_back(engine::Time::timeAsDouble());
    }
    ASSERT_EQ(shots.size(), 3u);
    // A shot is noticed only at the end of a frame, so the gap may be off by one frame.
    EXPECT_NEAR(shots[1] - shots[0], 0.5, kFrame + 1e-6);
    EXPECT_NEAR(shots[2] - shots[1], 0.5, kFrame + 1e-6);
    Frames(1);
    EXPECT_EQ(boss->currentState(), idle) << "the volley is discarded after its last shot";
    // The volley lasts about a second, yet the timer may have lost just one frame since the
    // reading before the push. Had it run beneath the volley, about 4 s would be missing from the
    // tolerance's point of view as roughly a whole second.
    EXPECT_NEAR(idle->StopTimer(), timerAtPush - kFrame, 1e-4) << "the interrupted idle time did not run";
    for (TestBullet* b : world.FindObjectsOfType<TestBullet>()) {
        EXPECT_EQ(b->team, 1);
        EXPECT_FLOAT_EQ(b->damage, 5);
        EXPECT_EQ(b->owner.get(), boss->transform());
        const Vector3 toAim = (playerRecord->targetObjectTransform()->position() - b->transform()->position()).normalized();
        // A dot product of 0.9999 corresponds to a little under one degree between the bullet's
        // direction and the line to the aim point.
        EXPECT_GT(Vector3::Dot(b->transform()->forward(), toAim), 0.9999f) << "at the aim point, no spread set";
    }
    EXPECT_EQ(gm->log.Count("ShouldHighMusic"), 3);
}

TEST_F(SpiderArena, RocketVolleysAlternateLaunchersAcrossVolleys) {
    MakeSpider([](AISpiderBoss& b) {
        b.timeBetweenShots = 0.5f;
        b.useRpgPercentage = 1;
    });
    std::vector<bool> sides;
    // 96 frames are 3 s, enough for a first volley of three rockets and the start of a second.
    for (int i = 0; i < 96; ++i) {
        // Taken before the frame because the launcher has already been switched once the rocket is
        // out.
        const bool right = boss->UseRightGun();
        const size_t before = world.FindObjectsOfType<TestRocket>().size();
        Frames(1);
        if (world.FindObjectsOfType<TestRocket>().size() > before) sides.push_back(right);
    }
    // Four shots are the least that prove anything about a second volley: index 3 is its first
    // rocket and must come from the right. If each volley began again on the left, that one would
    // break the pattern.
    ASSERT_GE(sides.size(), 4u);
    for (size_t i = 0; i < sides.size(); ++i) EXPECT_EQ(sides[i], i % 2 == 1) << "left, right, left ... from the first";
    for (TestRocket* r : world.FindObjectsOfType<TestRocket>()) EXPECT_EQ(r->team, 1);
}

TEST_F(SpiderArena, TheUpperBodyHasADeadZoneAndTheGunsATolerance) {
    MakeSpider();
    Frames(1);
    struct Case {
        float offDegrees;
        // The rows sit on both sides of two limits: the body starts to turn between 4.9 and 5.1
        // degrees, and a rocket stops counting as aimed between 9 and 10.5. At 9 degrees both
        // hold, so the spider may fire rockets while still turning.
        bool turns;
        bool rocketAimed;
    } cases[] = {{4.9f, false, true}, {5.1f, true, true}, {9, true, true}, {10.5f, true, false}};
    const Quaternion straight = boss->upperBody->rotation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offDegrees);
        // The boss keeps last frame's rotations in fields of its own, so the offset goes into the
        // field as well as the transform; otherwise the two would disagree.
        boss->lastFrameUpperBodyRotation = Quaternion::AngleAxis(c.offDegrees, Vector3::up) * straight;
        boss->upperBody->SetRotation(boss->lastFrameUpperBodyRotation);
        // Aiming moves the guns and a muzzle, so they are put back to keep one row's result out of
        // the next.
        boss->lastFrameGunRotation = 0;
        boss->rightGun->SetLocalRotation(Quaternion::identity);
        boss->rightGunBulletSpawn->SetLocalPosition({-1, 0, 0});
        // Asked before the turn below, which would reduce the offset being judged.
        EXPECT_EQ(boss->IsLookingAtPlayer(true, true), c.rocketAimed);
        boss->RotateToLookAtPlayer();
        const float after = Quaternion::Angle(boss->upperBody->rotation(), straight);
        if (c.turns) {
            // A single call may turn the body by its angular speed times one frame and no more, so
            // that much is missing from the offset.
            EXPECT_NEAR(after, c.offDegrees - boss->upperBodyAngularSpeed * kFrame, 0.05f) << "one step toward him";
        } else {
            EXPECT_NEAR(after, c.offDegrees, 0.01f);
        }
        // The gradual turn has moved the body, so the offset is restored before the instant turn
        // is tried.
        boss->lastFrameUpperBodyRotation = Quaternion::AngleAxis(c.offDegrees, Vector3::up) * straight;
        boss->LookAtPlayerInstantly();
        // The dead zone holds for the instant turn too: from 5.1 degrees the body goes to 0, but
        // from 4.9 it stays where it is.
        EXPECT_NEAR(Quaternion::Angle(boss->upperBody->rotation(), straight), c.turns ? 0 : c.offDegrees, 0.05f);
    }
}

TEST_F(SpiderArena, ADashEndsAgainstABorderWallFarEnoughFromItsStart) {
    // Being under `borders` is what marks this wall as part of the arena's edge. The `true` keeps
    // its world position when it gets its parent.
    Wall("Wall", {0, 1, 10}, {20, 4, 1})->transform()->SetParent(borders->transform(), true);
    Wall("Outside", {0, 1, -10}, {20, 4, 1});
    struct Case {
        float minDashDistance;
        float stopsBefore;  // the dash's end along z
    } cases[] = {{2, 9.5f}, {50, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minDashDistance);
        MakeSpider([&](AISpiderBoss& b) {
            b.timeBetweenSkillsCasts = 0;
            b.useDashSkillPercentage = 1;
            b.dashSkillParams.dashSpeed = 8;
            b.dashSkillParams.minDashDistance = c.minDashDistance;
            b.dashSkillParams.minIdleTimeAfterDashing = b.dashSkillParams.maxIdleTimeAfterDashing = 1000;
            b.timeBetweenSkillsCasts = 0.01f;
        });
        // A body the walls stop nothing of: it moves by its transform, frozen for the physics.
        auto* rb = boss->gameObject()->AddComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->constraints = engine::RigidbodyConstraints::FreezeAll;
        Transform* sensor = Child(boss->gameObject(), "Sensor", {0, 1, 0});
        // The sensor is a cube of side 2, so it meets the wall while the spider's centre is still
        // about one unit short of it. As a trigger it reports the contact through its owner
        // without blocking the movement.
        auto* trigger = sensor->gameObject()->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2, 2, 2};
        sensor->gameObject()->AddComponent<InformSpiderBossCollision>()->owner = boss.get();
        int dashes = 0;
        // The listener refers to a variable of this loop pass, so the spider has to be gone before
        // the pass ends, as it is below.
        boss->onCastSkillDash.Add([&] { ++dashes; });
        for (int i = 0; i < 160 && Top() != "DashSkillState"; ++i) Frames(1);
        ASSERT_EQ(Top(), "DashSkillState");
        boss->timeBetweenSkillsCasts = 1000;  // one dash
        // At 8 units a second the 20 units to the player take 2.5 s, well inside the limit of 160
        // frames, which is 5 s.
        for (int i = 0; i < 160 && Top() == "DashSkillState"; ++i) Frames(1);
        EXPECT_EQ(Top(), "IdleState");
        EXPECT_LT(boss->transform()->position().z, c.stopsBefore);
        // Together with the line above this gives a band of 3 units: 6.5 to 9.5 for the wall, 18
        // to 21 for the dash that ignores it.
        EXPECT_GT(boss->transform()->position().z, c.stopsBefore - 3);
        EXPECT_EQ(dashes, 1);

        // The dash has left the stack: a later wall hit no longer replaces what is on top.
        ISpiderBossState* top = boss->currentState();
        boss->onHitWalls();
        Frames(1);
        EXPECT_EQ(boss->currentState(), top);
        engine::Destroy(boss->gameObject());
        Frames(1);
    }
}

TEST_F(SpiderArena, FewerThanTwoPatrolPointsAndNoMaximumHealthAreGuarded) {
    struct Case {
        int points;
        // An index of -1 stands for having no point at all, 0 for the only one there is.
        int indexAfterStart;
    } cases[] = {{0, -1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        MakeSpider([&](AISpiderBoss& b) {
            b.patrolPos.resize(static_cast<size_t>(c.points));
            b.stopMinTime = b.stopMaxTime = 0.1f;
            // Starting with no health leaves nothing to divide by. The percentage and the bar must
            // read 0, not the NaN that 0 / 0 would give.
            b.health = 0;
        });
        const auto tops = Tops(1);
        EXPECT_EQ(boss->patrolPosIndex, c.indexAfterStart);
        EXPECT_GE(tops.size(), 4u) << "idle, turn and walk go on without hanging";
        EXPECT_FLOAT_EQ(boss->HealthPercentage(), 0);
        EXPECT_FLOAT_EQ(bar->value, 0);
        engine::Destroy(boss->gameObject());
        Frames(1);
    }
    MakeSpider([](AISpiderBoss& b) {
        b.patrolPos.push_back(Child(GameObject::Create("PointC"), "P", {-6, 0, 0}));
    });
    Frames(1);
    // The choice is random, so it is repeated: among three points a plain draw would hit the
    // current one about once in three times and hardly survive 50 rounds.
    for (int i = 0; i < 50; ++i) {
        const int before = boss->patrolPosIndex;
        boss->PickNewPatrolPos();
        EXPECT_NE(boss->patrolPosIndex, before) << "never the point it stands at";
    }
}

TEST_F(SpiderArena, DiesOnceAndGoesAfterItsDeathAnimation) {
    MakeSpider([](AISpiderBoss& b) { b.dieAnimTime = 1; });
    int deaths = 0, removals = 0;
    boss->onSpiderBossDie.Add([&] { ++deaths; });
    boss->onDestroySpiderBossGameObject.Add([&] { ++removals; });
    Frames(1);
    // Damage arrives by three routes in this test: a message, an explosion through the interface,
    // and direct calls. 100 - 50 - 49.5 leaves 0.5, so the first two must both count and neither
    // may kill.
    SendDamage(boss->gameObject(), 50.f);
    ExplosionInfo blast(49.5f, 0, nullptr, 0, true);
    static_cast<IAISpiderBoss*>(boss.get())->Damage(&blast);
    EXPECT_FLOAT_EQ(boss->health, 0.5f);
    Frames(1);
    // 0.5 of 100 health. The bar is read after a frame, not straight after the hit.
    EXPECT_FLOAT_EQ(bar->value, 0.005f);
    boss->Damage(10);
    boss->Damage(10);  // a second killing hit in the same frame
    EXPECT_TRUE(boss->isDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(bar->visible);
    fireWall->SetActive(true);
    Frames(1);
    EXPECT_TRUE(fireWall->activeSelf()) << "the wall was switched off at the death, not after";
    // Just over the 1 s of dieAnimTime, after which the object is removed and the Ref reads false.
    Seconds(1.1);
    EXPECT_FALSE(boss);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(deaths, 1);
}

}  // namespace
}  // namespace game::bosstest
