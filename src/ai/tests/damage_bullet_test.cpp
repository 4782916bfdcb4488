// Bullets in flight: the friendly player, pass-through, acceleration, the level-geometry probe, the
// impact-effect throttle, and the owner window: a bullet outlives a shooter killed after firing,
// vanishes with one gone in the instant of firing, and a reflected or re-fired pooled bullet starts
// a window of its own.
#include <gtest/gtest.h>

#include "ai/damage/BulletScript.h"
#include "ai/tests/damage_fixture.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

using namespace game::testing;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Fires single bullets at players, agents and walls and checks how far they get and whom they
// hurt. A test makes a bullet with MakeBullet, arms it at once with InitBulletInfo (team, damage,
// speed, pass-through percent, acceleration time, owner), steps the fixture's time and reads the
// result. Arming again replaces the previous shooter's data, which the reflection and pool tests
// rely on. The constructor sets AIBulletInitTime to 0.2 s, and the owner tests remove shooters on
// either side of that moment.
class Bullets : public DamageFixture {
protected:
    Bullets() { ReadOther(R"({"AIBulletInitTime": 0.2, "AIBulletSpeed": 40})"); }

    // A bullet at `pos` flying toward `toward`, woken after its settings.
    BulletScript* MakeBullet(Vector3 pos, Vector3 toward, float speed = 40) {
        GameObject* go = GameObject::Create("Bullet");
        // Kept inactive while it is assembled: on an active object the script would wake as soon
        // as it was added, before its speed and mask were set.
        go->SetActive(false);
        go->SetTag(names::kTagBullet);
        go->transform()->SetPositionAndRotation(pos, Quaternion::LookRotation(toward - pos));
        go->AddComponent<engine::MeshRenderer>();
        auto* b = go->AddComponent<BulletScript>();
        b->speed = b->MaxSpeed = speed;
        b->layerMask = ShotMask();
        go->SetActive(true);
        return b;
    }
    static float Travelled(BulletScript* b, Vector3 from) {
        return Vector3::Distance(b->transform()->position(), from);
    }
};

TEST_F(Bullets, AnEnemyBulletKillsThePlayerAndSparesItsFriends) {
    BulletScript* enemy = MakeBullet({0, 1, 10}, {0, 1, 0});
    enemy->InitBulletInfo(names::kEnemyTeam, 1, 40, 0, 0, nullptr);
    BulletScript* friendly = MakeBullet({0, 1, -10}, {0, 1, 0});
    friendly->InitBulletInfo(kPlayerAlly, 1, 40, 0, 0, nullptr);
    Frames(10);
    EXPECT_TRUE(player->DeadAlready());
    // The count covers both bullets, so it also shows that the friendly one did no damage.
    EXPECT_EQ(player->log.Count("Damage(BulletInfo)"), 1);
    const Vector3 held = friendly->transform()->position();
    EXPECT_LT(Vector3::Distance(held, {0, 1, 0}), 2.f) << "the friendly bullet stops short of the player";
    Frames(10);
    EXPECT_EQ(friendly->transform()->position(), held) << "and keeps testing without moving";
    EXPECT_TRUE(friendly->gameObject()->activeSelf());
}

TEST_F(Bullets, APointBlankShotIsArmedBeforeItsFirstStep) {
    // Made within one step of the player and armed right after, as every gun fires: the first
    // step (taken at once) carries the shooter's record, not the template's bare damage.
    Frames(1);
    BulletScript* b = MakeBullet({0, 1, 1.2f}, {0, 1, 0});
    b->InitBulletInfo(names::kEnemyTeam, 1, 40, 0, 0, nullptr);
    // No frame has run since the bullet was armed, so InitBulletInfo itself must have taken the
    // step that struck. The start is 1.2 m out, which 40 m/s covers in 0.03 s.
    EXPECT_FALSE(b->IsFlying()) << "it struck in its first step";
    Frames(2);
    // Still one hit after two more frames: the step taken while arming is not repeated.
    EXPECT_EQ(player->log.Count("Damage(BulletInfo)"), 1);
    EXPECT_TRUE(player->DeadAlready());
}

