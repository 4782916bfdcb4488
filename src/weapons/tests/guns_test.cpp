// The bullet guns and the rocket launcher against the range: per weapon class a table of shots at
// the target, the wall and the enemy behind the shield, with the damage that arrives, the rounds
// left, the cool-down in game time under slow time, the recoil and the replay entry.
#include <cmath>
#include <optional>

#include "weapons/BulletManager.h"
#include "weapons/FirstAssaultRifle.h"
#include "weapons/FirstCrossBow.h"
#include "weapons/FirstPistolGun.h"
#include "weapons/FirstRPG7.h"
#include "weapons/FirstSMG.h"
#include "weapons/FirstShotGun.h"
#include "weapons/FirstSniper.h"
#include "weapons/RPG7Bullet.h"
#include "weapons/tests/WeaponsTestSupport.h"

namespace game::weapons_test {
namespace {

enum class Aim { Target, Wall, Shielded };

struct Recoil {
    float minX, maxX, maxY;
};

struct ShotRow {
    const char* templ;
    Aim aim;
    int ammo;            // rounds before the pull
    int ammoAfter;       // after the pull (the burst's included)
    int rounds;          // bullets, pellets or rays of one pull (rockets: 1)
    float damage;        // each one's damage as armed
    bool reachesTarget;  // the aimed hit box takes it
    float coolDown;      // game seconds
    std::optional<Recoil> recoil;
    float replaySpeed;  // NaN: no replay entry
    int replayNumber;
};

constexpr float kNone = NAN;

class GunsTest : public WeaponsTest {
protected:
    Enemy& AimedEnemy(Aim a) { return a == Aim::Shielded ? shielded : target; }
    void AimRow(Aim a) {
        if (a == Aim::Target)
            AimAt(target.go);
        else if (a == Aim::Wall)
            AimAt(wall);
        else
            AimAt(shielded.go);
    }
    // Every "Damage" with a bullet record the enemy's hit box took, as damage values.
    static std::vector<std::string> BulletHits(const Enemy& e) {
        std::vector<std::string> out;
        for (const auto& c : e.box->log.calls)
            if (c.name == "Damage(BulletInfo)") out.push_back(c.text);
        return out;
    }
};

TEST_F(GunsTest, EveryClassAgainstTheRange) {
    const ShotRow rows[] = {
        // pistol: 40 a bullet at 100 m/s, rate 4
        {"PISTOL_GLOCK17", Aim::Target, 5, 4, 1, 40, true, 0.25f, Recoil{1, 2, 0.5f}, 100, 1},
        {"PISTOL_GLOCK17", Aim::Wall, 5, 4, 1, 40, false, 0.25f, Recoil{1, 2, 0.5f}, 100, 1},
        {"PISTOL_GLOCK17", Aim::Shielded, 1000, 1000, 1, 40, false, 0.25f, Recoil{1, 2, 0.5f}, 100, 1},
        // assault rifle: 60, rate 10, 150 m/s
        {"AR_AK47", Aim::Target, 30, 29, 1, 60, true, 0.1f, Recoil{2, 3, 1}, 150, 1},
        {"AR_AK47", Aim::Shielded, 30, 29, 1, 60, false, 0.1f, Recoil{2, 3, 1}, 150, 1},
        // submachine gun: a burst of three, 25 each, rate 5
        {"SMG_BIZON", Aim::Target, 30, 27, 3, 25, true, 0.2f, Recoil{0.5f, 1.5f, 0.8f}, 120, 1},
        {"SMG_BIZON", Aim::Wall, 30, 27, 3, 25, false, 0.2f, Recoil{0.5f, 1.5f, 0.8f}, 120, 1},
        // shotgun: 6 pellets asked, 7 fired, 20 each, rate 2; one replay entry with the number asked
        {"SHOTGUN_KS23", Aim::Target, 8, 7, 7, 20, true, 0.5f, Recoil{4, 6, 2}, 90, 6},
        {"SHOTGUN_KS23", Aim::Shielded, 8, 7, 7, 20, false, 0.5f, Recoil{4, 6, 2}, 90, 6},
        // sniper: a ray of 60, rate 1, recorded as an instant shot
        {"SR_AWP", Aim::Target, 5, 4, 1, 60, true, 1.0f, Recoil{6, 8, 1}, -1, 1},
        {"SR_AWP", Aim::Wall, 5, 4, 1, 60, false, 1.0f, Recoil{6, 8, 1}, -1, 1},
        {"SR_AWP", Aim::Shielded, 5, 4, 1, 60, false, 1.0f, Recoil{6, 8, 1}, -1, 1},
        // crossbow: a bolt of 80 at 60 m/s, template rate 5, an all-zero recoil row, no replay
        {"CROSSBOW", Aim::Target, 3, 2, 1, 80, true, 0.2f, std::nullopt, kNone, 0},
        // rocket launcher: one rocket of 500, rate 0.5, no replay
        {"AT_RPG7", Aim::Target, 2, 1, 1, 500, true, 2.0f, Recoil{5, 5, 0}, kNone, 0},
    };
    for (const ShotRow& row : rows) {
        SCOPED_TRACE(std::string(row.templ) + " aim " + std::to_string(static_cast<int>(row.aim)));
        // A fresh range for each row.
        for (Enemy* e : {&target, &shielded}) {
            e->box->log.Clear();
        }
        player->replay.ListFire.clear();
        player->log.Clear();
        TestExplosionScript::made = 0;

        auto* gun = Equip<FirstBaseGun>(row.templ, row.ammo);
        ASSERT_NE(gun, nullptr);
        AimRow(row.aim);
        engine::Time::SetTimeScale(0.03f);

        const double t0 = engine::Time::timeAsDouble();
        ASSERT_TRUE(gun->Fire(true));
        EXPECT_FALSE(gun->Fire(true)) << "a second pull inside the cool-down";
        // The cool-down is game time: still running after 0.9 of it...
        RunGameTime(row.coolDown * 0.9);
        EXPECT_FALSE(gun->Fire(true)) << "still cooling after " << engine::Time::timeAsDouble() - t0;
        // ... and the flight of what was fired.
        RunGameTime(std::max(0.4, row.coolDown * 0.1 + 0.02));
        EXPECT_EQ(gun->GetAmmo(), row.ammoAfter);

        // What arrived.
        const Enemy& aimed = AimedEnemy(row.aim);
        const auto hits = BulletHits(aimed);
        if (std::string(row.templ) == "AT_RPG7") {
            EXPECT_EQ(TestExplosionScript::made, 1);
        } else if (row.reachesTarget) {
            ASSERT_FALSE(hits.empty());
            for (const std::string& h : hits)
                EXPECT_EQ(h, "Damage(BulletInfo)(" + fmt::format("{}", row.damage) + ", 0)");
            if (row.rounds <= 3) {
                EXPECT_EQ(hits.size(), static_cast<std::size_t>(row.rounds));
            }
        } else {
            EXPECT_TRUE(hits.empty());
            EXPECT_TRUE(BulletHits(target).empty());
        }
        if (row.aim != Aim::Shielded) {
            EXPECT_TRUE(BulletHits(shielded).empty());
        }

        // The recoil, each kick within the row's bounds.
        int kicks = 0;
        for (const auto& c : player->log.calls) {
            if (c.name != "Recoil") continue;
            ++kicks;
            ASSERT_TRUE(row.recoil.has_value());
        }
        if (row.recoil) {
            EXPECT_EQ(kicks, row.rounds == 3 ? 3 : 1);
            EXPECT_GE(player->recoil.x, row.recoil->minX);
            EXPECT_LE(player->recoil.x, row.recoil->maxX);
            EXPECT_LE(std::fabs(player->recoil.y), row.recoil->maxY);
        } else {
            EXPECT_EQ(kicks, 0);
        }

        // The replay.
        if (std::isnan(row.replaySpeed)) {
            EXPECT_TRUE(player->replay.ListFire.empty());
        } else {
            ASSERT_EQ(player->replay.ListFire.size(), row.rounds == 3 ? 3u : 1u);
            const FireData& f = player->replay.ListFire.front();
            EXPECT_FLOAT_EQ(f.speed, row.replaySpeed);
            EXPECT_EQ(f.number, row.replayNumber);
            EXPECT_FLOAT_EQ(f.damage, row.damage);
            if (row.replaySpeed < 0) {  // the ray: from the camera, along its forward axis (a unit vector)
                const Vector3 c = camera->transform()->position(), d = camera->transform()->forward();
                EXPECT_NEAR(f.posX, c.x, 1e-4);
                EXPECT_NEAR(f.posZ, c.z, 1e-4);
                EXPECT_NEAR(f.rotX, d.x, 1e-4);
                EXPECT_NEAR(f.rotZ, d.z, 1e-4);
            }
        }

        // ... and over after it.
        if (row.ammoAfter > 0) {
            EXPECT_TRUE(gun->Fire(true)) << "after the cool-down";
        }

        // Everything still flying lands before the next row.
        engine::Time::SetTimeScale(1);
        RunGameTime(1.0, 0.1);
        engine::Destroy(gun->gameObject());
        world.Step(1.0 / 30);
    }
}

TEST_F(GunsTest, RoundsRuleUnlimitedAndTheLastRound) {
    auto* pistol = Equip<FirstPistolGun>("PISTOL_GLOCK17", 1);
    ASSERT_TRUE(pistol->Fire(true));
    EXPECT_EQ(pistol->GetAmmo(), 0);
    EXPECT_EQ(gm->log.Count("OnGunNoAmmo"), 1);
    const int sounds = registry->log.Count("CreateSound");
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(registry->sounds.back().radius, 30);
    RunGameTime(0.5, 0.1);
    EXPECT_FALSE(pistol->Fire(true)) << "no rounds: no shot";
    EXPECT_EQ(registry->log.Count("CreateSound"), sounds) << "and no noise";

    // From 1000 up nothing is taken, and the "fire" parameter stays.
    pistol->SetAmmo(1000, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pistol->Fire(true));
        EXPECT_EQ(pistol->GetAmmo(), 1000);
        EXPECT_EQ(pistol->m_Animator->GetInteger("fire"), 1);
        RunGameTime(0.3, 0.1);
    }

