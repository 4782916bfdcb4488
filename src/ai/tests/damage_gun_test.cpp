// The enemy gun: volleys, bursts and their timing, the magazine and the reload, the delay before
// the first shot at a new target, the aim cone, the lead on a moving player (also without a bullet
// speed), the grenade throw and the held weapon model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/damage/AIDrop.h"
#include "ai/damage/BulletScript.h"
#include "ai/damage/GrenadeScript.h"
#include "ai/damage/GunScript.h"
#include "ai/tests/damage_fixture.h"
#include "engine/Resources.h"

namespace game {
namespace {

using namespace game::testing;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Drives one agent's gun in a stepped world and judges it by when its shots come and where its
// bullets fly. The fixture builds the agent switched off, lets a test change the gun, then wakes
// it; the test hands it a target and steps time. Shots are not observed directly: every stepped
// frame compares the game manager's OnAIFire entries with the recorded times and stamps the new
// ones. Both have to be cleared together, or shots would be missed or stamped twice. Tests that
// arm a new gunner per case destroy the old one and its bullets first.
constexpr const char* kTestBullet = "Prefabs/Test/GunBullet";

class Gun : public DamageFixture {
protected:
    FakeBaseScript* brain = nullptr;
    FakeTargetScript* record = nullptr;
    GunScript* gun = nullptr;
    Transform* aim = nullptr;   // the player's aim point
    std::vector<double> shots;  // game time of each shot

    Gun() {
        ReadOther(R"({"AIBulletSpeed": 40, "AIBulletInitTime": 0.2})");
        engine::Resources::RegisterTemplate(kTestBullet, R"({"prefab": {"name": "GunBullet", "tag": "Bullet",
            "components": [{"type": "BulletScript", "fields": {"speed": 40, "MaxSpeed": 40, "layerMask": 1}}]}})");
        GameObject* aimGo = GameObject::Create("Aim");
        aimGo->transform()->SetParent(player->transform(), false);
        aimGo->transform()->SetLocalPosition({0, 1.2f, 0});
        aim = aimGo->transform();
    }

    // An armed agent 20 m in front of the player, facing it; `setup` sets the gun before it wakes.
    void Arm(const std::function<void(GunScript&)>& setup = {}, Vector3 at = {0, 0, 20}) {
        GameObject* go = GameObject::Create("Gunner");
        // Kept inactive until its fields, muzzle and setup are done, so that waking sees the
        // finished gun; switched on earlier, it would wake with no bullet or muzzle.
        go->SetActive(false);
        go->transform()->SetPositionAndRotation(at, Quaternion::LookRotation(-at));
        brain = go->AddComponent<FakeBaseScript>();
        record = go->AddComponent<FakeTargetScript>();
        record->teamID = names::kEnemyTeam;
        record->enemyTeams = {names::kPlayerTeam};
        brain->targetScript = record;
        brain->engaging = true;
        gun = go->AddComponent<GunScript>();
        gun->bulletObject = engine::Resources::Load<GameObject>(kTestBullet);
        GameObject* muzzle = GameObject::Create("Muzzle");
        muzzle->transform()->SetParent(go->transform(), false);
        // With the agent turned to face -z at (0, 0, 20), this local offset puts the muzzle at (0,
        // 1.5, 19.5) in the world.
        muzzle->transform()->SetLocalPosition({0, 1.5f, 0.5f});
        GameObject* check = GameObject::Create("Check");
        check->transform()->SetParent(go->transform(), false);
        check->transform()->SetLocalPosition({0, 1.5f, 0.3f});
        gun->bulletSpawn = muzzle->transform();
        gun->checkBullet = check->transform();
        // Secondary fire and the first-shot delay are switched off before `setup` runs, so a test
        // that wants either can turn it on there.
        gun->oddsToSecondaryFire = 0;
        gun->DelayFiringTime_ = 0;
        if (setup) setup(*gun);
        go->SetActive(true);
    }

    // Steps `seconds` of game time in frames of `frame` seconds, noting when each shot was fired.
    void Watch(double seconds, double frame = 1.0 / 120) {
        // Rounded, not truncated: a quotient that comes out just under a whole number, such as 1.4
        // s over 1/120 s, would otherwise lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            world.Step(frame);
            // A loop, not a single check, because one frame can fire several shots; they then
            // share the same time.
            while (static_cast<int>(shots.size()) < gm->log.Count("OnAIFire"))
                shots.push_back(engine::Time::timeAsDouble());
        }
    }
    std::vector<GameObject*> Bullets() const {
        std::vector<GameObject*> out;
        for (GameObject* go : world.Objects(false))
            if (go->GetComponent<BulletScript>()) out.push_back(go);
        return out;
    }
};