TEST_F(Bullets, PassThroughByChanceAndNeverThroughUnthroughSurfaces) {
    struct Case {
        const char* what;
        float percent;
        const char* tag;
        bool through;
    };
    const Case cases[] = {
        {"100 percent through a wall", 100, "Untagged", true},
        {"0 percent", 0, "Untagged", false},
        {"100 percent against Unthrough", 100, names::kTagUnthrough, false},
        {"100 percent against an enemy shield", 100, names::kTagAIShield, false},
    };
    for (const Case& c : cases) {
        GameObject* wall = MakeWall({0, 1, 5}, {4, 4, 0.2f});
        wall->SetLayer(0);
        wall->SetTag(c.tag);
        BulletScript* b = MakeBullet({0, 1, 0}, {0, 1, 10});
        b->InitBulletInfo(0, 10, 40, c.percent, 0, nullptr);
        Frames(10);
        // The wall fills z from 4.9 to 5.1, so a bullet beyond 6 has clearly gone through and one
        // that was stopped cannot reach it.
        EXPECT_EQ(b->transform()->position().z > 6, c.through) << c.what;
        EXPECT_EQ(b->IsFlying(), c.through) << c.what;
        // Both go at once, because the next case builds its wall in the same place and fires along
        // the same line.
        engine::DestroyImmediate(wall);
        engine::DestroyImmediate(b->gameObject());
    }
}