    // A silent gun still plays its sound but alerts nobody.
    pistol->FireSoundDistance = 0;
    const int before = registry->log.Count("CreateSound");
    ASSERT_TRUE(pistol->Fire(true));
    EXPECT_EQ(registry->log.Count("CreateSound"), before);
    EXPECT_GT(player->audioSource->oneShotCount(), 0);
}

TEST_F(GunsTest, SubmachineGunBurstWithTwoRoundsLeft) {
    auto* smg = Equip<FirstSMG>("SMG_BIZON", 2);
    AimAt(target.go);
    engine::Time::SetTimeScale(0.03f);
    ASSERT_TRUE(smg->Fire(true));
    RunGameTime(0.5);
    EXPECT_EQ(smg->GetAmmo(), 0);
    EXPECT_EQ(gm->log.Count("OnGunNoAmmo"), 1);
    EXPECT_EQ(player->replay.ListFire.size(), 2u) << "the third bullet has no round";
    // The stop-slow of a pull: 0.7 of the cool-down.
    EXPECT_EQ(player->log.Last("SetStopSlowMotion"), fmt::format("SetStopSlowMotion({})", 0.2f * 0.7f));
}

TEST_F(GunsTest, LaddersFollowTheUnlocks) {
    // FIRE_RATE1 and FIRE_RATE3 without FIRE_RATE4: step 3; BULLET_SPEED3 alone: step 3.
    Unlock(Bit(GunBasicUnlockEnum::FIRE_RATE1) | Bit(GunBasicUnlockEnum::FIRE_RATE3) |
               Bit(GunBasicUnlockEnum::BULLET_SPEED3),
           Bit(GunAdvanceUnlockEnum::PIS_SPECIAL1) | Bit(GunAdvanceUnlockEnum::RIF_SPECIAL2) |
               Bit(GunAdvanceUnlockEnum::SHOTGUN_SPECIAL1));
    auto* pistol = Equip<FirstPistolGun>("PISTOL_GLOCK17", 10);
    EXPECT_FLOAT_EQ(pistol->FireRate, 14);  // step 3 (7), doubled by PIS_SPECIAL1
    EXPECT_FLOAT_EQ(pistol->m_Animator->GetFloat("firespeed"), 7.0f / 4.0f);
    ASSERT_TRUE(pistol->Fire(true));
    EXPECT_FLOAT_EQ(player->replay.ListFire.back().speed, 200);

    auto* rifle = Equip<FirstAssaultRifle>("AR_AK47", 10);
    ASSERT_TRUE(rifle->Fire(true));
    world.Step(1.0 / 30);
    auto* bullet =
        BulletManager::Get()->MainPistolBulletPool->Objects().front()->GetComponent<TestBulletScript>();
    bool sawThrough = false;
    for (const auto& ref : BulletManager::Get()->MainPistolBulletPool->Objects())
        for (const auto& a : ref->GetComponent<TestBulletScript>()->armings) sawThrough |= a.through == 20;
    EXPECT_TRUE(sawThrough) << "RIF_SPECIAL2's pass-through";
    (void)bullet;

    auto* shotgun = Equip<FirstShotGun>("SHOTGUN_KS23", 10);
    player->replay.ListFire.clear();
    ASSERT_TRUE(shotgun->Fire(true));
    EXPECT_EQ(shotgun->numberBulletPerRound, 10);
    EXPECT_EQ(player->replay.ListFire.back().number, 10);
}

TEST_F(GunsTest, BaseAttackDamageAndAMissingRow) {
    auto* info = player->gameObject()->AddComponent<TestBsnAttackInfo>();
    info->damage = 77;
    auto* rifle = Equip<FirstAssaultRifle>("AR_AK47", 10);
    EXPECT_EQ(rifle->Damage, 77);

    // No row for the gun: the weapon keeps the damage of the "Other" table and still fires.
    info->damage = -1;
    auto* pistol = Equip<FirstPistolGun>("PISTOL_GLOCK17", 10);
    EXPECT_EQ(pistol->Damage, 40);
    EXPECT_TRUE(pistol->Fire(true));

    // The rocket launcher takes no base-attack damage.
    info->damage = 5;
    auto* rpg = Equip<FirstRPG7>("AT_RPG7", 2);
    EXPECT_EQ(rpg->Damage, 500);
}

TEST_F(GunsTest, RifleStunMarkerFollowsTheSpecial) {
    auto* info = player->gameObject()->AddComponent<TestBsnAttackInfo>();
    info->special = true;
    auto* rifle = Equip<FirstAssaultRifle>("AR_AK47", 1000);
    ASSERT_TRUE(rifle->Fire(true));
    GameObject* first = BulletManager::Get()->MainPistolBulletPool->Objects().front().get();
    ASSERT_NE(first->GetComponent<TestBsnSpecialBullet>(), nullptr);
    EXPECT_TRUE(first->GetComponent<TestBsnSpecialBullet>()->stun);

    // The bullet goes back to its pool; the next shot without the special takes it without a marker.
    first->SetActive(false);
    info->special = false;
    RunGameTime(0.2, 0.1);
    ASSERT_TRUE(rifle->Fire(true));
    ASSERT_TRUE(first->activeSelf()) << "the pool gives the freed bullet again";
    world.Step(1.0 / 30);
    EXPECT_EQ(first->GetComponent<TestBsnSpecialBullet>(), nullptr);
}

TEST_F(GunsTest, SniperPierceAndShields) {
    Unlock(0, Bit(GunAdvanceUnlockEnum::SNIPER_SPECIAL));
    Enemy behind = MakeEnemy("Behind", Vector3(0, 1.5f, 14));
    auto* sniper = Equip<FirstSniper>("SR_AWP", 10);
    EXPECT_TRUE(sniper->bulletsGoThrough);
    AimAt(target.go);
    ASSERT_TRUE(sniper->Fire(true));
    EXPECT_EQ(target.box->log.Count("Damage(BulletInfo)"), 1);
    EXPECT_EQ(behind.box->log.Count("Damage(BulletInfo)"), 1) << "the pierce reaches the second body";
    EXPECT_EQ(player->replay.ListFire.back().number, -1);
    EXPECT_EQ(player->log.Count("UnlockTarget"), 1) << "the zoom ends after the shot";

    // The shield stops a piercing shot: the enemy behind it takes nothing.
    RunGameTime(1.1, 0.3);
    AimAt(shielded.go);
    ASSERT_TRUE(sniper->Fire(true));
    EXPECT_EQ(shielded.box->log.Count("Damage(BulletInfo)"), 0);

    // CanAim waits for the cool-down; the model hides while zoomed.
    EXPECT_FALSE(sniper->CanAim());
    sniper->SetVisual(false);
    for (const auto& r : sniper->ListRenderer) EXPECT_FALSE(r->enabled());
    sniper->SetVisual(true);
    for (const auto& r : sniper->ListRenderer) EXPECT_TRUE(r->enabled());
}

TEST_F(GunsTest, SniperPierceEndsInAClosedRoom) {
    // Eighty thin panels in a row, more than the cap: the shot passes exactly the cap.
    Unlock(0, Bit(GunAdvanceUnlockEnum::SNIPER_SPECIAL));
    std::vector<FakeHitBox*> panels;
    for (int i = 0; i < 80; ++i) {
        GameObject* p =
            Box("Panel", Vector3(0, 1.5f, 2 + 0.05f * static_cast<float>(i)), Vector3(1, 1, 0.02f));
        panels.push_back(p->AddComponent<FakeHitBox>());
    }
    auto* sniper = Equip<FirstSniper>("SR_AWP", 10);
    AimAt(Vector3(0, 1.5f, 20));
    ASSERT_TRUE(sniper->Fire(true));
    int hit = 0;
    for (FakeHitBox* b : panels) hit += b->log.Count("Damage(BulletInfo)");
    EXPECT_EQ(hit, FirstSniper::kMaxPiercedSurfaces);
}

TEST_F(GunsTest, DualPistolAlternatesAndTheSwayStaysWithinItsBounds) {
    auto* pistol = Equip<FirstPistolGun>("PISTOL_GLOCK17_DUAL", 10);
    ASSERT_TRUE(pistol->IsDual);
    const Vector3 right = pistol->BulletSpawn->transform()->position();
    const Vector3 left = pistol->BulletSpawn2->transform()->position();
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pistol->Fire(true));
        xs.push_back(player->replay.ListFire.back().posX);
        RunGameTime(0.3, 0.1);
    }
    EXPECT_NEAR(xs[0], right.x, 1e-3);
    EXPECT_NEAR(xs[1], left.x, 1e-3);
    EXPECT_NEAR(xs[2], right.x, 1e-3);

    // Look input pushes the sway to its bound; holding still brings it back in LOOK_TIME.
    for (int i = 0; i < 10; ++i) pistol->OnMouseLook(5, -5);
    EXPECT_FLOAT_EQ(pistol->Target_Look_X, 14);
    EXPECT_FLOAT_EQ(pistol->Target_Look_Y, -14);
    EXPECT_LE(pistol->m_Animator->GetFloat("lookup"), 1);
    for (int i = 0; i < 30; ++i) pistol->OnMouseLook(0, 0);  // 1 s of real time at 30 frames
    EXPECT_FLOAT_EQ(pistol->Target_Look_X, 0);
    EXPECT_FLOAT_EQ(pistol->Current_Look_X, 0);
}