TEST_F(Gun, DefaultVolleysFireHalfASecondApartThenPause) {
    Arm();
    player->shieldTimer = 1000;  // the bullets reach the player without ending the run
    Frames(1);
    gun->AssignTarget(aim, aim);
    Watch(20);
    ASSERT_GE(shots.size(), 6u);
    int inVolley = 1;
    for (size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i] - shots[i - 1];
        // A gap near 0.5 s continues the volley; every other gap has to be a pause, which closes
        // the volley and has its shot count checked.
        if (std::abs(gap - 0.5) < 0.02) {
            ++inVolley;
            continue;
        }
        EXPECT_GE(gap, 1 - 0.02) << "a pause of 1 to 3 s after shot " << i;
        EXPECT_LE(gap, 3 + 0.05) << "a pause of 1 to 3 s after shot " << i;
        EXPECT_LE(inVolley, 10);
        inVolley = 1;
    }
}

TEST_F(Gun, ABurstWaitsBeforeEveryShotButTheLast) {
    Arm([](GunScript& g) {
        g.shotsPerBurst = 3;
        g.minRoundsPerVolley = g.maxRoundsPerVolley = 3;
    });
    Frames(1);
    gun->AssignTarget(aim, aim);
    const double start = engine::Time::timeAsDouble();
    Watch(0.5);
    ASSERT_GE(shots.size(), 3u);
    // The first two shots each come after a wait of a twelfth of a second, at about 0.083 s and
    // 0.167 s; the third falls in the second's frame, so both carry one time stamp.
    EXPECT_NEAR(shots[0] - start, 1.0 / 12, 0.02);
    EXPECT_NEAR(shots[1] - start, 2.0 / 12, 0.02);
    EXPECT_NEAR(shots[2] - shots[1], 0, 1e-9) << "the last shot follows at once";
    // 3 rounds a volley over 3 shots a burst make 1 burst.
    EXPECT_EQ(gun->MinBurstsPerVolley(), 1);
}

TEST_F(Gun, TheMagazineCapsAVolleyAndTheReloadRefillsIt) {
    Arm([](GunScript& g) {
        g.minRoundsPerVolley = g.maxRoundsPerVolley = 10;
        g.bulletsUntilReload = 3;
        g.reloadTime = 2;
        g.minPauseTime = 0;
    });
    player->shieldTimer = 1000;
    Frames(1);
    gun->AssignTarget(aim, aim);
    // Shots at about 0, 0.5 and 1 s empty the 3-round magazine; without the cap a fourth would
    // follow at 1.5 s, inside the next window. The 2 s reload then ends near 3 s, between the
    // checks at 2.9 s and 3.2 s.
    Watch(1.4);
    EXPECT_EQ(shots.size(), 3u) << "never more bursts than bullets left";
    EXPECT_EQ(gun->CurrentBulletsUntilReload(), 0);
    Watch(1.5);
    EXPECT_EQ(shots.size(), 3u) << "reloading for 2 s";
    Watch(0.3);
    EXPECT_EQ(shots.size(), 4u) << "refilled, the next volley";
}

TEST_F(Gun, ANewTargetWaitsTheDelaySwitchingTargetsDoesNot) {
    Arm([](GunScript& g) { g.DelayFiringTime_ = 1; });
    player->shieldTimer = 1000;
    Frames(1);
    gun->AssignTarget(aim, aim);
    EXPECT_TRUE(gun->StillDelayBeforeFiring());
    Watch(0.9);
    EXPECT_TRUE(shots.empty());
    Watch(0.2);
    EXPECT_EQ(shots.size(), 1u);
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({0, 1.2f, 1});
    // The gun already has a target here, so the delay that has run out does not start again.
    gun->AssignTarget(other->transform(), other->transform());
    EXPECT_FALSE(gun->StillDelayBeforeFiring());
}

TEST_F(Gun, OutsideTheConeOnlyWithinTheAgentsReach) {
    struct Case {
        const char* what;
        Vector3 target;
        bool fires;
    };
    // The gunner at 20 m faces the player; its cone is 5 degrees each side, its reach 2 m.
    const Case cases[] = {
        {"ahead", {0, 1.2f, 1}, true},
        {"30 degrees off", {10, 1.5f, 2.7f}, false},
        {"off the cone but within reach", {1.5f, 1.5f, 19.5f}, true},
        {"beyond the range", {0, 1.5f, -40}, false},
    };
    // Seen from the agent, (10, 1.5, 2.7) is 10 m aside and 17.3 m ahead, which gives 30 degrees.
    // The near target stands 1.5 m beside the muzzle, far off the cone yet inside the 2 m reach.
    for (const Case& c : cases) {
        shots.clear();
        gm->log.Clear();
        Arm();
        GameObject* t = GameObject::Create("Target");
        t->transform()->SetPosition(c.target);
        Frames(1);
        gun->AssignTarget(t->transform(), t->transform());
        Watch(0.2);
        EXPECT_EQ(!shots.empty(), c.fires) << c.what;
        // A gunner left alive would go on firing into the shared log and spoil the next case.
        engine::DestroyImmediate(gun->gameObject());
        engine::DestroyImmediate(t);
        for (GameObject* b : Bullets()) engine::DestroyImmediate(b);
    }
}