TEST_F(Bullets, AcceleratesToItsSpeedOverTheGivenTime) {
    BulletScript* b = MakeBullet({0, 50, 0}, {0, 50, 1});
    const Vector3 start = b->transform()->position();
    // The acceleration time makes the bullet start from rest, replacing the 40 that MakeBullet
    // gave it.
    b->InitBulletInfo(1, 1, 100, 0, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(b->speed, 0);
    // 150 steps of 1/300 s make up the 0.5 s of acceleration. Speed rising evenly from 0 to 100
    // averages 50 m/s, which gives 25 m. Stepping shifts that by at most about half a step at full
    // speed, 0.17 m, so the tolerance is 0.2; coarser frames would miss it.
    Frames(150, 1.0 / 300);
    EXPECT_NEAR(Travelled(b, start), 25, 0.2f);
    EXPECT_NEAR(b->speed, 100, 1e-3);
}

TEST_F(Bullets, ABulletBornInsideLevelGeometryVanishes) {
    MakeWall({0, 1, 0}, {4, 4, 0.2f});
    // The wall fills z from -0.1 to 0.1, so a start at 0.05 lies inside it.
    BulletScript* b = MakeBullet({0, 1, 0.05f}, {0, 1, 10});
    b->layerMask = engine::LayerMask::GetMask({names::kLayerDefault});
    b->InitBulletInfo(1, 1, 40, 0, 0, nullptr);
    Frames(1);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(Bullets, OneImpactEffectPerBodyEveryThreeTenthsOfASecond) {
    auto* bm = FakeBulletManager::Create();
    AgentParts a = MakeAgent("Agent", {0, 0, 6}, 1, {});
    // Enough health to survive both shots, so that the second still meets a living body; two hits
    // of 10 leave 980.
    a.health->health_ = 1000;
    for (int shot = 0; shot < 2; ++shot) {
        BulletScript* b = MakeBullet({0, 0, 2}, {0, 0, 6});
        b->InitBulletInfo(0, 10, 40, 0, 0, nullptr);
        Frames(5);
    }
    EXPECT_FLOAT_EQ(a.health->health(), 980) << "both hurt";
    EXPECT_EQ(bm->log.Count("CreateBulletHitEff"), 1) << "only the first shows its impact";
    // The wait is read from the head's box although the shots fly at the height of the agent's
    // origin, since the hit boxes of a body share it.
    EXPECT_GT(a.head->HitEffectRemain, 0) << "the whole body waits";
    // Outlasts the 0.3 s wait, so the third shot may show its impact again.
    Seconds(0.4);
    BulletScript* b = MakeBullet({0, 0, 2}, {0, 0, 6});
    b->InitBulletInfo(0, 10, 40, 0, 0, nullptr);
    Frames(5);
    EXPECT_EQ(bm->log.Count("CreateBulletHitEff"), 2);
    EXPECT_FALSE(b->GetComponent<engine::MeshRenderer>()->enabled()) << "the bullet's model hides on the hit";
}

TEST_F(Bullets, TheOwnerWindow) {
    // A shooter at 20 m fires at the player, bullets at 40 m/s.
    struct Case {
        const char* what;
        double shooterGoesAt;  // seconds after the shot
        bool playerKilled;
    };
    // The bullet needs about 0.47 s for its 19 m. At 0.3 s it has flown 12 m and at 0.1 s only 4
    // m, so in both cases it is still in the air when the shooter goes, and only the 0.2 s window
    // decides whether it carries on.
    const Case cases[] = {
        {"the shooter is killed and gone after the window", 0.3, true},
        {"the shooter is gone in the instant of firing", 0.1, false},
    };
    for (const Case& c : cases) {
        // The first case kills the player, so the mark is cleared before the next shot.
        player->deadAlready = false;
        AgentParts shooter = MakeAgent("Shooter", {0, 0, 20}, 1, {0});
        BulletScript* b = MakeBullet({0, 1, 19}, {0, 1, 0});
        b->InitBulletInfo(shooter.record->myTeamID(), 1, 40, 0, 0, shooter.go->transform());
        Seconds(c.shooterGoesAt);
        shooter.health->Damage(DamageInfo(1000, 0, DamageType::GUN, nullptr, false));
        engine::Destroy(shooter.go);
        Seconds(1);
        EXPECT_EQ(player->DeadAlready(), c.playerKilled) << c.what;
        engine::DestroyImmediate(b->gameObject());
    }
}

TEST_F(Bullets, AReflectedBulletKeepsNothingOfItsShooter) {
    AgentParts other = MakeAgent("Other", {10, 0, 10}, 1, {});
    GameObject* turret = GameObject::Create("Turret");
    turret->transform()->SetPosition({0, 1, 20});
    BulletScript* b = MakeBullet({0, 1, 19}, {0, 1, 0});
    b->InitBulletInfo(1, 1, 40, 0, 0, turret->transform());
    Seconds(0.1);
    // The saber turns it back toward an enemy as the player's own bullet, without an owner.
    b->damage = 100;
    // The bullet has flown 4 m and is still inside the turret's window. Arming it with no owner
    // drops the turret, so destroying that below must not take the bullet along. The new team
    // makes the player immune and earns the player the kill.
    b->InitBulletInfo(playerRecord->myTeamID(), 100, 80, 0, 0, nullptr);
    b->transform()->SetRotation(
        Quaternion::LookRotation(other.go->transform()->position() - b->transform()->position()));
    engine::Destroy(turret);
    Seconds(1);
    EXPECT_FALSE(player->DeadAlready());
    EXPECT_FALSE(other.health->enabled()) << "the reflected bullet killed the enemy";
    EXPECT_EQ(gm->log.Last("AddBattlePoint"), "AddBattlePoint(GIET_LINH, 1, 0, )") << "as the player's kill";
}

TEST_F(Bullets, APooledBulletFiredAgainKeepsNothingOfItsLastShooter) {
    MakeWall({0, 50, 2}, {4, 4, 0.2f})->SetLayer(0);
    GameObject* shooter = GameObject::Create("Shooter");
    BulletScript* b = MakeBullet({0, 50, 0}, {0, 50, 1});
    b->InitBulletInfo(1, 1, 40, 0, 0, shooter->transform());
    Frames(2);
    ASSERT_FALSE(b->IsFlying()) << "it struck the wall within the window";
    // Gives the struck bullet time to switch itself off, which is how it returns to the pool.
    Seconds(0.6);
    ASSERT_FALSE(b->gameObject()->activeSelf()) << "back in its pool";
    // The old owner goes while the bullet lies idle, and the frame after lets the removal take
    // effect. A reference kept from the first shot would then point at a missing shooter when the
    // bullet is fired again.
    engine::Destroy(shooter);
    Frames(1);
    // The player's gun takes it from the pool: no owner this time.
    b->transform()->SetPositionAndRotation({0, 60, 0}, Quaternion::LookRotation({0, 0, 1}));
    // Activated after it has been moved to a height of 60, clear of the wall, which spans 48 to
    // 52, and before it is armed, as a gun would reuse it.
    b->gameObject()->SetActive(true);
    b->InitBulletInfo(0, 10, 40, 0, 0, nullptr);
    Frames(3);
    // Had the first shot's owner or its spent state survived, the bullet would have vanished or
    // stayed still within these frames.
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_TRUE(b->IsFlying());
}

}  // namespace
}  // namespace game