TEST_F(GunsTest, GrenadeLauncherOfTheSubmachineGun) {
    auto* smg = Equip<FirstSMG>("SMG_BIZON_GRE", 30, 2);
    engine::Time::SetTimeScale(0.03f);
    ASSERT_TRUE(smg->FireSecondary());
    EXPECT_EQ(smg->m_SecondaryAmmo(), 1);
    EXPECT_FLOAT_EQ(smg->GetSecondaryFireCd(), 0.5f);
    EXPECT_EQ(player->log.Last("SetStopSlowMotion"), "SetStopSlowMotion(0.1)");
    auto rockets = engine::FindObjectsOfType<RPG7Bullet>();
    ASSERT_EQ(rockets.size(), 1u);
    EXPECT_FLOAT_EQ(rockets[0]->Damage, 300);
    EXPECT_FLOAT_EQ(rockets[0]->m_BlastRadius, 4);
    EXPECT_EQ(rockets[0]->TeamID, 0);
    EXPECT_FALSE(rockets[0]->useRagdoll);
    EXPECT_LT(Vector3::Distance(rockets[0]->transform()->position(), smg->GreLancherSpawn->position()),
              1e-4f);
    EXPECT_FALSE(smg->FireSecondary()) << "its own cool-down, in game time";
    RunGameTime(0.51);
    ASSERT_TRUE(smg->FireSecondary());
    RunGameTime(0.51);
    EXPECT_FALSE(smg->FireSecondary()) << "no grenade left";
    EXPECT_EQ(smg->GetAmmo(), 30) << "the gun's own rounds are not touched";
}

