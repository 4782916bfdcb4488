// Fighting: lock-on through the lock button, the melee dash of bare hands, death by a bullet and
// the revive with the starting gun loaded.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Camera.h"
#include "player/TavikTouchpad.h"
#include "player_test_support.h"

namespace game::playertest {
namespace {

using namespace engine;

// Unsigned angle in degrees between the player's view and the point, seen from above. Both vectors
// are flattened first, so a difference in height or a tilted view does not count.
float YawToward(TavikFPSController* p, Vector3 point) {
    Vector3 to = point - p->transform()->position();
    to.y = 0;
    Vector3 fwd = p->transform()->forward();
    fwd.y = 0;
    return Vector3::Angle(fwd, to);
}

class Combat : public PlayerTest {};

TEST_F(Combat, TheLockButtonLocksOnTheVisibleEnemyNotTheOneBehindTheWall) {
    BuildScene(WeaponMode::PISTOL, 5);
    // The hidden one is nearer to the screen centre (12 degrees off) but behind the wall; the other
    // is 16 degrees off in plain view.
    Enemy hidden = MakeEnemy("Hidden", Vector3(-3, 0, 14));
    Enemy open = MakeEnemy("Open", Vector3(4, 0, 14));
    Frames(1);
    // The size is read before the press, because the expected sizes during and after the lock are
    // derived from it.
    auto* lookPad = Control("LookPad")->GetComponent<TavikTouchpad>();
    const float padSize = lookPad->PadSize;
    const float before = YawToward(player, open.go->transform()->position());

    // The press goes through the real touch path, and the same finger id 3 has to be used for the
    // release below.
    TouchDown(3, ScreenOf("LockButton"));
    Frames(2);
    EXPECT_TRUE(player->IsLocking);
    // ASSERT rather than EXPECT, since the next line reads through the optional.
    ASSERT_TRUE(player->m_LockTarget.has_value());
    EXPECT_EQ(player->m_LockTarget->enemy.get(), open.go);
    EXPECT_EQ(Gun()->log.Count("LockTarget"), 1);
    EXPECT_FLOAT_EQ(player->TargetFOV, 50) << "the pistol's first zoom";
    EXPECT_EQ(crossHair->log.Last("ZoomInTween"), "ZoomInTween(0.25, 1.2)");
    EXPECT_FLOAT_EQ(lookPad->PadSize, padSize * 5) << "the look slows to a fifth while locked";

    // The view turns onto it by itself within the turn's second of real time.
    Frames(30);
    // The angle has to shrink to under a quarter: from about 16 degrees to below 4.
    EXPECT_LT(YawToward(player, open.go->transform()->position()), before / 4);
    EXPECT_LT(player->MainCamera()->fieldOfView, 60) << "zooming in";
    (void)hidden;

    // The release must undo what the press did: lock, gun, field of view, look pad and crosshair
    // are checked in turn.
    TouchUp(3, ScreenOf("LockButton"));
    Frames(2);
    EXPECT_FALSE(player->IsLocking);
    EXPECT_EQ(Gun()->log.Count("UnLockTarget"), 1);
    EXPECT_FLOAT_EQ(player->TargetFOV, player->OriginFOV);
    EXPECT_FLOAT_EQ(lookPad->PadSize, padSize);
    EXPECT_EQ(crossHair->log.Last("ZoomOutTween"), "ZoomOutTween(0.25)");
}

TEST_F(Combat, LockingFindsNoTargetBehindTheWallAndKeepsTheLastOne) {
    BuildScene(WeaponMode::PISTOL, 5);
    MakeEnemy("Hidden", Vector3(-3, 0, 14));
    Frames(1);
    // Called directly, without the button, so the look pad plays no part. No target was locked
    // before, so the last one that is kept is an empty one.
    player->LockTarget();
    EXPECT_TRUE(player->IsLocking) << "it zooms all the same";
    EXPECT_FALSE(player->m_LockTarget.has_value());
}

TEST_F(Combat, BareHandsDashAtTheEnemyInReachAndHitIt) {
    BuildScene(WeaponMode::HAND);
    Enemy e = MakeEnemy("Brawler", Vector3(0, 0, 2));
    // One frame has to pass before the target and the crosshair prompt can be read.
    Frames(1);
    EXPECT_EQ(player->GetMeleeTarget(), e.go) << "in reach, in view";
    EXPECT_EQ(gui->log.Last("SetCrossHair"), "SetCrossHair(LightSaber, TAP_TO_PUNCH, false)");

    TapControl("FireButton");
    // The dash is over before the loop ends, so the peak speed is collected frame by frame; the
    // speed read afterwards is zero again.
    float fastest = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        fastest = std::max(fastest, player->MeleeDashSpeed());
    }
    EXPECT_GT(fastest, 0) << "bullets read the dash speed while it runs";
    EXPECT_FLOAT_EQ(player->MeleeDashSpeed(), 0);
    EXPECT_GT(player->transform()->position().z, 0.8f) << "the dash closed in";
    // Exactly one hit: the dash runs over several frames but must not strike in more than one of
    // them. ASSERT guards the reads of hits[0] below.
    ASSERT_EQ(e.health->hits.size(), 1u);
    EXPECT_FLOAT_EQ(e.health->hits[0].Damage, 50) << "the hand's damage of the table";
    EXPECT_EQ(e.health->hits[0].Type, DamageType::MELEE);
    EXPECT_EQ(e.health->hits[0].SourceDamageTeamID, 0);
    EXPECT_EQ(e.health->hits[0].SourceDamgeGameObject.get(), player->gameObject());
    EXPECT_EQ(bullets->log.Count("CreateBulletHitEff"), 1);
}

TEST_F(Combat, MeleeReachAndView) {
    BuildScene(WeaponMode::HAND);
    struct Case {
        const char* what;
        Vector3 at;
        bool stunned, skills, dog;
        bool target;
    };
    // The angle cases come from their coordinates: (1.6, 1.6) is 45 degrees off, and (1.1, 1.6) is
    // about 34.5 degrees off at a distance of 1.94. The boss stands exactly where the first enemy
    // does, so its skills flag alone makes the difference.
    const Case cases[] = {
        {"in reach ahead", {0, 0, 2}, false, false, false, true},
        {"too far", {0, 0, 3}, false, false, false, false},
        {"45 degrees off the view", {1.6f, 0, 1.6f}, false, false, false, false},
        {"35 degrees off the view", {1.1f, 0, 1.6f}, false, false, false, true},
        {"a boss casting its skills", {0, 0, 2}, false, true, false, false},
        {"a dog a little farther", {0, 0, 2.35f}, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enemy e = MakeEnemy("Enemy", c.at);
        e.brain->stunning = c.stunned;
        e.brain->enableSkills = c.skills;
        if (c.dog) e.brain->agentType = AgentType::DOG;
        // Runs the target search directly, so no frame has to pass between placing an enemy and
        // checking it.
        player->ProcessHand();
        EXPECT_EQ(player->GetMeleeTarget() == e.go, c.target);
        // Removed at once, so that the enemy of one case cannot become the target of the next.
        DestroyImmediate(e.go);
    }
}

TEST_F(Combat, ABulletKillsWithItsCauseAndTheReviveGivesTheStartingGunBackLoaded) {
    BuildScene(WeaponMode::PISTOL, 5);
    // An empty gun makes the check after the revive meaningful: 5 rounds can then come from the
    // revive alone.
    Gun()->ammo = 0;  // spent
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->transform()->SetPosition(Vector3(0, 1.8f, 5));
    // The bullet flies along negative z, towards the player. The expected killer position lies 7
    // behind it on that line: 5 + 7 = 12.
    bullet->transform()->SetRotation(Quaternion::LookRotation(Vector3::back));

    BulletInfo hit(1, bullet->transform());
    BulletInfo second(1, bullet->transform());
    SendDamage(player->gameObject(), hit);
    // The counts of 1 below, for the blood, the delayed death and the gun's OnDie, show that this
    // second hit adds nothing.
    SendDamage(player->gameObject(), second);  // the same frame: one death
    EXPECT_TRUE(player->DeadAlready());
    EXPECT_EQ(gui->warningText, "Death_Bullet");
    EXPECT_TRUE(gui->warningIsDeath);
    EXPECT_FLOAT_EQ(gui->warningLife, std::numeric_limits<float>::max());
    // Checked before any frame has run, so the slowdown has to happen inside the damage call
    // itself.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.03f) << "slow time at once";
    EXPECT_TRUE((player->KillerPos - Vector3(0, 1.8f, 12)).magnitude() < 1e-4f) << "where the bullet came from";
    EXPECT_EQ(popups->log.Count("BloodSpatterPopup_Create"), 1);
    EXPECT_EQ(gm->log.Count("MainPlayDieDelay"), 1);
    EXPECT_EQ(Gun()->log.Count("OnDie"), 1);
    // The death is reported to the game manager in two steps: MainPlayDieDelay at the hit,
    // OnMainPlayDie within these frames.
    Frames(60);
    EXPECT_EQ(gm->log.Count("OnMainPlayDie"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.03f) << "dead: slow time holds";

    // The revive at a reborn point: protected, the starting pistol back with its 5 rounds.
    GameObject* reborn = GameObject::Create("Reborn");
    reborn->transform()->SetPosition(Vector3(5, 0.96f, 5));
    player->HoiSinh(reborn->transform());
    EXPECT_FALSE(player->DeadAlready());
    EXPECT_FLOAT_EQ(player->GetShieldTimer(), 3);
    EXPECT_EQ(player->CurrentWeaponMode(), WeaponMode::PISTOL);
    // Checked first because the next line reads the gun's ammo through this pointer.
    ASSERT_NE(Gun(), nullptr);
    EXPECT_EQ(Gun()->ammo, 5) << "the designed starting rounds, not none";
    EXPECT_TRUE((player->transform()->position() - Vector3(5, 0.96f, 5)).magnitude() < 1e-4f);
    EXPECT_EQ(gui->warningText, "") << "the death message cleared";

    // Protected: a bullet does nothing, a death box that pierces protection kills all the same.
    BulletInfo third(1, bullet->transform());
    SendDamage(player->gameObject(), third);
    EXPECT_FALSE(player->DeadAlready());
    // With both flags false the shield holds; the second call passes true for both and kills. A
    // coroutine runs up to its first wait as soon as it is started, so the results can be checked
    // without a frame.
    player->StartCoroutine(player->MainPlayerDieByDeathBox("Death_Lava", nullptr, false, false));
    EXPECT_FALSE(player->DeadAlready());
    player->StartCoroutine(player->MainPlayerDieByDeathBox("Death_Lava", reborn->transform(), true, true));
    EXPECT_TRUE(player->DeadAlready());
    EXPECT_EQ(gui->warningText, "Death_Lava");
    EXPECT_EQ(gm->log.Last("MainPlayDieDelay"), "MainPlayDieDelay(0.03, ptr, true)");
}

TEST_F(Combat, MeleeDeathsNameTheAttackersKindAndExplosionsNothing) {
    BuildScene(WeaponMode::PISTOL, 5);
    struct Case {
        AgentType type;
        const char* text;
    };
    for (Case c : {Case{AgentType::SOLIDER, "Death_Melee_By_AI"}, Case{AgentType::ZOMBIE, "Death_Melee_By_Zombie"},
                   Case{AgentType::ZOMBIE_MU, "Death_Melee_By_Zombie"}, Case{AgentType::ZOMBIE_CHO, "Death_Melee_By_Dog"},
                   Case{AgentType::DOG, "Death_Melee_By_Dog"}, Case{AgentType::EVELYN, "Death_Melee"}}) {
        SCOPED_TRACE(c.text);
        Enemy e = MakeEnemy("Biter", Vector3(0, 0, 1));
        e.brain->agentType = c.type;
        // The attacker is announced first, because the damage call that follows carries just an
        // amount and the death text depends on who struck.
        SendUpdateObjectMelee(player->gameObject(), e.brain);
        player->Damage(10.f);
        EXPECT_TRUE(player->DeadAlready());
        EXPECT_EQ(gui->warningText, c.text);
        // Brings the player back to life, so that the next attacker causes a death of its own.
        player->ReInit();
        DestroyImmediate(e.go);
    }

    // A marker text: if it is still there after the blast, the explosion wrote no cause. The time
    // scale is set to 1 for the same reason, as a bullet's death would lower it to 0.03.
    gui->warningText = "unchanged";
    Time::SetTimeScale(1);
    ExplosionInfo blast(100, 1, nullptr, 5, false);
    SendDamage(player->gameObject(), blast);
    EXPECT_TRUE(player->DeadAlready());
    EXPECT_EQ(gui->warningText, "unchanged") << "no cause text";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the time freeze takes over";
}

TEST_F(Combat, NoDeathAfterAWinOrALostMatchOrDuringAReplayNoBlood) {
    BuildScene(WeaponMode::PISTOL, 5);
    // The flags are set one at a time and cleared again, so each is shown to prevent the death by
    // itself.
    gm->winAlready = true;
    player->DamageWithReason(1, "Death_Crash");
    EXPECT_FALSE(player->DeadAlready());
    gm->winAlready = false;
    gm->losePvp = true;
    player->Damage(1.f);
    EXPECT_FALSE(player->DeadAlready());
    gm->losePvp = false;
    // The replay case comes last because here the player does die. The cause is shown as usual,
    // and the blood count of 0 covers the whole test.
    gm->isReplaying = true;
    player->DamageWithReason(1, "Death_Crash");
    EXPECT_TRUE(player->DeadAlready());
    EXPECT_EQ(gui->warningText, "Death_Crash");
    EXPECT_EQ(popups->log.Count("BloodSpatterPopup_Create"), 0);
}

}  // namespace
}  // namespace game::playertest