TEST_F(Gun, LeadsAMovingPlayerAndAimsStraightWithoutABulletSpeed) {
    struct Case {
        const char* what;
        const char* other;
        float expectedLeadX;
    };
    // The muzzle at (0, 1.5, 19.5) is 19.56 m from the player's feet; at 40 m/s that is 0.49 s of
    // flight, and a player moving at 5 m/s covers about 2.45 m in it.
    const Case cases[] = {
        {"40 m/s bullets over about 20 m lead by half a second", R"({"AIBulletSpeed": 40})", 2.45f},
        {"no bullet speed: no lead", R"({"AIBulletSpeed": 0})", 0},
    };
    for (const Case& c : cases) {
        ReadOther(c.other);
        shots.clear();
        gm->log.Clear();
        player->moveDir = {5, 0, 0};
        Arm([](GunScript& g) { g.baseOnTargetMoving = true; });
        Frames(1);
        gun->AssignTarget(aim, aim);
        Watch(0.05);
        ASSERT_EQ(shots.size(), 1u) << c.what;
        std::vector<GameObject*> fired = Bullets();
        ASSERT_EQ(fired.size(), 1u) << c.what;
        const Vector3 from = gun->bulletSpawn->position();
        const Vector3 dir = fired[0]->transform()->forward();
        // A flight time found by dividing by a speed of 0 would show up here as an infinite or NaN
        // direction.
        ASSERT_TRUE(std::isfinite(dir.x) && std::isfinite(dir.y) && std::isfinite(dir.z)) << c.what;
        // Where the shot crosses the player's plane (z = 0), at the player's feet height.
        const float t = -from.z / dir.z;
        const Vector3 crossing = from + dir * t;
        // The 0.6 m tolerance still tells a lead of 2.45 m from none.
        EXPECT_NEAR(crossing.x, c.expectedLeadX, 0.6f) << c.what;
        EXPECT_NEAR(crossing.y, 0, 0.1f) << c.what << ": the lead aims at the player's position";
        engine::DestroyImmediate(gun->gameObject());
        for (GameObject* b : fired) engine::DestroyImmediate(b);
    }
}

TEST_F(Gun, ThrowsAGrenadeAtTheLastSeenPositionAndWaitsItsCooldown) {
    // A fuse of 100 s outlasts the 5 s of the test, so grenades thrown early are still there to be
    // counted at the end.
    engine::Resources::RegisterTemplate("Prefabs/Test/Grenade", R"({"prefab": {"name": "Grenade",
        "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "fields": {"radius": 0.1}},
                       {"type": "GrenadeScript", "fields": {"timeTilExplode": 100}}]}})");
    Arm([](GunScript& g) {
        g.oddsToSecondaryFire = 1;
        g.secondaryFireObject = engine::Resources::Load<GameObject>("Prefabs/Test/Grenade");
        g.minTimeBetweenSecondaryFire = 4;
        g.maxSecondaryFireAngle = 90;
        // The pause has no random part left, and odds of 1 take chance out of the throw, so the 4
        // s cooldown decides when the second one comes.
        g.minRoundsPerVolley = g.maxRoundsPerVolley = 1;
        g.minPauseTime = 0.5f;
        g.randomPauseTimeAdd = 0;
    });
    player->shieldTimer = 1000;
    Frames(1);
    gun->AssignTarget(aim, aim);
    Watch(3);
    auto grenades = [&] { return world.FindObjectsOfType<GrenadeScript>(); };
    ASSERT_EQ(grenades().size(), 1u);
    EXPECT_EQ(grenades()[0]->SourceTeamID(), names::kEnemyTeam);
    EXPECT_TRUE(grenades()[0]->hasTarget);
    EXPECT_EQ(gun->LastPosTargetSeen(), aim->position());
    Watch(2);
    EXPECT_GE(grenades().size(), 2u) << "another after the 4 s cooldown";
}

TEST_F(Gun, BuildsTheHeldWeaponOfItsDrop) {
    engine::Resources::RegisterTemplate("Prefabs/AIWeapon/AR_AK47",
                                        R"({"prefab": {"name": "AK47", "children": [
        {"name": "BulletSpawn", "position": [0, 0, 0.6]}, {"name": "FlashSpawn", "position": [0, 0, 0.65]}]}})");
    // Arm has already given the gun its own muzzle and check points, so finding other names below
    // shows that building the model replaced both.
    Arm([](GunScript& g) {
        GameObject* root = GameObject::Create("GunRoot");
        root->transform()->SetParent(g.transform(), false);
        GameObject::Create("OldModel")->transform()->SetParent(root->transform(), false);
        auto* drop = g.gameObject()->AddComponent<AIDrop>();
        drop->m_WeaponName_ = WeaponName::AR_AK47;
    });
    Frames(1);
    Transform* root = gun->transform()->Find("GunRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 1) << "the old model is gone";
    EXPECT_EQ(gun->bulletSpawn->name(), "BulletSpawn");
    EXPECT_EQ(gun->checkBullet.get(), gun->bulletSpawn.get()) << "no CheckBullet: the muzzle itself";
    EXPECT_EQ(gun->muzzleFlashSpawn->name(), "FlashSpawn");
    ASSERT_TRUE(gun->audioSource);
    EXPECT_FLOAT_EQ(gun->audioSource->maxDistance, 70);
}

}  // namespace
}  // namespace game