// The base-attack specials of the submachine gun and the shotgun, from the base-attack table.
TEST_F(GunsTest, CriticalShotsAndZombieDamage) {
    ASSERT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(R"({"GunCfgList": [
        {"Type": 4, "BulletDamage": 25, "CriticalShot": {"ActiveProbabilityInPercent": 100, "DamageMultiply": 3}},
        {"Type": 10, "BulletDamage": 20, "ZombieHighDamage": {"DamageMultiply": 4}}]})"));
    auto* info = player->gameObject()->AddComponent<TestBsnAttackInfo>();
    info->damage = -1;
    info->special = true;
    auto* smg = Equip<FirstSMG>("SMG_BIZON", 30);
    ASSERT_TRUE(smg->Fire(true));
    RunGameTime(0.3, 0.1);
    ASSERT_EQ(player->replay.ListFire.size(), 3u);
    for (const FireData& f : player->replay.ListFire)
        EXPECT_FLOAT_EQ(f.damage, 75) << "every bullet critical";

    player->replay.ListFire.clear();
    info->special = false;
    RunGameTime(0.3, 0.1);
    ASSERT_TRUE(smg->Fire(true));
    RunGameTime(0.3, 0.1);
    for (const FireData& f : player->replay.ListFire)
        EXPECT_FLOAT_EQ(f.damage, 25) << "none without the special";

    // The shotgun aimed at a zombie: every pellet of the volley multiplied.
    info->special = true;
    target.brain->agentType = AgentType::ZOMBIE;
    auto* shotgun = Equip<FirstShotGun>("SHOTGUN_KS23", 10);
    AimAt(target.go);
    player->replay.ListFire.clear();
    ASSERT_TRUE(shotgun->Fire(true));
    EXPECT_FLOAT_EQ(player->replay.ListFire.back().damage, 80);
    RunGameTime(0.6, 0.1);
    AimAt(wall);  // a zombie no longer under the crosshair
    ASSERT_TRUE(shotgun->Fire(true));
    EXPECT_FLOAT_EQ(player->replay.ListFire.back().damage, 20);
}

TEST_F(GunsTest, SniperEffectsAndBreakables) {
    auto* glass = Box("Glass", Vector3(0, 1.5f, 5), Vector3(2, 2, 0.05f), names::kTagExceptPlayerBullet)
                      ->AddComponent<FakeHitBox>();
    auto* sniper = Equip<FirstSniper>("SR_AWP", 10);
    auto count = [](const char* prefix) {
        int n = 0;
        for (GameObject* go : engine::World::Current().Objects(false))
            n += go->name().rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    };
    AimAt(glass->gameObject());
    ASSERT_TRUE(sniper->Fire(true));
    EXPECT_EQ(glass->log.Count("Damage(BulletInfo)"), 1) << "the glass takes the shot";
    EXPECT_EQ(count("SniperMissEffect"), 0) << "but shows no miss effect";
    engine::Destroy(glass->gameObject());

    auto* breakable = wall->AddComponent<TestBreakable>();
    RunGameTime(1.1, 0.1);
    AimAt(wall);
    ASSERT_TRUE(sniper->Fire(true));
    EXPECT_EQ(count("SniperMissEffect"), 1);
    EXPECT_EQ(breakable->hits, 1);
    RunGameTime(1.1, 0.1);
    EXPECT_EQ(count("SniperMissEffect"), 0) << "gone after its second";
    AimAt(target.go);
    ASSERT_TRUE(sniper->Fire(true));
    EXPECT_EQ(count("SniperHitEffect"), 1) << "a hit box shows the hit effect";
}

}  // namespace
}  // namespace game::weapons_test
